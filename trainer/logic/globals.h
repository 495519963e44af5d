#pragma once
// The trainer's global state: the test settings chosen on the set-up
// screen, the values of a resumed test, the objects of the running test and
// the exam-simulation quotas. Everything lives for the whole run and
// survives the closing and reopening of the set-up screen; only the GUI
// thread touches it.
//
// Texts are Windows-1252 bytes, like every text of the core; windows convert
// them with Testo::Qs() at their edge.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "trainer/logic/impostazionitest.h"
#include "bank/quesiti.h"
#include "stats/recordbase.h"
#include "bank/sorter.h"

namespace ModGlobal {

// Edition and program.
extern std::string g_sFileDati;       // bank file name, "zel7.dat"
extern std::string g_sTitoloConcorso; // after "Quorvia - " in titles; empty here

// Test settings (set-up screen, session load, repeat of a review), one
// value copied whole.
extern cImpostazioniTest g_oImpostazioni;
// The same settings under the names the whole team uses: each names a
// member of g_oImpostazioni.
extern std::string& g_sArea;      // "I", "F", "T", "S"; empty = no language chosen
extern int& g_nArgomento;         // 0 = all topics, k = k-th topic of the bank
extern std::string& g_sArgomento; // text of that topic-list entry
extern int& g_nOrdine;            // order mode 0-6; anything else = bank order
extern int& g_nNumero;            // questions wanted, 0 = all
extern int& g_nIDIniziale;        // first official number for order mode 3
extern bool& g_bDontMixAnswers;
extern bool& g_bRecordErrors;
extern bool& g_bLowerCase;
extern int& g_nOre;    // time limit; both 0 = none
extern int& g_nMinuti; //

// Resume values: -1 / 0 for a new test.
extern int g_nPosizione; // saved 1-based position minus one
extern int g_nEsatte;    // right answers already given

// A print hand-off file waits for the printer to be started.
extern bool g_bStampaInSospeso;
// The set-up screen must not write the settings when it closes (set after a
// session was loaded, cleared by every load of the screen).
extern bool g_bSaltaSalvataggio;

// The running test. Null = nothing. g_oQuesiti holds the document's own
// question objects. g_oRecordBase exists after every extraction but may be
// closed (Initialized() false) when the statistics file could not be made;
// readers then treat every counter as zero.
extern std::unique_ptr<cDocumento> g_oDocumento;
extern std::unique_ptr<cRecordBase> g_oRecordBase;
extern std::unique_ptr<cQuesiti> g_oQuesiti;

// Exam simulation.
extern std::vector<cSetEsame> g_colSetEsame;
extern int g_nOreEsame;
extern int g_nMinutiEsame;

// Every global back to its start-of-program value (tests; g_sFileDati
// becomes "zel7.dat" again). The program folder is kept.
void Reset();

// Releases the running test: statistics file closed, document and
// collection dropped. The settings stay.
void RilasciaTest();

// Folder of the program, the bank, its statistics file and the log. By
// default the folder of the executable; tests point it elsewhere.
std::filesystem::path CartellaProgramma();
void ImpostaCartellaProgramma(std::filesystem::path cartella);

// Full path of a bare file name in the program folder.
std::filesystem::path PercorsoProgramma(const std::string& sNomeFile);

// Folder of the statistics file and the log: the program folder when it is
// writable, otherwise the user's data folder, created on first use.
std::filesystem::path CartellaDati();
std::filesystem::path PercorsoDati(const std::string& sNomeFile);

// The bank g_sFileDati: the first found in the data folder, the program
// folder and the installed shared data; the program-folder path when none.
std::filesystem::path PercorsoBanco();

// True when the bank g_sFileDati is found (PercorsoBanco()).
bool EsisteFileDati();

// The data folder's lock, held shared from the moment the trainer opens a
// bank until it closes it, so that `quorvia-bank install` (which holds it
// exclusively) never switches the bank, its statistics or its log under
// the trainer: it refuses and names the trainer instead. BloccaDati waits a
// moment for a running install and is false, with `sErrore` (UTF-8) saying
// who holds the folder, when it does not end; calling it again while held
// changes nothing. The name the lock gives the trainer to others is
// kProgrammaBlocco.
inline constexpr char kProgrammaBlocco[] = "Quorvia_ZEL7";
bool BloccaDati(std::string* sErrore = nullptr);
void SbloccaDati();
bool DatiBloccati();

// Statistics file name: g_sFileDati + ".rec" (bare name).
std::string NomeFileStatistiche();

// Log file name: base name of g_sFileDati + ".log" (bare name).
std::string NomeFileLog();

// Ends the program at once, writing `sMotivo` as one line on standard error.
// Tests replace the action (the replacement must return normally; callers
// then stop what they were doing).
[[noreturn]] void TerminaProgrammaDefault(const std::string& sMotivo);
using FnTermina = void (*)(const std::string& sMotivo);
void ImpostaTermina(FnTermina fn); // nullptr restores the default
void TerminaProgramma(const std::string& sMotivo);

} // namespace ModGlobal
