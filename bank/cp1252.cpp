#include "bank/cp1252.h"

#include <algorithm>
#include <array>

namespace Cp1252 {
namespace {

// 0x80-0x9F; 0 marks the five undefined bytes.
constexpr std::array<char16_t, 32> kAlti = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};


// One UTF-8 sequence at data[i] as its bytes spell it: its value and length,
// or length 0 when the bytes are broken or an overlong form (which would let
// a byte such as NUL or "<" through in disguise). Surrogates and values
// beyond U+10FFFF are left to the caller.
std::size_t LeggiSequenza(std::string_view data, std::size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(data[i]);
    std::size_t len = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        len = 2;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        len = 3;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        len = 4;
    } else {
        return 0;
    }
    if (i + len > data.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(data[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    constexpr char32_t kMinimo[] = {0, 0, 0x80, 0x800, 0x10000};
    return cp < kMinimo[len] ? 0 : len;
}

// One UTF-8 sequence at data[i]: its code point and length, or length 0 when
// the bytes there are no valid sequence (broken, overlong, a surrogate or
// beyond U+10FFFF).
std::size_t LeggiUtf8(std::string_view data, std::size_t i, char32_t& cp) {
    const std::size_t len = LeggiSequenza(data, i, cp);
    if (len == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Where UTF-8 validity breaks and where UTF-8 shows: the line of the first
// byte that starts no valid sequence (0 = none), that byte, and the line of
// the first valid sequence of two bytes or more (0 = none).
struct EsameUtf8 {
    int rigaRotta = 0;
    unsigned char byteRotto = 0;
    int rigaUtf8 = 0;
};

EsameUtf8 EsaminaUtf8(std::string_view data) {
    EsameUtf8 e;
    int riga = 1;
    char32_t cp = 0;
    for (std::size_t i = 0; i < data.size() && (e.rigaRotta == 0 || e.rigaUtf8 == 0);) {
        const std::size_t len = LeggiUtf8(data, i, cp);
        if (len == 0) {
            if (e.rigaRotta == 0) {
                e.rigaRotta = riga;
                e.byteRotto = static_cast<unsigned char>(data[i]);
            }
            ++i;
            continue;
        }
        if (len > 1 && e.rigaUtf8 == 0)
            e.rigaUtf8 = riga;
        if (cp == '\n')
            ++riga;
        i += len;
    }
    return e;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

TestoPiano DaTestoPiano(std::string_view dati) {
    TestoPiano esito;
    const auto rifiuta = [&esito](Rifiuto r, int riga, char32_t c) {
        esito.ok = false;
        esito.rifiuto = r;
        esito.riga = riga;
        esito.carattere = c;
        esito.testo.clear();
        return esito;
    };
    if (SembraUtf16(dati))
        return rifiuta(Rifiuto::Utf16, 1, 0);
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const bool bom = dati.starts_with(kBom);
    if (bom)
        dati.remove_prefix(kBom.size());
    // Windows-1252 text with accented letters is almost never valid UTF-8,
    // so validity is what tells the two apart; a file with both kinds of
    // bytes fits neither.
    const EsameUtf8 esame = EsaminaUtf8(dati);
    esito.utf8 = bom || esame.rigaRotta == 0;
    if (!esito.utf8 && esame.rigaUtf8 != 0) {
        rifiuta(Rifiuto::Misto, esame.rigaRotta, esame.byteRotto);
        esito.rigaUtf8 = esame.rigaUtf8;
        return esito;
    }
    if (!esito.utf8) {
        esito.testo.assign(dati);
        return esito;
    }
    esito.testo.reserve(dati.size());
    int riga = 1;
    char32_t cp = 0;
    for (std::size_t i = 0; i < dati.size();) {
        const std::size_t len = LeggiUtf8(dati, i, cp);
        const int b = len == 0 ? -1 : FromUnicode(cp);
        if (b < 0 || (cp >= 0x80 && cp <= 0x9F))
            return rifiuta(len == 0 ? Rifiuto::Utf8Rotto : Rifiuto::Carattere, riga,
                           len == 0 ? 0 : cp);
        if (cp == '\n')
            ++riga;
        esito.testo += static_cast<char>(b);
        i += len;
    }
    return esito;
}

bool SembraUtf16(std::string_view dati) {
    if (dati.starts_with("\xFF\xFE") || dati.starts_with("\xFE\xFF"))
        return true;
    // Text of Latin letters in UTF-16 has a NUL in every other byte; a few
    // lines are enough to see it.
    const std::string_view inizio = dati.substr(0, 512);
    const auto nul = static_cast<std::size_t>(std::count(inizio.begin(), inizio.end(), '\0'));
    return nul >= 2 && nul * 4 >= inizio.size();
}

char32_t ToUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        const char16_t u = kAlti[c - 0x80];
        return u ? u : c;
    }
    return c;
}

int FromUnicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kAlti[i] == cp || (kAlti[i] == 0 && cp == static_cast<char32_t>(0x80 + i)))
            return 0x80 + i;
    }
    return -1;
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else
            AppendUtf8(out, ToUnicode(c));
    }
    return out;
}

std::string FromUtf8(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const std::size_t len = LeggiSequenza(utf8, i, cp);
        if (len == 0) {
            out += replacement;
            ++i;
            continue;
        }
        // A surrogate or a value beyond Unicode has no byte in the code page.
        const int b = FromUnicode(cp);
        out += b >= 0 ? static_cast<char>(b) : replacement;
        i += len;
    }
    return out;
}

unsigned char ToLower(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

unsigned char ToUpper(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(ToLower(static_cast<unsigned char>(ch)));
    return out;
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(ToUpper(static_cast<unsigned char>(ch)));
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(static_cast<unsigned char>(a[i])) != ToLower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace Cp1252
