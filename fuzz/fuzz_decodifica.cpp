// The decoder on any input: three characters per complete group, input it
// calls clean encodes back to itself (without dashes, in capitals), and the
// one-pass clean decoding agrees with the check and the decoding apart.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/encoding.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    std::string simboli;
    for (char c : testo)
        if (c != '-')
            simboli += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;

    const std::string chiaro = ModEncoding::DecodificaTesto(testo);
    ZEL7_VERIFICA(chiaro.size() == simboli.size() / 5 * 3);
    const bool bPulita = ModEncoding::DecodificaPulita(testo);
    if (bPulita)
        ZEL7_VERIFICA(ModEncoding::CodificaTesto(chiaro, false) == simboli);
    // The one-pass check and decode agrees with the two separate ones.
    const auto sePulita = ModEncoding::DecodificaSePulita(testo);
    ZEL7_VERIFICA(sePulita.has_value() == bPulita);
    ZEL7_VERIFICA(!sePulita || *sePulita == chiaro);
    // The same into room left over from a longer text.
    std::string riuso(n + 7, 'x');
    ZEL7_VERIFICA(ModEncoding::DecodificaSePulita(testo, riuso) == bPulita);
    ZEL7_VERIFICA(!bPulita || riuso == chiaro);
    return 0;
}
