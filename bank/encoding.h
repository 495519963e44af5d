#pragma once
// Scrambling of question and answer texts (three bytes become five symbols
// of a private 32-symbol alphabet) and the display conversion of the bank's
// light markup.

#include <optional>
#include <string>
#include <string_view>

namespace ModEncoding {

// The 32-symbol alphabet; a bank can only be read with the table it was
// scrambled with.
inline constexpr std::string_view kAlfabeto = "Q7MZK2RXB9WENC4HTJ5GVPLY8DA3FU6S";

// Scrambled form of `testo`; with `bTrattini` a "-" separates the groups.
std::string CodificaTesto(std::string_view testo, bool bTrattini = false);

// Clear text of a scrambled string. "-" are ignored, symbols are matched
// without regard to case, an incomplete last group is dropped. Input the
// encoder cannot have produced decodes to something, never out of bounds:
// an unknown symbol counts as 0 and values are cut to 24 bits.
std::string DecodificaTesto(std::string_view testo);

// True when `testo` is made only of alphabet symbols and "-" and every group
// decodes to a value the encoder can produce.
bool DecodificaPulita(std::string_view testo);

// DecodificaTesto of a text that DecodificaPulita accepts, in one pass;
// nothing for any other text.
std::optional<std::string> DecodificaSePulita(std::string_view testo);

// Display form of a clear text. `bDescrizione` marks a question text;
// `bLowerCase` (the trainer's option) then keeps the first character and
// lowers all others. Answer texts are never changed in case.
// One pass over the text.
std::string FormattaTesto(std::string_view testo, bool bDescrizione, bool bLowerCase = false);

// The same conversion done step by step and row by row, as it is defined:
// slower, kept as the reference that the one-pass form is checked against.
std::string FormattaTestoPassoPasso(std::string_view testo, bool bDescrizione,
                                    bool bLowerCase = false);

} // namespace ModEncoding
