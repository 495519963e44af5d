#pragma once
// The trainer's door to the operating system, with a POSIX and a Windows
// side (sistema_posix.cpp, sistema_win.cpp; the build picks one). The rest
// of the trainer goes through Qt and the core.

#include <QSettings>
#include <QString>

#include <memory>

namespace Sistema {

// A folder inside `sBase` that only the current user can reach, for the
// print hand-off. Where the temporary folder is shared between users
// (POSIX) it is "quorvia-<uid>", created with owner-only permissions; a
// name already taken by something that is not the user's own private
// folder (another user's folder, a link) is never used, a fresh private
// folder is made instead. On Windows the user's temporary folder is already
// private: `sBase` itself. Empty with `sErrore` on failure.
QString CartellaTemporaneaPrivata(const QString& sBase, QString& sErrore);

// The user's settings store of `sApplicazione`: on Windows the registry
// branch HKEY_CURRENT_USER\Software\<sApplicazione>, elsewhere Qt's
// per-user settings file <sApplicazione>/<sApplicazione>.conf. Sections
// are the first level below it.
std::unique_ptr<QSettings> ApriImpostazioni(const QString& sApplicazione);

// The file name of the program `sBase` in the program folder: the name
// itself on POSIX, with ".exe" on Windows.
QString NomeEseguibile(const QString& sBase);

// The user's numeric id where the system has one (POSIX: the effective
// user id); -1 elsewhere.
long long IdUtente();

} // namespace Sistema
