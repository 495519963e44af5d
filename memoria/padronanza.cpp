#include "padronanza.h"

#include <algorithm>
#include <cmath>

#include "documento.h"
#include "quesiti.h"
#include "recordbase.h"

namespace ModMemoria {

namespace {

int MassimoCodice(const cDocumento& doc) {
    int n = 0;
    for (const QuesitoPtr& q : doc.Quesiti())
        n = std::max(n, q->Codice);
    return n;
}

std::vector<cConteggio> Conteggi(const cRecordBase* pBase, int nQuesiti) {
    std::vector<cConteggio> conteggi;
    if (pBase == nullptr || !pBase->Initialized() || nQuesiti < 1)
        return conteggi;
    try {
        const std::vector<cRecordSpec> r = pBase->ReadRecords(1, nQuesiti);
        conteggi.resize(static_cast<std::size_t>(nQuesiti) + 1);
        for (std::size_t i = 0; i < r.size() && i + 1 < conteggi.size(); ++i)
            conteggi[i + 1] = cConteggio{r[i].nEsatte, r[i].nSbagliate};
    } catch (...) {
        // Unreadable counters are no counters: the log alone decides.
        conteggi.clear();
    }
    return conteggi;
}

} // namespace

cStorico StoricoDaEventi(const std::vector<cEvento>& eventi, const cDocumento& doc,
                         const cRecordBase* pBase, bool bAdatta) {
    const int nQuesiti = MassimoCodice(doc);
    const int nRisposte = doc.NumRisposte();
    const cParametri parametri =
        bAdatta ? AdattaParametri(eventi, nQuesiti, nRisposte) : cParametri{};
    cStorico storico(nRisposte, parametri);
    storico.Costruisci(eventi, nQuesiti, Conteggi(pBase, nQuesiti));
    return storico;
}

cStimaEsame StimaEsameOggi(const cDocumento& doc, const cStorico& storico, int nOggi,
                           int nDomandeEsame) {
    std::vector<double> p;
    p.reserve(static_cast<std::size_t>(doc.Quesiti().Count()));
    for (const QuesitoPtr& q : doc.Quesiti())
        if (q->Difficolta != 9)
            p.push_back(storico.ProbabilitaEsatta(q->Codice, nOggi));
    return StimaEsame(p, nDomandeEsame);
}

cPadronanza CalcolaPadronanza(const cDocumento& doc, const cStorico& storico, int nOggi,
                              int nDomandeEsame) {
    cPadronanza r;
    for (const ArgomentoPtr& a : doc.Argomenti())
        r.argomenti.push_back(cFiguraPadronanza{a->Descrizione});
    for (const QuesitoPtr& q : doc.Quesiti()) {
        if (q->Difficolta == 9 || !q->Argomento())
            continue;
        const int i = q->Argomento()->Codice - 1;
        if (i < 0 || i >= static_cast<int>(r.argomenti.size()))
            continue;
        cFiguraPadronanza& f = r.argomenti[static_cast<std::size_t>(i)];
        ++f.nQuesiti;
        if (!storico.Risposto(q->Codice))
            ++f.nNuove;
        else if (storico.Consolidata(q->Codice, nOggi))
            ++f.nConsolidate;
        else
            ++f.nInApprendimento;
        if (storico.Dovuta(q->Codice, nOggi)) {
            ++f.nDaRipassare;
            ++r.nDaRipassare;
        }
    }
    r.esame = StimaEsameOggi(doc, storico, nOggi, nDomandeEsame);
    return r;
}

int DaRipassareOggi(const cQuesiti& quesiti, const cStorico& storico, int nOggi) {
    int n = 0;
    for (const QuesitoPtr& q : quesiti)
        if (q->Difficolta != 9 && storico.Dovuta(q->Codice, nOggi))
            ++n;
    return n;
}

std::string cRipassoSorter::GetOrder(const cQuesito& q) {
    if (q.Difficolta == 9)
        return kSkip;
    // Three groups by the first digit; inside each, the key the order asks
    // for. Ties fall to GetRandomized's random key.
    if (m_storico.Dovuta(q.Codice, m_nOggi)) {
        const double p = m_storico.ProbabilitaEsatta(q.Codice, m_nOggi);
        return ChiaveOrdine(1000000 + std::lround(std::clamp(p, 0.0, 1.0) * 999999), 0);
    }
    if (!m_storico.Risposto(q.Codice))
        return ChiaveOrdine(2000000, std::clamp(q.Codice, 0, 9999999));
    const double dGiorni = std::max(0.0, m_storico.Scadenza(q.Codice) - m_nOggi);
    return ChiaveOrdine(3000000 + std::lround(std::min(dGiorni * 100, 999999.0)), 0);
}

} // namespace ModMemoria
