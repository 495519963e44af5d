#include "testsupport.h"

#include "random.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

extern char** environ;

namespace zel7test {

TempDir::TempDir() {
    std::string modello = (std::filesystem::temp_directory_path() / "zel7-test-XXXXXX").string();
    if (::mkdtemp(modello.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed for " + modello);
    m_path = modello;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string LeggiFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ScriviFile(const std::filesystem::path& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string Crlf(std::initializer_list<std::string_view> righe) {
    std::string s;
    for (const auto r : righe) {
        s.append(r);
        s += "\r\n";
    }
    return s;
}

SemeFisso::SemeFisso(std::uint64_t seme, bool bAvanza) {
    auto prossimo = std::make_shared<std::uint64_t>(seme);
    cRandom::Shared().SetSeedSource([prossimo, bAvanza] {
        const std::uint64_t s = *prossimo;
        if (bAvanza)
            ++*prossimo;
        return s;
    });
}

SemeFisso::~SemeFisso() {
    cRandom::Shared().SetSeedSource({});
}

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

} // namespace zel7test
