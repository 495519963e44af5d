// The test helpers that need the system, POSIX side.
#include "tests/core/support/testsupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace zel7test {

// Standard input comes from a file holding `input` and both outputs go to files in a private
// TempDir, so the child cannot block on a full pipe; the outputs are read after it exits, and the
// folder goes with the function.
Risultato EseguiProgramma(const std::string& programma, const std::vector<std::string>& argomenti,
                          std::string_view input) {
    TempDir dir;
    ScriviFile(dir / "in", input);
    const std::string in = (dir / "in").string();
    const std::string out = (dir / "out").string();
    const std::string err = (dir / "err").string();
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    // File actions run in the child before the program starts, so descriptors 0, 1 and 2 point at
    // these files only there.
    posix_spawn_file_actions_addopen(&azioni, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    // argv[0] is the program path itself; the strings live in `tutti` so the char pointers stay
    // valid until posix_spawn returns.
    std::vector<std::string> tutti{programma};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv;
    for (auto& a : tutti)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn does not search PATH, so `programma` must be a path; the child gets this
    // process's current environment, including any VariabileTemporanea in force.
    const int errore = posix_spawn(&pid, programma.c_str(), &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    if (errore != 0)
        throw std::runtime_error("cannot start " + programma);
    int stato = 0;
    // Retries only when a signal interrupts the wait; any other failure throws.
    while (waitpid(pid, &stato, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("cannot wait for " + programma);
    }
    Risultato r;
    // A child ended by a signal gives -1, as Risultato documents.
    r.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    r.out = LeggiFile(out);
    r.err = LeggiFile(err);
    return r;
}

bool ProcessoAvviato::Possibile() { return true; }

// Two pipes: the child reads `ingresso` as its standard input and writes `uscita` as its standard
// output, while its standard error goes to a file in m_dir for Errori.
ProcessoAvviato::ProcessoAvviato(const std::string& programma, const std::vector<std::string>& argomenti)
    : m_dir(std::make_unique<TempDir>()) {
    int ingresso[2], uscita[2];
    if (::pipe(ingresso) != 0 || ::pipe(uscita) != 0)
        throw std::runtime_error("cannot make pipes");
    const std::string err = (*m_dir / "err").string();
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, ingresso[0], 0);
    posix_spawn_file_actions_adddup2(&azioni, uscita[1], 1);
    posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // After the dup2 steps the child closes all four originals, keeping only 0 and 1; if it kept
    // the write end of its own input pipe it would never see end of input after ChiudiIngresso.
    for (int fd : {ingresso[0], ingresso[1], uscita[0], uscita[1]})
        posix_spawn_file_actions_addclose(&azioni, fd);
    std::vector<std::string> tutti{programma};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv;
    for (auto& a : tutti)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int errore = posix_spawn(&pid, programma.c_str(), &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(ingresso[0]);
    ::close(uscita[1]);
    // The parent keeps the write end of the child's input and the read end of its output; closing
    // its copies of the child's ends lets LeggiRiga see end of file once the child exits.
    m_ingresso = ingresso[1];
    m_uscita = uscita[0];
    // Our end of the pipes must not leak into the next program started.
    ::fcntl(m_ingresso, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_uscita, F_SETFD, FD_CLOEXEC);
    if (errore != 0)
        throw std::runtime_error("cannot start " + programma);
    m_pid = pid;
}

// A child not yet waited for is killed and reaped, so none outlives the object; then both pipe
// ends still held are closed.
ProcessoAvviato::~ProcessoAvviato() {
    if (!m_bFinito && m_pid > 0) {
        Uccidi();
        Attendi();
    }
    ChiudiIngresso();
    if (m_uscita >= 0)
        ::close(m_uscita);
}

void ProcessoAvviato::Scrivi(std::string_view dati) {
    // SIGPIPE is ignored while writing, so a child that has closed its input makes write fail
    // instead of ending the test program; the old handler comes back afterwards.
    const auto vecchio = std::signal(SIGPIPE, SIG_IGN);
    // Partial writes continue from where they stopped; a failure other than EINTR drops the rest
    // without notice.
    while (!dati.empty()) {
        const ssize_t n = ::write(m_ingresso, dati.data(), dati.size());
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            dati.remove_prefix(static_cast<std::size_t>(n));
    }
    std::signal(SIGPIPE, vecchio);
}

// Closing the write end gives the child end of file; -1 makes a second call, and the destructor,
// close nothing.
void ProcessoAvviato::ChiudiIngresso() {
    if (m_ingresso >= 0)
        ::close(m_ingresso);
    m_ingresso = -1;
}

// Reads one byte at a time so nothing past the newline is taken from the pipe; end of file or an
// error ends the line, so a last line without newline still comes back and later calls give empty.
// A CR before the newline is kept.
std::string ProcessoAvviato::LeggiRiga() {
    std::string riga;
    char c;
    for (;;) {
        const ssize_t n = ::read(m_uscita, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            return riga;
        riga += c;
    }
}

void ProcessoAvviato::Uccidi() {
    if (!m_bFinito && m_pid > 0)
        ::kill(static_cast<pid_t>(m_pid), SIGKILL);
}

// The status is remembered: after the first wait later calls return it without waiting again, and
// the destructor does not wait twice.
int ProcessoAvviato::Attendi() {
    if (m_bFinito || m_pid <= 0)
        return m_codice;
    int stato = 0;
    while (::waitpid(static_cast<pid_t>(m_pid), &stato, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("cannot wait for a child");
    }
    m_bFinito = true;
    m_codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    return m_codice;
}

std::string ProcessoAvviato::Errori() const {
    return LeggiFile(*m_dir / "err");
}

bool PresaEsterna::Possibile() { return false; }

PresaEsterna::PresaEsterna(const std::filesystem::path&, std::int64_t nOffset, std::int64_t nSize)
    : m_offset(nOffset), m_size(nSize) {}

PresaEsterna::~PresaEsterna() = default;

VariabileTemporanea::VariabileTemporanea(std::string nome, const std::optional<std::string>& valore)
    : m_nome(std::move(nome)) {
    // The old value is copied before the change, since the pointer from getenv may not survive
    // setenv.
    if (const char* v = std::getenv(m_nome.c_str()))
        m_vecchio = v;
    if (valore)
        ::setenv(m_nome.c_str(), valore->c_str(), 1);
    else
        ::unsetenv(m_nome.c_str());
}

VariabileTemporanea::~VariabileTemporanea() {
    if (m_vecchio)
        ::setenv(m_nome.c_str(), m_vecchio->c_str(), 1);
    else
        ::unsetenv(m_nome.c_str());
}

bool Amministratore() { return ::geteuid() == 0; }

bool LimiteDimensioneFile::Possibile() { return true; }

// Only the soft limit changes and the hard limit stays, so the destructor can raise the soft limit
// back.
LimiteDimensioneFile::LimiteDimensioneFile(std::uint64_t nByte) {
    rlimit vecchio{};
    ::getrlimit(RLIMIT_FSIZE, &vecchio);
    m_vecchio = vecchio.rlim_cur;
    // Without this the write would end the process instead of failing.
    m_segnale = std::signal(SIGXFSZ, SIG_IGN);
    rlimit nuovo = vecchio;
    nuovo.rlim_cur = static_cast<rlim_t>(nByte);
    ::setrlimit(RLIMIT_FSIZE, &nuovo);
}

// Restores the soft limit read at construction, then the SIGXFSZ handler that was in place.
LimiteDimensioneFile::~LimiteDimensioneFile() {
    rlimit limite{};
    ::getrlimit(RLIMIT_FSIZE, &limite);
    limite.rlim_cur = static_cast<rlim_t>(m_vecchio);
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, m_segnale);
}

void AllungaSparso(const std::filesystem::path& path, std::uintmax_t nByte) {
    // resize_file lengthens without writing data, which is why MarcaSparso has nothing to do on
    // this side.
    std::filesystem::resize_file(path, nByte);
}

bool SottoWine() { return false; }

// Owner-only permissions; false on any failure, including a path that already exists.
bool CreaFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

void MarcaSparso(const std::filesystem::path&) {}

} // namespace zel7test
