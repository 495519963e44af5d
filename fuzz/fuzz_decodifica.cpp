// The decoder on any input: three characters per complete group, and input
// it calls clean encodes back to itself (without dashes, in capitals).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    std::string simboli;
    for (char c : testo)
        if (c != '-')
            simboli += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;

    const std::string chiaro = ModEncoding::DecodificaTesto(testo);
    ZEL7_VERIFICA(chiaro.size() == simboli.size() / 5 * 3);
    if (ModEncoding::DecodificaPulita(testo))
        ZEL7_VERIFICA(ModEncoding::CodificaTesto(chiaro, false) == simboli);
    return 0;
}
