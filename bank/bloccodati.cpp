/*
 * Takes a data folder's platform lock with retries and leaves a per-holder marker file naming this
 * program, so a refused program can say who holds the folder. Prendi first drops any earlier hold,
 * then polls the lock every 50 ms until the deadline. An exclusive hold deletes markers and
 * replacement temporaries left in the folder and records each removal in Pulizia. Detentori lists
 * the markers whose pid is a living process. Rilascia removes our marker before releasing the
 * lock, and the destructor calls it.
 */
#include "bank/bloccodati.h"

#include "bank/errori.h"
#include "platform/piattaforma.h"
#include "platform/sostituzione_sistema.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace fs = std::filesystem;

namespace Cartelle {
namespace {

constexpr std::string_view kPrefissoSegno = ".quorvia-uso-";

// Numbers the markers within one process, so two holds by the same pid get different names.
std::atomic<int> s_contatore{0};

// "<pid>-<n>" after the prefix: the pid, 0 when the name is not ours.
long PidDelSegno(std::string_view nome) {
    if (!nome.starts_with(kPrefissoSegno))
        return 0;
    nome.remove_prefix(kPrefissoSegno.size());
    long pid = 0;
    std::size_t i = 0;
    // Digits stop at the first non-digit or once pid reaches 10^9, which bounds the value; a
    // longer run of digits then fails the '-' test.
    for (; i < nome.size() && nome[i] >= '0' && nome[i] <= '9' && pid < 1'000'000'000L; ++i)
        pid = pid * 10 + (nome[i] - '0');
    // With the prefix in front, "123-4" gives 123, while "123" with no dash and "-4" give 0.
    return i > 0 && i < nome.size() && nome[i] == '-' ? pid : 0;
}

std::string Leggi(const fs::path& p) {
    Piattaforma::cFileLettura f;
    std::error_code ec;
    // Files larger than 256 bytes are ignored and give no name.
    if (!f.Apri(p, ec) || f.Dimensione() > 256)
        return {};
    char buf[256];
    std::size_t n = 0;
    // A single read of at most 256 bytes; the line end that Prendi writes is trimmed below.
    if (!f.Leggi(buf, sizeof buf, n, ec))
        return {};
    std::string s(buf, n);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

std::string Elenco(const std::vector<cDetentore>& chi) {
    std::string s;
    for (const auto& d : chi) {
        if (!s.empty())
            s += ", ";
        // An empty marker is shown by a generic phrase, e.g. "un programma (pid 7)".
        s += (d.programma.empty() ? std::string("un programma") : d.programma) + " (pid " +
             std::to_string(d.pid) + ")";
    }
    return s;
}

} // namespace

bool TemporaneoDiBanco(std::string_view nome) {
    // ".<target>.<10 of [0-9a-z]>.tmp"
    constexpr std::size_t kCoda = 1 + 10 + 4;
    // The minimum of 20 characters leaves a target of at least four characters, room for its
    // extension.
    if (nome.size() < 1 + kCoda + 4 || nome[0] != '.' || !nome.ends_with(".tmp"))
        return false;
    // The 10 random characters sit between the dot that ends the target and ".tmp".
    const std::string_view casuale = nome.substr(nome.size() - 14, 10);
    if (nome[nome.size() - kCoda] != '.' ||
        !std::all_of(casuale.begin(), casuale.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }))
        return false;
    const std::string_view bersaglio = nome.substr(1, nome.size() - 1 - kCoda);
    return bersaglio.ends_with(".dat") || bersaglio.ends_with(".rec") || bersaglio.ends_with(".log") ||
           bersaglio.ends_with(".bak");
}

std::vector<cDetentore> Detentori(const fs::path& cartella) {
    std::vector<cDetentore> chi;
    std::error_code ec;
    for (fs::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
        const long pid = PidDelSegno(Piattaforma::Utf8DaPercorso(it->path().filename()));
        // Markers of dead processes are skipped here; only an exclusive Prendi removes them.
        if (pid <= 0 || !Piattaforma::ProcessoVivo(pid))
            continue;
        chi.push_back({pid, Leggi(it->path())});
    }
    return chi;
}

cBloccoDati::~cBloccoDati() {
    Rilascia();
}

bool cBloccoDati::Prendi(const fs::path& cartella, ModoBlocco modo, std::string_view programma,
                         std::chrono::milliseconds attesa) {
    Rilascia();
    m_errore.clear();
    m_pulizia.clear();
    const auto fine = std::chrono::steady_clock::now() + attesa;
    std::error_code ec;
    while (!m_blocco.Prova(cartella, modo, ec)) {
        // An error code means the folder cannot be locked at all, not that it is busy, so there is
        // no retry.
        if (ec) {
            m_errore = "impossibile bloccare la cartella " + Piattaforma::Utf8DaPercorso(cartella) + ": " +
                       ModErrori::Motivo(ec);
            return false;
        }
        // The deadline is checked only after a failed attempt, so a zero wait still tries once.
        if (std::chrono::steady_clock::now() >= fine) {
            const auto chi = Detentori(cartella);
            m_errore = "la cartella " + Piattaforma::Utf8DaPercorso(cartella) + " \xC3\xA8 in uso da " +
                       (chi.empty() ? std::string("un altro programma") : Elenco(chi)) +
                       ": riprovare quando avr\xC3\xA0 finito";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (modo == ModoBlocco::Esclusivo) {
        // Nobody else holds the folder now: what is left of a holder or of a
        // replacement was left by a process that died.
        for (fs::directory_iterator it(cartella, ec), f; !ec && it != f; it.increment(ec)) {
            const std::string nome = Piattaforma::Utf8DaPercorso(it->path().filename());
            std::error_code e;
            // The symlink_status test spares symlinks and directories with matching names; a
            // failed remove is simply not listed.
            if ((PidDelSegno(nome) > 0 || TemporaneoDiBanco(nome)) &&
                it->symlink_status(e).type() == fs::file_type::regular && fs::remove(it->path(), e))
                m_pulizia.push_back("rimosso il file lasciato da un programma interrotto: " + nome);
        }
    }
    // Ours, under a name no other holder uses; failure to write it only
    // leaves others without a name to show.
    m_segno = cartella / Piattaforma::PercorsoDaUtf8(std::string(kPrefissoSegno) +
                                                     std::to_string(Piattaforma::IdProcesso()) + "-" +
                                                     std::to_string(s_contatore++));
    namespace S = Piattaforma::Sostituzione;
    // The marker must be a new file; if creation fails the hold still succeeds, just without a
    // marker.
    const int fd = S::CreaNuovo(m_segno, ec);
    if (fd < 0) {
        m_segno.clear();
        return true;
    }
    // Write and close errors are ignored, so readers may then see an empty or partial name.
    S::ScriviTutto(fd, std::string(programma) + "\n", ec);
    S::Chiudi(fd, ec);
    return true;
}

void cBloccoDati::Rilascia() {
    if (!m_segno.empty()) {
        std::error_code ec;
        // The marker goes before the lock, so whoever takes the lock next finds no marker of ours.
        fs::remove(m_segno, ec);
        m_segno.clear();
    }
    m_blocco.Rilascia();
}

} // namespace Cartelle
