#include "storico.h"

#include <algorithm>
#include <limits>

namespace ModMemoria {

namespace {

// Weight, in first answers, of the default prior.
constexpr double kPesoPredefinito = 20;

bool Valido(int nCodice, int nQuesiti) {
    return nCodice >= 1 && nCodice <= nQuesiti;
}

} // namespace

double StimaConoscenzaIniziale(const std::vector<cEvento>& eventi, int nQuesiti, double dIndovinare,
                               double dPredefinita) {
    std::vector<char> visto(static_cast<std::size_t>(std::max(nQuesiti, 0)) + 1, 0);
    double nPrime = 0;
    double nPrimeEsatte = 0;
    for (const cEvento& e : eventi) {
        if (!Valido(e.nCodice, nQuesiti) || visto[e.nCodice])
            continue;
        visto[e.nCodice] = 1;
        ++nPrime;
        nPrimeEsatte += e.bEsatta ? 1 : 0;
    }
    const double dPrior = dIndovinare + (1 - dIndovinare) * dPredefinita;
    const double dQuota = (nPrimeEsatte + kPesoPredefinito * dPrior) / (nPrime + kPesoPredefinito);
    if (dIndovinare >= 1)
        return dPredefinita;
    const double k = (dQuota - dIndovinare) / (1 - dIndovinare);
    return std::min(0.95, std::max(0.02, k));
}

cStorico::cStorico(int nRisposte, const cParametri& parametri)
    : m_modello(nRisposte, parametri), m_parametri(parametri), m_nRisposte(nRisposte) {}

const cMemoriaQuesito* cStorico::Quesito(int nCodice) const {
    if (nCodice < 1 || static_cast<std::size_t>(nCodice) >= m_quesiti.size())
        return nullptr;
    return &m_quesiti[static_cast<std::size_t>(nCodice)];
}

bool cStorico::Risposto(int nCodice) const {
    const cMemoriaQuesito* q = Quesito(nCodice);
    return q != nullptr && (q->stato.bRisposto || q->dDaStatistiche >= 0);
}

double cStorico::ProbabilitaEsatta(int nCodice, int nOggi) const {
    const cMemoriaQuesito* q = Quesito(nCodice);
    if (q == nullptr)
        return m_modello.ProbabilitaEsatta(cStatoMemoria{}, nOggi);
    if (!q->stato.bRisposto && q->dDaStatistiche >= 0)
        return q->dDaStatistiche;
    return m_modello.ProbabilitaEsatta(q->stato, nOggi);
}

bool cStorico::Dovuta(int nCodice, int nOggi) const {
    const cMemoriaQuesito* q = Quesito(nCodice);
    if (q == nullptr)
        return false;
    if (!q->stato.bRisposto)
        return q->dDaStatistiche >= 0;
    return cModello::Dovuta(q->stato, nOggi);
}

bool cStorico::Consolidata(int nCodice, int nOggi) const {
    const cMemoriaQuesito* q = Quesito(nCodice);
    return q != nullptr && cModello::Consolidata(q->stato, nOggi);
}

double cStorico::Scadenza(int nCodice) const {
    const cMemoriaQuesito* q = Quesito(nCodice);
    if (q == nullptr || !q->stato.bRisposto)
        return -std::numeric_limits<double>::infinity();
    return cModello::Scadenza(q->stato);
}

void cStorico::Costruisci(const std::vector<cEvento>& eventi, int nQuesiti,
                          const std::vector<cConteggio>& conteggi) {
    nQuesiti = std::max(nQuesiti, 0);
    cParametri parametri = m_parametri;
    parametri.dConoscenzaIniziale = StimaConoscenzaIniziale(
        eventi, nQuesiti, m_modello.Indovinare(), parametri.dConoscenzaIniziale);
    m_modello = cModello(m_nRisposte, parametri);
    nEventi = 0;
    nDaStatistiche = 0;
    m_quesiti.assign(static_cast<std::size_t>(nQuesiti) + 1, cMemoriaQuesito{});

    // The day still open for each question: its answers are gathered until
    // a later day shows up, then they make one update.
    struct cGiornoAperto {
        int nGiorno = 0;
        bool bAperto = false;
        bool bTutteEsatte = true;
    };
    std::vector<cGiornoAperto> aperti(m_quesiti.size());
    for (const cEvento& e : eventi) {
        if (!Valido(e.nCodice, nQuesiti))
            continue;
        ++nEventi;
        cMemoriaQuesito& q = m_quesiti[static_cast<std::size_t>(e.nCodice)];
        cGiornoAperto& a = aperti[static_cast<std::size_t>(e.nCodice)];
        ++q.nRisposte;
        // A date earlier than the open day (the clock was set back) joins
        // that day rather than rewriting the past.
        if (a.bAperto && e.nGiorno <= a.nGiorno) {
            a.bTutteEsatte = a.bTutteEsatte && e.bEsatta;
            continue;
        }
        if (a.bAperto)
            m_modello.Aggiorna(q.stato, a.nGiorno, a.bTutteEsatte);
        a = cGiornoAperto{e.nGiorno, true, e.bEsatta};
    }
    for (std::size_t c = 1; c < m_quesiti.size(); ++c) {
        if (aperti[c].bAperto)
            m_modello.Aggiorna(m_quesiti[c].stato, aperti[c].nGiorno, aperti[c].bTutteEsatte);
    }

    // Counts stand in only for questions the history never saw: a history
    // cut short still holds the latest answers, which say more than totals.
    const double dPrior = m_modello.ConIndovinare(parametri.dConoscenzaIniziale);
    for (std::size_t c = 1; c < m_quesiti.size() && c < conteggi.size(); ++c) {
        cMemoriaQuesito& q = m_quesiti[c];
        const double n = static_cast<double>(conteggi[c].nEsatte) + conteggi[c].nSbagliate;
        if (q.nRisposte > 0 || n <= 0 || conteggi[c].nEsatte < 0 || conteggi[c].nSbagliate < 0)
            continue;
        // Two pseudo-answers of the prior keep one lucky answer from
        // reading as certain.
        q.dDaStatistiche = (conteggi[c].nEsatte + 2 * dPrior) / (n + 2);
        ++nDaStatistiche;
    }
}

} // namespace ModMemoria
