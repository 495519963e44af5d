// The memory model, the history built from answers and the exact exam
// distribution.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "memoria/esame.h"
#include "memoria/modello.h"
#include "memoria/storico.h"

using namespace ModMemoria;

namespace {

// Days between two answers that the review schedule asks for.
int Intervallo(const cStatoMemoria& s) {
    return cModello::GiornoScadenza(s) - s.nUltimoGiorno;
}

} // namespace

TEST(Modello, RightAnswersOnSpacedDaysLengthenTheInterval) {
    const cModello m(4);
    cStatoMemoria s;
    int nGiorno = 1000;
    int nPrecedente = 0;
    for (int i = 0; i < 6; ++i) {
        m.Aggiorna(s, nGiorno, true);
        const int n = Intervallo(s);
        EXPECT_GT(n, nPrecedente) << "answer " << i;
        nPrecedente = n;
        // Answered right on the day it falls due.
        nGiorno = cModello::GiornoScadenza(s);
        EXPECT_TRUE(cModello::Dovuta(s, nGiorno));
        EXPECT_FALSE(cModello::Dovuta(s, nGiorno - 1));
        EXPECT_LE(m.ProbabilitaRichiamo(s, nGiorno), kRitenzioneObiettivo + 1e-9);
        // The answer day itself is what the answer showed (a right first
        // answer may be a guess); the days after follow the curve.
        if (nGiorno - 1 > s.nUltimoGiorno) {
            EXPECT_GT(m.ProbabilitaRichiamo(s, nGiorno - 1), kRitenzioneObiettivo);
        }
    }
    EXPECT_GT(nPrecedente, 60); // six spaced successes: months, not days
    EXPECT_TRUE(m.Consolidata(s, s.nUltimoGiorno));
}

TEST(Modello, WrongAnswerAfterALongIntervalMakesItDueAgain) {
    const cModello m(4);
    cStatoMemoria s;
    int nGiorno = 0;
    for (int i = 0; i < 5; ++i) {
        m.Aggiorna(s, nGiorno, true);
        nGiorno = cModello::GiornoScadenza(s);
    }
    const double dPrima = s.dStabilita;
    ASSERT_GT(dPrima, 30);
    // Long known, then forgotten: back within two weeks instead of months.
    const int nErrore = nGiorno + 90;
    m.Aggiorna(s, nErrore, false);
    EXPECT_LT(s.dStabilita, dPrima / 4);
    EXPECT_LE(Intervallo(s), 14);
    EXPECT_TRUE(cModello::Dovuta(s, nErrore + 14));
    EXPECT_FALSE(m.Consolidata(s, nErrore));
    EXPECT_LT(m.ProbabilitaRichiamo(s, nErrore + 14), kRitenzioneObiettivo + 1e-9);
}

TEST(Modello, GuessFloorBoundsThePredictionAndWeakensARightAnswer) {
    // Two answers: half of the unknown questions are answered right by
    // chance; five answers: one in five. A right answer says less with two.
    const cModello due(2), cinque(5);
    cStatoMemoria a, b;
    due.Aggiorna(a, 0, true);
    cinque.Aggiorna(b, 0, true);
    EXPECT_LT(a.dStabilita, b.dStabilita);
    // However long forgotten, a question is still guessed.
    EXPECT_NEAR(due.ProbabilitaEsatta(a, 100000), 0.5, 0.03);
    EXPECT_GE(cinque.ProbabilitaEsatta(b, 100000), 0.2);
    // Never answered: the prior, with the floor.
    EXPECT_NEAR(cinque.ProbabilitaEsatta(cStatoMemoria{}, 0),
                0.2 + 0.8 * cinque.Parametri().dConoscenzaIniziale, 1e-12);
}

TEST(Storico, ManyAnswersOnOneDayCountAsOne) {
    struct Caso {
        const char* nome;
        std::vector<bool> risposte; // all on day 10, question 1
        std::vector<bool> attese;   // the one-answer day they must equal
    };
    const std::vector<Caso> casi = {
        {"five right = one right", {true, true, true, true, true}, {true}},
        {"wrong then right = wrong", {false, true, true}, {false}},
        {"right then wrong = wrong", {true, false}, {false}},
    };
    for (const Caso& c : casi) {
        std::vector<cEvento> molti, uno;
        // A first, earlier day so that day 10 is a review.
        molti.push_back({1, 1, true});
        uno.push_back({1, 1, true});
        for (bool r : c.risposte)
            molti.push_back({10, 1, r});
        for (bool r : c.attese)
            uno.push_back({10, 1, r});
        cStorico sm(4), su(4);
        sm.Costruisci(molti, 1);
        su.Costruisci(uno, 1);
        EXPECT_DOUBLE_EQ(sm.Quesiti()[1].stato.dStabilita, su.Quesiti()[1].stato.dStabilita)
            << c.nome;
        EXPECT_DOUBLE_EQ(sm.ProbabilitaEsatta(1, 20), su.ProbabilitaEsatta(1, 20)) << c.nome;
    }
}

