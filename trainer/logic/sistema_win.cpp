// The trainer's system calls, Windows side.
#include "logic/sistema.h"

#include <QDir>

namespace Sistema {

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
