#pragma once
// The lock of a data folder: whatever writes a bank, its statistics or its
// log holds it. Changing banks (install, uninstall, restoring or pruning
// backups) holds it exclusively; the trainer holds it shared while it has a
// bank open, so that no bank is switched under it. The lock is the folder's,
// not one bank's: several banks side by side share it.
//
// Who holds it is written in a small file per holder,
// ".quorvia-uso-<pid>-<n>" (the holder's program name), so that a refused
// program can say whom to close. Taking the lock exclusively removes what
// dead processes left: those files, and the temporaries of safe replacement
// of the bank's files.

#include "platform/blocco_cartella.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Cartelle {

using ModoBlocco = Piattaforma::cBloccoCartella::Modo;

struct cDetentore {
    long pid = 0;
    std::string programma; // as it named itself
};

class cBloccoDati {
public:
    cBloccoDati() = default;
    ~cBloccoDati();
    cBloccoDati(const cBloccoDati&) = delete;
    cBloccoDati& operator=(const cBloccoDati&) = delete;

    // Takes the lock of `cartella` (which must exist), trying again for
    // `attesa` while somebody else holds it. `programma` names this program
    // to those who wait. False with Errore() saying who holds it, or why the
    // folder cannot be locked.
    bool Prendi(const std::filesystem::path& cartella, ModoBlocco modo, std::string_view programma,
                std::chrono::milliseconds attesa);
    void Rilascia();
    bool Preso() const { return m_blocco.Preso(); }
    const std::string& Errore() const { return m_errore; }
    // What taking it exclusively removed, one line each (UTF-8).
    const std::vector<std::string>& Pulizia() const { return m_pulizia; }

private:
    Piattaforma::cBloccoCartella m_blocco;
    std::filesystem::path m_segno; // our holder file, empty when none
    std::string m_errore;
    std::vector<std::string> m_pulizia;
};

// How long a program that changes banks waits for the folder.
inline constexpr std::chrono::milliseconds kAttesaBlocco{3000};

// The living holders named in `cartella`.
std::vector<cDetentore> Detentori(const std::filesystem::path& cartella);

// True for a temporary file of safe replacement ("." name ".<10 letters or
// digits>.tmp") whose target is a bank, statistics, log or backup.
bool TemporaneoDiBanco(std::string_view nomeFile);

} // namespace Cartelle
