// The log reader on any bytes: fed whole, in pieces and line by line it
// gives the same figures; totals add up; every answer it reports is one the
// writer could have written, and writing it again reads back the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/filelog.h"
#include "fuzz/fuzzsupport.h"

namespace {

struct cLettura {
    ModLog::cRiepilogoLog riepilogo;
    std::vector<ModLog::cRisposta> risposte;
};

// `nPezzo` 0 = everything in one piece.
cLettura Leggi(std::string_view testo, std::size_t nPezzo) {
    cLettura l;
    ModLog::cLettoreLog lettore([&l](const ModLog::cRisposta& r) { l.risposte.push_back(r); });
    if (nPezzo == 0) {
        lettore.Aggiungi(testo.data(), testo.size());
    } else {
        for (std::size_t i = 0; i < testo.size(); i += nPezzo)
            lettore.Aggiungi(testo.data() + i, std::min(nPezzo, testo.size() - i));
    }
    lettore.Fine();
    l.riepilogo = lettore.Riepilogo();
    return l;
}

bool Uguali(const ModLog::cRisposta& a, const ModLog::cRisposta& b) {
    return a.nGiorno == b.nGiorno && a.nSecondi == b.nSecondi && a.nCodice == b.nCodice &&
           a.bEsatta == b.bEsatta;
}

bool Uguali(const cLettura& a, const cLettura& b) {
    const ModLog::cRiepilogoLog& x = a.riepilogo;
    const ModLog::cRiepilogoLog& y = b.riepilogo;
    if (x.nRisposte != y.nRisposte || x.nEsatte != y.nEsatte || x.nEstrazioni != y.nEstrazioni ||
        x.nScartate != y.nScartate || x.giorni.size() != y.giorni.size() ||
        a.risposte.size() != b.risposte.size())
        return false;
    for (std::size_t i = 0; i < a.risposte.size(); ++i)
        if (!Uguali(a.risposte[i], b.risposte[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    if (n < 1)
        return 0;
    // First byte: the size of the pieces; the rest is the file.
    const std::size_t nPezzo = 1 + dati[0] % 64;
    const std::string_view testo(reinterpret_cast<const char*>(dati + 1), n - 1);

    const cLettura intera = Leggi(testo, 0);
    ZEL7_VERIFICA(Uguali(intera, Leggi(testo, nPezzo)));

    const ModLog::cRiepilogoLog& r = intera.riepilogo;
    ZEL7_VERIFICA(r.nRisposte == static_cast<std::int64_t>(intera.risposte.size()));
    ZEL7_VERIFICA(r.nEsatte >= 0 && r.nEsatte <= r.nRisposte);
    std::int64_t nRisposte = 0, nEsatte = 0;
    for (const auto& [giorno, g] : r.giorni) {
        ZEL7_VERIFICA(g.nRisposte > 0 && g.nEsatte <= g.nRisposte);
        nRisposte += g.nRisposte;
        nEsatte += g.nEsatte;
    }
    ZEL7_VERIFICA(nRisposte == r.nRisposte && nEsatte == r.nEsatte);

    // Line by line: each short line is classified as the stream counted it.
    std::int64_t nEstrazioni = 0;
    std::size_t k = 0;
    std::size_t inizio = 0;
    while (inizio <= testo.size()) {
        // CR alone ends a line as LF does (a CR LF pair leaves an empty
        // line between them), as the stream reads it.
        std::size_t fine = testo.find_first_of("\r\n", inizio);
        if (fine == std::string_view::npos)
            fine = testo.size();
        const std::string_view riga = testo.substr(inizio, fine - inizio);
        if (riga.size() <= ModLog::cLettoreLog::kMaxRiga) {
            ModLog::cRisposta x;
            switch (ModLog::AnalizzaRiga(riga, x)) {
            case ModLog::TipoRiga::Risposta:
                ZEL7_VERIFICA(k < intera.risposte.size() && Uguali(x, intera.risposte[k]));
                ++k;
                break;
            case ModLog::TipoRiga::Estrazione:
                ++nEstrazioni;
                break;
            case ModLog::TipoRiga::NonValida:
                break;
            }
        }
        inizio = fine + 1;
    }
    ZEL7_VERIFICA(k == intera.risposte.size());
    ZEL7_VERIFICA(nEstrazioni == r.nEstrazioni);

    // Every answer read is one the writer makes again, and reads back.
    for (const ModLog::cRisposta& x : intera.risposte) {
        ZEL7_VERIFICA(x.nCodice >= 1 && x.nSecondi >= 0 && x.nSecondi < 86400);
        ModLog::cDataOra d;
        ModLog::DataDaNumero(x.nGiorno, d.nAnno, d.nMese, d.nGiorno);
        d.nOra = x.nSecondi / 3600;
        d.nMinuto = x.nSecondi / 60 % 60;
        d.nSecondo = x.nSecondi % 60;
        ModLog::cRisposta y;
        ZEL7_VERIFICA(ModLog::AnalizzaRiga(ModLog::RigaRisposta(d, x.nCodice, x.bEsatta), y) ==
                      ModLog::TipoRiga::Risposta);
        ZEL7_VERIFICA(Uguali(x, y));
    }
    return 0;
}
