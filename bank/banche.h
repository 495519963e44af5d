#pragma once
// Several banks side by side. Every installed bank is a file NOME.dat of the
// data folder, with its own statistics (NOME.dat.rec), log (NOME.log) and
// backups; the shipped bank (zel7.dat, which may live in the program
// folder or the installed shared data) is one of them. Their display names
// live in a small index of the data folder, so that renaming a bank never
// renames its files: session files name the bank's file.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModBanche {

// The index of display names in the data folder: one line per bank,
// "file<TAB>name", Windows-1252, CR LF.
inline constexpr std::string_view kFileNomi = "banche.txt";

// Display name of the shipped bank when the index names it not.
inline constexpr std::string_view kNomeDistribuita = "Banca dati ZEL7";

struct cBanca {
    std::string sFile;                // bare file name, "anac2024.dat"
    std::filesystem::path percorso;   // where it is read from
    std::string sNome;                // display name (Windows-1252)
    std::string sConcorso;            // the edition's name (ED:), empty when built-in
    int nQuesiti = 0;
    int nArgomenti = 0;
    int nDomandeEsame = 0;
    int nMinutiEsame = 0;
    bool bLingue = false;             // has a language block
    bool bLeggibile = false;          // loaded as a bank
    std::string sUltimoUso;           // "GG/MM/AAAA" of the log's last change; empty = never
};

// The bank file a user-given name stands for: the name in lower case with
// ".dat" appended ("ANAC2024" -> "anac2024.dat"). Letters a-z, digits, "-"
// and "_", 1 to 40 characters, not starting with "-"; nullopt otherwise.
// A name already ending in ".dat" keeps it.
std::optional<std::string> FileDaNome(std::string_view nome);

// True for a bare bank file name as sessions and settings may name it:
// no folder, no "..", ends in ".dat".
bool FileBancaValido(std::string_view sFile);

// The display names of the index of `cartellaDati` (file -> name); empty
// when there is no index or it cannot be read.
std::map<std::string, std::string> LeggiNomi(const std::filesystem::path& cartellaDati);
// Sets (or, with an empty name, removes) the display name of `sFile`; the
// index is replaced safely. False when it cannot be written.
bool ScriviNome(const std::filesystem::path& cartellaDati, std::string_view sFile,
                std::string_view sNome);

// Every bank: the "*.dat" regular files of `cartellaDati`, and the shipped
// `distribuita` when the data folder has no file of its name. Sorted by
// display name, without regard to case; a file that is no bank is listed
// with bLeggibile false.
std::vector<cBanca> Elenca(const std::filesystem::path& cartellaDati,
                           const std::filesystem::path& distribuita);

// One bank's entry, as Elenca gives it.
cBanca Descrivi(const std::filesystem::path& percorso, const std::filesystem::path& cartellaDati,
                const std::map<std::string, std::string>& nomi);

// Statistics and log names of the bank file `sFile`: "<file>.rec" and
// "<base>.log".
std::string FileStatistiche(std::string_view sFile);
std::string FileRegistro(std::string_view sFile);

} // namespace ModBanche
