// The iconv built for the Windows PDF reader, held against the system's own
// iconv: same bytes out, same stop, same error, for every case poppler's
// C++ interface can meet (UTF-8 <-> UTF-16LE/BE).
#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

extern "C" {
// The converter under test, declared with iconv's own signature so that Converti can drive it and
// the system's iconv through the same code; a refused open gives (void*)-1.
void *zel7_iconv_open(const char *tocode, const char *fromcode);
size_t zel7_iconv(void *cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
int zel7_iconv_close(void *cd);
}

namespace {

// All that one call shows from outside: the return value, errno only when the return is
// (size_t)-1, the input bytes consumed and the output bytes. The defaulted == compares all four,
// so any difference fails.
struct Risultato {
    size_t ritorno = 0;
    int errore = 0;
    size_t consumati = 0;
    std::string uscita;
    bool operator==(const Risultato &) const = default;
};

// gtest prints a Risultato this way on failure; the output appears only as its byte count.
void PrintTo(const Risultato &r, std::ostream *os)
{
    *os << "{ritorno " << static_cast<long long>(r.ritorno) << ", errno " << r.errore << ", consumati "
        << r.consumati << ", " << r.uscita.size() << " byte}";
}

template <class Apri, class Conv, class Chiudi>
Risultato Converti(Apri apri, Conv conv, Chiudi chiudi, const char *a, const char *da, const std::string &in,
                   size_t spazio)
{
    // Runs one conversion on a copy of the input into a buffer of spazio bytes, then reads back
    // how far each pointer moved.
    auto cd = apri(a, da);
    EXPECT_NE(cd, reinterpret_cast<decltype(cd)>(-1));
    std::string buf(in);
    std::string out(spazio, '\0');
    char *pi = buf.data(), *po = out.data();
    size_t ri = buf.size(), ro = out.size();
    // errno is cleared first so a stale value cannot pass for this call's error. It is read only
    // when the call returns -1.
    errno = 0;
    Risultato r;
    r.ritorno = conv(cd, &pi, &ri, &po, &ro);
    r.errore = r.ritorno == static_cast<size_t>(-1) ? errno : 0;
    r.consumati = buf.size() - ri;
    // The advanced pointer and the decremented count must agree. For example, 5 input bytes with
    // ri left at 2 means pi moved by 3.
    EXPECT_EQ(static_cast<size_t>(pi - buf.data()), r.consumati);
    // The output is what lies between the buffer's start and where po stopped.
    r.uscita.assign(out.data(), po);
    EXPECT_EQ(out.size() - ro, r.uscita.size());
    chiudi(cd);
    return r;
}

Risultato Sistema(const char *a, const char *da, const std::string &in, size_t spazio)
{
    return Converti(iconv_open, iconv, iconv_close, a, da, in, spazio);
}

Risultato Nostro(const char *a, const char *da, const std::string &in, size_t spazio)
{
    return Converti(zel7_iconv_open, zel7_iconv, zel7_iconv_close, a, da, in, spazio);
}

// Encodes one code point with no checks. Callers must pass at most 0x10FFFF and no surrogate. For
// example, 0x20AC is below 0x10000, so it takes three bytes: E2 82 AC.
std::string Utf8(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

const char *const kUtf16[] = {"UTF-16LE", "UTF-16BE"};

// Texts of every length class: ASCII, Latin, the BMP's edges, the planes
// above it (surrogate pairs in UTF-16).
std::vector<std::string> TestiValidi()
{
    // Fixed texts: empty, ASCII, Latin letters, the BMP code points on both sides of the surrogate
    // range, and planes above the BMP up to 0x10FFFF.
    std::vector<std::string> t = {"", "Quesito n. 1", "è à ò ù € “virgolette” — ½", Utf8(0xFFFD) + Utf8(0xD7FF) + Utf8(0xE000),
                                  Utf8(0x10000) + Utf8(0x1F600) + Utf8(0x10FFFF) + "x"};
    // A fixed seed makes every run build the same 200 texts.
    std::mt19937 g(7);
    std::uniform_int_distribution<int> piano(0, 3);
    for (int k = 0; k < 200; ++k) {
        std::string s;
        // The lengths cycle from 0 to 39 code points.
        const int n = k % 40;
        for (int i = 0; i < n; ++i) {
            char32_t cp;
            switch (piano(g)) {
            case 0: cp = std::uniform_int_distribution<char32_t>(1, 0x7F)(g); break;
            case 1: cp = std::uniform_int_distribution<char32_t>(0x80, 0x7FF)(g); break;
            case 2: cp = std::uniform_int_distribution<char32_t>(0x800, 0xFFFF)(g); break;
            default: cp = std::uniform_int_distribution<char32_t>(0x10000, 0x10FFFF)(g); break;
            }
            // Surrogates have no valid UTF-8 form. Moving them down by 0x800 puts them in
            // 0xD000..0xD7FF, which is still the three-byte class.
            if (cp >= 0xD800 && cp <= 0xDFFF) cp -= 0x800;
            s += Utf8(cp);
        }
        t.push_back(s);
    }
    return t;
}

TEST(IconvWindows, ValidTextsGiveTheSystemsBytesBothWays)
{
    for (const char *u16 : kUtf16) {
        for (const auto &s : TestiValidi()) {
            // Four output bytes per input byte is more than UTF-16 ever needs, so this direction
            // never runs out of room.
            const Risultato sys = Sistema(u16, "UTF-8", s, 4 * s.size() + 4);
            ASSERT_EQ(Nostro(u16, "UTF-8", s, 4 * s.size() + 4), sys) << u16 << " da: " << s;
            ASSERT_EQ(sys.errore, 0);
            // Two UTF-16 bytes never become more than three UTF-8 bytes, so twice the size plus 4
            // also always fits.
            const Risultato ritorno = Sistema("UTF-8", u16, sys.uscita, 2 * sys.uscita.size() + 4);
            ASSERT_EQ(Nostro("UTF-8", u16, sys.uscita, 2 * sys.uscita.size() + 4), ritorno) << u16;
            // The round trip must give back the original text exactly.
            EXPECT_EQ(ritorno.uscita, s);
        }
    }
}

// Every room from none to enough: the stop before the first character that
// does not fit, as the reader's grow-and-go-on loop expects.
TEST(IconvWindows, NoRoomStopsWhereTheSystemsStops)
{
    // The characters take 1, 2, 3, 4 and 1 bytes in UTF-8 and 12 bytes in UTF-16. Room from 0 to
    // 16 therefore meets every possible stop, and also the case where everything fits.
    const std::string s = "aè€" + Utf8(0x1F600) + "z";
    for (const char *u16 : kUtf16) {
        for (size_t spazio = 0; spazio <= 16; ++spazio) {
            EXPECT_EQ(Nostro(u16, "UTF-8", s, spazio), Sistema(u16, "UTF-8", s, spazio)) << u16 << " " << spazio;
            // This is the whole UTF-16 form; 64 bytes hold it all.
            const std::string w = Sistema(u16, "UTF-8", s, 64).uscita;
            EXPECT_EQ(Nostro("UTF-8", u16, w, spazio), Sistema("UTF-8", u16, w, spazio)) << u16 << " " << spazio;
        }
    }
}

struct NonValido {
    const char *nome;
    const char *da;
    std::string byte;
};

class IconvWindowsNonValidi : public ::testing::TestWithParam<NonValido> {};

TEST_P(IconvWindowsNonValidi, StopsAndFailsAsTheSystemDoes)
{
    const auto &c = GetParam();
    // Each case converts into the other family: UTF-8 input goes to UTF-16LE, and UTF-16 input
    // goes to UTF-8.
    const char *a = std::string(c.da) == "UTF-8" ? "UTF-16LE" : "UTF-8";
    const Risultato sys = Sistema(a, c.da, c.byte, 64);
    EXPECT_NE(sys.errore, 0) << "the case must be invalid for the system too";
    EXPECT_EQ(Nostro(a, c.da, c.byte, 64), sys);
}

using namespace std::string_literals;
// The s suffix keeps embedded zero bytes, which the UTF-16 cases need; the names become the test
// names.
INSTANTIATE_TEST_SUITE_P(
    Casi, IconvWindowsNonValidi,
    ::testing::Values(NonValido{"Utf8Overlong2", "UTF-8", "ab\xC0\x80"s}, NonValido{"Utf8Overlong3", "UTF-8", "a\xE0\x80\x80z"s},
                      NonValido{"Utf8Overlong4", "UTF-8", "\xF0\x8F\xBF\xBF"s}, NonValido{"Utf8Surrogate", "UTF-8", "a\xED\xA0\x80"s},
                      NonValido{"Utf8AboveMax", "UTF-8", "\xF4\x90\x80\x80"s}, NonValido{"Utf8StrayContinuation", "UTF-8", "a\x80z"s},
                      NonValido{"Utf8BadLead", "UTF-8", "\xF8\x88\x80\x80\x80"s}, NonValido{"Utf8BadSecond", "UTF-8", "\xE2\x41\x41"s},
                      NonValido{"Utf8CutAtEnd", "UTF-8", "abc\xE2\x82"s}, NonValido{"Utf8CutFourAtEnd", "UTF-8", "\xF0\x9F\x98"s},
                      NonValido{"Utf16LoneLow", "UTF-16LE", "a\0\x00\xDC"s}, NonValido{"Utf16HighThenLetter", "UTF-16LE", "\x3D\xD8" "a\0"s},
                      NonValido{"Utf16HighAtEnd", "UTF-16LE", "a\0\x3D\xD8"s}, NonValido{"Utf16OddByte", "UTF-16LE", "a\0b"s},
                      NonValido{"Utf16BeLoneLow", "UTF-16BE", "\xDC\x00"s}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(IconvWindows, OtherEncodingsAreRefused)
{
    // Refused pairs: same on both sides, UTF-16 to UTF-16, a non-Unicode source, and UTF-16 with
    // no byte order. Each must give -1 with EINVAL.
    for (auto [a, da] : {std::pair{"UTF-8", "UTF-8"}, {"UTF-16LE", "UTF-16BE"}, {"UTF-8", "ISO-8859-1"}, {"UTF-16", "UTF-8"}}) {
        errno = 0;
        EXPECT_EQ(zel7_iconv_open(a, da), reinterpret_cast<void *>(-1)) << a << " da " << da;
        EXPECT_EQ(errno, EINVAL);
    }
    void *cd = zel7_iconv_open("utf-16le", "utf8");
    ASSERT_NE(cd, reinterpret_cast<void *>(-1)) << "names are matched without regard to case";
    size_t ri = 0, ro = 0;
    // A null inbuf asks for a reset, and the reset must return 0.
    EXPECT_EQ(zel7_iconv(cd, nullptr, &ri, nullptr, &ro), 0u) << "a reset has nothing to do";
    EXPECT_EQ(zel7_iconv_close(cd), 0);
}

} // namespace
