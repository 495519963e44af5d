#include "piattaforma.h"

namespace Piattaforma {

// A path built from char8_t text is read as UTF-8 on every system.
std::filesystem::path PercorsoDaUtf8(std::string_view testo) {
    return std::filesystem::path(std::u8string(testo.begin(), testo.end()));
}

std::string Utf8DaPercorso(const std::filesystem::path& percorso) {
    const std::u8string u = percorso.u8string();
    return std::string(u.begin(), u.end());
}

std::filesystem::path CartellaDatiXdg(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome != nullptr && *xdgDataHome != '\0' && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome);
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share";
    return {};
}

} // namespace Piattaforma
