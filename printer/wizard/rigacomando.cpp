#include "rigacomando.h"

namespace {

QString trimBlanks(QStringView s) {
    qsizetype inizio = 0;
    qsizetype fine = s.size();
    while (inizio < fine && s[inizio] == u' ')
        ++inizio;
    while (fine > inizio && s[fine - 1] == u' ')
        --fine;
    return s.sliced(inizio, fine - inizio).toString();
}

} // namespace

QString TestoRigaComando(const QStringList& argomenti) {
    return argomenti.join(u' ');
}

cRigaComando LeggiRigaComando(const QString& sTesto) {
    cRigaComando riga;
    riga.bVuota = trimBlanks(sTesto).isEmpty();
    if (riga.bVuota)
        return riga;
    if (sTesto.startsWith(u'*')) {
        riga.sNomeFile = trimBlanks(QStringView(sTesto).sliced(1));
        riga.bShuffle = true;
    } else {
        riga.sNomeFile = trimBlanks(sTesto);
    }
    return riga;
}
