/*
 * Tells, before a QApplication is built, whether a windowed program can reach a graphical session.
 * MotivoSenzaSchermo decides and words the Italian explanation, and SchermoDisponibile prints it
 * on standard error. Only Unix systems other than macOS are checked; elsewhere the reason is
 * always empty.
 */
#include "desktop/schermo.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace Schermo {

namespace {

// True when a platform was chosen explicitly, through the environment or the arguments. The loop's
// i + 1 < argc counts the option only when a value follows it.
bool PiattaformaScelta(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    // Qt takes its options with one dash or two.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

} // namespace

QString MotivoSenzaSchermo(const QString& sComando, int argc, char** argv,
                           const QString& sSuggerimento) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Any display variable, or a chosen platform, means there is no reason to report.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET") || PiattaformaScelta(argc, argv))
        return {};
    // The program name is the first word of sComando: "CarteoZEL7 SESSIONE" gives "CarteoZEL7".
    // The whole command is what follows xvfb-run in the advice.
    const QString sNome = sComando.section(QLatin1Char(' '), 0, 0);
    QString s = sNome +
                QStringLiteral(": serve una sessione grafica, ma non ce n'è nessuna (DISPLAY e "
                               "WAYLAND_DISPLAY non sono impostate).\n"
                               "Avviare il programma dal desktop, oppure, senza schermo, con "
                               "xvfb-run: xvfb-run ") +
                sComando + QLatin1Char('\n');
    if (!sSuggerimento.isEmpty())
        s += sSuggerimento + QLatin1Char('\n');
    return s;
#else
    // Windows and macOS always have their desktop.
    Q_UNUSED(sComando)
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    Q_UNUSED(sSuggerimento)
    return {};
#endif
}

bool SchermoDisponibile(const QString& sComando, int argc, char** argv,
                        const QString& sSuggerimento) {
    const QString s = MotivoSenzaSchermo(sComando, argc, argv, sSuggerimento);
    if (s.isEmpty())
        return true;
    // Written as UTF-8 bytes straight to stderr, since no Qt application exists yet. The flush
    // makes the text appear before the program ends.
    const QByteArray testo = s.toUtf8();
    std::fwrite(testo.constData(), 1, static_cast<std::size_t>(testo.size()), stderr);
    std::fflush(stderr);
    return false;
}

} // namespace Schermo