TEST(Storico, CountsStandInForQuestionsTheLogDoesNotHave) {
    // Question 1 in the log; 2 only in the statistics (log cut short);
    // 3 in neither; 4 in both (the log wins); codes beyond the bank ignored.
    const std::vector<cEvento> eventi = {{5, 1, true}, {5, 4, false}, {5, 9, true}};
    std::vector<cConteggio> conteggi(5);
    conteggi[1] = {1, 0};
    conteggi[2] = {8, 0};
    conteggi[4] = {9, 1};
    cStorico s(4);
    s.Costruisci(eventi, 4, conteggi);
    EXPECT_EQ(s.nEventi, 2);
    EXPECT_EQ(s.nDaStatistiche, 1);
    EXPECT_TRUE(s.Risposto(2));
    EXPECT_TRUE(s.Dovuta(2, 5)); // no date: due
    EXPECT_GT(s.ProbabilitaEsatta(2, 5), 0.8);
    EXPECT_LT(s.ProbabilitaEsatta(2, 5), 1.0);
    EXPECT_FALSE(s.Risposto(3));
    EXPECT_FALSE(s.Dovuta(3, 5));
    EXPECT_LT(s.Quesiti()[4].dDaStatistiche, 0);
    EXPECT_FALSE(s.Dovuta(4, 5));
    EXPECT_TRUE(s.Dovuta(4, 6));
}

TEST(Storico, PriorFollowsTheFirstAnswers) {
    // A user who answers nearly every new question right knows much of the
    // bank already; one who is right one time in four only guesses.
    std::vector<cEvento> bravo, nuovo;
    for (int c = 1; c <= 200; ++c) {
        bravo.push_back({0, c, c % 10 != 0});
        nuovo.push_back({0, c, c % 4 == 0});
    }
    const double kb = StimaConoscenzaIniziale(bravo, 200, 0.25, 0.3);
    const double kn = StimaConoscenzaIniziale(nuovo, 200, 0.25, 0.3);
    EXPECT_GT(kb, 0.75);
    EXPECT_LT(kn, 0.1);
    // Without answers the default stands.
    EXPECT_NEAR(StimaConoscenzaIniziale({}, 200, 0.25, 0.3), 0.3, 1e-12);
}

namespace {

// Every subset of size m, every outcome: the definition itself.
std::vector<double> ForzaBruta(const std::vector<double>& p, int m) {
    const int N = static_cast<int>(p.size());
    std::vector<double> dist(static_cast<std::size_t>(std::min(m, N)) + 1, 0.0);
    double nSottoinsiemi = 0;
    for (unsigned maschera = 0; maschera < (1u << N); ++maschera) {
        if (__builtin_popcount(maschera) != std::min(m, N))
            continue;
        ++nSottoinsiemi;
        std::vector<int> scelti;
        for (int i = 0; i < N; ++i)
            if (maschera & (1u << i))
                scelti.push_back(i);
        for (unsigned esiti = 0; esiti < (1u << scelti.size()); ++esiti) {
            double prob = 1;
            int k = 0;
            for (std::size_t j = 0; j < scelti.size(); ++j) {
                const bool giusta = (esiti >> j) & 1u;
                prob *= giusta ? p[scelti[j]] : 1 - p[scelti[j]];
                k += giusta ? 1 : 0;
            }
            dist[k] += prob;
        }
    }
    for (double& d : dist)
        d /= nSottoinsiemi;
    return dist;
}

} // namespace

