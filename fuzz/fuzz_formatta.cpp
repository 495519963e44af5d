// The one-pass display conversion against the conversion done step by step
// and row by row: the same text for every input and every option.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encoding.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    for (const bool bDescrizione : {false, true}) {
        for (const bool bLowerCase : {false, true}) {
            ZEL7_VERIFICA(ModEncoding::FormattaTesto(testo, bDescrizione, bLowerCase) ==
                          ModEncoding::FormattaTestoPassoPasso(testo, bDescrizione, bLowerCase));
        }
    }
    return 0;
}
