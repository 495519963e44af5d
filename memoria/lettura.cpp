#include "padronanza.h"

#include "filelog.h"

namespace ModMemoria {

cStorico LeggiStorico(const std::filesystem::path& log, const cDocumento& doc,
                      const cRecordBase* pBase, bool bAdatta) {
    std::vector<cEvento> eventi;
    const ModLog::cRiepilogoLog riepilogo =
        ModLog::LeggiLog(log, [&eventi](const ModLog::cRisposta& r) {
            eventi.push_back(cEvento{r.nGiorno, r.nCodice, r.bEsatta});
        });
    cStorico storico = StoricoDaEventi(eventi, doc, pBase, bAdatta);
    storico.bRegistroMancante = !riepilogo.bAperto;
    return storico;
}

} // namespace ModMemoria
