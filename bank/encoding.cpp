#include "bank/encoding.h"

#include <array>
#include <cstdint>

#include "bank/cp1252.h"

namespace ModEncoding {
namespace {

constexpr std::uint32_t kMax24 = 0xFFFFFF;

// Position of every byte in the alphabet, letter case ignored; -1 outside it.
constexpr std::array<int, 256> kPosizioni = [] {
    std::array<int, 256> t{};
    t.fill(-1);
    for (int k = 0; k < 32; ++k) {
        const auto c = static_cast<unsigned char>(kAlfabeto[k]);
        t[c] = k;
        if (c >= 'A' && c <= 'Z')
            t[c + 0x20] = k;
    }
    return t;
}();

static_assert(kAlfabeto.size() == 32);

// Walks the complete groups of five symbols, "-" skipped; calls f(value,
// clean) per group.
template <typename F> void PerGruppo(std::string_view testo, F&& f) {
    std::uint32_t v = 0;
    int n = 0;
    bool pulito = true;
    for (const char ch : testo) {
        if (ch == '-')
            continue;
        const int p = kPosizioni[static_cast<unsigned char>(ch)];
        if (p < 0)
            pulito = false;
        v |= static_cast<std::uint32_t>(p < 0 ? 0 : p) << (5 * n);
        if (++n == 5) {
            f(v, pulito);
            v = 0;
            n = 0;
            pulito = true;
        }
    }
}

// Replaces every occurrence of an ASCII `cerca` (letter case ignored), left
// to right, never rescanning replaced text.
void SostituisciTutto(std::string& s, std::string_view cerca, std::string_view con) {
    if (cerca.empty() || s.size() < cerca.size())
        return;
    // Jump from one possible first character to the next instead of folding
    // the case of every character of the text.
    const auto c0 = static_cast<unsigned char>(cerca[0]);
    const char iniziali[] = {static_cast<char>(Cp1252::ToLower(c0)), static_cast<char>(Cp1252::ToUpper(c0))};
    const std::string_view candidati(iniziali, iniziali[0] == iniziali[1] ? 1 : 2);
    std::string out;
    std::size_t copiato = 0;
    bool trovato = false;
    std::size_t i = s.find_first_of(candidati);
    while (i != std::string::npos && i + cerca.size() <= s.size()) {
        if (Cp1252::EqualsNoCase(std::string_view(s).substr(i, cerca.size()), cerca)) {
            if (!trovato) {
                out.reserve(s.size());
                trovato = true;
            }
            out.append(s, copiato, i - copiato);
            out.append(con);
            copiato = i + cerca.size();
            i = s.find_first_of(candidati, copiato);
        } else {
            i = s.find_first_of(candidati, i + 1);
        }
    }
    if (trovato) {
        out.append(s, copiato, std::string::npos);
        s = std::move(out);
    }
}

struct Sostituzione {
    std::string_view cerca;
    std::string_view con;
};

// Applied row by row in this order: text produced by a row is only seen by
// the rows after it, so "&amp;" followed by "gt;" stays "&gt;".
constexpr std::array<Sostituzione, 34> kTabella = {{
    {"<br>", "\r\n"},
    {"&alpha;", "alfa"},
    {"&beta;", "beta"},
    {"&gamma;", "gamma"},
    {"&delta;", "delta"},
    {"&sect;", "\xA7"},
    {"&plusmn;", "\xB1"},
    {"&deg;", "\xB0"},
    {"&middot;", "\xB7"},
    {"&sup1;", "\xB9"},
    {"&sup2;", "\xB2"},
    {"&sup3;", "\xB3"},
    {"&gt;", ">"},
    {"&lt;", "<"},
    {"&le;", "<="},
    {"&ge;", ">="},
    {"&ne;", "<>"},
    {"&infin;", "[infinito]"},
    {"&laquo;", "\xAB"},
    {"&raquo;", "\xBB"},
    {"&iquest;", "\xBF"},
    {"&mu;", "\xB5"},
    {"&amp;", "&"},
    {"&pound;", "\xA3"},
    {"&pi;", "PI"},
    {"&euro;", "\x80"},
    {"&#36;", "$"},
    {"&#64;", "@"},
    {"&rarr;", "-->"},
    {"&lambda;", "[lambda]"},
    {"&xi;", "[xi]"},
    {"&psi;", "[psi]"},
    {"\x93", "\""},
    {"\x94", "\""},
}};

// Bytes where the display conversion may change something; everything else
// is copied as it stands.
constexpr std::array<bool, 256> kSpeciali = [] {
    std::array<bool, 256> t{};
    for (const int c : {0x3C, 0x26, 0x20, 0x85, 0x93, 0x94}) // "<", "&", blank, ellipsis, curly quotes
        t[c] = true;
    return t;
}();

// True when `testo` at `i` starts with the ASCII `cerca`, letter case
// ignored.
bool Inizia(std::string_view testo, std::size_t i, std::string_view cerca) {
    if (testo.size() - i < cerca.size())
        return false;
    for (std::size_t k = 0; k < cerca.size(); ++k) {
        const auto c = static_cast<unsigned char>(testo[i + k]);
        const auto p = static_cast<unsigned char>(cerca[k]);
        if (c != p && Cp1252::ToLower(c) != Cp1252::ToLower(p))
            return false;
    }
    return true;
}

// Row of the table whose search (all of them but the last two start with
// "&" or "<") matches `testo` at `i`, or -1. No two searches can match
// overlapping text, so at most one matches.
int RigaA(std::string_view testo, std::size_t i) {
    for (std::size_t r = 1; r < 32; ++r) {
        if (Inizia(testo, i, kTabella[r].cerca))
            return static_cast<int>(r);
    }
    return -1;
}

constexpr std::size_t kRigaAmp = 22; // "&amp;"

} // namespace

std::string CodificaTesto(std::string_view testo, bool bTrattini) {
    std::string out;
    const std::size_t gruppi = (testo.size() + 2) / 3;
    out.reserve(gruppi * (bTrattini ? 6 : 5));
    for (std::size_t g = 0; g < gruppi; ++g) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t i = g * 3 + k;
            const auto c = i < testo.size() ? static_cast<unsigned char>(testo[i]) : ' ';
            v = (v << 8) | c;
        }
        if (bTrattini && !out.empty())
            out += '-';
        for (int s = 0; s < 5; ++s)
            out += kAlfabeto[(v >> (5 * s)) & 31];
    }
    return out;
}

