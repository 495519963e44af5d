#pragma once
// The state line: the ten test settings joined by "|", written after "DOM:"
// in the log and as line 2 of a session file.

#include <string>

#include "logic/impostazionitest.h"

namespace ModGlobal {

// date|nArgomento|g_sFileDati|nOrdine|nNumero|bDontMixAnswers|bRecordErrors|
// nOre|nMinuti|nIDIniziale of `impostazioni`, Booleans as "True"/"False",
// the date from the trainer's clock. Windows-1252 bytes.
std::string StatoTest(const cImpostazioniTest& impostazioni);
// Of the current settings, g_oImpostazioni.
std::string StatoTest();

} // namespace ModGlobal
