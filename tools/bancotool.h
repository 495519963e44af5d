#pragma once
// The bank preparation steps behind quorvia-bank, as plain functions so that
// the tests can call them without starting the program.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class cDocumento;

namespace BancoTool {

// Lines of a text file without their ends: CR LF or a bare LF ends a line; a
// last line without end still counts, the empty rest after a final end does
// not.
std::vector<std::string_view> Righe(std::string_view data);

// The shipped form of a plain bank: the text of every "QD:" line and of every
// line starting with "R" is scrambled after its first three characters; all
// other lines are copied. Every line is ended with CR LF.
std::string CifraBancoPiano(std::string_view piano);

// The last character of every non-empty line, joined (the language table).
std::string UltimeLettere(std::string_view testo);

struct Esito {
    std::string riepilogo;             // one line: topics, questions, answers, cancelled
    std::vector<std::string> problemi; // one line each, UTF-8
};

// Checks a loaded bank as the trainer will use it: the edition's topic
// count, the answer count, and per question its topic, correct slot,
// difficulty, official number (present and unique) and every text (clean
// scrambling, readable characters, not empty once converted for display).
Esito ControllaBanco(const cDocumento& doc);

// A plain bank as its author saved it (UTF-8 with or without mark, or
// Windows-1252; LF or CR LF), scrambled into the shipped form. On a
// character Windows-1252 cannot hold, `errore` names its line and the
// character and `banco` stays empty.
struct Preparazione {
    std::string banco;
    std::string errore; // UTF-8; empty = success
};
Preparazione PreparaBancoPiano(std::string_view dati);

// True when `dati` is a plain bank rather than a scrambled one: some
// question or answer text is not made of scrambled groups.
bool BancoPiano(std::string_view dati);

// The backup names for the bank `nome` in `cartella` at time `quando`:
// "<nome>.<yyyymmdd-hhmmss>.bak", "<nome>.rec.<yyyymmdd-hhmmss>.bak" and, for
// the log (the bank's name without extension, ".log"),
// "<base>.log.<yyyymmdd-hhmmss>.bak"; local time. When any name is taken,
// the next second is tried, so that a backup is never overwritten.
struct NomiBackup {
    std::filesystem::path banco;
    std::filesystem::path statistiche;
    std::filesystem::path registro;
};
NomiBackup NomiBackupLiberi(const std::filesystem::path& cartella, std::string_view nome,
                            std::time_t quando);

struct EsitoCartella {
    bool ok = false;
    std::vector<std::string> righe; // what was done, or why not (UTF-8)
};

// Makes the scrambled `banco` the bank `nome` of `cartella` (created if
// missing). The bank it replaces, the statistics file and the log there are
// first renamed to backups (NomiBackupLiberi); nothing is deleted. Codes are
// positions in the bank, so the old history would describe other questions.
EsitoCartella InstallaBanco(std::string_view banco, const std::filesystem::path& cartella,
                            std::string_view nome, std::time_t quando);

// Turns the bank `nome` of `cartella`, its statistics file and its log into backups,
// so that the next bank in the look-up order is used again.
EsitoCartella DisinstallaBanco(const std::filesystem::path& cartella, std::string_view nome,
                               std::time_t quando);

// Every question in display form (UTF-8), for reading a bank by eye.
std::string MostraBanco(const cDocumento& doc);

} // namespace BancoTool
