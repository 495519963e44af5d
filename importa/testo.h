#pragma once
// Small text tests shared by the parser's parts.
#include <string>
#include <string_view>
#include <vector>

namespace ModImporta::Testo {

// Lower case, accents off, signs as blanks, blanks collapsed.
std::string Normale(std::string_view s);
// Four letters or more and none in lower case.
bool Maiuscolo(std::string_view s);
// The first character is a small / a capital letter (accented ones too).
bool IniziaMinuscola(std::string_view s);
bool IniziaMaiuscola(std::string_view s);
std::vector<std::string_view> Parole(std::string_view s);
bool Cifra(char c);
// An integer at `i`, thousands dots allowed ("1.061"); `i` moves past it.
bool LeggiIntero(std::string_view s, std::size_t& i, int& n);
std::string Taglia(std::string_view s);
// A letter followed by a combining accent ("e" U+0300) as the one letter of
// Windows-1252 it makes ("Ã¨"); a dotless i under an accent is an i. Text
// extraction gives an accent drawn as a glyph of its own over its letter
// that way. Pairs without such a letter stay as they are.
std::string ComponiAccenti(std::string_view s);

} // namespace ModImporta::Testo
