// The bank loader on a file: the same bank as from memory, whatever the
// block boundaries; the quick topic reader gives the leading topics of the
// full reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bank/documento.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    const auto percorso = zel7fuzz::Cartella() / "banco.dat";
    zel7fuzz::ScriviFile(percorso, testo);

    cDocumento daFile;
    ZEL7_VERIFICA(daFile.LoadFromText(percorso));
    cDocumento daMemoria;
    ZEL7_VERIFICA(daMemoria.LoadFromBuffer(testo));
    ZEL7_VERIFICA(zel7fuzz::Uguali(daFile, daMemoria, cQuesito::kMaxRisposte));

    cDocumento argomenti;
    ZEL7_VERIFICA(argomenti.LoadArgomentiFromText(percorso));
    ZEL7_VERIFICA(argomenti.Quesiti().Count() == 0);
    ZEL7_VERIFICA(argomenti.Argomenti().Count() <= daFile.Argomenti().Count());
    for (int i = 1; i <= argomenti.Argomenti().Count(); ++i)
        ZEL7_VERIFICA(argomenti.Argomenti().Item(i)->Descrizione ==
                      daFile.Argomenti().Item(i)->Descrizione);
    return 0;
}
