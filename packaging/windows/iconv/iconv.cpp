// UTF-8 <-> UTF-16LE/BE with POSIX iconv's contract, for poppler's C++
// interface on Windows. Strict both ways: overlong forms, surrogates coded
// in UTF-8, code points above U+10FFFF and unpaired surrogates are invalid
// input, as they are for the system iconv of Linux the tests compare with.
#include "iconv.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// The encodings this iconv knows; iconv_open accepts only a pair with UTF-8 on exactly one side.
enum class Codifica { Utf8, Utf16Le, Utf16Be };

// What an iconv_t from iconv_open points to: the source and target encodings, fixed for the
// handle's life and freed by iconv_close.
struct Conversione {
    Codifica da;
    Codifica a;
};

// ASCII letters compared without case, so "utf-8" matches "UTF-8"; true only when both strings end
// together, so "UTF-16" does not match "UTF-16LE".
bool Uguali(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return *a == *b;
}

// A null or unknown name gives false and leaves `c` as it was; plain "UTF-16" and "UTF-32" are not
// accepted.
bool Riconosci(const char *nome, Codifica &c)
{
    if (!nome) return false;
    if (Uguali(nome, "UTF-8") || Uguali(nome, "UTF8")) { c = Codifica::Utf8; return true; }
    if (Uguali(nome, "UTF-16LE")) { c = Codifica::Utf16Le; return true; }
    if (Uguali(nome, "UTF-16BE")) { c = Codifica::Utf16Be; return true; }
    return false;
}

// Incompleto means the input ended inside a character that is valid so far; iconv reports it as
// EINVAL, NonValido as EILSEQ.
enum class Esito { Ok, NonValido, Incompleto };

