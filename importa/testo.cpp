// Characters as the bank holds them, and the small text tests the parser
// shares.
#include "importa/importa.h"
#include "importa/testo.h"

#include "bank/cp1252.h"

namespace ModImporta {

namespace {

// Decodes one UTF-8 sequence at `i`; an invalid byte gives U+FFFD and
// moves one byte on.
char32_t Prossimo(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        n = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 3;
        cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<std::size_t>(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(n) + 1;
    return cp;
}

struct cSostituto {
    char32_t cp;
    const char* s;
};

// Signs outside Windows-1252 that the bank writes as entities, and forms
// that text extraction gives for plain characters (ligatures, the minus
// sign, spaces of other widths, check marks).
constexpr cSostituto kSostituti[] = {
    {0x2264, "&le;"},    {0x2265, "&ge;"},   {0x2260, "&ne;"},     {0x221E, "&infin;"},
    {0x03C0, "&pi;"},    {0x2192, "&rarr;"}, {0x03B1, "&alpha;"},  {0x03B2, "&beta;"},
    {0x03B3, "&gamma;"}, {0x03B4, "&delta;"}, {0x03BB, "&lambda;"}, {0x03BE, "&xi;"},
    {0x03C8, "&psi;"},   {0x03BC, "&mu;"},   {0x2212, "-"},        {0x2010, "-"},
    {0x2011, "-"},       {0x2012, "-"},      {0x2032, "'"},        {0x2033, "\""},
    {0x2044, "/"},       {0x2215, "/"},      {0xFB00, "ff"},       {0xFB01, "fi"},
    {0xFB02, "fl"},      {0xFB03, "ffi"},    {0xFB04, "ffl"},      {0x2024, "."},
    {0x2027, "-"},       {0x02BC, "\xE2\x80\x99"}, {0x02B9, "'"},
    // a check mark beside the right answer, as web pages print it: the
    // bank's mark
    {0x2713, "*"},       {0x2714, "*"},
};

bool Spazio(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

} // namespace

std::string TestoBanco(std::string_view utf8, char32_t* rifiutato) {
    std::string out;
    out.reserve(utf8.size());
    bool bSpazio = true; // no blank at the start
    if (rifiutato)
        *rifiutato = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = Prossimo(utf8, i);
        if (Spazio(cp) || cp == '\n' || cp == '\r') {
            if (!bSpazio)
                out += ' ';
            bSpazio = true;
            continue;
        }
        if (cp < 0x20 || cp == 0x7F || cp == 0x200B || cp == 0xFEFF || cp == 0xAD || cp == 0x200C ||
            cp == 0x200D)
            continue; // controls, zero-width marks and soft hyphens show nothing
        bSpazio = false;
        if (cp == '&') {
            out += "&amp;";
            continue;
        }
        if (cp == '<') {
            out += "&lt;";
            continue;
        }
        if (cp == '>') {
            out += "&gt;";
            continue;
        }
        if (Cp1252::FromUnicode(cp) >= 0 && (cp < 0x80 || cp >= 0xA0 || cp > 0xFF)) {
            Cp1252::AppendUtf8(out, cp);
            continue;
        }
        const cSostituto* s = nullptr;
        for (const auto& k : kSostituti)
            if (k.cp == cp)
                s = &k;
        if (s) {
            out += s->s;
            continue;
        }
        if (rifiutato && *rifiutato == 0)
            *rifiutato = cp;
        out += '?';
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

namespace Testo {

namespace {

struct cComposta {
    char32_t base, segno, lettera;
};

// The letters of Windows-1252 that are a base letter and an accent.
constexpr cComposta kComposte[] = {
    {'A', 0x300, 0xC0}, {'E', 0x300, 0xC8}, {'I', 0x300, 0xCC}, {'O', 0x300, 0xD2}, {'U', 0x300, 0xD9},
    {'a', 0x300, 0xE0}, {'e', 0x300, 0xE8}, {'i', 0x300, 0xEC}, {'o', 0x300, 0xF2}, {'u', 0x300, 0xF9},
    {'A', 0x301, 0xC1}, {'E', 0x301, 0xC9}, {'I', 0x301, 0xCD}, {'O', 0x301, 0xD3}, {'U', 0x301, 0xDA},
    {'Y', 0x301, 0xDD}, {'a', 0x301, 0xE1}, {'e', 0x301, 0xE9}, {'i', 0x301, 0xED}, {'o', 0x301, 0xF3},
    {'u', 0x301, 0xFA}, {'y', 0x301, 0xFD}, {'A', 0x302, 0xC2}, {'E', 0x302, 0xCA}, {'I', 0x302, 0xCE},
    {'O', 0x302, 0xD4}, {'U', 0x302, 0xDB}, {'a', 0x302, 0xE2}, {'e', 0x302, 0xEA}, {'i', 0x302, 0xEE},
    {'o', 0x302, 0xF4}, {'u', 0x302, 0xFB}, {'A', 0x303, 0xC3}, {'N', 0x303, 0xD1}, {'O', 0x303, 0xD5},
    {'a', 0x303, 0xE3}, {'n', 0x303, 0xF1}, {'o', 0x303, 0xF5}, {'A', 0x308, 0xC4}, {'E', 0x308, 0xCB},
    {'I', 0x308, 0xCF}, {'O', 0x308, 0xD6}, {'U', 0x308, 0xDC}, {'Y', 0x308, 0x178}, {'a', 0x308, 0xE4},
    {'e', 0x308, 0xEB}, {'i', 0x308, 0xEF}, {'o', 0x308, 0xF6}, {'u', 0x308, 0xFC}, {'y', 0x308, 0xFF},
    {'A', 0x30A, 0xC5}, {'a', 0x30A, 0xE5}, {'C', 0x327, 0xC7}, {'c', 0x327, 0xE7}, {'S', 0x30C, 0x160},
    {'s', 0x30C, 0x161}, {'Z', 0x30C, 0x17D}, {'z', 0x30C, 0x17E},
};

} // namespace

std::string ComponiAccenti(std::string_view s) {
    // combining marks are U+0300-U+036F (bytes CC 80 to CD AF); the dotless i is C4 B1
    if (s.find('\xCC') == std::string_view::npos && s.find('\xCD') == std::string_view::npos)
        return std::string(s);
    std::string out;
    out.reserve(s.size());
    char32_t prima = 0;     // the last letter written, if it may take an accent
    std::size_t dove = 0;   // where it starts in out
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t da = i;
        const char32_t cp = Prossimo(s, i);
        if (cp >= 0x300 && cp <= 0x36F && prima) {
            const char32_t base = prima == 0x131 ? U'i' : prima;
            const cComposta* c = nullptr;
            for (const auto& k : kComposte)
                if (k.base == base && k.segno == cp)
                    c = &k;
            if (c) {
                out.resize(dove);
                Cp1252::AppendUtf8(out, c->lettera);
                prima = 0;
                continue;
            }
        }
        prima = (cp < 0x80 && ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z')) || cp == 0x131 ? cp : 0;
        dove = out.size();
        out.append(s.substr(da, i - da));
    }
    return out;
}

std::string Normale(std::string_view s) {
    // Lower case, accents of the Italian letters taken off, every other
    // sign a blank, blanks collapsed: what headings and statements are
    // compared on.
    std::string out;
    out.reserve(s.size());
    bool bSpazio = true;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = Prossimo(s, i);
        char c = 0;
        if (cp < 0x80 && ((cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')))
            c = static_cast<char>(cp);
        else if (cp >= 'A' && cp <= 'Z')
            c = static_cast<char>(cp - 'A' + 'a');
        else {
            switch (cp) {
            case 0xE0: case 0xE1: case 0xC0: case 0xC1: c = 'a'; break;
            case 0xE8: case 0xE9: case 0xC8: case 0xC9: c = 'e'; break;
            case 0xEC: case 0xED: case 0xCC: case 0xCD: c = 'i'; break;
            case 0xF2: case 0xF3: case 0xD2: case 0xD3: c = 'o'; break;
            case 0xF9: case 0xFA: case 0xD9: case 0xDA: c = 'u'; break;
            default: c = 0;
            }
        }
        if (c) {
            out += c;
            bSpazio = false;
        } else if (!bSpazio) {
            out += ' ';
            bSpazio = true;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

namespace {

// Small and capital letters, Italian accented ones (Latin-1) included.
bool LetteraMinuscola(char32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 0xDF && cp <= 0xFF && cp != 0xF7);
}
bool LetteraMaiuscola(char32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7);
}

} // namespace

bool Maiuscolo(std::string_view s) {
    // At least four letters and none in lower case.
    int nLettere = 0;
    for (std::size_t i = 0; i < s.size();) {
        const char32_t cp = Prossimo(s, i);
        if (LetteraMinuscola(cp))
            return false;
        if (LetteraMaiuscola(cp))
            ++nLettere;
    }
    return nLettere >= 4;
}

bool IniziaMinuscola(std::string_view s) {
    std::size_t i = 0;
    return !s.empty() && LetteraMinuscola(Prossimo(s, i));
}

bool IniziaMaiuscola(std::string_view s) {
    std::size_t i = 0;
    return !s.empty() && LetteraMaiuscola(Prossimo(s, i));
}

std::vector<std::string_view> Parole(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        const std::size_t j = s.find(' ', i);
        const std::size_t fine = j == std::string_view::npos ? s.size() : j;
        if (fine > i)
            out.push_back(s.substr(i, fine - i));
        i = fine;
    }
    return out;
}

bool Cifra(char c) { return c >= '0' && c <= '9'; }

bool LeggiIntero(std::string_view s, std::size_t& i, int& n) {
    // Digits, with dots between groups of three ("1.061"); at most 9 digits.
    const std::size_t inizio = i;
    long long v = 0;
    int nCifre = 0;
    while (i < s.size()) {
        if (Cifra(s[i])) {
            v = v * 10 + (s[i] - '0');
            if (++nCifre > 9)
                return i = inizio, false;
            ++i;
        } else if (s[i] == '.' && nCifre > 0) {
            // a thousands dot: exactly three digits follow, then no digit
            bool bTre = true;
            for (std::size_t k = 1; bTre && k <= 3; ++k)
                bTre = i + k < s.size() && Cifra(s[i + k]);
            if (!bTre || (i + 4 < s.size() && Cifra(s[i + 4])))
                break;
            ++i;
        } else {
            break;
        }
    }
    if (nCifre == 0)
        return i = inizio, false;
    n = static_cast<int>(v);
    return true;
}

std::string Taglia(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' '))
        ++a;
    while (b > a && (s[b - 1] == ' '))
        --b;
    return std::string(s.substr(a, b - a));
}

} // namespace Testo

} // namespace ModImporta