TEST(Esame, ExactDistributionMatchesBruteForce) {
    struct Caso {
        std::vector<double> p;
        int m;
    };
    const std::vector<Caso> casi = {
        {{0.25, 0.9, 0.5, 0.99, 0.3}, 3},
        {{0.25, 0.9, 0.5, 0.99, 0.3, 0.6, 0.7}, 4},
        {{0.0, 1.0, 0.5, 0.25}, 2},   // certain outcomes
        {{0.4, 0.8, 0.6}, 3},         // the whole pool
        {{0.4, 0.8}, 5},              // fewer questions than the exam
        {{0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, 1},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        const auto esatta = DistribuzioneEsame(casi[i].p, casi[i].m);
        const auto attesa = ForzaBruta(casi[i].p, casi[i].m);
        ASSERT_EQ(esatta.size(), attesa.size()) << "case " << i;
        for (std::size_t k = 0; k < esatta.size(); ++k)
            EXPECT_NEAR(esatta[k], attesa[k], 1e-12) << "case " << i << " k " << k;
    }
    EXPECT_EQ(DistribuzioneEsame({}, 70), std::vector<double>{1.0});
}

TEST(Esame, EstimateOfALargePool) {
    // 10,000 questions, 70 drawn: the sum stays exact and finite, the mean
    // is 70 times the pool's mean probability, and the interval holds about
    // 80% around it.
    std::vector<double> p(10000);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = 0.25 + 0.75 * static_cast<double>(i % 100) / 99.0;
    const auto dist = DistribuzioneEsame(p, 70);
    ASSERT_EQ(dist.size(), 71u);
    EXPECT_NEAR(std::accumulate(dist.begin(), dist.end(), 0.0), 1.0, 1e-9);
    const cStimaEsame s = StimaEsame(p, 70);
    const double media = std::accumulate(p.begin(), p.end(), 0.0) / p.size() * 70;
    EXPECT_NEAR(s.dAttese, media, 1e-6);
    EXPECT_LE(s.nMinimo, static_cast<int>(media));
    EXPECT_GE(s.nMassimo, static_cast<int>(media));
    EXPECT_NEAR(s.dCopertura, 0.8, 0.05);
    double massa = 0;
    for (int k = s.nMinimo; k <= s.nMassimo; ++k)
        massa += dist[k];
    EXPECT_NEAR(massa, s.dCopertura, 1e-12);
}

TEST(Storico, FittingLowersTheLossOnAHistoryThatForgetsFaster) {
    // A learner who forgets within days what the published weights expect
    // to last weeks: the fit must find shorter memories and a lower loss;
    // with too few answers nothing changes.
    std::vector<cEvento> eventi;
    for (int c = 1; c <= 300; ++c) {
        // Right on day 0 and 1, wrong a week later, right next day, wrong
        // two weeks later.
        for (auto [g, r] : {std::pair{0, true}, {1, true}, {8, false}, {9, true}, {23, false}})
            eventi.push_back({g + c % 5, c, c % 7 == 0 ? !r : r});
    }
    const cParametri base;
    const cParametri adattati = AdattaParametri(eventi, 300, 4, base, 500);
    EXPECT_LT(LogLossStorico(eventi, 300, 4, adattati), LogLossStorico(eventi, 300, 4, base) - 0.05);
    const cParametri pochi = AdattaParametri(eventi, 300, 4, base, 100000);
    EXPECT_EQ(pochi.w, base.w);
}

// An answer given today is evidence about today: a wrong one must lower
// today's prediction, never raise it, whatever came before.
TEST(Modello, WrongAnswerTodayNeverRaisesTodaysPrediction) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, bool>> prima; // earlier days and outcomes
    };
    const std::vector<Caso> casi = {
        {"never answered", {}},
        {"right yesterday", {{-1, true}}},
        {"wrong yesterday", {{-1, false}}},
        {"known for months", {{-200, true}, {-150, true}, {-90, true}, {-30, true}}},
        {"failed again and again", {{-9, false}, {-6, false}, {-3, false}, {-1, false}}},
        {"right earlier today", {{0, true}}},
    };
    constexpr int kOggi = 30000;
    for (int nRisposte : {0, 2, 4, 5}) {
        const cModello m(nRisposte);
        for (const Caso& c : casi) {
            cStatoMemoria s;
            for (const auto& [d, bEsatta] : c.prima)
                m.Aggiorna(s, kOggi + d, bEsatta);
            const double dPrima = m.ProbabilitaEsatta(s, kOggi);
            m.Aggiorna(s, kOggi, false);
            EXPECT_LE(m.ProbabilitaEsatta(s, kOggi), dPrima + 1e-12)
                << c.nome << ", " << nRisposte << " answers";
            // Failed today: today it is a guess.
            EXPECT_NEAR(m.ProbabilitaEsatta(s, kOggi), m.Indovinare(), 1e-12) << c.nome;
        }
    }
    // The same through the history, as the windows build it.
    cStorico storico(4);
    storico.Costruisci({{kOggi - 40, 1, true}, {kOggi - 20, 1, true}}, 1);
    const double dPrima = storico.ProbabilitaEsatta(1, kOggi);
    storico.Costruisci({{kOggi - 40, 1, true}, {kOggi - 20, 1, true}, {kOggi, 1, false}}, 1);
    EXPECT_LT(storico.ProbabilitaEsatta(1, kOggi), dPrima);
}

