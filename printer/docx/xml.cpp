/*
 * Escapes text for the package's XML. Printable ASCII bytes are copied as they are, except the
 * five markup characters, which become entities. Every other byte starts a UTF-8 sequence that is
 * decoded and checked with IsAllowed, then copied unchanged when allowed. Malformed bytes and
 * disallowed code points are dropped with nothing in their place, so the output can be shorter
 * than the input.
 */
#include "printer/docx/xml.h"

namespace docx::xml {

namespace {

// Decodes one UTF-8 sequence at `s[i]`; returns its length, or 0 when the
// bytes there do not form a well-formed, shortest-form sequence.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    // Example: C3 A9 has lead bits 110, so len is 2 and cp starts at 0x03; the loop then gives
    // (0x03 << 6) | 0x29 = 0xE9.
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms such as C0 80 (cp 0, below min 0x80), values past U+10FFFF and UTF-16
    // surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view utf8) {
    out.reserve(out.size() + utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char c = utf8[i];
        // Fast path for the common ASCII text.
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80) {
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
                break;
            }
            ++i;
            continue;
        }
        // Control bytes below 0x20 also come here, as one-byte sequences: IsAllowed keeps tab, LF
        // and CR and drops the rest.
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(utf8, i, cp);
        if (len == 0) {
            ++i; // a stray byte: drop it and resynchronise on the next one
            continue;
        }
        if (IsAllowed(cp)) {
            out.append(utf8.substr(i, len));
        }
        i += len;
    }
}

std::string Escaped(std::string_view utf8) {
    std::string out;
    AppendEscaped(out, utf8);
    return out;
}

} // namespace docx::xml
