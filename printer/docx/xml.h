#pragma once
// XML text for the package parts. Every text that reaches a part goes
// through here: markup characters are escaped, and whatever XML 1.0 cannot
// carry (control characters, malformed UTF-8, non-characters) is dropped,
// because a reader refuses the whole file over a single such character.

#include <string>
#include <string_view>

namespace docx::xml {

// Appends `utf8` escaped for element content and attribute values alike.
void AppendEscaped(std::string& out, std::string_view utf8);

std::string Escaped(std::string_view utf8);

// True for a code point that XML 1.0 allows in a document.
constexpr bool IsAllowed(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

} // namespace docx::xml
