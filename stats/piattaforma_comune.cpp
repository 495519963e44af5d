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

namespace {

class cCategoria : public std::error_category {
public:
    const char* name() const noexcept override { return "zel7"; }
    std::string message(int) const override { return "not a regular file"; }
};

} // namespace

std::error_code ErroreFileSpeciale() {
    static const cCategoria categoria;
    return {1, categoria};
}

} // namespace Piattaforma
