#pragma once
// The choices a test is made with, as one value: the set-up screen fills it,
// the extraction reads it, a session load and a repeat of the wrong answers
// replace it whole, and the review of a test keeps a copy. A new choice is a
// new member here, plus its key in the trainer's settings when the set-up
// screen remembers it.
//
// Texts are Windows-1252 bytes, like every text of the core.

#include <string>

namespace ModEstrazione {

struct cImpostazioniTest {
    std::string sArea;      // "I", "F", "T", "S"; empty = no language chosen
    int nArgomento = 0;     // 0 = all topics, k = k-th topic of the bank
    std::string sArgomento; // text of that topic-list entry
    int nOrdine = 0;        // order mode 0-6 (eOrdine); anything else = bank order
    int nNumero = 0;        // questions wanted, 0 = all
    int nIDIniziale = 0;    // first official number for order mode 3
    bool bDontMixAnswers = false;
    bool bRecordErrors = false;
    bool bLowerCase = false; // question texts in lower case after the first letter
    int nOre = 0;            // time limit; both 0 = none
    int nMinuti = 0;         //

    bool operator==(const cImpostazioniTest&) const = default;
};

} // namespace ModEstrazione
