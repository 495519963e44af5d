// The trainer's system calls, POSIX side.
#include "logic/sistema.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace Sistema {

namespace {

QString DaSistema(const char* s) {
    return QString::fromLocal8Bit(s);
}

// True when `percorso` is a real folder (not a link) of this user that
// nobody else may enter.
bool CartellaPrivata(const QByteArray& percorso) {
    struct stat st {};
    return ::lstat(percorso.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

long long IdUtente() {
    return static_cast<long long>(::geteuid());
}

QString CartellaTemporaneaPrivata(const QString& sBase, QString& sErrore) {
    // The system's temporary folder is shared between users: the hand-off
    // file goes into a folder of our own, so that nobody can read it, plant
    // a link at its name or swap it before the printer reads it.
    static std::map<QString, QByteArray> cartelle; // for the same path all run long
    const auto trovata = cartelle.find(sBase);
    if (trovata != cartelle.end() && CartellaPrivata(trovata->second))
        return QFile::decodeName(trovata->second);

    const QByteArray base = QFile::encodeName(QDir(sBase).absolutePath());
    const QByteArray fissa = base + "/quorvia-" + QByteArray::number(::geteuid());
    if (::mkdir(fissa.constData(), 0700) != 0 && errno != EEXIST) {
        sErrore = QStringLiteral("impossibile creare la cartella temporanea %1 (%2)")
                      .arg(QFile::decodeName(fissa), DaSistema(std::strerror(errno)));
        return {};
    }
    QByteArray scelta;
    struct stat st {};
    if (::lstat(fissa.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
        // Our own folder with loose permissions (made by hand, say): tighten.
        if ((st.st_mode & 077) != 0)
            ::chmod(fissa.constData(), 0700);
        if (CartellaPrivata(fissa))
            scelta = fissa;
    }
    if (scelta.isEmpty()) {
        // The name is taken by someone else's folder or by a link: never use
        // it, make a fresh private folder instead.
        QByteArray modello = fissa + "-XXXXXX";
        if (::mkdtemp(modello.data()) == nullptr) {
            sErrore =
                QStringLiteral("impossibile creare una cartella temporanea privata in %1 (%2)")
                    .arg(QFile::decodeName(base), DaSistema(std::strerror(errno)));
            return {};
        }
        scelta = modello;
    }
    cartelle[sBase] = scelta;
    return QFile::decodeName(scelta);
}

} // namespace Sistema
