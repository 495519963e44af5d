#include "logic/estrazione.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "documento.h"
#include "edizione.h"
#include "lingue.h"
#include "linguebanco.h"
#include "logic/globals.h"
#include "logic/ripasso.h"
#include "quesiti.h"
#include "recordbase.h"
#include "sorter.h"

namespace ModGlobal {

void InizializzaEsame() {
    ImpostaTempoEsame(0, 45);
    AggiungiSetEsame(0, 0, 70);
}

void AzzeraSetEsame() {
    g_colSetEsame.clear();
    g_nOreEsame = 0;
    g_nMinutiEsame = 0;
}

void AggiungiSetEsame(int IDArgomento, int Difficolta, int NumeroDomande) {
    g_colSetEsame.push_back(cSetEsame{IDArgomento, Difficolta, NumeroDomande});
}

void ImpostaTempoEsame(int ore, int minuti) {
    g_nOreEsame = ore;
    g_nMinutiEsame = minuti;
}

void ApriStatistiche(const cDocumento& documento) {
    g_oRecordBase = std::make_unique<cRecordBase>();
    const std::filesystem::path percorso = PercorsoDati(NomeFileStatistiche());
    std::error_code ec;
    if (!std::filesystem::exists(percorso, ec))
        documento.InitializeRecordBase(percorso);
    g_oRecordBase->OpenExisting(percorso);
}

void ApplicaLingue(cQuesiti& quesiti, std::string_view sArea, std::string_view tabella) {
    ModLingue::ApplicaLingue(quesiti, sArea, tabella);
}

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

cQuesiti EstraiEsame(const cQuesiti& bank, std::vector<std::string>& errori) {
    cQuesiti esame;
    for (const cSetEsame& quota : g_colSetEsame) {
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

std::vector<std::string> EstraiQuesiti(cImpostazioniTest& impostazioni) {
    std::vector<std::string> errori;

    g_oDocumento = std::make_unique<cDocumento>();
    cDocumento& doc = *g_oDocumento;
    doc.LoadFromText(PercorsoBanco());

    ApplicaLingue(doc.Quesiti(), impostazioni.sArea, TabellaLingue());

    ApriStatistiche(doc);
    // A closed statistics file reads as zeros instead of failing the order.
    cRecordBase* recordBase = g_oRecordBase->Initialized() ? g_oRecordBase.get() : nullptr;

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
        quesiti = EstraiEsame(quesiti, errori);
        break;
    case OrdineRipasso: {
        // The history is read afresh: the last test's answers are in it.
        const ModMemoria::cStorico storico = ModRipasso::Storico(doc, recordBase);
        ModMemoria::cRipassoSorter sorter(storico, ModRipasso::Oggi(), ModRipasso::GiornoEsame());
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

    g_oQuesiti = std::make_unique<cQuesiti>(std::move(quesiti));
    return errori;
}

std::string MessaggioErroreEstrazione(std::string_view sErrore) {
    std::string s = "ERRORE IN ESTRAZIONE DEI QUESITI (\"";
    s += sErrore;
    s += "\").";
    return s;
}

} // namespace ModGlobal
