// The state line's reader on any bytes: its fields put back together give
// the line, each field reads by its rules without fault, and a line read as
// a whole state is written back as a line that reads the same state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "stats/rigastato.h"

using namespace ModRigaStato;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view riga(reinterpret_cast<const char*>(dati), n);
    const cRigaStato letta(riga);

    std::size_t nSeparatori = 0;
    for (char c : riga)
        nSeparatori += c == kSeparatore ? 1 : 0;
    ZEL7_VERIFICA(letta.NumeroCampi() == nSeparatori + 1);

    std::string unite;
    for (std::size_t i = 0; i < letta.NumeroCampi(); ++i) {
        if (i > 0)
            unite += kSeparatore;
        const auto campo = static_cast<Campo>(i);
        if (i < kNumeroCampi) {
            ZEL7_VERIFICA(letta.Ha(campo));
            (void)letta.Intero(campo);
            (void)letta.Booleano(campo);
            unite += letta.Testo(campo);
        } else {
            break;
        }
    }
    if (letta.NumeroCampi() <= kNumeroCampi)
        ZEL7_VERIFICA(unite == riga);

    const std::string_view banca = letta.FileDati();
    ZEL7_VERIFICA(banca.empty() || (banca.front() != ' ' && banca.front() != '\t' &&
                                    banca.back() != ' ' && banca.back() != '\t'));

    if (const auto stato = letta.Stato()) {
        ZEL7_VERIFICA(letta.NumeroCampi() == kNumeroCampi);
        const std::string scritta = Scrivi(*stato);
        const auto riletta = cRigaStato(scritta).Stato();
        ZEL7_VERIFICA(riletta.has_value());
        ZEL7_VERIFICA(*riletta == *stato);
        // Numbers and Booleans come back in their plain form.
        ZEL7_VERIFICA(Scrivi(*riletta) == scritta);
    }
    return 0;
}
