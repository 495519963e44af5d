/*
 * Chooses the folders a program reads and writes. The data folder is the program folder for an
 * uninstalled copy that can write there, and the per-user folder otherwise. Banks are searched in
 * the data, program and shared folders, in that order. The writability check can be replaced
 * through a function pointer kept in file state. PreparaCartella creates a missing data folder and
 * restricts the permissions of the levels it made.
 */
#include "bank/cartelle.h"

#include <system_error>

#include "platform/piattaforma.h"

#ifndef ZEL7_CONDIVISI_RELATIVI
// A build-time setting; CartellaCondivisa resolves this relative path from the program folder.
#define ZEL7_CONDIVISI_RELATIVI "../share/quorvia-zel7"
#endif

namespace fs = std::filesystem;

namespace Cartelle {
namespace {

FnScrivibile s_scrivibile = nullptr;

} // namespace

fs::path CartellaEseguibile(const char* argv0) {
    const fs::path exe = Piattaforma::EseguibileCorrente();
    // argv0 is used only when the platform cannot report the executable, and a relative argv0
    // resolves against the current directory.
    if (!exe.empty())
        return exe.parent_path();
    std::error_code ec;
    return fs::absolute(Piattaforma::PercorsoDaUtf8(argv0 != nullptr ? argv0 : ""), ec).parent_path();
}

fs::path CartellaUtente(const char* xdgDataHome, const char* home) {
    const fs::path base = Piattaforma::CartellaDatiXdg(xdgDataHome, home);
    // An empty base stays empty, so callers can tell that no user folder is known.
    return base.empty() ? base : base / "Quorvia" / "ZEL7";
}

fs::path CartellaUtente() {
    const fs::path base = Piattaforma::CartellaDatiUtente();
    return base.empty() ? base : base / "Quorvia" / "ZEL7";
}

bool Scrivibile(const fs::path& cartella) {
    return s_scrivibile != nullptr ? s_scrivibile(cartella) : Piattaforma::CartellaScrivibile(cartella);
}

void ImpostaVerificaScrittura(FnScrivibile fn) {
    s_scrivibile = fn;
}

bool Installata(const fs::path& programma) {
    std::error_code ec;
    return fs::is_regular_file(programma / kMarcatoreInstallazione, ec) ||
           fs::is_regular_file(CartellaCondivisa(programma) / kMarcatoreInstallazione, ec);
}

fs::path CartellaDati(const fs::path& programma) {
    // Installed copies skip the writability test entirely.
    if (!Installata(programma) && Scrivibile(programma))
        return programma;
    const fs::path utente = CartellaUtente();
    // Nowhere else to go: the program folder, whose writes will fail.
    return utente.empty() ? programma : utente;
}

bool PreparaCartella(const fs::path& cartella) {
    std::error_code ec;
    if (cartella.empty())
        return false;
    if (fs::is_directory(cartella, ec))
        return true;
    // Remember which levels are new, so that only those get owner-only
    // permissions; an existing ~/.local/share keeps its own.
    std::vector<fs::path> nuove;
    // Walks up to the first existing ancestor, collecting the missing levels deepest first; the
    // root test stops on a path that is its own parent.
    for (fs::path p = cartella; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        nuove.push_back(p);
        if (p == p.parent_path())
            break;
    }
    // create_directories can return false when another process made the folder first, hence the
    // second test.
    if (!fs::create_directories(cartella, ec) && !fs::is_directory(cartella, ec))
        return false;
    bool privata = false;
    // Going from the top new level down, once a level named "Quorvia" appears it and every new
    // level below it get owner-only rights; permission errors are ignored.
    for (auto it = nuove.rbegin(); it != nuove.rend(); ++it) {
        privata = privata || it->filename() == "Quorvia";
        if (privata)
            fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    // A data folder not under "Quorvia" (a folder given on a command line)
    // still gets owner-only rights on its last level when it is new.
    if (!privata && !nuove.empty())
        fs::permissions(cartella, fs::perms::owner_all, fs::perm_options::replace, ec);
    return fs::is_directory(cartella, ec);
}

fs::path CartellaCondivisa(const fs::path& programma) {
    return (programma / ZEL7_CONDIVISI_RELATIVI).lexically_normal();
}

std::vector<fs::path> CartelleBanco(const fs::path& programma) {
    std::vector<fs::path> cartelle;
    // Folders are compared after lexically_normal, so "a/b/../c" and "a/c" count as one, and the
    // data folder always comes first.
    for (const fs::path& c : {CartellaDati(programma), programma, CartellaCondivisa(programma)}) {
        const fs::path n = c.lexically_normal();
        bool gia = false;
        for (const fs::path& v : cartelle)
            gia = gia || v == n;
        if (!gia)
            cartelle.push_back(n);
    }
    return cartelle;
}

fs::path TrovaBanco(const fs::path& programma, std::string_view nome) {
    std::error_code ec;
    for (const fs::path& c : CartelleBanco(programma)) {
        const fs::path p = c / nome;
        if (fs::is_regular_file(p, ec))
            return p;
    }
    // Falls back to the program-folder path even though no file is there.
    return programma / nome;
}

} // namespace Cartelle
