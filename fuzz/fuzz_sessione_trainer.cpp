// The trainer's session reader on any file content: it never fails in a
// way other than its results, and what it accepts is consistent.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "trainer/logic/sessione.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    const ModSessione::LetturaSessione l = ModSessione::LeggiSessione(testo, "zel7.dat");
    using E = ModSessione::EsitoSessione;
    if (l.esito == E::Errore)
        ZEL7_VERIFICA(!l.sErrore.isEmpty());
    if (l.esito == E::Caricata) {
        ZEL7_VERIFICA(l.dati.bVecchioFormato ==
                      testo.starts_with(ModSessione::kIntestazioneVecchia));
        ZEL7_VERIFICA(l.dati.sRisposteDate.size() <= n && l.dati.sRisposteCorrette.size() <= n);
    }
    return 0;
}
