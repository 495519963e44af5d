// The trainer's system calls, POSIX side.
#include "trainer/logic/sistema.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "trainer/logic/testoqt.h"

namespace Sistema {

namespace {

// True when `percorso` is a real folder (not a link) of this user that
// nobody else may enter.
bool CartellaPrivata(const QByteArray& percorso) {
    struct stat st {};
    return ::lstat(percorso.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

std::unique_ptr<QSettings> ApriImpostazioni(const QString& sApplicazione) {
    return std::make_unique<QSettings>(QSettings::UserScope, sApplicazione, sApplicazione);
}

QString NomeEseguibile(const QString& sBase) {
    return sBase;
}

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
        sErrore = QStringLiteral("impossibile creare la cartella temporanea ") +
                  Testo::ErroreFile(QFile::decodeName(fissa), errno);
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
        // it. A private folder made for this on an earlier run is reused, so
        // that they do not pile up; otherwise a fresh one is made.
        const QString prefisso = QFile::decodeName(fissa).section(QLatin1Char('/'), -1) +
                                 QLatin1Char('-');
        const QStringList candidate =
            QDir(QFile::decodeName(base))
                .entryList({prefisso + QLatin1Char('*')},
                           QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                           QDir::Name);
        for (const QString& nome : candidate) {
            const QByteArray percorso = base + '/' + QFile::encodeName(nome);
            if (nome.size() == prefisso.size() + 6 && CartellaPrivata(percorso)) {
                cartelle[sBase] = percorso;
                return QFile::decodeName(percorso);
            }
        }
        QByteArray modello = fissa + "-XXXXXX";
        if (::mkdtemp(modello.data()) == nullptr) {
            sErrore = QStringLiteral("impossibile creare una cartella temporanea privata in ") +
                      Testo::ErroreFile(QFile::decodeName(base), errno);
            return {};
        }
        scelta = modello;
    }
    cartelle[sBase] = scelta;
    return QFile::decodeName(scelta);
}

} // namespace Sistema
