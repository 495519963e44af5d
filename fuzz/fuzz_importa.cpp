// The import's parser on pages of words made from the input: any text, any
// boxes. What it writes is always a bank the loader reads whole: every
// character in Windows-1252, official numbers unique, the right answer
// among the answers, no empty text.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bank/cp1252.h"
#include "bank/documento.h"
#include "fuzz/fuzzsupport.h"
#include "importa/importa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    // Each word: page (1 byte), x, y, width, height (1 byte each, scaled),
    // flags (bold, space after, rotated), text length, text.
    std::vector<ModImporta::cPagina> pagine(3);
    for (int i = 0; i < 3; ++i) {
        pagine[static_cast<std::size_t>(i)].nNumero = i + 1;
        pagine[static_cast<std::size_t>(i)].dLarghezza = 600;
        pagine[static_cast<std::size_t>(i)].dAltezza = 840;
        pagine[static_cast<std::size_t>(i)].bFont = true;
    }
    std::size_t i = 0;
    while (i + 7 <= n) {
        ModImporta::cParola w;
        auto& p = pagine[dati[i] % 3];
        w.x0 = dati[i + 1] * 2.3;
        w.y0 = dati[i + 2] * 3.3;
        w.x1 = w.x0 + 1 + dati[i + 3] % 120;
        w.y1 = w.y0 + 1 + dati[i + 4] % 40;
        const std::uint8_t f = dati[i + 5];
        w.bGrassetto = f & 1;
        w.bSpazioDopo = f & 2;
        w.nRotazione = (f & 4) ? 1 : 0;
        const std::size_t len = dati[i + 6] % 24;
        i += 7;
        w.sTesto.assign(reinterpret_cast<const char*>(dati + i), std::min(len, n - i));
        i += std::min(len, n - i);
        p.parole.push_back(std::move(w));
    }
    ModImporta::cOpzioni o;
    o.sNome = "Prova";
    const auto r = ModImporta::Importa(pagine, o);
    (void)ModImporta::Rapporto(r);
    if (r.sBanco.empty()) {
        ZEL7_VERIFICA(r.domande.empty());
        return 0;
    }
    std::set<int> numeri;
    for (const auto& d : r.domande) {
        ZEL7_VERIFICA(numeri.insert(d.nNumero).second);
        ZEL7_VERIFICA(static_cast<int>(d.risposte.size()) == r.nRisposte);
        ZEL7_VERIFICA(d.nEsatta >= 1 && d.nEsatta <= r.nRisposte);
        ZEL7_VERIFICA(d.nArgomento >= 1 && d.nArgomento <= static_cast<int>(r.argomenti.size()));
        for (const auto& t : d.risposte)
            ZEL7_VERIFICA(!t.empty());
    }
    const auto piano = Cp1252::DaTestoPiano(r.sBanco);
    ZEL7_VERIFICA(piano.ok);
    cDocumento doc;
    ZEL7_VERIFICA(doc.LoadFromBuffer(piano.testo));
    ZEL7_VERIFICA(doc.Quesiti().Count() == static_cast<int>(r.domande.size()));
    return 0;
}
