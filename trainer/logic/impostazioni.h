#pragma once
// The trainer's per-user settings: application "Quorvia", section "ZEL7",
// every value stored as text. Every key, its default and the rule for
// turning a stored text back into a value are in one table (kVoci) here;
// every reader and writer of the settings goes through this unit. The
// set-up choices are read and written in one place (LeggiScelte /
// ScriviScelte), so that they can be tested without a window; the set-up
// screen only moves the values to and from its controls.

#include <QString>

#include <optional>

namespace Impostazioni {

inline constexpr char kArea[] = "Area";
inline constexpr char kArgomento[] = "Argomento";
inline constexpr char kNumero[] = "Numero";
inline constexpr char kOrdine[] = "Ordine";
inline constexpr char kIDIniziale[] = "IDIniziale";
inline constexpr char kDontMixAnswers[] = "DontMixAnswers";
inline constexpr char kRecordErrors[] = "RecordErrors";
inline constexpr char kLowerCase[] = "LowerCase";
inline constexpr char kCartellaSessioni[] = "CartellaSessioni";
inline constexpr char kBanca[] = "Banca";
inline constexpr char kDataEsame[] = "DataEsame";

// Where a key lives: the section "ZEL7", or the set-up choices' section of
// the bank in use (ModBancaCorrente::SezioneScelte: "ZEL7" for the
// built-in edition's bank, "ZEL7/Banche/<base>" for the others).
enum class eSezione { Programma, ScelteBanca };

// One key. Its name is byte for byte what stored settings hold: never
// change it.
struct cVoce {
    const char* sChiave;
    eSezione sezione;
    const char* sPredefinito; // the text read when the key is absent
    const char* sRegola;      // how a stored text becomes a value
};

inline constexpr cVoce kVoci[] = {
    {kArea, eSezione::ScelteBanca, "0",
     "language button 0-3 in decimal; a text that is no number counts as 0, "
     "another number presses no button"},
    {kArgomento, eSezione::ScelteBanca, "0",
     "topic-list entry in decimal; a text that is no number counts as 0, an entry "
     "outside the list chooses none"},
    {kNumero, eSezione::ScelteBanca, "Tutti",
     "the number entry's text, trimmed; the first entry with that text, else entry 0"},
    {kOrdine, eSezione::ScelteBanca, "0",
     "order entry in decimal; a text that is no number, or an entry outside the list, "
     "chooses none"},
    {kIDIniziale, eSezione::ScelteBanca, "1", "the start box's text, as stored (written trimmed)"},
    {kDontMixAnswers, eSezione::ScelteBanca, "False",
     "\"True\"/\"False\" in any case, or a number (0 False); any other text leaves the box "
     "checked"},
    {kRecordErrors, eSezione::ScelteBanca, "True", "as DontMixAnswers"},
    {kLowerCase, eSezione::ScelteBanca, "False", "as DontMixAnswers"},
    {kCartellaSessioni, eSezione::Programma, "",
     "the folder where session files were last saved or loaded; the file dialogs start "
     "there when it still exists, else in the documents folder"},
    {kBanca, eSezione::Programma, "",
     "the bank file in use; a name that is no valid bank file, or a bank no longer "
     "installed, is the built-in edition's bank"},
    {kDataEsame, eSezione::Programma, "",
     "the exam date, AAAA-MM-GG; empty or an invalid date is none"},
};

// The row of `chiave`; a key missing from the table is a programming error
// (std::out_of_range).
const cVoce& Voce(const char* chiave);

// The stored text of the key of section "ZEL7" `chiave`, or its default
// from the table.
QString Leggi(const char* chiave);

// The set-up screen's choices as the eight keys keep them: what the screen
// shows, which is not yet a test (the test settings are
// ModGlobal::cImpostazioniTest, made from the controls when a test starts).
struct cScelte {
    int nArea = 0;                       // "Area": language button 0-3; other = none
    int nArgomento = 0;                  // "Argomento": topic-list entry
    QString sNumero = QStringLiteral("Tutti"); // "Numero": the number entry's text
    int nOrdine = 0;                     // "Ordine": order entry; -1 = none
    QString sIDIniziale = QStringLiteral("1"); // "IDIniziale": the start box's text
    bool bDontMixAnswers = false;        // "DontMixAnswers"
    bool bRecordErrors = true;           // "RecordErrors"
    bool bLowerCase = false;             // "LowerCase"

    bool operator==(const cScelte&) const = default;
};

// The stored choices, with the defaults of a first run and the rules of a
// value that cannot be applied: an "Area" or "Argomento" that is no number
// counts as 0, an "Ordine" that is none as -1, a Boolean text that is none as
// True (its box stays checked); "Numero" comes back trimmed, "IDIniziale" as
// stored.
cScelte LeggiScelte();
// Writes all eight keys: indexes in decimal, "IDIniziale" trimmed,
// Booleans as "True"/"False".
void ScriviScelte(const cScelte& scelte);

// The stored text of `chiave` (section "ZEL7"), or `predefinito` when the
// key is absent or holds something that is not text.
QString Leggi(const char* chiave, const QString& predefinito);
void Scrivi(const char* chiave, const QString& valore);
// Removes every key of the section (tests start from a first run).
void CancellaTutto();

// "True" / "False", the form every Boolean is stored in.
QString TestoBooleano(bool b);

// A whole decimal number with optional blanks around it, or nothing.
std::optional<int> Intero(const QString& testo);

// The Boolean a text stands for: "True"/"False" in any letter case, or a
// number (0 = False, anything else = True); nothing for any other text.
std::optional<bool> Booleano(const QString& testo);

// Index for "Area" and "Argomento": a text that is no number counts as 0.
int IndiceOZero(const QString& testo);

} // namespace Impostazioni
