// The bank loader on text in memory: every question numbered by its
// position, a sane answer count, topics that exist; saving the loaded bank
// and loading it again gives the same bank.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bank/documento.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    cDocumento doc;
    ZEL7_VERIFICA(doc.LoadFromBuffer(testo));
    ZEL7_VERIFICA(doc.NumRisposte() >= 1 && doc.NumRisposte() <= cQuesito::kMaxRisposte);
    for (int i = 1; i <= doc.Quesiti().Count(); ++i) {
        const cQuesito& q = *doc.Quesiti().Item(i);
        ZEL7_VERIFICA(q.Codice == i);
        ZEL7_VERIFICA(q.RispostaData == 0);
        if (q.Argomento())
            ZEL7_VERIFICA(doc.Argomenti().SafeItem(q.Argomento()->Codice) == q.Argomento());
        (void)q.VisualDescrizione(true);
        for (int r = 1; r <= cQuesito::kMaxRisposte; ++r)
            (void)q.VisualRisposta(r);
    }

    const auto salvato = doc.TestoFile();
    if (!salvato)
        return 0; // a question without topic: nothing to save
    cDocumento ricaricato;
    ZEL7_VERIFICA(ricaricato.LoadFromBuffer(*salvato));
    // Slot 5 is written only for a bank of five answers.
    const int nScritte = doc.NumRisposte() == cQuesito::kMaxRisposte ? 5 : 4;
    ZEL7_VERIFICA(zel7fuzz::Uguali(doc, ricaricato, nScritte));
    ZEL7_VERIFICA(ricaricato.TestoFile() == salvato);
    return 0;
}
