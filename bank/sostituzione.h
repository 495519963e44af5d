#pragma once
// Safe replacement of a user's file: every program writes banks, sessions,
// tool outputs and documents through here. The new content goes to a
// uniquely named temporary file in the target's own folder and takes the
// target's name only once it is wholly on disk, so a failure at any point
// leaves the old file as it was and no file of another name is touched.
//
// Descriptions of failures are Italian, UTF-8, with the path as the system
// spells it.

#include <filesystem>
#include <string>
#include <string_view>

namespace ModFile {

struct OpzioniSostituzione {
    // True: a target that is a symbolic link keeps the link, and the file it
    // points to is replaced. False: the link itself is replaced by the new
    // file (for files in our own folders, where a link was planted by
    // somebody else).
    bool bSeguiCollegamento = true;
};

// One replacement, written in pieces. Nothing is visible at the target
// until Conferma; an object destroyed without it removes its temporary
// file. After the first failure every call returns false.
class cSostituzione {
public:
    explicit cSostituzione(std::filesystem::path percorso, OpzioniSostituzione opzioni = {});
    ~cSostituzione();
    cSostituzione(const cSostituzione&) = delete;
    cSostituzione& operator=(const cSostituzione&) = delete;

    // False when the target cannot be replaced: a folder, a read-only file,
    // a folder where no file can be created.
    bool Ok() const { return m_errore.empty(); }
    bool Scrivi(std::string_view dati);
    // Flushes the new content to the disk, gives it the target's permissions
    // and puts it in the target's place.
    bool Conferma();

    const std::string& Errore() const { return m_errore; }
    // The file that is really replaced (the end of a chain of links).
    const std::filesystem::path& Destinazione() const { return m_destinazione; }

private:
    bool Fallisci(std::string errore);

    std::filesystem::path m_percorso;
    std::filesystem::path m_destinazione;
    std::filesystem::path m_temporaneo;
    int m_file = -1;
    bool m_bConfermato = false;
    std::string m_errore;
};

// The whole replacement in one call. False with `sErrore` (when given) set.
bool SostituisciFile(const std::filesystem::path& percorso, std::string_view dati,
                     std::string* sErrore = nullptr, OpzioniSostituzione opzioni = {});

} // namespace ModFile
