#include "memoria/padronanza.h"

#include <algorithm>
#include <limits>

#include "stats/filelog.h"
#include "stats/recordbase.h"

namespace ModMemoria {

int MassimoCodiceBanco(const cDocumento& doc);

namespace {

// Every answer line of the log, the dates a wrong clock wrote left out
// (and counted) when today is known.
std::vector<cEvento> LeggiEventi(const std::filesystem::path& log, std::optional<int> nOggi,
                                 cLettura& lettura) {
    std::vector<cEvento> eventi;
    // One allocation sized from the file (an answer line is about 31
    // bytes), instead of doublings that would hold up to three times the
    // answers' 12 bytes each while they copy.
    std::error_code ec;
    const std::uintmax_t nByte = std::filesystem::is_regular_file(log, ec) ? std::filesystem::file_size(log, ec) : 0;
    if (!ec && nByte > 0)
        eventi.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(nByte / 28 + 16, 1u << 28)));
    const ModLog::cRiepilogoLog riepilogo =
        ModLog::LeggiLog(log, [&eventi](const ModLog::cRisposta& r) {
            eventi.push_back(cEvento{r.nGiorno, r.nCodice, r.bEsatta});
        });
    lettura.registro = riepilogo.stato;
    lettura.nRigheIlleggibili = riepilogo.nScartate;
    if (nOggi) {
        // As the daily chart does: nothing is older than the first test the
        // log records, unless that test itself is dated after today.
        const int nPrimo = riepilogo.nGiornoPrimaEstrazione && *riepilogo.nGiornoPrimaEstrazione <= *nOggi
                               ? *riepilogo.nGiornoPrimaEstrazione
                               : std::numeric_limits<int>::min();
        const auto fuori = [&](const cEvento& e) {
            if (e.nGiorno > *nOggi) {
                ++lettura.nFuture;
                return true;
            }
            if (e.nGiorno < nPrimo) {
                ++lettura.nPrimaEstrazione;
                return true;
            }
            return false;
        };
        eventi.erase(std::remove_if(eventi.begin(), eventi.end(), fuori), eventi.end());
    }
    return eventi;
}

} // namespace

cStorico LeggiStorico(const std::filesystem::path& log, const cDocumento& doc,
                      const cRecordBase* pBase, bool bAdatta, std::optional<int> nOggi) {
    cLettura lettura;
    const std::vector<cEvento> eventi = LeggiEventi(log, nOggi, lettura);
    lettura.statistiche = pBase != nullptr && pBase->Initialized() ? ModLog::eStatoFile::Letto
                                                                   : ModLog::eStatoFile::Mancante;
    cStorico storico = StoricoDaEventi(eventi, doc, pBase, bAdatta);
    storico.bRegistroMancante = lettura.registro == ModLog::eStatoFile::Mancante;
    storico.lettura = lettura;
    return storico;
}

cStorico LeggiStorico(const std::filesystem::path& log, const std::filesystem::path& statistiche,
                      const cDocumento& doc, int nOggi, bool bAdatta) {
    cLettura lettura;
    const std::vector<cEvento> eventi = LeggiEventi(log, nOggi, lettura);
    const int nQuesiti = MassimoCodiceBanco(doc);
    std::error_code ec;
    const std::vector<cRecordSpec> record =
        LeggiStatistiche(statistiche, nQuesiti, ec, &lettura.nStatisticheGuaste);
    lettura.statistiche = ModLog::StatoDaErrore(ec);
    std::vector<cConteggio> conteggi;
    if (!record.empty()) {
        conteggi.resize(static_cast<std::size_t>(nQuesiti) + 1);
        for (std::size_t i = 0; i < record.size() && i + 1 < conteggi.size(); ++i)
            conteggi[i + 1] = cConteggio{record[i].nEsatte, record[i].nSbagliate};
    }
    cStorico storico = StoricoDaEventi(eventi, doc, conteggi, bAdatta);
    storico.bRegistroMancante = lettura.registro == ModLog::eStatoFile::Mancante;
    storico.lettura = lettura;
    return storico;
}

} // namespace ModMemoria
