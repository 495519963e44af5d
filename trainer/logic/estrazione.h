#pragma once
// Turning test settings into a test: EstraiQuesiti and the exam-simulation
// quotas it uses.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "estrazione/estrai.h"
#include "trainer/logic/impostazionitest.h"

class cDocumento;
class cQuesiti;

namespace ModGlobal {

// Order modes and their entry texts: the extraction's own (estrai.h).
using namespace ModEstrazione;

// Number choices; "Tutti" stands for 0 (all questions).
inline constexpr std::array<std::string_view, 6> kVociNumero = {"Tutti", "30",  "70",
                                                                "100",   "200", "500"};

// The exam of `edizione` (the loaded bank's): its time and its quotas (one
// of any topic and difficulty when it names none). The built-in edition's is
// 0 h 45 min and one quota of 70 questions.
void InizializzaEsame(const cEdizione& edizione);
// The built-in edition's exam.
void InizializzaEsame();
// Empty quota list, exam time 0:00.
void AzzeraSetEsame();
void AggiungiSetEsame(int IDArgomento, int Difficolta, int NumeroDomande);
void ImpostaTempoEsame(int ore, int minuti);

// Makes g_oRecordBase a fresh handle on the statistics file of `documento`
// in the program folder, building the file first when it does not exist.
// When the file can be neither made nor opened the handle stays closed and
// the test runs with counters read as zero.
void ApriStatistiche(const cDocumento& documento);

// Builds g_oQuesiti from `impostazioni` (and the exam quotas), loading the
// bank afresh into g_oDocumento and opening g_oRecordBase; the work itself
// is ModEstrazione::Estrai. In official order
// from a start number below the chosen topic's first, the start is taken as
// a position inside the topic and `impostazioni.nIDIniziale` is made
// absolute. An empty result is not a failure. Returns the descriptions of
// the orderings that failed (each left its part of the test empty); the
// caller shows them.
std::vector<std::string> EstraiQuesiti(cImpostazioniTest& impostazioni);

// The message shown for one failed ordering (Windows-1252, CR LF breaks).
std::string MessaggioErroreEstrazione(std::string_view sErrore);

} // namespace ModGlobal
