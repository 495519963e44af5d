#pragma once
// Helpers shared by the core tests: a private temporary folder, whole-file
// reads and writes, bank text built from lines, and a fixed seed for the
// shared random generator.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zel7test {

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes. Every test gets its own, so tests can run in
// parallel.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

std::string LeggiFile(const std::filesystem::path& path);
void ScriviFile(const std::filesystem::path& path, std::string_view data);

// The lines joined, each ended by CR LF as in a bank file.
std::string Crlf(std::initializer_list<std::string_view> righe);

// Makes every clock reseed of the shared generator use `seme` (and the next
// ones seme + 1, seme + 2 ... when `bAvanza`); the clock comes back when the
// object goes.
class SemeFisso {
public:
    explicit SemeFisso(std::uint64_t seme, bool bAvanza = false);
    ~SemeFisso();
    SemeFisso(const SemeFisso&) = delete;
    SemeFisso& operator=(const SemeFisso&) = delete;
};

struct Risultato {
    int codice = -1; // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `programma` with `argomenti` (no shell involved) and `input` on its
// standard input; collects its exit status and both outputs.
Risultato EseguiProgramma(const std::string& programma, const std::vector<std::string>& argomenti,
                          std::string_view input = {});

} // namespace zel7test
