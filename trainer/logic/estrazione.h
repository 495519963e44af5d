#pragma once
// Turning test settings into a test: EstraiQuesiti and the exam-simulation
// quotas it uses.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "logic/impostazionitest.h"

class cDocumento;
class cQuesiti;

namespace ModGlobal {

// Order modes, by index of their entry in the set-up screen's order list.
enum eOrdine : int {
    OrdineCasuale = 0,
    OrdinePrimaErrate = 1,
    OrdineMenoProposti = 2,
    OrdineGazzetta = 3,
    OrdineSoloErrate = 4,
    OrdineEsame = 5,
    OrdineRipasso = 6,
};

inline constexpr std::array<std::string_view, 7> kVociOrdine = {
    "Casuale",
    "Prima le risposte errate",
    "Prima i quesiti meno proposti",
    "Originale come da gazzetta",
    "Solo le risposte errate",
    "SIMULAZIONE ESAME",
    "Ripasso programmato",
};

// Number choices; "Tutti" stands for 0 (all questions).
inline constexpr std::array<std::string_view, 6> kVociNumero = {"Tutti", "30",  "70",
                                                                "100",   "200", "500"};

// The edition's exam: 0 h 45 min, one quota of 70 questions of any topic and
// difficulty.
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

// Language marks: every question whose official number is covered by
// `tabella` becomes an ordinary question (difficulty 0) when its letter is
// `sArea` and excluded (9) otherwise. Letters compare without case.
void ApplicaLingue(cQuesiti& quesiti, std::string_view sArea, std::string_view tabella);

// Builds g_oQuesiti from `impostazioni` (and the exam quotas), loading the
// bank afresh into g_oDocumento and opening g_oRecordBase. In official order
// from a start number below the chosen topic's first, the start is taken as
// a position inside the topic and `impostazioni.nIDIniziale` is made
// absolute. An empty result is not a failure. Returns the descriptions of
// the orderings that failed (each left its part of the test empty); the
// caller shows them.
std::vector<std::string> EstraiQuesiti(cImpostazioniTest& impostazioni);

// The message shown for one failed ordering (Windows-1252, CR LF breaks).
std::string MessaggioErroreEstrazione(std::string_view sErrore);

} // namespace ModGlobal
