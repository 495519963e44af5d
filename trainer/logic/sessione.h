#pragma once
// Session files: a test written to disk so that it can be resumed later, and
// the same six-line format handed to the printer as "qvprint.tmp". Files are
// Windows-1252 text with CR LF line ends. The state line is shared with the
// log ("DOM:" lines).
//
// This module shows no message: failures come back as a description, and
// the windows (ui/sessione_ui.h) turn them into message boxes.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/edizione.h"
#include "trainer/logic/corsatest.h"
#include "bank/filesessione.h"
#include "bank/quesiti.h"

namespace ModSessione {

inline constexpr std::string_view kIntestazione = ModFileSessione::kIntestazione;
// An older layout of seven lines; read, never written.
inline constexpr std::string_view kIntestazioneVecchia = ModFileSessione::kIntestazioneVecchia;
inline constexpr int kMaxQuesitiStampa = 500;
inline constexpr char kNomeFileStampa[] = "qvprint.tmp";
inline constexpr char kProgrammaStampa[] = "CarteoZEL7";
// A session file larger than this is not one of ours; it is refused before
// being read into memory.
inline constexpr qint64 kMaxDimensioneSessione = ModFileSessione::kMaxByte;

// ---------------------------------------------------------------- writing

// The bytes of a session file: header, `sStato`, `nPosizione`, the codes of
// `oQuesiti` each followed by ";", the given and the correct answers.
std::string ComponiSessione(std::string_view sStato, int nPosizione, const cQuesiti& oQuesiti);

// Writes g_oQuesiti with the current state line (ModGlobal::StatoTest) as a session file at
// `sPercorso`, replacing any file there only once the whole content is on
// disk. False with `sErrore` set (Italian, for the user) on any failure,
// including no test in memory.
bool ScriviSessione(const QString& sPercorso, int nPosizione, QString& sErrore);
// The running test `corsa` as a session file: its questions, its position
// (the question on screen) and the current state line.
bool ScriviSessione(const QString& sPercorso, const ModGlobal::cCorsaTest& corsa,
                    QString& sErrore);

// ---------------------------------------------------------- print hand-off

// A folder that only the current user can reach, inside `sBase`: on systems
// where the temporary folder is shared it is "quorvia-<uid>", created with
// owner-only permissions; a name already taken by something that is not the
// user's own private folder (another user's folder, a link) is never used:
// the private "quorvia-<uid>-XXXXXX" folder of an earlier run is reused, or a
// fresh one made. Empty with `sErrore` on failure.
QString CartellaTemporaneaPrivata(const QString& sBase, QString& sErrore);

// Full path of the hand-off file "qvprint.tmp" in the user's private
// temporary folder; the same path for the whole run of the program. Empty
// with `sErrore` when no private folder can be made.
QString PercorsoFileStampa(QString& sErrore);

// Writes g_oQuesiti as the hand-off file, position 0. A link planted at the
// file's name is replaced, never followed. Returns the path written, or an
// empty text with `sErrore`.
QString ScriviFileStampa(QString& sErrore);

// How the printer is started: the program in `sCartella` and one argument,
// "*" followed by the path when the answers are shuffled (the printer then
// shuffles its own copy), the bare path otherwise.
struct ComandoStampa {
    QString sProgramma;
    QStringList argomenti;
};
ComandoStampa ComponiComandoStampa(const QString& sPercorso, bool bDontMixAnswers,
                                   const QString& sCartella);

// Lets pending events run, then starts the printer from the program folder
// on `sPercorso` (shuffling as g_bDontMixAnswers says), with an argument
// vector and without waiting for it. False with `sErrore` when the printer
// is missing or cannot be started.
bool LanciaStampa(const QString& sPercorso, QString& sErrore);

// ---------------------------------------------------------------- reading

enum class EsitoSessione {
    Caricata,    // the globals hold the resumed test
    NonSessione, // first line is neither header
    AltraBanca,  // made with another bank file
    Errore,      // anything else; sErrore says what
};

// What a session file says, before the bank is consulted.
struct SessioneLetta {
    bool bVecchioFormato = false;
    std::string sFileDati; // the bank file the session was made with
    int nArgomento = 0;
    int nOrdine = 0;
    bool bDontMixAnswers = false;
    bool bRecordErrors = true;
    int nPosizione = 0;      // 1-based, 0 = nothing answered yet (hand-off file)
    std::vector<int> codici; // numeric entries of the codes line, in order
    std::string sRisposteDate;
    std::string sRisposteCorrette;
};

struct LetturaSessione {
    EsitoSessione esito = EsitoSessione::Errore;
    SessioneLetta dati;
    QString sErrore;
};

// Parses a session file's bytes. The header and the bank name
// (`sFileDati`, exact comparison) are checked first; then every line the
// load needs must be there and readable. Non-numeric and empty code entries
// are dropped; a numeric code beyond 32 bits is an error.
LetturaSessione LeggiSessione(std::string_view sContenuto, std::string_view sFileDati);

// Rebuilds the saved test from the bank's whole collection: the questions
// with the saved codes in the saved order, their given answers, and the
// correct answers moved back to the saved slots of the answered questions.
// A code no longer in the bank is dropped together with its answer digits,
// so that no question receives another's answer; the saved position moves
// back by the dropped questions before it. `nMaxRisposte` is the bank's
// answer count. Nothing is returned, with `sErrore` set, for a negative
// position, a code repeated, an empty result, answer lines shorter than the
// codes kept, or answer digits outside the bank's slots; these are all
// checked before any question is changed. A position beyond the rebuilt
// test is kept: the runner then goes on from the first unanswered question.
struct TestRicostruito {
    cQuesiti oQuesiti;
    int nPosizione = 0; // 1-based, 0 = nothing shown yet
};
std::optional<TestRicostruito> RicostruisciTest(const cQuesiti& oBanca, int nMaxRisposte,
                                                const SessioneLetta& s, QString& sErrore);

struct EsitoCaricamento {
    EsitoSessione esito = EsitoSessione::Errore;
    QString sErrore;
    std::string sFileDati; // AltraBanca: the bank file the session names
};

// Loads the session file at `sPercorso`: reads and checks it, extracts the
// bank afresh with the saved settings (language marks of the language now
// chosen, answers shuffled unless the session kept them), rebuilds the
// saved test and sets g_nArgomento, g_sArgomento, g_nPosizione, g_nEsatte,
// g_nOrdine, g_nNumero, g_bDontMixAnswers, g_bRecordErrors, g_nOre,
// g_nMinuti and the running test. `testoArgomento` gives the text of an
// entry of the set-up screen's topic list (0 = all topics), empty when there
// is no such entry, which refuses the session. On any result but Caricata
// every global is as it was before the call.
using FnTestoArgomento = std::function<std::string(int nArgomento)>;
EsitoCaricamento CaricaSessione(const QString& sPercorso, const FnTestoArgomento& testoArgomento);

} // namespace ModSessione
