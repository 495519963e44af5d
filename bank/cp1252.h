#pragma once
// Windows-1252 helpers. Bank texts travel through the core as single-byte
// strings; only the windows and the document writer need Unicode, and they
// convert at their edge with these functions.

#include <string>
#include <string_view>

namespace Cp1252 {

// Unicode code point of a Windows-1252 byte; the five bytes the code page
// leaves undefined map to the C1 control of the same value.
char32_t ToUnicode(unsigned char c);

// Windows-1252 byte for a code point, or -1 when the code page has none.
int FromUnicode(char32_t cp);

std::string ToUtf8(std::string_view text);

// Appends the UTF-8 bytes of any code point, also one the code page cannot
// hold (messages that name such a character).
void AppendUtf8(std::string& out, char32_t cp);

// Invalid UTF-8 sequences and code points outside the code page become
// `replacement`.
std::string FromUtf8(std::string_view utf8, char replacement = '?');

// Letter case of the code page (ASCII and the Latin-1 letters, plus the
// few letters in 0x80-0x9F).
unsigned char ToLower(unsigned char c);
unsigned char ToUpper(unsigned char c);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// A plain text file as people write it, in Windows-1252 bytes. UTF-8 (with
// or without byte-order mark) is recognised and converted; a file without
// mark that holds no valid UTF-8 sequence of two bytes or more, and some
// byte that is not valid UTF-8, is taken as Windows-1252 already. Line ends
// are left alone. A file that cannot be taken as either is refused, and
// `riga` (1-based) says where:
// - Carattere: a character the code page cannot hold (`carattere`);
// - Utf8Rotto: a byte that is not valid UTF-8 after a UTF-8 mark;
// - Misto: valid UTF-8 sequences (the first on line `rigaUtf8`) and bytes
//   that are not valid UTF-8 (the first on line `riga`, `carattere` its
//   value): one stray byte of another code page would otherwise make every
//   accented letter of a UTF-8 file two wrong ones;
// - Utf16: UTF-16 text (SembraUtf16), which neither reading fits.
enum class Rifiuto { Nessuno, Carattere, Utf8Rotto, Misto, Utf16 };
struct TestoPiano {
    bool ok = true;
    bool utf8 = false;      // the input was UTF-8
    std::string testo;      // Windows-1252, when ok
    Rifiuto rifiuto = Rifiuto::Nessuno;
    int riga = 0;           // the first refused character's line
    char32_t carattere = 0; // and the character (Misto: the byte); 0 = Utf8Rotto, Utf16
    int rigaUtf8 = 0;       // Misto: the line of the first UTF-8 sequence
};
TestoPiano DaTestoPiano(std::string_view dati);

// True for UTF-16 text: a UTF-16 byte-order mark, or NUL bytes in the first
// lines (as every character below U+0100 brings one), which no text of
// either accepted encoding holds.
bool SembraUtf16(std::string_view dati);

} // namespace Cp1252
