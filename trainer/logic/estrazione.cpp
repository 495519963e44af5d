/*
 * Fills the exam's quotas and time limit, then draws a test. EstraiQuesiti loads the bank into
 * g_oDocumento, opens its statistics into g_oRecordBase, and passes the quotas of g_colSetEsame,
 * the statistics and a history reader to ModEstrazione::Estrai, keeping the drawn questions in
 * g_oQuesiti. The quotas are copied into the context, so they must be set before extraction.
 */
#include "trainer/logic/estrazione.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "bank/documento.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/ripasso.h"
#include "trainer/logic/statoutente.h"
#include "stats/recordbase.h"

namespace ModGlobal {

void InizializzaEsame(const cEdizione& edizione) {
    // The edition's minutes are split into hours and minutes: 90 becomes 1 and 30.
    ImpostaTempoEsame(edizione.nMinutiEsame / 60, edizione.nMinutiEsame % 60);
    for (const cSetEsame& quota : edizione.QuoteEsame())
        AggiungiSetEsame(quota.IDArgomento, quota.Difficolta, quota.NumeroDomande);
}

// Neither overload clears the quotas; without AzzeraSetEsame first, a second call appends to the
// quotas already there.
void InizializzaEsame() {
    ImpostaTempoEsame(0, Edizione::kMinutiEsame);
    AggiungiSetEsame(0, 0, Edizione::kDomandeEsame);
}

void AzzeraSetEsame() {
    g_colSetEsame.clear();
    g_nOreEsame = 0;
    g_nMinutiEsame = 0;
}

void AggiungiSetEsame(int IDArgomento, int Difficolta, int NumeroDomande) {
    // Duplicate quotas are kept as separate entries.
    g_colSetEsame.push_back(cSetEsame{IDArgomento, Difficolta, NumeroDomande});
}

void ImpostaTempoEsame(int ore, int minuti) {
    g_nOreEsame = ore;
    g_nMinutiEsame = minuti;
}

void ApriStatistiche(const cDocumento& documento) {
    // Any statistics file already open is replaced.
    g_oRecordBase = std::make_unique<cRecordBase>();
    const std::filesystem::path percorso = PercorsoDati(NomeFileStatistiche());
    std::error_code ec;
    // The file is created from the document only when it is missing; an error from exists also
    // counts as missing.
    if (!std::filesystem::exists(percorso, ec))
        documento.InitializeRecordBase(percorso);
    g_oRecordBase->OpenExisting(percorso);
    ModStatoUtente::Cambiati();
}

std::vector<std::string> EstraiQuesiti(cImpostazioniTest& impostazioni) {
    g_oDocumento = std::make_unique<cDocumento>();
    cDocumento& doc = *g_oDocumento;
    doc.LoadFromText(PercorsoBanco());
    ApriStatistiche(doc);

    ModEstrazione::cContesto contesto;
    contesto.pStatistiche = g_oRecordBase.get();
    contesto.quote = g_colSetEsame;
    // The history is read afresh: the last test's answers are in it.
    contesto.storico = [](const cDocumento& d, const cRecordBase* base) {
        return ModRipasso::Storico(d, base);
    };
    contesto.nOggi = ModRipasso::Oggi();
    contesto.nGiornoEsame = ModRipasso::GiornoEsame();
    ModEstrazione::cEsito esito = ModEstrazione::Estrai(doc, impostazioni, contesto);

    g_oQuesiti = std::make_unique<cQuesiti>(std::move(esito.quesiti));
    // The drawn questions are kept even when errors come back; each error is worded by
    // MessaggioErroreEstrazione.
    return std::move(esito.errori);
}

std::string MessaggioErroreEstrazione(std::string_view sErrore) {
    // "x" gives ERRORE IN ESTRAZIONE DEI QUESITI ("x").
    std::string s = "ERRORE IN ESTRAZIONE DEI QUESITI (\"";
    s += sErrore;
    s += "\").";
    return s;
}

} // namespace ModGlobal
