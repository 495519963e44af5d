/*
 * Converts between paths and UTF-8 text, reads one key from INI-style text, picks the XDG
 * user-data folder from environment values it is given, and supplies the error code for a path
 * that is neither a regular file nor a folder. Nothing here reads a file or the environment
 * itself. The POSIX and Windows files pass their own data into these functions.
 */
#include "platform/piattaforma.h"

namespace Piattaforma {

// A path built from char8_t text is read as UTF-8 on every system.
std::filesystem::path PercorsoDaUtf8(std::string_view testo) {
    return std::filesystem::path(std::u8string(testo.begin(), testo.end()));
}

// Inverse of PercorsoDaUtf8: u8string yields the path's UTF-8 form, which is copied byte for byte
// into a plain string.
std::string Utf8DaPercorso(const std::filesystem::path& percorso) {
    const std::u8string u = percorso.u8string();
    return std::string(u.begin(), u.end());
}

// Returns the value of the first `chiave = valore` line inside section [sezione], or nullopt.
// Matching is exact and case-sensitive, and lines before any header never match. Example: for
// "[a]\nk = \"x y\"\r\n" with section a and key k the result is x y.
std::optional<std::string> ValoreIni(std::string_view testo, std::string_view sezione,
                                     std::string_view chiave) {
    const auto pulisci = [](std::string_view v) {
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
            v.remove_prefix(1);
        // Only leading spaces and tabs are trimmed, but a trailing '\r' is trimmed too, so CRLF
        // text parses like LF text.
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
            v.remove_suffix(1);
        return v;
    };
    bool bSezione = false;
    while (!testo.empty()) {
        const std::size_t fine = testo.find('\n');
        const std::string_view riga = pulisci(testo.substr(0, fine));
        // A last line without a newline is still handled; testo then becomes empty and the loop
        // ends.
        testo = fine == std::string_view::npos ? std::string_view{} : testo.substr(fine + 1);
        if (riga.size() >= 2 && riga.front() == '[' && riga.back() == ']') {
            // Every header resets the flag, so a key is searched only in its own section. The name
            // inside the brackets is not trimmed, so "[ a ]" does not match a.
            bSezione = riga.substr(1, riga.size() - 2) == sezione;
            continue;
        }
        const std::size_t uguale = riga.find('=');
        if (!bSezione || uguale == std::string_view::npos || pulisci(riga.substr(0, uguale)) != chiave)
            continue;
        std::string_view valore = pulisci(riga.substr(uguale + 1));
        // Only one pair of enclosing double quotes is removed. A lone `"` stays as it is, because
        // two characters are required.
        if (valore.size() >= 2 && valore.front() == '"' && valore.back() == '"')
            valore = valore.substr(1, valore.size() - 2);
        return std::string(valore);
    }
    return std::nullopt;
}

// Returns an empty path when neither value is usable.
std::filesystem::path CartellaDatiXdg(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome);
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share";
    return {};
}

namespace {

class cCategoria : public std::error_category {
public:
    const char* name() const noexcept override { return "zel7"; }
    // Every code gives the same text; ErroreFileSpeciale uses only code 1.
    std::string message(int) const override { return "not a regular file"; }
};

} // namespace

std::error_code ErroreFileSpeciale() {
    // The category is a function-local static built on first use. Each returned error_code refers
    // to it, so it must live as long as the program.
    static const cCategoria categoria;
    return {1, categoria};
}

} // namespace Piattaforma
