/*
 * Builds a review of a finished test from each question's given and correct answer slots, and
 * turns a list of codes into a new running test. PreparaRipetizione saves the settings, position
 * and score, then runs a normal extraction for what it does to the bank. It then replaces
 * g_oQuesiti with the chosen questions; any failure puts the saved globals back.
 * ImpostazioniEsercizio builds the fixed settings of a drill from the set-up screen's choices.
 */
#include "trainer/logic/revisione.h"

#include <exception>

#include "bank/documento.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "bank/quesiti.h"

namespace ModRevisione {

using namespace ModGlobal;

namespace {

std::string TestoRisposta(const cQuesito& q, int nSlot) {
    // Slot 0 (no answer) or a slot beyond kMaxRisposte gives an empty text and never reaches
    // VisualRisposta.
    if (nSlot < 1 || nSlot > cQuesito::kMaxRisposte)
        return {};
    return q.VisualRisposta(nSlot);
}

} // namespace

cRevisione Raccogli(const cQuesiti& test, bool bLowerCase) {
    cRevisione r;
    r.nTotale = test.Count();
    r.impostazioni = g_oImpostazioni;
    // n counts every question, skipped ones too, so nPosizione is the place in the whole test.
    // With answers right, blank and wrong, the only entry gets 3.
    int n = 0;
    for (const QuesitoPtr& q : test) {
        ++n;
        // 0 means unanswered and a match means right; both are skipped.
        if (q->RispostaData == 0 || q->RispostaData == q->RispostaCorretta)
            continue;
        cVoce v;
        v.nPosizione = n;
        v.nCodice = q->Codice;
        v.nIDGazzetta = q->IDGazzetta;
        v.sDomanda = q->VisualDescrizione(bLowerCase);
        v.nData = q->RispostaData;
        v.nCorretta = q->RispostaCorretta;
        v.sData = TestoRisposta(*q, q->RispostaData);
        v.sCorretta = TestoRisposta(*q, q->RispostaCorretta);
        r.voci.push_back(std::move(v));
    }
    return r;
}

bool PreparaRipetizione(const cRevisione& revisione, QString& sErrore) {
    // Uses the settings saved in the review, not the current g_oImpostazioni.
    return PreparaRipetizione(Codici(revisione), revisione.impostazioni, sErrore);
}

std::vector<int> Codici(const cRevisione& revisione) {
    std::vector<int> codici;
    codici.reserve(revisione.voci.size());
    for (const cVoce& v : revisione.voci)
        codici.push_back(v.nCodice);
    return codici;
}

cImpostazioniTest ImpostazioniEsercizio(const cImpostazioniTest& scelte, int nQuesiti) {
    cImpostazioniTest s;
    s.sArea = scelte.sArea;
    // Topic index 0 goes with the all-topics name.
    s.nArgomento = 0;
    s.sArgomento = "TUTTI GLI ARGOMENTI";
    s.nOrdine = OrdineSoloErrate;
    s.nNumero = nQuesiti;
    s.nIDIniziale = 1;
    s.bDontMixAnswers = scelte.bDontMixAnswers;
    s.bRecordErrors = scelte.bRecordErrors;
    s.bLowerCase = scelte.bLowerCase;
    // Zero hours and zero minutes mean no time limit.
    s.nOre = 0;
    s.nMinuti = 0;
    return s;
}

bool PreparaRipetizione(const std::vector<int>& codici, const cImpostazioniTest& impostazioni,
                        QString& sErrore) {
    // The snapshot is taken before anything changes, so rinuncia can put back exactly what the
    // caller had.
    const cImpostazioniTest prima = g_oImpostazioni;
    const int nPosizionePrima = g_nPosizione;
    const int nEsattePrima = g_nEsatte;
    const auto rinuncia = [&](QString sMotivo) {
        // The test is released first, so a failure leaves no running test.
        RilasciaTest();
        g_oImpostazioni = prima;
        g_nPosizione = nPosizionePrima;
        g_nEsatte = nEsattePrima;
        sErrore = std::move(sMotivo);
        return false;
    };
    // The extraction may make the start number absolute; the settings stay
    // those of the ended test, so it works on a copy.
    g_oImpostazioni = impostazioni;
    // Position -1 and no right answers describe a test not yet started.
    g_nPosizione = -1;
    g_nEsatte = 0;
    try {
        // Only the loaded bank, its language marks, the statistics file and
        // the shuffle are wanted; the questions are then taken by code, so
        // an ordering failure does not matter here.
        cImpostazioniTest copia = impostazioni;
        (void)EstraiQuesiti(copia);
    } catch (const std::exception& e) {
        // The failure text is the exception's own message.
        return rinuncia(QString::fromUtf8(e.what()));
    }
    cQuesiti test;
    if (g_oDocumento) {
        for (const int nCodice : codici) {
            // Looked up in the whole bank of the freshly loaded document, not in the extracted
            // test.
            QuesitoPtr q = g_oDocumento->Quesiti().ItemByCodice(nCodice);
            // Codes missing from the bank and repeats are skipped. Example: codes 5, 9, 5 with 9
            // gone give a test of 5 alone.
            if (!q || test.ItemByCodice(nCodice))
                continue;
            // The question object is shared with the document; its given answer is cleared so the
            // repeat starts unanswered.
            q->RispostaData = 0;
            test.AddObject(std::move(q));
        }
    }
    if (test.Count() == 0) {
        // Also reached when no document is loaded.
        return rinuncia(QStringLiteral("nessuno dei quesiti è più presente nell'archivio"));
    }
    // Only on success does the new test replace the running one; the new settings stay in
    // g_oImpostazioni.
    g_oQuesiti = std::make_unique<cQuesiti>(std::move(test));
    return true;
}

} // namespace ModRevisione
