// The trainer's system calls, Windows side.
#include "trainer/logic/sistema.h"

#include <QDir>

namespace Sistema {

std::unique_ptr<QSettings> ApriImpostazioni(const QString& sApplicazione) {
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\") + sApplicazione, QSettings::NativeFormat);
}

QString NomeEseguibile(const QString& sBase) {
    return sBase + QStringLiteral(".exe");
}

long long IdUtente() {
    return -1;
}

QString CartellaTemporaneaPrivata(const QString& sBase, QString& sErrore) {
    // The user's temporary folder (%TEMP%, inside the user's profile) is
    // already the user's own: the hand-off keeps its plain name and place.
    (void)sErrore;
    return QDir(sBase).absolutePath();
}

} // namespace Sistema
