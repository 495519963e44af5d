#pragma once
// The per-user settings of the set-up screen: application "Quorvia",
// section "ZEL7", every value stored as text. The rules for turning a stored
// text back into a choice live here so that they can be tested without a
// window; the set-up screen only applies their results.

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
