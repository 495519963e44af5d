#pragma once
// The bank preparation steps behind quorvia-bank, as plain functions so that
// the tests can call them without starting the program.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class cDocumento;
namespace ModMemoria {
struct cPadronanza;
class cStorico;
} // namespace ModMemoria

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

// Every problem of the scrambled `banco`, loaded as `doc`: first those found
// on a line (topic titles, the edition's lines), then those of the loaded
// bank (ControllaBanco). What install and check both run.
Esito ControllaTutto(std::string_view banco, const cDocumento& doc);

// Checks a loaded bank as the trainer will use it: the edition's topic
// count, the answer count, and per question its topic, correct slot,
// difficulty, official number (present and unique) and every text (clean
// scrambling, readable characters, not empty once converted for display).
Esito ControllaBanco(const cDocumento& doc);

// A plain bank as its author saved it (UTF-8 with or without mark, or
// Windows-1252; LF or CR LF), scrambled into the shipped form. A file that
// is neither (UTF-16, UTF-8 mixed with other bytes, a character
// Windows-1252 cannot hold) gets `errore`, with the line where there is
// one, and `banco` stays empty.
struct Preparazione {
    std::string banco;
    std::string errore; // UTF-8; empty = success
};
Preparazione PreparaBancoPiano(std::string_view dati);

// Topic titles beyond this many characters are refused: no list, picture or
// printed page can show them, and none of the official ones comes near.
inline constexpr std::size_t kMaxTitolo = 200;

// Problems that need the line of the bank `banco` (a topic title too long),
// each as "riga N: ...".
std::vector<std::string> ControllaRighe(std::string_view banco);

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

// In the functions below, `altrove` is the bank the programs use when
// `cartella` holds none (the shipped one); empty or missing when there is
// none.

// The functions below change the files of `cartella`: their caller holds
// the folder's lock exclusively (Cartelle::cBloccoDati). At every moment
// some bank stays in use, and a backup, once it has its name, is complete,
// on the disk, and never written again.

// Makes the scrambled `banco` the bank `nome` of `cartella` (created if
// missing). The bank it replaces is first copied into a backup
// (NomiBackupLiberi) and the statistics file and the log there are renamed
// to backups; then the new bank takes the name in one step; nothing is
// deleted. Codes are positions in the bank, so the old history would
// describe other questions. Statistics or a log without a bank of the
// folder's own belong to `altrove`: a copy of it goes into the backup with
// them. The very bank already in use changes nothing. One copy per distinct
// bank: a bank alone already in a backup is not copied again, and an older
// backup holding nothing but the same bank is removed.
EsitoCartella InstallaBanco(std::string_view banco, const std::filesystem::path& cartella,
                            std::string_view nome, std::time_t quando,
                            const std::filesystem::path& altrove = {});

// Turns the bank `nome` of `cartella`, its statistics file and its log into
// backups, so that the next bank in the look-up order, `altrove`, is used
// again; then brings back that bank's statistics and log from the newest
// backup whose bank is the same file. `bUltimo`: the programs look for their
// bank in `cartella` and find none elsewhere (the bank beside the programs):
// then the oldest backup of a sound bank, the one the folder had before its
// first install, comes back instead, and without one nothing changes and
// the result says why.
EsitoCartella DisinstallaBanco(const std::filesystem::path& cartella, std::string_view nome,
                               std::time_t quando, const std::filesystem::path& altrove = {},
                               bool bUltimo = false);

// One dated backup of a folder: its stamp, its three names and which of
// them exist.
struct CopiaSicurezza {
    std::string timbro; // "AAAAMMGG-hhmmss"
    NomiBackup file;
    bool bBanco = false;
    bool bStatistiche = false;
    bool bRegistro = false;
};

// Every backup of the bank `nome` in `cartella`, the newest first. Only
// regular files count: a folder or a link named like a backup does not.
std::vector<CopiaSicurezza> ElencaBackup(const std::filesystem::path& cartella, std::string_view nome);

// True when the backup's bank is a copy of `altrove`.
bool BancoDistribuito(const CopiaSicurezza& copia, const std::filesystem::path& altrove);

// Brings the backup `timbro` back into use: what is in use becomes a backup
// first (as on install), then the backup's bank, statistics and log take
// their names. A backup whose bank is a copy of `altrove` leaves the folder
// without a bank of its own, so that `altrove` is used. A backup whose bank
// is empty, unreadable or a bank cut short is refused and nothing changes.
EsitoCartella RipristinaBackup(const std::filesystem::path& cartella, std::string_view nome,
                               std::string_view timbro, std::time_t quando,
                               const std::filesystem::path& altrove = {});

// Removes every backup of `nome` in `cartella` but the newest `nTenute`.
EsitoCartella PotaBackup(const std::filesystem::path& cartella, std::string_view nome, std::size_t nTenute);

// A bank of `cartella` that has dated backups but no file in use: one that
// was removed (or whose only traces are backups). Its history lives in the
// backups alone, until RipristinaBackup puts them back.
struct BancaTolta {
    std::string file;   // the bank's file, "prova.dat"
    std::string titolo; // the edition's name (ED:) in its newest backup with a bank
                        // (Windows-1252); empty when none names one
    std::string timbro; // the newest backup's stamp
    std::size_t nCopie = 0;
};

// Every bank with backups in `cartella` and no regular file of its name
// there, by file name. Statistics or a log alone name their bank too
// ("x.dat.rec.*.bak", "x.log.*.bak" -> "x.dat").
std::vector<BancaTolta> BancheTolte(const std::filesystem::path& cartella);

// The report of "padronanza" (UTF-8): per topic the questions new, in
// learning and consolidated and those due today, the total due today and
// the exam estimate, with a line on where the history came from when the
// log was missing or short. `sLingua` names the language of the exam.
// With `bCsv`: a header row, one row per topic (its title as in the bank),
// and a row "Esame ..." with the expected right answers and the 80%
// interval's ends; fields separated by ";" and decimals by ",", as
// spreadsheets in Italian locales expect.
std::string TestoPadronanza(const ModMemoria::cPadronanza& p, const ModMemoria::cStorico& storico,
                            std::string_view sLingua, bool bCsv);

// Every question in display form (UTF-8), for reading a bank by eye.
std::string MostraBanco(const cDocumento& doc);

} // namespace BancoTool
