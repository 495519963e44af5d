#include "printer/wizard/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

struct Stato {
    bool bProva = false;
    QString sCartella;
    QStringList aperti;
};

Stato& stato() {
    static Stato s;
    return s;
}

// Far more documents than anyone makes in one second.
constexpr int kMaxTentativi = 1000;

// A dangling link counts as taken too: writing through it would create a
// file somewhere else.
bool occupato(const QString& sPercorso) {
    const QFileInfo info(sPercorso);
    return info.exists() || info.isSymLink();
}

} // namespace

QString cDesktop::CartellaDocumenti() {
    if (stato().bProva)
        return stato().sCartella;
    QString sCartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return sCartella.isEmpty() ? QDir::homePath() : sCartella;
}

bool cDesktop::Apri(const QString& sPercorso) {
    if (stato().bProva) {
        stato().aperti.append(sPercorso);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(sPercorso));
}

void cDesktop::AttivaProva(const QString& sCartella) {
    stato().bProva = true;
    stato().sCartella = sCartella;
    stato().aperti.clear();
}

const QStringList& cDesktop::Aperti() {
    return stato().aperti;
}

void cDesktop::Azzera() {
    stato().aperti.clear();
}

QString RiservaDocumento(const QString& sCartella, const QDateTime& quando, bool& bRiservato) {
    bRiservato = false;
    const QDir cartella(sCartella);
    QDir().mkpath(cartella.absolutePath());

    // No ':' in the time: the name must be valid on every file system.
    const QString sBase = QStringLiteral("Quiz Carteo %1")
                              .arg(quando.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    for (int n = 1; n <= kMaxTentativi; ++n) {
        const QString sNome = n == 1 ? sBase : QStringLiteral("%1 (%2)").arg(sBase).arg(n);
        const QString sPercorso = cartella.absoluteFilePath(sNome + QStringLiteral(".docx"));
        if (occupato(sPercorso))
            continue;
        QFile file(sPercorso);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            bRiservato = true;
            return sPercorso;
        }
        // Taken in the meantime: try the next name. Otherwise the folder
        // refuses new files, and the write will say so.
        if (!occupato(sPercorso))
            return sPercorso;
    }
    return {};
}
