#pragma once
// Whether a windowed program can open its windows at all. Started with no
// graphical session (over ssh, from a service, in a container), Qt would
// abort with its own English text about reinstalling the application; the
// programs ask here first, before they build their QApplication, and end
// with an Italian explanation instead.

#include <QString>

namespace Schermo {

// The Italian text that explains why the program cannot open a window
// here, or an empty text when it can, or when it cannot be told.
// `sComando` is how the program is started ("Quorvia_ZEL7", "CarteoZEL7
// SESSIONE"), its first word the program's name. Only
// Linux and the like can lack a display: there, none is found when neither
// DISPLAY nor WAYLAND_DISPLAY (nor a WAYLAND_SOCKET handed over) is set and
// no platform was chosen (QT_QPA_PLATFORM, or -platform among `argv`), so
// that the offscreen platform and xvfb-run keep working. `sSuggerimento`,
// when not empty, is one more line of advice.
QString MotivoSenzaSchermo(const QString& sComando, int argc, char** argv,
                           const QString& sSuggerimento = QString());

// MotivoSenzaSchermo; when it has a reason, writes it on standard error and
// returns false (the program then ends with exit code 1).
bool SchermoDisponibile(const QString& sComando, int argc, char** argv,
                        const QString& sSuggerimento = QString());

} // namespace Schermo
