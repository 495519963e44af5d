#pragma once
// The per-user settings of the set-up screen: application "Quorvia",
// section "ZEL7", every value stored as text. The keys, their defaults and
// the rules for turning a stored text back into a choice live here, read
// and written in one place (LeggiScelte / ScriviScelte), so that they can be
// tested without a window; the set-up screen only moves the values to and
// from its controls.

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
// The folder where session files were last saved or loaded; the file
// dialogs start there.
inline constexpr char kCartellaSessioni[] = "CartellaSessioni";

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

// The stored text of `chiave`, or `predefinito` when the key is absent or
// holds something that is not text.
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
