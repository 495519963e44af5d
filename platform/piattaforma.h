#pragma once
// The core's door to the operating system, with a POSIX and a Windows
// implementation (piattaforma_posix.cpp, piattaforma_win.cpp; the build picks
// one). Everything in bank/, stats/ and tools/ is standard C++ only; safe
// replacement's own calls are in sostituzione_sistema.h beside this.
//
// Paths: the core hands file names around as UTF-8 text. On Windows a
// std::filesystem::path built from a plain std::string is read in the ANSI
// code page, which loses accented letters that the code page lacks, so text
// and paths are converted here, explicitly, in both directions.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Piattaforma {

// A path from UTF-8 text, and back. On POSIX both keep the bytes as they are.
std::filesystem::path PercorsoDaUtf8(std::string_view testo);
std::string Utf8DaPercorso(const std::filesystem::path& percorso);

// True when the program may create files in the folder `cartella`.
bool CartellaScrivibile(const std::filesystem::path& cartella);

// The running executable's full path; empty when the system cannot tell.
std::filesystem::path EseguibileCorrente();

// An environment variable as UTF-8 text; nullopt when it is not set.
std::optional<std::string> VariabileAmbiente(const char* nome);

// Where the system keeps a user's program data: %APPDATA% on Windows (a
// folder already private to the user), elsewhere CartellaDatiXdg of the
// environment. Empty when the system cannot tell.
std::filesystem::path CartellaDatiUtente();
// The freedesktop rule from the values of XDG_DATA_HOME and HOME (nullptr =
// not set): the first when it is an absolute path, otherwise
// HOME/.local/share; empty when neither serves.
std::filesystem::path CartellaDatiXdg(const char* xdgDataHome, const char* home);

// A value of the trainer's per-user settings (application "Quorvia"),
// read only, for programs without Qt: on Windows from the current user's
// registry (Software\Quorvia\<sezione>), elsewhere from the settings file
// $XDG_CONFIG_HOME/Quorvia/Quorvia.conf (or ~/.config/...). nullopt when
// there is none.
std::optional<std::string> ImpostazioneUtente(std::string_view sezione, std::string_view chiave);
// The value of `chiave` in `[sezione]` of an INI text as the settings file
// keeps it: a plain value, or a quoted one; nullopt when absent.
std::optional<std::string> ValoreIni(std::string_view testo, std::string_view sezione,
                                     std::string_view chiave);

// Deletes a file even when it is read-only (on Windows the read-only
// attribute is cleared first; on POSIX the folder's permission decides).
// False, with the reason, when the file is still there; a missing file is
// not a failure.
bool EliminaFile(const std::filesystem::path& percorso, std::error_code& errore);

// A file open for reading and writing at given offsets, with 64-bit offsets
// on every system. No position is kept between calls and nothing is cached,
// so two objects open on one file see each other's writes.
class cFileCasuale {
public:
    enum class Modo {
        Esistente, // open a file that exists
        Nuovo,     // create the file; fails when the name is already taken
    };

    cFileCasuale() = default;
    ~cFileCasuale();
    cFileCasuale(const cFileCasuale&) = delete;
    cFileCasuale& operator=(const cFileCasuale&) = delete;

    // False with the system's reason in `errore` when the file cannot be
    // opened: missing, already there (Nuovo), no permission, or held by
    // another program that does not share it. Closes any file held before.
    bool Apri(const std::filesystem::path& percorso, Modo modo, std::error_code& errore);
    void Chiudi();
    bool Aperto() const { return m_handle != kNessuno; }

    // Reads up to `size` bytes at `offset`; fewer only where the file ends.
    // Throws std::system_error (a std::runtime_error) on a failure, e.g. a
    // range locked by another program; `cosa` names the operation.
    std::size_t LeggiA(std::int64_t offset, void* dati, std::size_t size, const char* cosa) const;
    // Writes all `size` bytes at `offset`, extending the file when needed.
    void ScriviA(std::int64_t offset, const void* dati, std::size_t size, const char* cosa);

private:
    static constexpr std::intptr_t kNessuno = -1; // also Windows' invalid handle
    std::intptr_t m_handle = kNessuno;            // a descriptor or a HANDLE
};

// A file read once, from its start to the end it had when opened: every
// reader that takes a file whole (bank, session, log, the bank tool's input)
// goes through it. Only a regular file opens: a folder, a device, a pipe or
// a socket, also behind a link, is refused, and a pipe is refused without
// waiting for a writer. Nothing beyond the size at opening is read, so a
// file that keeps growing, or a link to an endless device, cannot keep a
// reader busy for ever.
class cFileLettura {
public:
    cFileLettura() = default;
    ~cFileLettura();
    cFileLettura(const cFileLettura&) = delete;
    cFileLettura& operator=(const cFileLettura&) = delete;

    // False with the reason in `errore`: the system's (missing, no
    // permission), is_a_directory for a folder, or ErroreFileSpeciale().
    // Closes any file held before.
    bool Apri(const std::filesystem::path& percorso, std::error_code& errore);
    void Chiudi();
    bool Aperto() const { return m_handle != kNessuno; }

    // The size the file had when opened.
    std::uint64_t Dimensione() const { return m_dimensione; }

    // Up to `size` bytes, from where the previous read ended; 0 at the end
    // (the size at opening, or sooner when the file shrank). False with the
    // system's reason when reading fails.
    bool Leggi(void* dati, std::size_t size, std::size_t& letti, std::error_code& errore);

private:
    static constexpr std::intptr_t kNessuno = -1;
    std::intptr_t m_handle = kNessuno;
    std::uint64_t m_dimensione = 0;
    std::uint64_t m_letti = 0;
};

// Appends `dati` to the regular file at `percorso`, creating it when missing.
// A FIFO, a device or a folder in its place is refused (ErroreFileSpeciale,
// is_a_directory) without waiting for a reader. False with the reason.
bool AccodaAFile(const std::filesystem::path& percorso, std::string_view dati, std::error_code& errore);

// The reason cFileLettura gives for a path that names no regular file and
// no folder (a device, a pipe, a socket).
std::error_code ErroreFileSpeciale();

// The program's arguments as UTF-8 text, program name first. On Windows they
// come from the wide command line, so accented file names survive.
std::vector<std::string> ArgomentiUtf8(int argc, char* argv[]);

// Standard input, output and error move bytes unchanged: no CR added before
// LF, none dropped, no end at a Ctrl-Z byte.
void FlussiStandardBinari();

} // namespace Piattaforma