// Questions failed again and again are predicted as failing: no floor on
// stability keeps the next day's prediction high.
TEST(Modello, RepeatedFailuresArePredictedAsFailures) {
    const cModello m(4);
    cStatoMemoria s;
    double dPrima = 1;
    for (int d = 0; d < 6; ++d) {
        m.Aggiorna(s, 100 + 2 * d, false);
        // The day after each failure, lower than after the one before.
        const double p = m.ProbabilitaEsatta(s, 101 + 2 * d);
        EXPECT_LT(p, dPrima) << "failure " << d + 1;
        dPrima = p;
    }
    // Far below the 0.66 that a floor of 0.1 day on stability would keep.
    EXPECT_LT(dPrima, 0.6);
}

// The update for right ("Good") and wrong ("Again") answers against values
// worked out by hand from the published FSRS-5 formulas with the default
// weights (no guess floor, so a right answer is a recall, and without the
// question's own difficulty, which FSRS does not have):
//   first Good: S = w2, D = w4 - e^(2 w5) + 1;
//   Good after t days: S' = S (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1)),
//   Again: S' = min(S, w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)));
//   D' = w7 D0(Easy) + (1 - w7) (D - w6 (G - 3) (10 - D) / 9);
//   R = (1 + 19/81 t / S)^-0.5.
TEST(Modello, UpdateMatchesThePublishedFormulasWorkedByHand) {
    cParametri pubblicati;
    pubblicati.dPassoDifficolta = 0; // the question's own difficulty off
    const cModello m(0, pubblicati);
    cStatoMemoria s;
    m.Aggiorna(s, 0, true);
    EXPECT_NEAR(s.dStabilita, 3.173, 1e-9);
    EXPECT_NEAR(s.dDifficolta, 5.282434422319005, 1e-9);
    EXPECT_NEAR(m.ProbabilitaRichiamo(s, 3), 0.9046982108893272, 1e-9);
    m.Aggiorna(s, 3, true);
    EXPECT_NEAR(s.dStabilita, 10.73892584613159, 1e-9);
    EXPECT_NEAR(s.dDifficolta, 5.272967931287446, 1e-9);
    m.Aggiorna(s, 13, false);
    EXPECT_NEAR(s.dStabilita, 2.146380692406721, 1e-9);
    EXPECT_NEAR(s.dDifficolta, 6.790567694566929, 1e-9);
    cStatoMemoria e;
    m.Aggiorna(e, 0, false);
    EXPECT_NEAR(e.dStabilita, 0.40255, 1e-12);
    EXPECT_NEAR(e.dDifficolta, 7.1949, 1e-12);
}

// The fit starts early and stays near the defaults while answers are few.
TEST(Storico, EarlyFitIsShrunkTowardsTheDefaults) {
    // 150 answers: 75 questions answered right one day and, three days
    // later, one in three right: memories far shorter than the defaults.
    std::vector<cEvento> eventi;
    for (int c = 1; c <= 75; ++c) {
        eventi.push_back({10, c, true});
        eventi.push_back({13, c, c % 3 == 0});
    }
    const cParametri base;
    const auto scarto = [&](const cParametri& p) {
        double d = std::abs(std::log(p.dDecadimento / base.dDecadimento));
        for (std::size_t i : {0u, 2u, 8u, 11u})
            d += std::abs(std::log(p.w[i] / base.w[i]));
        return d;
    };
    const cParametri pochi = AdattaParametri(eventi, 75, 4);
    std::vector<cEvento> molti;
    for (int k = 0; k < 20; ++k)
        for (const cEvento& e : eventi)
            molti.push_back({e.nGiorno, e.nCodice + 75 * k, e.bEsatta});
    const cParametri tanti = AdattaParametri(molti, 75 * 20, 4);
    // Fitted from 100 answers on...
    EXPECT_GT(scarto(pochi), 0.1);
    // ...but the same evidence twenty times over moves the weights further.
    EXPECT_LT(scarto(pochi), scarto(tanti) - 0.1);
    // Below 100 answers, the defaults.
    const std::vector<cEvento> pochissimi(eventi.begin(), eventi.begin() + 90);
    EXPECT_EQ(scarto(AdattaParametri(pochissimi, 75, 4)), 0.0);
}
