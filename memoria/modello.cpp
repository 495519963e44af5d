#include "memoria/modello.h"

#include <algorithm>
#include <cmath>

namespace ModMemoria {

namespace {

constexpr double kStabilitaMin = cModello::kStabilitaMinima;
constexpr double kStabilitaMax = 36500;

constexpr int kDimenticata = 1; // "Again"
constexpr int kRicordata = 3;   // "Good"
constexpr int kFacile = 4;      // "Easy", the target of mean reversion

double Limita(double v, double lo, double hi) {
    return std::min(std::max(v, lo), hi);
}

} // namespace

cModello::cModello(int nRisposte, const cParametri& parametri)
    : m_p(parametri), m_dIndovinare(nRisposte >= 2 ? 1.0 / nRisposte : 0.0) {
    m_p.dDecadimento = Limita(m_p.dDecadimento, 0.05, 5.0);
    // With decay 0.5 this is FSRS-5's 19/81.
    m_dFattore = std::pow(kRitenzioneObiettivo, -1.0 / m_p.dDecadimento) - 1.0;
}

double cModello::Richiamo(double dGiorni, double dStabilita) const {
    if (dGiorni <= 0)
        return 1.0;
    return std::pow(1.0 + m_dFattore * dGiorni / std::max(dStabilita, kStabilitaMin),
                    -m_p.dDecadimento);
}

double cModello::ProbabilitaRichiamo(const cStatoMemoria& s, int nGiorno) const {
    if (!s.bRisposto)
        return m_p.dConoscenzaIniziale;
    if (nGiorno <= s.nUltimoGiorno)
        return s.dRichiamoGiorno;
    return Richiamo(nGiorno - s.nUltimoGiorno, s.dStabilita);
}

double cModello::ConIndovinare(double dRichiamo) const {
    return m_dIndovinare + (1.0 - m_dIndovinare) * dRichiamo;
}

double cModello::ProbabilitaEsatta(const cStatoMemoria& s, int nGiorno) const {
    return ConIndovinare(ProbabilitaRichiamo(s, nGiorno));
}

double cModello::Scadenza(const cStatoMemoria& s) {
    // The curve passes the target retention (0.9) exactly at t = S.
    return s.nUltimoGiorno + s.dStabilita;
}

int cModello::GiornoScadenza(const cStatoMemoria& s) {
    const double dGiorni = std::ceil(s.dStabilita - 1e-9);
    const int n = dGiorni >= 36500 ? 36500 : static_cast<int>(dGiorni);
    return s.nUltimoGiorno + std::max(1, n);
}

bool cModello::Dovuta(const cStatoMemoria& s, int nOggi) {
    return s.bRisposto && nOggi >= GiornoScadenza(s);
}

bool cModello::Consolidata(const cStatoMemoria& s, int nOggi) const {
    return s.bRisposto &&
           ProbabilitaRichiamo(s, nOggi + kGiorniConsolidamento) >= kRitenzioneObiettivo;
}

double cModello::DifficoltaIniziale(int nVoto) const {
    const auto& w = m_p.w;
    return Limita(w[4] - std::exp(w[5] * (nVoto - 1)) + 1.0, 1.0, 10.0);
}

double cModello::DifficoltaSuccessiva(double d, int nVoto) const {
    const auto& w = m_p.w;
    // Linear damping: the step shrinks as difficulty nears 10; then a small
    // pull back towards the difficulty of an "Easy" first answer.
    const double dPasso = -w[6] * (nVoto - 3);
    const double dNuova = d + dPasso * (10.0 - d) / 9.0;
    return Limita(w[7] * DifficoltaIniziale(kFacile) + (1.0 - w[7]) * dNuova, 1.0, 10.0);
}

void cModello::Aggiorna(cStatoMemoria& s, int nGiorno, bool bEsatta) const {
    const auto& w = m_p.w;
    const double g = m_dIndovinare;

    if (!s.bRisposto) {
        // First answer: a right one may be a guess; how likely it is one
        // depends on how many questions the user knows at first sight.
        const double k = Limita(m_p.dConoscenzaIniziale, 0.0, 1.0);
        const double p = bEsatta ? (k + (1.0 - k) * g > 0 ? k / (k + (1.0 - k) * g) : 0.0) : 0.0;
        s.dStabilita = Limita(std::exp(p * std::log(w[kRicordata - 1]) +
                                       (1.0 - p) * std::log(w[kDimenticata - 1])),
                              kStabilitaMin, kStabilitaMax);
        s.dDifficolta =
            p * DifficoltaIniziale(kRicordata) + (1.0 - p) * DifficoltaIniziale(kDimenticata);
        s.dRichiamoGiorno = p;
        s.bRisposto = true;
        s.nUltimoGiorno = nGiorno;
        return;
    }

    const double t = std::max(0, nGiorno - s.nUltimoGiorno);
    const double S = std::max(s.dStabilita, kStabilitaMin);
    const double D = s.dDifficolta;
    const double R = t > 0 ? Richiamo(t, S) : s.dRichiamoGiorno;

    // How far the prediction missed, as the slope of this answer's log
    // likelihood with respect to ln S (guess floor included); see
    // dPassoDifficolta.
    double dCorrezione = 0;
    if (t > 0 && m_p.dPassoDifficolta != 0) {
        const double x = m_dFattore * t / S;
        const double dRdLnS = R * m_p.dDecadimento * x / (1.0 + x);
        const double pr = Limita(g + (1.0 - g) * R, 1e-6, 1 - 1e-6);
        const double dPendenza = (1.0 - g) * dRdLnS / (bEsatta ? pr : -(1.0 - pr));
        dCorrezione = Limita(m_p.dPassoDifficolta * dPendenza, -2.0, 2.0);
    }

    // Probability that a right answer was recalled rather than guessed.
    const double p = bEsatta ? R / (R + (1.0 - R) * g) : 0.0;

    const double dSuccesso =
        S * (1.0 + std::exp(w[8]) * (11.0 - D) * std::pow(S, -w[9]) *
                       (std::exp(w[10] * (1.0 - R)) - 1.0));
    const double dOblio = std::min(S, w[11] * std::pow(D, -w[12]) *
                                          (std::pow(S + 1.0, w[13]) - 1.0) *
                                          std::exp(w[14] * (1.0 - R)));
    // Stabilities combine on a log scale: they are multiplicative factors.
    s.dStabilita = Limita(std::exp(p * std::log(std::max(dSuccesso, kStabilitaMin)) +
                                   (1.0 - p) * std::log(std::max(dOblio, kStabilitaMin)) +
                                   dCorrezione),
                          kStabilitaMin, kStabilitaMax);
    s.dDifficolta = p * DifficoltaSuccessiva(D, kRicordata) +
                    (1.0 - p) * DifficoltaSuccessiva(D, kDimenticata);
    s.dRichiamoGiorno = p;
    s.nUltimoGiorno = std::max(s.nUltimoGiorno, nGiorno);
}

void cModello::AggiornaAtteso(cStatoMemoria& s, int nGiorno, double pEsatta) const {
    cStatoMemoria esatta = s;
    cStatoMemoria errata = s;
    Aggiorna(esatta, nGiorno, true);
    Aggiorna(errata, nGiorno, false);
    const double p = Limita(pEsatta, 0.0, 1.0);
    s = esatta;
    s.dStabilita = std::exp(p * std::log(esatta.dStabilita) + (1 - p) * std::log(errata.dStabilita));
    s.dDifficolta = p * esatta.dDifficolta + (1 - p) * errata.dDifficolta;
    s.dRichiamoGiorno = p * esatta.dRichiamoGiorno;
}

} // namespace ModMemoria