// One code point from UTF-8; n is how many bytes it took.
Esito LeggiUtf8(const unsigned char *p, size_t resto, char32_t &cp, size_t &n)
{
    const unsigned char b = p[0];
    char32_t minimo;
    if (b < 0x80) { cp = b; n = 1; return Esito::Ok; }
    // Lead bytes C0 and C1 can only start overlong forms, and F5 to FF only values above U+10FFFF,
    // so they fail at once.
    if (b >= 0xC2 && b <= 0xDF) { cp = b & 0x1F; n = 2; minimo = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { cp = b & 0x0F; n = 3; minimo = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { cp = b & 0x07; n = 4; minimo = 0x10000; }
    else return Esito::NonValido;
    for (size_t i = 1; i < n; ++i) {
        if (i >= resto) return Esito::Incompleto;
        if ((p[i] & 0xC0) != 0x80) return Esito::NonValido;
        cp = (cp << 6) | (p[i] & 0x3F);
        // An overlong form or a value out of range shows as soon as its
        // second byte is known: report it as invalid, not as incomplete.
        if (i == 1) {
            // `alto` is the smallest value the sequence can still reach. For E0 80, cp is 0, so
            // `alto` is 0 and the largest reachable value is 0x3F, below 0x800: overlong. For ED
            // A0, cp is 0x360 and `alto` is 0xD800: a surrogate.
            const char32_t alto = cp << (6 * (n - 2));
            // For F4 90, cp is 0x110 and `alto` is 0x110000, above U+10FFFF, so the sequence is
            // invalid before its last bytes arrive.
            if (alto + ((char32_t(1) << (6 * (n - 2))) - 1) < minimo || alto > 0x10FFFF
                || (alto >= 0xD800 && alto <= 0xDFFF))
                return Esito::NonValido;
        }
    }
    // Checks the complete value, which covers two-byte forms, where `alto` is the whole value.
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Esito::NonValido;
    return Esito::Ok;
}

// One 16-bit unit from two bytes; `grande` means big endian.
unsigned Unita(const unsigned char *p, bool grande)
{
    return grande ? (unsigned(p[0]) << 8) | p[1] : (unsigned(p[1]) << 8) | p[0];
}

Esito LeggiUtf16(const unsigned char *p, size_t resto, bool grande, char32_t &cp, size_t &n)
{
    if (resto < 2) return Esito::Incompleto;
    const unsigned u = Unita(p, grande);
    // A low surrogate with no high one before it can never become valid.
    if (u >= 0xDC00 && u <= 0xDFFF) return Esito::NonValido;
    if (u < 0xD800 || u > 0xDBFF) { cp = u; n = 2; return Esito::Ok; }
    // A high surrogate at the end of the input counts as incomplete, so the caller can add more
    // input and call again.
    if (resto < 4) return Esito::Incompleto;
    const unsigned v = Unita(p + 2, grande);
    if (v < 0xDC00 || v > 0xDFFF) return Esito::NonValido;
    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (v - 0xDC00);
    n = 4;
    return Esito::Ok;
}

// Expects a valid code point, as the readers give, and room for four bytes.
size_t ScriviUtf8(char32_t cp, unsigned char *o)
{
    if (cp < 0x80) { o[0] = static_cast<unsigned char>(cp); return 1; }
    if (cp < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    o[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

void MettiUnita(unsigned u, bool grande, unsigned char *o)
{
    const auto alto = static_cast<unsigned char>(u >> 8), basso = static_cast<unsigned char>(u & 0xFF);
    o[0] = grande ? alto : basso;
    o[1] = grande ? basso : alto;
}

// For example, 0x1F600 gives v = 0xF600, then D83D (0xD800 + 0x3D) and DE00 (0xDC00 + 0x200).
size_t ScriviUtf16(char32_t cp, bool grande, unsigned char *o)
{
    if (cp < 0x10000) { MettiUnita(static_cast<unsigned>(cp), grande, o); return 2; }
    const char32_t v = cp - 0x10000;
    MettiUnita(static_cast<unsigned>(0xD800 + (v >> 10)), grande, o);
    MettiUnita(static_cast<unsigned>(0xDC00 + (v & 0x3FF)), grande, o + 2);
    return 4;
}

} // namespace

extern "C" iconv_t iconv_open(const char *tocode, const char *fromcode)
{
    Codifica a, da;
    // UTF-8 to UTF-8, or UTF-16LE to UTF-16BE, fails here with EINVAL.
    if (!Riconosci(tocode, a) || !Riconosci(fromcode, da)
        || (a == Codifica::Utf8) == (da == Codifica::Utf8)) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    // With nothrow, a failed allocation is reported through errno (ENOMEM) and no exception
    // crosses the C interface.
    auto *c = new (std::nothrow) Conversione{da, a};
    if (!c) {
        errno = ENOMEM;
        return reinterpret_cast<iconv_t>(-1);
    }
    return c;
}

extern "C" size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft)
{
    // Null, or the -1 returned by a failed iconv_open, gives EBADF.
    if (!cd || cd == reinterpret_cast<iconv_t>(-1)) {
        errno = EBADF;
        return static_cast<size_t>(-1);
    }
    // No shift state in these encodings: a reset has nothing to do.
    if (!inbuf || !*inbuf) return 0;
    const auto &c = *static_cast<const Conversione *>(cd);
    auto *in = reinterpret_cast<const unsigned char *>(*inbuf);
    auto *out = reinterpret_cast<unsigned char *>(*outbuf);
    size_t resto = *inbytesleft, spazio = *outbytesleft;
    int errore = 0;
    // Converts one character per pass, so on any stop the pointers sit after the last whole
    // character converted; the caller can then make room or add input and call again.
    while (resto > 0) {
        char32_t cp = 0;
        size_t letti = 0;
        const Esito e = c.da == Codifica::Utf8 ? LeggiUtf8(in, resto, cp, letti)
                                               : LeggiUtf16(in, resto, c.da == Codifica::Utf16Be, cp, letti);
        if (e != Esito::Ok) {
            errore = e == Esito::NonValido ? EILSEQ : EINVAL;
            break;
        }
        // Each character is coded into `tmp` first, so a character that does not fit is never
        // written in part.
        unsigned char tmp[4];
        const size_t scritti = c.a == Codifica::Utf8 ? ScriviUtf8(cp, tmp)
                                                     : ScriviUtf16(cp, c.a == Codifica::Utf16Be, tmp);
        if (scritti > spazio) {
            errore = E2BIG;
            break;
        }
        std::memcpy(out, tmp, scritti);
        in += letti;
        resto -= letti;
        out += scritti;
        spazio -= scritti;
    }
    *inbuf = reinterpret_cast<char *>(const_cast<unsigned char *>(in));
    *inbytesleft = resto;
    *outbuf = reinterpret_cast<char *>(out);
    *outbytesleft = spazio;
    if (errore) {
        errno = errore;
        return static_cast<size_t>(-1);
    }
    // Every character maps exactly, so the count of irreversible conversions is always 0.
    return 0;
}

extern "C" int iconv_close(iconv_t cd)
{
    if (!cd || cd == reinterpret_cast<iconv_t>(-1)) {
        errno = EBADF;
        return -1;
    }
    delete static_cast<Conversione *>(cd);
    return 0;
}
