#include "memoria/storico.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ModMemoria {

namespace {

// Weight, in first answers, of the default prior.
constexpr double kPesoPredefinito = 10;
// Spread of the fitted weights' logarithms around the defaults before any
// answer: a factor of 2 either way is one standard deviation.
const double kSigmaPesi = std::log(2.0);

bool Valido(int nCodice, int nQuesiti) {
    return nCodice >= 1 && nCodice <= nQuesiti;
}

// A question's day of answers, applied to its state; a right day after a
// gap is evidence of a memory that lasts at least that long.
void Chiudi(const cModello& modello, cMemoriaQuesito& q, int nGiorno, bool bTutteEsatte) {
    if (bTutteEsatte && q.stato.bRisposto && nGiorno - q.stato.nUltimoGiorno >= kGiorniConsolidamento)
        ++q.nProveLunghe;
    ++q.nGiorni;
    modello.Aggiorna(q.stato, nGiorno, bTutteEsatte);
}

// Replays `eventi` into `quesiti` (already sized, all unanswered). Answers
// of one question on one day make one update, right only when all were;
// `primaRisposta(codice, quesito, giorno, esatta)` sees every answer that
// opens a new day, before anything of that day is applied. Returns the
// answers used.
template <typename F>
std::int64_t Ripercorri(const std::vector<cEvento>& eventi, int nQuesiti, const cModello& modello,
                        std::vector<cMemoriaQuesito>& quesiti, F&& primaRisposta) {
    struct cGiornoAperto {
        int nGiorno = 0;
        bool bAperto = false;
        bool bTutteEsatte = true;
    };
    std::vector<cGiornoAperto> aperti(quesiti.size());
    std::int64_t n = 0;
    for (const cEvento& e : eventi) {
        if (!Valido(e.nCodice, nQuesiti))
            continue;
        ++n;
        cMemoriaQuesito& q = quesiti[static_cast<std::size_t>(e.nCodice)];
        cGiornoAperto& a = aperti[static_cast<std::size_t>(e.nCodice)];
        ++q.nRisposte;
        q.nEsatte += e.bEsatta ? 1 : 0;
        q.bUltimaEsatta = e.bEsatta;
        // A date earlier than the open day (the clock was set back) joins
        // that day rather than rewriting the past.
        if (a.bAperto && e.nGiorno <= a.nGiorno) {
            a.bTutteEsatte = a.bTutteEsatte && e.bEsatta;
            continue;
        }
        if (a.bAperto)
            Chiudi(modello, q, a.nGiorno, a.bTutteEsatte);
        primaRisposta(e.nCodice, q, e.nGiorno, e.bEsatta);
        a = cGiornoAperto{e.nGiorno, true, e.bEsatta};
    }
    for (std::size_t c = 1; c < quesiti.size(); ++c) {
        if (aperti[c].bAperto)
            Chiudi(modello, quesiti[c], aperti[c].nGiorno, aperti[c].bTutteEsatte);
    }
    return n;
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
    return ConoscenzaDaPrimeRisposte(nPrime, nPrimeEsatte, dIndovinare, dPredefinita);
}

double ConoscenzaDaPrimeRisposte(double nPrime, double nPrimeEsatte, double dIndovinare,
                                 double dPredefinita) {
    const double dPrior = dIndovinare + (1 - dIndovinare) * dPredefinita;
    const double dQuota = (nPrimeEsatte + kPesoPredefinito * dPrior) / (nPrime + kPesoPredefinito);
    if (dIndovinare >= 1)
        return dPredefinita;
    const double k = (dQuota - dIndovinare) / (1 - dIndovinare);
    return std::min(0.95, std::max(0.0, k));
}

double IncertezzaConoscenza(double nPrime, double nPrimeEsatte, double dIndovinare,
                            double dPredefinita) {
    if (dIndovinare >= 1)
        return 0;
    const double dPrior = dIndovinare + (1 - dIndovinare) * dPredefinita;
    const double n = nPrime + kPesoPredefinito;
    const double q = (nPrimeEsatte + kPesoPredefinito * dPrior) / n;
    // A Beta posterior of the right share at first sight; its spread in
    // recall terms.
    return std::sqrt(q * (1 - q) / (n + 1)) / (1 - dIndovinare);
}

double IncertezzaModello(double nPrevisioni) {
    // Misfit that no amount of fitting removes (the learner does not forget
    // as the model does), plus the fit's own error, which falls with the
    // answers.
    constexpr double kResiduo = 0.2;
    constexpr double kIniziale = 0.6;
    constexpr double kMezzaVita = 200;
    return std::sqrt(kResiduo * kResiduo +
                     kIniziale * kIniziale * kMezzaVita / (kMezzaVita + std::max(0.0, nPrevisioni)));
}

cStorico::cStorico(int nRisposte, const cParametri& parametri)
    : m_modello(nRisposte, parametri), m_parametri(parametri), m_nRisposte(nRisposte) {}

const cMemoriaQuesito* cStorico::Quesito(int nCodice) const {
    if (nCodice < 1 || static_cast<std::size_t>(nCodice) >= m_quesiti.size())
        return nullptr;
    return &m_quesiti[static_cast<std::size_t>(nCodice)];
}

void cStorico::SimulaRisposta(int nCodice, int nGiorno) {
    if (nCodice < 1 || static_cast<std::size_t>(nCodice) >= m_quesiti.size())
        return;
    cMemoriaQuesito& q = m_quesiti[static_cast<std::size_t>(nCodice)];
    const double p = ProbabilitaEsatta(nCodice, nGiorno);
    if (!q.stato.bRisposto)
        q.dDaStatistiche = -1;
    m_modello.AggiornaAtteso(q.stato, nGiorno, p);
    ++q.nRisposte;
    ++q.nGiorni;
    q.bUltimaEsatta = true;
}

bool cStorico::DaRiprendere(int nCodice, int nOggi) const {
    const cMemoriaQuesito* q = Quesito(nCodice);
    return q != nullptr && q->stato.bRisposto && q->stato.nUltimoGiorno == nOggi &&
           !q->bUltimaEsatta;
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

double cStorico::ProbabilitaRichiamo(int nCodice, int nOggi) const {
    const cMemoriaQuesito* q = Quesito(nCodice);
    if (q == nullptr)
        return -1;
    if (!q->stato.bRisposto && q->dDaStatistiche >= 0) {
        const double g = m_modello.Indovinare();
        return g < 1 ? std::clamp((q->dDaStatistiche - g) / (1 - g), 0.0, 1.0) : 0.0;
    }
    if (!q->stato.bRisposto)
        return -1;
    return m_modello.ProbabilitaRichiamo(q->stato, nOggi);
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
    if (q == nullptr || !m_modello.Consolidata(q->stato, nOggi))
        return false;
    // Evidence first: answered right after a gap of at least a week, twice.
    // A week-ahead prediction no such answer has tested is the model's
    // extrapolation, where a learner who forgets otherwise departs most;
    // and once is not enough: after one such answer (a probe of
    // "Ripasso programmato", say) the model's stability leaps, while the
    // ACT-R learners of the benchmark recalled only 57% of the questions
    // so labelled at 90% a week on.
    if (q->nProveLunghe < 2)
        return false;
    // A label the user trusts: recall a week on at least the target with
    // 90% confidence. The recall is taken as the chance that the last
    // answer was really recalled, not guessed (dRichiamoGiorno), times the
    // curve's recall a week on: the state mixes the two outcomes into one
    // stability, which a week on reads higher than the mixture of the two
    // memories. Then the model's own error comes off its log-odds.
    // Without both, the questions the model is most sure of are also those
    // it overrates most.
    constexpr double z90 = 1.2815515655446004;
    const double r = m_modello.ProbabilitaRichiamo(q->stato, nOggi + kGiorniConsolidamento) *
                     (q->stato.nUltimoGiorno <= nOggi ? q->stato.dRichiamoGiorno : 1.0);
    if (r >= 1)
        return true;
    if (r <= 0)
        return false;
    const double dLogit = std::log(r / (1 - r)) - z90 * dIncertezzaModello;
    return dLogit >= std::log(kRitenzioneObiettivo / (1 - kRitenzioneObiettivo));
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

    double nPrimeEsatte = 0;
    double nNuoveGiornate = 0;
    nPrime = 0;
    risposteGiorno.clear();
    for (const cEvento& e : eventi)
        if (Valido(e.nCodice, nQuesiti))
            ++risposteGiorno[e.nGiorno];
    nEventi = Ripercorri(eventi, nQuesiti, m_modello, m_quesiti,
                         [&](int, const cMemoriaQuesito& q, int, bool bEsatta) {
                             if (!q.stato.bRisposto) {
                                 ++nPrime;
                                 nPrimeEsatte += bEsatta ? 1 : 0;
                             } else {
                                 ++nNuoveGiornate;
                             }
                         });
    dIncertezzaPrior = IncertezzaConoscenza(static_cast<double>(nPrime), nPrimeEsatte,
                                            m_modello.Indovinare(), m_parametri.dConoscenzaIniziale);
    dIncertezzaModello = IncertezzaModello(nNuoveGiornate);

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

namespace ModMemoria {

double LogLossStorico(const std::vector<cEvento>& eventi, int nQuesiti, int nRisposte,
                      const cParametri& parametri, std::int64_t* pPrevisioni) {
    nQuesiti = std::max(nQuesiti, 0);
    cParametri p = parametri;
    const cModello senzaPrior(nRisposte, p);
    p.dConoscenzaIniziale = StimaConoscenzaIniziale(eventi, nQuesiti, senzaPrior.Indovinare(),
                                                    parametri.dConoscenzaIniziale);
    const cModello modello(nRisposte, p);
    std::vector<cMemoriaQuesito> quesiti(static_cast<std::size_t>(nQuesiti) + 1);
    double dPerdita = 0;
    std::int64_t n = 0;
    Ripercorri(eventi, nQuesiti, modello, quesiti,
               [&](int, const cMemoriaQuesito& q, int nGiorno, bool bEsatta) {
                   const double pr =
                       std::min(1 - 1e-6, std::max(1e-6, modello.ProbabilitaEsatta(q.stato, nGiorno)));
                   dPerdita -= std::log(bEsatta ? pr : 1 - pr);
                   ++n;
               });
    if (pPrevisioni != nullptr)
        *pPrevisioni = n;
    return n > 0 ? dPerdita / static_cast<double>(n) : 0.0;
}

cParametri AdattaParametri(const std::vector<cEvento>& tutti, int nQuesiti, int nRisposte,
                           const cParametri& base, std::int64_t nMinimo, std::int64_t nMassimo) {
    std::vector<cEvento> ridotti;
    const std::int64_t nTutti = static_cast<std::int64_t>(tutti.size());
    if (nMassimo > 0 && nTutti > nMassimo) {
        const std::int64_t k = (nTutti + nMassimo - 1) / nMassimo;
        ridotti.reserve(static_cast<std::size_t>(nMassimo) + 1024);
        for (const cEvento& e : tutti)
            if (e.nCodice % k == 0)
                ridotti.push_back(e);
    }
    const std::vector<cEvento>& eventi = ridotti.empty() ? tutti : ridotti;
    std::int64_t n = 0;
    double dMigliore = LogLossStorico(eventi, nQuesiti, nRisposte, base, &n);
    if (n < nMinimo || n < 1)
        return base;
    // Mean log loss plus the prior's share per predicted answer: with few
    // answers the weights stay near the defaults, with many the data win.
    const double dN = static_cast<double>(n);
    const auto quadrato = [](double l, double sigma) { return l * l / (2 * sigma * sigma); };
    const auto penalita = [&](const cParametri& p) {
        double d = 0;
        for (int i : {0, 2, 8, 11}) {
            const double l = std::log(p.w[static_cast<std::size_t>(i)] / base.w[static_cast<std::size_t>(i)]);
            d += quadrato(l, kSigmaPesi);
        }
        d += quadrato(std::log(p.dDecadimento / base.dDecadimento), kSigmaPesi);
        return d / dN;
    };
    // Coordinate search on a log scale over the weights that set how long a
    // memory lasts: first stability after a wrong and a right answer, the
    // growth after a recall, the stability after a lapse, and the curve's
    // decay. The rest keep their published values: a few thousand answers
    // cannot pin down nineteen weights.
    cParametri migliori = base;
    const int indici[] = {0, 2, 8, 11, -1};
    double dPasso = std::log(2.0);
    for (int giro = 0; giro < 4; ++giro, dPasso /= 2) {
        for (int i : indici) {
            for (double segno : {1.0, -1.0}) {
                for (int tentativo = 0; tentativo < 4; ++tentativo) {
                    cParametri prova = migliori;
                    double& v = i >= 0 ? prova.w[static_cast<std::size_t>(i)] : prova.dDecadimento;
                    v *= std::exp(segno * dPasso);
                    const double d = LogLossStorico(eventi, nQuesiti, nRisposte, prova, nullptr) +
                                     penalita(prova);
                    if (!(d < dMigliore - 1e-7))
                        break;
                    dMigliore = d;
                    migliori = prova;
                }
            }
        }
    }
    return migliori;
}

} // namespace ModMemoria
