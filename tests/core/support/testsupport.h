#pragma once
// Helpers shared by the core tests: a private temporary folder, whole-file
// reads and writes, bank text built from lines, and a fixed seed for the
// shared random generator.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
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

// A program started in the background, its standard input and output
// through pipes, its standard error kept for Errori(). POSIX only:
// elsewhere Possibile() is false and nothing is started. Killed and waited
// for when the object goes.
class ProcessoAvviato {
public:
    static bool Possibile();
    ProcessoAvviato(const std::string& programma, const std::vector<std::string>& argomenti);
    ~ProcessoAvviato();
    ProcessoAvviato(const ProcessoAvviato&) = delete;
    ProcessoAvviato& operator=(const ProcessoAvviato&) = delete;

    long Pid() const { return m_pid; }
    void Scrivi(std::string_view dati);
    void ChiudiIngresso();
    // One line of its output without the end; empty at the end.
    std::string LeggiRiga();
    void Uccidi(); // SIGKILL: no chance to tidy up
    // The exit status; -1 when it did not exit normally.
    int Attendi();
    std::string Errori() const;

private:
    long m_pid = -1;
    int m_ingresso = -1;
    int m_uscita = -1;
    int m_codice = -1;
    bool m_bFinito = false;
    std::unique_ptr<TempDir> m_dir;
};

// A file held as another program would hold it: opened without sharing, or
// (nSize > 0) shared but with bytes nOffset .. nOffset + nSize - 1 locked.
// Only Windows enforces such holds on other programs; POSIX locks merely
// advise, so there Possibile() is false and the object holds nothing.
class PresaEsterna {
public:
    static bool Possibile();
    explicit PresaEsterna(const std::filesystem::path& path, std::int64_t nOffset = 0, std::int64_t nSize = 0);
    ~PresaEsterna();
    PresaEsterna(const PresaEsterna&) = delete;
    PresaEsterna& operator=(const PresaEsterna&) = delete;

private:
    std::intptr_t m_handle = -1;
    std::int64_t m_offset = 0;
    std::int64_t m_size = 0;
};

// Sets an environment variable (nullopt removes it) for the object's life;
// the old value comes back when it goes.
// The variable that names the user's data home: Windows has its own.
#if defined(_WIN32)
inline constexpr const char* kVariabileDatiUtente = "APPDATA";
#else
inline constexpr const char* kVariabileDatiUtente = "XDG_DATA_HOME";
#endif

class VariabileTemporanea {
public:
    VariabileTemporanea(std::string nome, const std::optional<std::string>& valore);
    ~VariabileTemporanea();
    VariabileTemporanea(const VariabileTemporanea&) = delete;
    VariabileTemporanea& operator=(const VariabileTemporanea&) = delete;

private:
    std::string m_nome;
    std::optional<std::string> m_vecchio;
};

// True when the tests run with an administrator's rights (POSIX: effective
// user 0), who may write where the permissions say no.
bool Amministratore();

// While it lives, files may grow to `nByte` bytes only: a longer write fails
// as on a full disk. POSIX only (a per-process limit); elsewhere
// Possibile() is false and the object limits nothing.
class LimiteDimensioneFile {
public:
    static bool Possibile();
    explicit LimiteDimensioneFile(std::uint64_t nByte);
    ~LimiteDimensioneFile();
    LimiteDimensioneFile(const LimiteDimensioneFile&) = delete;
    LimiteDimensioneFile& operator=(const LimiteDimensioneFile&) = delete;

private:
    std::uint64_t m_vecchio = 0;
    void (*m_segnale)(int) = nullptr;
};

// Makes `path` `nByte` long without writing the new part (a sparse file, so
// a test can claim a terabyte without the disk).
void AllungaSparso(const std::filesystem::path& path, std::uintmax_t nByte);

// True when the test runs on Wine rather than on Windows: Wine lacks some of
// Windows' enforcement, and a test that needs it says so and skips.
bool SottoWine();

// Asks the file system to keep the unwritten parts of `path` unallocated, so
// a test can write far into a file without filling the disk. POSIX file
// systems do so by themselves; elsewhere a refusal is ignored.
void MarcaSparso(const std::filesystem::path& path);

// Makes a FIFO (named pipe) at `path`; false where the system has none
// (Windows), and the test then skips.
bool CreaFifo(const std::filesystem::path& path);

// A test that may hang on faulty code (a read that never ends) ends the
// whole test program with a message if the object still lives after
// `nSecondi`, so that the fault shows as a failure rather than a stuck run.
class Sorvegliante {
public:
    Sorvegliante(int nSecondi, std::string sCosa);
    ~Sorvegliante();
    Sorvegliante(const Sorvegliante&) = delete;
    Sorvegliante& operator=(const Sorvegliante&) = delete;

private:
    struct Stato;
    std::shared_ptr<Stato> m_stato;
};

} // namespace zel7test
