// The one-pass display conversion against the conversion done step by step
// and row by row: the same text for every input and every option. The bank
// check relies on the display text being blank exactly when the text is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/encoding.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    for (const bool bDescrizione : {false, true}) {
        for (const bool bLowerCase : {false, true}) {
            ZEL7_VERIFICA(ModEncoding::FormattaTesto(testo, bDescrizione, bLowerCase) ==
                          ModEncoding::FormattaTestoPassoPasso(testo, bDescrizione, bLowerCase));
        }
        const bool bBianco = testo.find_first_not_of(' ') == std::string_view::npos;
        ZEL7_VERIFICA(bBianco == (ModEncoding::FormattaTesto(testo, bDescrizione)
                                      .find_first_not_of(' ') == std::string::npos));
    }
    return 0;
}