std::string DecodificaTesto(std::string_view testo) {
    // Written in place: appending one character at a time cost more than
    // the decoding itself.
    std::string out(testo.size() / 5 * 3, '\0');
    std::size_t n = 0;
    PerGruppo(testo, [&](std::uint32_t v, bool) {
        v &= kMax24;
        out[n] = static_cast<char>(v >> 16);
        out[n + 1] = static_cast<char>((v >> 8) & 255);
        out[n + 2] = static_cast<char>(v & 255);
        n += 3;
    });
    out.resize(n);
    return out;
}

namespace {

// The strict decoding walk shared by the checks: stops at the first symbol
// outside the alphabet, group above 24 bits or incomplete group, and hands
// every complete group to `gruppo`.
template <class FnGruppo>
bool PercorriPulita(std::string_view testo, FnGruppo gruppo) {
    std::uint32_t v = 0;
    int n = 0;
    for (const char ch : testo) {
        if (ch == '-')
            continue;
        const int p = kPosizioni[static_cast<unsigned char>(ch)];
        if (p < 0)
            return false;
        v |= static_cast<std::uint32_t>(p) << (5 * n);
        if (++n == 5) {
            if (v > kMax24)
                return false;
            gruppo(v);
            v = 0;
            n = 0;
        }
    }
    return n == 0;
}

} // namespace

bool DecodificaSePulita(std::string_view testo, std::string& chiaro) {
    // `chiaro` keeps its room from one text to the next.
    chiaro.resize(testo.size() / 5 * 3);
    char* scritto = chiaro.data();
    if (!PercorriPulita(testo, [&scritto](std::uint32_t v) {
            scritto[0] = static_cast<char>(v >> 16);
            scritto[1] = static_cast<char>((v >> 8) & 255);
            scritto[2] = static_cast<char>(v & 255);
            scritto += 3;
        }))
        return false;
    chiaro.resize(static_cast<std::size_t>(scritto - chiaro.data()));
    return true;
}

std::optional<std::string> DecodificaSePulita(std::string_view testo) {
    std::string chiaro;
    if (!DecodificaSePulita(testo, chiaro))
        return std::nullopt;
    return chiaro;
}

bool DecodificaPulita(std::string_view testo) {
    return PercorriPulita(testo, [](std::uint32_t) {});
}

