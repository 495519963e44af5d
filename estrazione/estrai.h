#pragma once
// Turning test choices into a test, without windows: the trainer's
// extraction and `quorvia-bank estrai` run this same code. It reads nothing
// from disk and writes nothing: the caller hands in the loaded bank, its
// statistics, the exam's quotas and, for the order "Ripasso programmato",
// the way to the answer history.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/edizione.h"
#include "bank/quesiti.h"
#include "estrazione/scelte.h"

class cDocumento;
class cRecordBase;
namespace ModMemoria {
class cStorico;
}

namespace ModEstrazione {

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

// What an extraction needs beside the bank and the choices.
struct cContesto {
    // The bank's statistics; null or closed reads every counter as zero.
    cRecordBase* pStatistiche = nullptr;
    // The exam simulation's quotas, in order; "Ripasso programmato" weighs
    // each question by its chance of being drawn under them.
    std::vector<cSetEsame> quote;
    // The answer history of the bank as it stands (language marks applied),
    // asked for only by "Ripasso programmato", and the day it takes as today.
    std::function<ModMemoria::cStorico(const cDocumento&, const cRecordBase*)> storico;
    int nOggi = 0;
    // The day of the exam that "Ripasso programmato" plans for; 0 = none.
    int nGiornoEsame = 0;
};


struct cEsito {
    cQuesiti quesiti;                 // the test, in test order
    std::vector<std::string> errori;  // descriptions of the orderings that failed
};

// Builds the test of `impostazioni` from `doc`: marks the questions of the
// other languages as excluded (by the bank's edition), shuffles the
// answers unless told not to, filters by topic, orders and cuts to the
// wanted number; every question's given answer is cleared. In official
// order from a start number below the chosen topic's first, the start is
// taken as a position inside the topic and `impostazioni.nIDIniziale` is
// made absolute. An empty result is not a failure.
cEsito Estrai(cDocumento& doc, cImpostazioniTest& impostazioni, const cContesto& contesto);

} // namespace ModEstrazione
