#pragma once
// The state line: the ten test settings joined by "|", written after "DOM:"
// in the log and as line 2 of a session file.

#include <string>

namespace ModGlobal {

// date|g_nArgomento|g_sFileDati|g_nOrdine|g_nNumero|g_bDontMixAnswers|
// g_bRecordErrors|g_nOre|g_nMinuti|g_nIDIniziale, Booleans as "True"/"False",
// the date from the trainer's clock. Windows-1252 bytes.
std::string StatoTest();

} // namespace ModGlobal
