// The encoder: five symbols per three characters, clean output, and
// decoding gives the text back padded with blanks, with or without dashes
// and in either letter case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/encoding.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    const std::size_t gruppi = (n + 2) / 3;

    const std::string cifrato = ModEncoding::CodificaTesto(testo, false);
    ZEL7_VERIFICA(cifrato.size() == gruppi * 5);
    ZEL7_VERIFICA(ModEncoding::DecodificaPulita(cifrato));
    const std::string chiaro = ModEncoding::DecodificaTesto(cifrato);
    ZEL7_VERIFICA(chiaro.size() == gruppi * 3);
    ZEL7_VERIFICA(std::string_view(chiaro).substr(0, n) == testo);
    ZEL7_VERIFICA(chiaro.find_first_not_of(' ', n) == std::string::npos);

    const std::string trattini = ModEncoding::CodificaTesto(testo, true);
    ZEL7_VERIFICA(trattini.size() == (gruppi == 0 ? 0 : gruppi * 6 - 1));
    ZEL7_VERIFICA(ModEncoding::DecodificaTesto(trattini) == chiaro);

    std::string minuscolo = cifrato;
    for (char& c : minuscolo)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    ZEL7_VERIFICA(ModEncoding::DecodificaTesto(minuscolo) == chiaro);
    return 0;
}