std::string FormattaTestoPassoPasso(std::string_view testo, bool bDescrizione, bool bLowerCase) {
    std::string s(testo);
    if (s.find('<') != std::string::npos) {
        SostituisciTutto(s, "<u>", "<<");
        SostituisciTutto(s, "</u>", ">>");
    }
    // Collapsing every run of blanks equals replacing "  " until none is left.
    if (s.find("  ") != std::string::npos) {
        std::string out;
        out.reserve(s.size());
        for (const char ch : s) {
            if (!(ch == ' ' && !out.empty() && out.back() == ' '))
                out += ch;
        }
        s = std::move(out);
    }
    if (s.find('\x85') != std::string::npos)
        SostituisciTutto(s, "\x85", "...");
    for (const auto& riga : kTabella) {
        // Every search starts with a character that has no letter case.
        if (s.find(riga.cerca[0]) != std::string::npos)
            SostituisciTutto(s, riga.cerca, riga.con);
    }
    if (bDescrizione && bLowerCase && s.size() > 1) {
        for (std::size_t i = 1; i < s.size(); ++i)
            s[i] = static_cast<char>(Cp1252::ToLower(static_cast<unsigned char>(s[i])));
    }
    return s;
}

// One pass over the text gives what the steps give one after the other.
// What makes that hold:
// - The underline tags only produce "<" and ">": the "<" of "<<" can start
//   "</u>" with the "/u>" that follows it, and a "<" left by them can start
//   "<br>", whose ">" may be the first of the ">>" of a "</u>".
// - Collapsing blanks never joins other characters, and no replacement
//   produces or removes a blank, so the last character written tells
//   whether a blank follows a blank.
// - No two searches of the table can match overlapping text, and no
//   replacement text can complete a later search, except the "&" of "&amp;":
//   with the text after it, it can still make one of the rows after it.
std::string FormattaTesto(std::string_view testo, bool bDescrizione, bool bLowerCase) {
    std::string out;
    out.reserve(testo.size() + testo.size() / 8);
    const std::size_t n = testo.size();
    std::size_t i = 0;
    // A "<" that is text after the underline tags, the one after it at `j`.
    const auto minore = [&](std::size_t j) {
        if (Inizia(testo, j, "br>")) {
            out += "\r\n";
            i = j + 3;
        } else if (Inizia(testo, j, "br</u>")) {
            out += "\r\n>";
            i = j + 6;
        } else {
            out += '<';
            i = j;
        }
    };
    while (i < n) {
        std::size_t k = i;
        while (k < n && !kSpeciali[static_cast<unsigned char>(testo[k])])
            ++k;
        out.append(testo, i, k - i);
        i = k;
        if (i == n)
            break;
        switch (static_cast<unsigned char>(testo[i])) {
        case ' ':
            if (out.empty() || out.back() != ' ')
                out += ' ';
            ++i;
            break;
        case 0x85:
            out += "...";
            ++i;
            break;
        case 0x93:
        case 0x94:
            out += '"';
            ++i;
            break;
        case '<':
            if (Inizia(testo, i, "<u>")) {
                if (Inizia(testo, i + 3, "/u>")) {
                    out += "<>>";
                    i += 6;
                } else {
                    out += '<';
                    minore(i + 3);
                }
            } else if (Inizia(testo, i, "</u>")) {
                out += ">>";
                i += 4;
            } else {
                minore(i + 1);
            }
            break;
        default: { // '&'
            const int r = RigaA(testo, i);
            if (r < 0) {
                out += '&';
                ++i;
                break;
            }
            i += kTabella[static_cast<std::size_t>(r)].cerca.size();
            if (static_cast<std::size_t>(r) == kRigaAmp && i < n) {
                // "&" and what follows it, for the rows after "&amp;".
                std::size_t dopo = kRigaAmp + 1;
                for (; dopo < 32; ++dopo) {
                    if (Inizia(testo, i, kTabella[dopo].cerca.substr(1)))
                        break;
                }
                if (dopo < 32) {
                    out += kTabella[dopo].con;
                    i += kTabella[dopo].cerca.size() - 1;
                    break;
                }
            }
            out += kTabella[static_cast<std::size_t>(r)].con;
            break;
        }
        }
    }
    if (bDescrizione && bLowerCase && out.size() > 1) {
        for (std::size_t k = 1; k < out.size(); ++k)
            out[k] = static_cast<char>(Cp1252::ToLower(static_cast<unsigned char>(out[k])));
    }
    return out;
}

} // namespace ModEncoding
