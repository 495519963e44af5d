#include "bank/sostituzione.h"

#include "bank/errori.h"

#include <random>
#include <system_error>
#include <utility>

#include "platform/piattaforma.h"
#include "platform/sostituzione_sistema.h"

namespace ModFile {

namespace fs = std::filesystem;
namespace Sostituzione = Piattaforma::Sostituzione;

namespace {

std::string Virgolette(const fs::path& p) {
    return "\"" + Piattaforma::Utf8DaPercorso(p) + "\"";
}

// Follows a chain of links to the file at its end (which may not exist
// yet). False when the chain loops or is absurdly long.
bool FineCollegamenti(fs::path& p, std::error_code& ec) {
    for (int passi = 0; passi < 40; ++passi) {
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return true;
        fs::path destinazione = fs::read_symlink(p, ec);
        if (ec)
            return false;
        p = destinazione.is_absolute() ? destinazione : p.parent_path() / destinazione;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return false;
}

fs::path NomeTemporaneo(const fs::path& destinazione) {
    static std::mt19937_64 generatore{std::random_device{}()};
    static constexpr char kCifre[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Built as a path, so that the target's name keeps every letter on
    // systems whose paths are not bytes.
    fs::path nome = ".";
    nome += destinazione.filename();
    std::string coda = ".";
    std::uint64_t v = generatore();
    for (int i = 0; i < 10; ++i, v /= 36)
        coda += kCifre[v % 36];
    nome += coda + ".tmp";
    return nome;
}

} // namespace

cSostituzione::cSostituzione(fs::path percorso, OpzioniSostituzione opzioni)
    : m_percorso(std::move(percorso)), m_destinazione(m_percorso) {
    if (m_percorso.empty() || !m_percorso.has_filename()) {
        Fallisci("percorso non valido: " + Virgolette(m_percorso));
        return;
    }
    std::error_code ec;
    if (opzioni.bSeguiCollegamento && !FineCollegamenti(m_destinazione, ec)) {
        Fallisci("impossibile seguire il collegamento " + Virgolette(m_percorso) + ": " +
                 ModErrori::Motivo(ec));
        return;
    }
    const fs::file_status stato = fs::symlink_status(m_destinazione, ec);
    if (fs::is_directory(stato)) {
        Fallisci(Virgolette(m_destinazione) + " è una cartella");
        return;
    }
    if (fs::exists(stato) && !fs::is_symlink(stato)) {
        // A device or a pipe would be replaced by a plain file.
        if (!fs::is_regular_file(stato)) {
            Fallisci(Virgolette(m_destinazione) + " non è un file normale");
            return;
        }
        // Renaming over a file needs only the folder's permission; a file
        // its owner made read-only must not be replaced behind their back.
        const fs::perms scrittura =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if ((stato.permissions() & scrittura) == fs::perms::none ||
            !Sostituzione::Scrivibile(m_destinazione)) {
            Fallisci("il file " + Virgolette(m_destinazione) +
                     " è di sola lettura e non viene sostituito");
            return;
        }
    }
    // In the target's own folder, so that the final rename never crosses
    // file systems; a fresh name each time, so that no other file is hit.
    const fs::path cartella = m_destinazione.parent_path();
    for (int tentativo = 0; tentativo < 16 && m_file < 0; ++tentativo) {
        ec.clear();
        m_temporaneo = cartella / NomeTemporaneo(m_destinazione);
        m_file = Sostituzione::CreaNuovo(m_temporaneo, ec);
        if (m_file < 0 && ec != std::errc::file_exists)
            break;
    }
    if (m_file < 0) {
        m_temporaneo.clear();
        Fallisci("impossibile creare " + Virgolette(m_percorso) + ": " + ModErrori::Motivo(ec));
    }
}

cSostituzione::~cSostituzione() {
    std::error_code ec;
    if (m_file >= 0)
        Sostituzione::Chiudi(m_file, ec);
    if (!m_bConfermato && !m_temporaneo.empty())
        fs::remove(m_temporaneo, ec);
}

bool cSostituzione::Fallisci(std::string errore) {
    if (m_errore.empty())
        m_errore = std::move(errore);
    std::error_code ec;
    if (m_file >= 0) {
        Sostituzione::Chiudi(m_file, ec);
        m_file = -1;
    }
    if (!m_temporaneo.empty()) {
        fs::remove(m_temporaneo, ec);
        m_temporaneo.clear();
    }
    return false;
}

bool cSostituzione::Scrivi(std::string_view dati) {
    if (!Ok() || m_bConfermato)
        return false;
    std::error_code ec;
    if (!Sostituzione::ScriviTutto(m_file, dati, ec))
        return Fallisci("errore di scrittura su " + Virgolette(m_percorso) + ": " + ModErrori::Motivo(ec));
    return true;
}

bool cSostituzione::Conferma() {
    if (!Ok() || m_bConfermato)
        return false;
    std::error_code ec;
    // On the disk before the rename: after a crash the name must not point
    // at an empty file.
    if (!Sostituzione::Sincronizza(m_file, ec))
        return Fallisci("errore di scrittura su " + Virgolette(m_percorso) + ": " + ModErrori::Motivo(ec));
    const int file = std::exchange(m_file, -1);
    if (!Sostituzione::Chiudi(file, ec))
        return Fallisci("errore di scrittura su " + Virgolette(m_percorso) + ": " + ModErrori::Motivo(ec));
    // The new file keeps the permissions the user gave the old one.
    const fs::file_status vecchio = fs::status(m_destinazione, ec);
    if (!ec && fs::is_regular_file(vecchio))
        fs::permissions(m_temporaneo, vecchio.permissions(), fs::perm_options::replace, ec);
    if (!Sostituzione::Rinomina(m_temporaneo, m_destinazione, ec))
        return Fallisci("impossibile sostituire " + Virgolette(m_percorso) + ": " + ModErrori::Motivo(ec));
    m_bConfermato = true;
    m_temporaneo.clear();
    Sostituzione::SincronizzaCartella(m_destinazione.parent_path());
    return true;
}

bool SostituisciFile(const fs::path& percorso, std::string_view dati, std::string* sErrore,
                     OpzioniSostituzione opzioni) {
    cSostituzione s(percorso, opzioni);
    const bool ok = s.Scrivi(dati) && s.Conferma();
    if (!ok && sErrore)
        *sErrore = s.Errore();
    return ok;
}

} // namespace ModFile
