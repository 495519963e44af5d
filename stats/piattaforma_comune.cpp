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

} // namespace Piattaforma
