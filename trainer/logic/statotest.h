#pragma once
// The state line of the current test: the ten test settings joined by "|",
// written after "DOM:" in the log and as line 2 of a session file. Its
// format (writing and reading) is the core's stats/rigastato.h.

#include <string>

#include "trainer/logic/impostazionitest.h"

namespace ModGlobal {

// date|nArgomento|g_sFileDati|nOrdine|nNumero|bDontMixAnswers|bRecordErrors|
// nOre|nMinuti|nIDIniziale of `impostazioni`, Booleans as "True"/"False",
// the date from the trainer's clock. Windows-1252 bytes.
std::string StatoTest(const cImpostazioniTest& impostazioni);
// Of the current settings, g_oImpostazioni.
std::string StatoTest();

} // namespace ModGlobal
