#pragma once
// The optional time limit typed on the set-up screen.

#include <QString>

namespace ModGlobal {

enum class eErroreTempo { Nessuno, Ore, Minuti };

// Reads hours and minutes typed by the user. An empty text counts as 0; a
// number may use the user's regional form or the plain one and is rounded to
// a whole number (halves to even). Minutes of 60 or more are carried into
// the hours (2 h 135 min gives 4 h 15 min). Negative numbers and numbers
// beyond a million are refused like any other text that is no number.
// On a refusal nOre and nMinuti are left unchanged.
eErroreTempo LeggiTempoLimite(const QString& sOre, const QString& sMinuti, int& nOre, int& nMinuti);

} // namespace ModGlobal
