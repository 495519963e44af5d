// The test helpers that need the system, POSIX side.
#include "testsupport.h"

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

Risultato EseguiProgramma(const std::string& programma, const std::vector<std::string>& argomenti,
                          std::string_view input) {
    TempDir dir;
    ScriviFile(dir / "in", input);
    const std::string in = (dir / "in").string();
    const std::string out = (dir / "out").string();
    const std::string err = (dir / "err").string();
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> tutti{programma};
    tutti.insert(tutti.end(), argomenti.begin(), argomenti.end());
    std::vector<char*> argv;
    for (auto& a : tutti)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int errore = posix_spawn(&pid, programma.c_str(), &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    if (errore != 0)
        throw std::runtime_error("cannot start " + programma);
    int stato = 0;
    while (waitpid(pid, &stato, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("cannot wait for " + programma);
    }
    Risultato r;
    r.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
    r.out = LeggiFile(out);
    r.err = LeggiFile(err);
    return r;
}

bool PresaEsterna::Possibile() { return false; }

PresaEsterna::PresaEsterna(const std::filesystem::path&, std::int64_t nOffset, std::int64_t nSize)
    : m_offset(nOffset), m_size(nSize) {}

PresaEsterna::~PresaEsterna() = default;

VariabileTemporanea::VariabileTemporanea(std::string nome, const std::optional<std::string>& valore)
    : m_nome(std::move(nome)) {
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

LimiteDimensioneFile::~LimiteDimensioneFile() {
    rlimit limite{};
    ::getrlimit(RLIMIT_FSIZE, &limite);
    limite.rlim_cur = static_cast<rlim_t>(m_vecchio);
    ::setrlimit(RLIMIT_FSIZE, &limite);
    std::signal(SIGXFSZ, m_segnale);
}

void AllungaSparso(const std::filesystem::path& path, std::uintmax_t nByte) {
    std::filesystem::resize_file(path, nByte);
}

bool SottoWine() { return false; }

bool CreaFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

void MarcaSparso(const std::filesystem::path&) {}

} // namespace zel7test
