#pragma once
// After a test: the questions answered wrong, with what was given and what
// was right, and a new test of exactly those questions with the settings of
// the test just ended. A drill on chosen questions (Andamento's most-wrong
// list) is made the same way.

#include <QString>

#include <string>
#include <vector>

#include "trainer/logic/impostazionitest.h"

class cQuesiti;

namespace ModRevisione {

// One wrongly answered question, with the texts and letters as they were
// shown in the test (answers shuffled or not). Texts are Windows-1252 with
// CR LF line breaks, as the display conversion gives them.
struct cVoce {
    int nPosizione = 0; // 1-based number in the test
    int nCodice = 0;
    int nIDGazzetta = 0;
    std::string sDomanda;
    int nData = 0;     // slot given, 1-5
    int nCorretta = 0; // correct slot, 1-5
    std::string sData;
    std::string sCorretta;
};

struct cRevisione {
    int nTotale = 0; // questions in the test
    std::vector<cVoce> voci;
    // The settings of the ended test, kept so that a repeat runs with them
    // after the set-up screen has changed the current ones.
    ModGlobal::cImpostazioniTest impostazioni;
    // The score when the time limit ran out, as the final message gave it;
    // empty when there was no limit or it did not run out.
    QString sScadenza;
};

// The answered questions of `test` whose given answer is not the correct
// one, in test order, and the current settings. Unanswered questions are
// not wrong answers and are left out.
cRevisione Raccogli(const cQuesiti& test, bool bLowerCase);

// Makes the globals hold a new test of the questions of `revisione`, in its
// order, with its settings: the bank is extracted afresh (language marks,
// statistics file, answers shuffled unless the settings keep them) and the
// questions are taken by code. Questions no longer in the bank are skipped;
// false with `sErrore` when none is left or the extraction fails, and the
// running test is then left empty and every setting as it was.
bool PreparaRipetizione(const cRevisione& revisione, QString& sErrore);

// The same for any questions: `codici` (by Codice, in this order, repeats
// dropped) extracted with `impostazioni`.
bool PreparaRipetizione(const std::vector<int>& codici,
                        const ModGlobal::cImpostazioniTest& impostazioni, QString& sErrore);

// The codes of the review's questions, in test order.
std::vector<int> Codici(const cRevisione& revisione);

// The settings of a drill of `nQuesiti` chosen questions started beside a
// set-up screen showing `scelte`: its language and its answer-order,
// wrong-answer and lower-case options; every topic ("TUTTI GLI ARGOMENTI"),
// the order "Solo le risposte errate" (what a drill on mistakes is), the
// start number 1 and no time limit, whatever the screen shows for those.
ModGlobal::cImpostazioniTest ImpostazioniEsercizio(const ModGlobal::cImpostazioniTest& scelte,
                                                  int nQuesiti);

} // namespace ModRevisione
