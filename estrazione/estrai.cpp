#include "estrazione/estrai.h"

#include <algorithm>
#include <utility>

#include "bank/documento.h"
#include "bank/linguebanco.h"
#include "memoria/padronanza.h"
#include "stats/recordbase.h"
#include "bank/sorter.h"
#include "memoria/storico.h"

namespace ModEstrazione {

namespace {

// Failures of an ordering come back as a description; the partial result
// is empty, as the collection promises.
cQuesiti Ordina(const cQuesiti& da, IQuesitoSorter* sorter, std::vector<std::string>& errori) {
    std::string sErrore;
    cQuesiti risultato = da.GetRandomized(sorter, &sErrore);
    if (!sErrore.empty())
        errori.push_back(std::move(sErrore));
    return risultato;
}

cQuesiti EstraiEsame(const cQuesiti& bank, const std::vector<cSetEsame>& quote,
                     std::vector<std::string>& errori) {
    cQuesiti esame;
    for (const cSetEsame& quota : quote) {
        cEsaSorter sorter;
        sorter.SetEsame = &quota;
        const cQuesiti scelti = Ordina(bank, &sorter, errori);
        int nPresi = 0;
        for (const QuesitoPtr& q : scelti) {
            if (nPresi >= quota.NumeroDomande)
                break;
            // A question already taken by an earlier quota is not taken twice
            // and does not count for this one.
            if (esame.ItemByCodice(q->Codice) != nullptr)
                continue;
            esame.AddObject(q);
            ++nPresi;
        }
    }
    return Ordina(esame, nullptr, errori);
}

} // namespace

cEsito Estrai(cDocumento& doc, cImpostazioniTest& impostazioni, const cContesto& contesto) {
    cEsito esito;
    std::vector<std::string>& errori = esito.errori;

    ModLingue::ApplicaLingue(doc.Quesiti(), impostazioni.sArea, doc.Edizione());

    // A closed statistics file reads as zeros instead of failing the order.
    cRecordBase* recordBase =
        contesto.pStatistiche && contesto.pStatistiche->Initialized() ? contesto.pStatistiche : nullptr;

    if (!impostazioni.bDontMixAnswers)
        doc.Quesiti().ShuffleAnswers();

    cQuesiti quesiti = doc.Quesiti();

    ArgomentoPtr argomento;
    if (impostazioni.nArgomento > 0)
        argomento = doc.Argomenti().SafeItem(impostazioni.nArgomento);
    if (impostazioni.nOrdine != OrdineEsame && impostazioni.nArgomento > 0) {
        // A topic index the bank does not have selects nothing rather than
        // everything.
        quesiti = argomento ? quesiti.FilterByArgomento(argomento) : cQuesiti{};
    }

    switch (impostazioni.nOrdine) {
    case OrdineCasuale:
        quesiti = Ordina(quesiti, nullptr, errori);
        break;
    case OrdinePrimaErrate:
    case OrdineMenoProposti:
    case OrdineSoloErrate: {
        cQVSorter sorter;
        sorter.RecordBase = recordBase;
        sorter.PrimaErrate = impostazioni.nOrdine != OrdineMenoProposti;
        sorter.SoloErrate = impostazioni.nOrdine == OrdineSoloErrate;
        quesiti = Ordina(quesiti, &sorter, errori);
        break;
    }
    case OrdineGazzetta:
        if (impostazioni.nIDIniziale < 2) {
            quesiti = quesiti.EliminaQuesitiAnnullati();
        } else {
            if (impostazioni.nArgomento > 0 && argomento) {
                int nPrimoID = 0;
                int nUltimoID = 0;
                doc.GetRangePerArgomento(argomento, nPrimoID, nUltimoID);
                // A start below the topic's first number is a position inside
                // the topic.
                if (impostazioni.nIDIniziale < nPrimoID)
                    impostazioni.nIDIniziale = impostazioni.nIDIniziale + nPrimoID - 1;
            }
            quesiti = quesiti.GetRangeGazzetta(impostazioni.nIDIniziale, 0);
        }
        break;
    case OrdineEsame:
        quesiti = EstraiEsame(quesiti, contesto.quote, errori);
        break;
    case OrdineRipasso: {
        const ModMemoria::cStorico storico = [&] {
            if (contesto.storico)
                return contesto.storico(doc, recordBase);
            // No history given: every question is new.
            ModMemoria::cStorico vuoto(doc.NumRisposte());
            vuoto.Costruisci({}, static_cast<int>(doc.Quesiti().Count()));
            return vuoto;
        }();
        ModMemoria::cRipassoSorter sorter(storico, contesto.nOggi, contesto.nGiornoEsame);
        // Each question weighs what it weighs in the exam: its chance of
        // being drawn under the exam's quotas, over the whole bank even when
        // one topic is studied. A topic the exam never draws from, studied
        // on purpose, keeps every question alike.
        sorter.pesi = ModMemoria::PesiEsame(doc.Quesiti(), contesto.quote);
        const bool bPesa = std::any_of(quesiti.begin(), quesiti.end(), [&](const QuesitoPtr& q) {
            return !q->Escluso() && q->Codice >= 0 &&
                   static_cast<std::size_t>(q->Codice) < sorter.pesi.size() &&
                   sorter.pesi[static_cast<std::size_t>(q->Codice)] > 0;
        });
        if (!bPesa)
            sorter.pesi.clear();
        quesiti = Ordina(quesiti, &sorter, errori);
        break;
    }
    default:
        break; // no order chosen: bank order as filtered
    }

    if (impostazioni.nNumero > 0)
        quesiti = quesiti.GetFirstN(impostazioni.nNumero);

    for (const QuesitoPtr& q : quesiti)
        q->RispostaData = 0;

    esito.quesiti = std::move(quesiti);
    return esito;
}

} // namespace ModEstrazione
