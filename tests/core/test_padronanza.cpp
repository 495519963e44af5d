// The model applied to a bank: mastery per topic, questions due, the
// "Ripasso programmato" order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "memoria/padronanza.h"
#include "bank/quesiti.h"
#include "tests/core/support/testsupport.h"

using namespace ModMemoria;
using zel7test::Crlf;

namespace {

// Two topics of six questions (codes 1-6 "Storia", 7-12 "Geografia"),
// four answers each; code 12 is cancelled.
cDocumento Banco() {
    std::string testo = Crlf({"AM:Storia", "AM:Geografia", "NR:4"});
    for (int c = 1; c <= 12; ++c) {
        const int nArgomento = c <= 6 ? 1 : 2;
        testo += Crlf({"QI:" + std::to_string(100 + c) + "," + std::to_string(nArgomento) + "," +
                           (c == 12 ? "9" : "0") + ",1",
                       "QD:d", "R1:a", "R2:b", "R3:c", "R4:e"});
    }
    cDocumento doc;
    doc.LoadFromBuffer(testo);
    return doc;
}

constexpr int kOggi = 20000;

// A learner who knows "Storia" (codes 1-4 right on spaced days) and not
// "Geografia" (codes 7-10 mostly wrong); 5, 6 and 11 never answered.
std::vector<cEvento> Fixture() {
    std::vector<cEvento> e;
    for (int g : {kOggi - 60, kOggi - 50, kOggi - 30, kOggi - 2})
        for (int c = 1; c <= 4; ++c)
            e.push_back({g, c, true});
    for (int g : {kOggi - 40, kOggi - 20, kOggi - 10})
        for (int c = 7; c <= 10; ++c)
            e.push_back({g, c, c == 10 && g == kOggi - 10}); // 10 right once, lately
    return e;
}

std::vector<int> Codici(const cQuesiti& q) {
    std::vector<int> v;
    for (const QuesitoPtr& p : q)
        v.push_back(p->Codice);
    return v;
}

} // namespace

TEST(Padronanza, WeakTopicBeforeKnownOneAndNewQuestionsNotInBankOrder) {
    const cDocumento doc = Banco();
    const cStorico storico = StoricoDaEventi(Fixture(), doc, nullptr, false);
    cRipassoSorter sorter(storico, kOggi);
    const std::vector<int> ordine = Codici(doc.Quesiti().GetRandomized(&sorter));
    ASSERT_EQ(ordine.size(), 11u); // 12 is cancelled
    const auto posto = [&](int c) { return std::find(ordine.begin(), ordine.end(), c) - ordine.begin(); };
    // Geografia, failed again and again, gains more from an answer now than
    // Storia, known on spaced days and answered two days ago.
    for (int g : {7, 8, 9})
        for (int s : {1, 2, 3, 4})
            EXPECT_LT(posto(g), posto(s)) << g << " before " << s;
    EXPECT_EQ(DaRipassareOggi(doc.Quesiti(), storico, kOggi), 4);
}

TEST(Padronanza, FiguresPerTopic) {
    const cDocumento doc = Banco();
    const cStorico storico = StoricoDaEventi(Fixture(), doc, nullptr, false);
    const cPadronanza p = CalcolaPadronanza(doc, storico, kOggi);
    ASSERT_EQ(p.argomenti.size(), 2u);
    const cFiguraPadronanza& storia = p.argomenti[0];
    const cFiguraPadronanza& geografia = p.argomenti[1];
    EXPECT_EQ(storia.sTitolo, "Storia");
    EXPECT_EQ(storia.nQuesiti, 6);
    EXPECT_EQ(storia.nNuove, 2);
    EXPECT_EQ(storia.nConsolidate, 4);
    EXPECT_EQ(storia.nDaRipassare, 0);
    EXPECT_EQ(geografia.nQuesiti, 5); // the cancelled one is not counted
    EXPECT_EQ(geografia.nNuove, 1);
    EXPECT_EQ(geografia.nInApprendimento, 4);
    EXPECT_EQ(geografia.nDaRipassare, 4);
    EXPECT_EQ(p.nDaRipassare, 4);
    // The pool is all 11; the exam takes them all.
    EXPECT_EQ(p.esame.nDomande, 11);
    EXPECT_GT(p.esame.dAttese, 4.0);
    EXPECT_LT(p.esame.dAttese, 11.0);
    EXPECT_LE(p.esame.nMinimo, p.esame.dAttese);
    EXPECT_GE(p.esame.nMassimo, p.esame.dAttese);
}

namespace {

// `nQuesiti` questions of four answers over ten topics, none cancelled.
cDocumento BancoGrande(int nQuesiti) {
    std::string testo;
    for (int a = 1; a <= 10; ++a)
        testo += Crlf({"AM:Argomento " + std::to_string(a)});
    testo += Crlf({"NR:4"});
    for (int c = 1; c <= nQuesiti; ++c)
        testo += Crlf({"QI:" + std::to_string(c) + "," + std::to_string((c - 1) * 10 / nQuesiti + 1) +
                           ",0,1",
                       "QD:d", "R1:a", "R2:b", "R3:c", "R4:e"});
    cDocumento doc;
    doc.LoadFromBuffer(testo);
    return doc;
}

} // namespace

// A fresh user sits an exam simulation of 70 and gets 47 right: the
// estimate shown with that score must hold it, whatever the bank's size,
// and however the right answers fall in the test.
TEST(Padronanza, ExamSimulationScoreLiesInsideTheEstimateShownWithIt) {
    struct Caso {
        int nQuesiti;
        bool bErratePrima; // the 23 wrong answers first, or spread
    };
    for (const Caso c : {Caso{70, false}, Caso{500, true}, Caso{3198, false}, Caso{3198, true}}) {
        const cDocumento doc = BancoGrande(c.nQuesiti);
        std::vector<cEvento> eventi;
        for (int i = 0; i < 70; ++i) {
            const int nCodice = 1 + i * c.nQuesiti / 70;
            const bool bEsatta = c.bErratePrima ? i >= 23 : i % 3 != 0 || i >= 69;
            eventi.push_back({kOggi, nCodice, bEsatta});
        }
        int nEsatte = 0;
        for (const cEvento& e : eventi)
            nEsatte += e.bEsatta ? 1 : 0;
        ASSERT_EQ(nEsatte, 47);
        for (bool bAdatta : {false, true}) {
            const cStorico storico = StoricoDaEventi(eventi, doc, nullptr, bAdatta);
            const cStimaEsame e = StimaEsameOggi(doc, storico, kOggi);
            // An exam's worth of answers: the estimate is shown.
            EXPECT_TRUE(EvidenzaStima(doc, storico).Sufficiente()) << c.nQuesiti << " questions";
            EXPECT_LE(e.nMinimo, 47) << c.nQuesiti << " questions";
            EXPECT_GE(e.nMassimo, 47) << c.nQuesiti << " questions";
            // Consistent with the score, not only wide enough to hold it.
            EXPECT_NEAR(e.dAttese, 47, 6) << c.nQuesiti << " questions";
        }
    }
}

// With no answer at all the estimate is near blind guessing (70 / 4), not
// the figure of a candidate who knows a third of the bank.
TEST(Padronanza, NoHistoryStartsNearChance) {
    const cDocumento doc = BancoGrande(3198);
    const cStorico storico = StoricoDaEventi({}, doc, nullptr, true);
    const cStimaEsame e = StimaEsameOggi(doc, storico, kOggi);
    EXPECT_LT(e.dAttese, 25.0);
    EXPECT_LE(e.nMinimo, 17);
}

// The estimate is shown once as many different questions of the pool have
// answers as the exam has (all of a smaller pool): answers to the same
// question again, or to a cancelled one, do not count; questions known
// only from the statistics' counts do.
TEST(Padronanza, EstimateShownOnlyOnceAnExamsWorthOfQuestionsIsAnswered) {
    struct Caso {
        const char* nome;
        int nQuesiti;     // bank size (BancoGrande)
        int nDiverse;     // different questions answered once
        int nRipetute;    // further answers, all to the first question answered
        int nConteggi;    // questions known only from the statistics
        int nRisposti;    // expected
        int nServono;     // expected
    };
    const Caso casi[] = {
        {"nothing answered", 3198, 0, 0, 0, 0, 70},
        {"a first test of 40", 3198, 40, 0, 0, 40, 70},
        {"one short, the rest repeats", 3198, 69, 30, 0, 69, 70},
        {"an exam's worth", 3198, 70, 0, 0, 70, 70},
        {"the counts count", 3198, 50, 0, 20, 70, 70},
        {"a pool smaller than the exam", 30, 30, 0, 0, 30, 30},
        {"a small pool, not all answered", 30, 29, 5, 0, 29, 30},
    };
    for (const Caso& c : casi) {
        const cDocumento doc = BancoGrande(c.nQuesiti);
        std::vector<cEvento> eventi;
        for (int i = 0; i < c.nDiverse; ++i)
            eventi.push_back({kOggi - 1, c.nQuesiti - i, i % 2 == 0});
        for (int i = 0; i < c.nRipetute; ++i)
            eventi.push_back({kOggi - 1 - i, c.nQuesiti, true});
        std::stable_sort(eventi.begin(), eventi.end(),
                         [](const cEvento& a, const cEvento& b) { return a.nGiorno < b.nGiorno; });
        std::vector<cConteggio> conteggi(static_cast<std::size_t>(c.nQuesiti) + 1);
        for (int i = 0; i < c.nConteggi; ++i)
            conteggi[static_cast<std::size_t>(2 + i)] = cConteggio{1, 1};
        const cStorico storico = StoricoDaEventi(eventi, doc, conteggi, false);
        const cEvidenzaStima e = EvidenzaStima(doc, storico);
        EXPECT_EQ(e.nRisposti, c.nRisposti) << c.nome;
        EXPECT_EQ(e.nServono, c.nServono) << c.nome;
        EXPECT_EQ(e.Sufficiente(), c.nRisposti >= c.nServono) << c.nome;
        EXPECT_EQ(CalcolaPadronanza(doc, storico, kOggi).evidenza.nRisposti, c.nRisposti) << c.nome;
        // Why not yet, with both counts.
        const std::string t = TestoStimaNonDisponibile(e);
        EXPECT_NE(t.find("almeno " + std::to_string(c.nServono) + " quesiti"), std::string::npos) << t;
        EXPECT_NE(t.find("finora " + std::to_string(c.nRisposti) + ")"), std::string::npos) << t;
    }
    // A cancelled question's answer is not evidence about the exam.
    const cDocumento doc = Banco(); // 11 in the pool, code 12 cancelled
    std::vector<cEvento> eventi;
    for (int c = 2; c <= 12; ++c)
        eventi.push_back({kOggi - 1, c, true});
    const cEvidenzaStima e = EvidenzaStima(doc, StoricoDaEventi(eventi, doc, nullptr, false));
    EXPECT_EQ(e.nRisposti, 10);
    EXPECT_EQ(e.nServono, 11);
    EXPECT_FALSE(e.Sufficiente());
}

// The spread of the prior for unseen questions widens the interval and
// leaves the expectation where the first answers put it: near a prior of
// nothing known, a spread cut at zero must not add to the estimate.
TEST(Padronanza, UncertainPriorLeavesTheExpectedScoreAtThePrior) {
    const cDocumento doc = BancoGrande(3198);
    struct Caso {
        int nPrime;  // first answers, each to a different question
        int nEsatte; // of those, right
    };
    for (const Caso c : {Caso{0, 0}, Caso{40, 10}, Caso{40, 8}, Caso{200, 50}, Caso{200, 110}}) {
        std::vector<cEvento> eventi;
        for (int i = 0; i < c.nPrime; ++i)
            eventi.push_back({kOggi - 1, 3198 - i, i < c.nEsatte});
        const cStorico storico = StoricoDaEventi(eventi, doc, nullptr, false);
        // Every question as if unseen: the prior alone.
        const std::vector<double> ignoti(3000, -1.0);
        const cStimaEsame e = StimaEsameIncerta(ignoti, storico);
        const double k = storico.Modello().Parametri().dConoscenzaIniziale;
        EXPECT_NEAR(e.dAttese, 70 * storico.Modello().ConIndovinare(k), 0.2)
            << c.nEsatte << " of " << c.nPrime;
        EXPECT_LE(e.nMinimo, e.dAttese);
        EXPECT_GE(e.nMassimo, e.dAttese);
    }
}

// "Consolidata" rests on evidence: a right answer after a gap of at least
// a week, and a last answer that was recalled rather than guessed. The
// model's week-ahead figure alone is not enough.
TEST(Padronanza, ConsolidatedNeedsARightAnswerAcrossAWeekThatWasNoGuess) {
    const cDocumento doc = BancoGrande(100);
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, bool>> risposte; // days before today, right
        bool bConsolidata;
    };
    const std::vector<Caso> casi = {
        {"right on spaced days, weeks apart", {{60, true}, {45, true}, {25, true}, {2, true}}, true},
        {"right every day, never a week apart",
         {{12, true}, {11, true}, {10, true}, {9, true}, {8, true}, {7, true}, {6, true}, {5, true},
          {4, true}, {3, true}, {2, true}, {1, true}},
         false},
        // Wrong, then right once after a month: a guess is as likely as a
        // memory, whatever the stability the mixed update gives.
        {"right once after a month, after a wrong answer", {{40, false}, {38, true}, {2, true}}, false},
        {"spaced, last answer wrong", {{60, true}, {45, true}, {25, true}, {2, false}}, false},
        // A week's gap crossed once: the model extrapolates from one answer.
        {"right across a week only once", {{20, true}, {18, true}, {16, true}, {2, true}}, false},
    };
    for (const Caso& c : casi) {
        std::vector<cEvento> eventi;
        for (const auto& [fa, bEsatta] : c.risposte)
            eventi.push_back({kOggi - fa, 1, bEsatta});
        // Many other answers, so the model's own error is small.
        for (int g = 0; g < 20; ++g)
            for (int q = 2; q <= 100; ++q)
                eventi.push_back({kOggi - 60 + 3 * g, q, (q + g) % 4 != 0});
        std::stable_sort(eventi.begin(), eventi.end(),
                         [](const cEvento& a, const cEvento& b) { return a.nGiorno < b.nGiorno; });
        const cStorico storico = StoricoDaEventi(eventi, doc, nullptr, false);
        EXPECT_EQ(storico.Consolidata(1, kOggi), c.bConsolidata) << c.nome;
    }
}

// A question answered wrong comes back in the next "Ripasso programmato"
// test of the same day, ahead of every due and new one, until it is
// answered right once; then the model schedules it.
TEST(Padronanza, WrongAnswerComesBackInTheNextTestOfTheSameDay) {
    const cDocumento doc = BancoGrande(400);
    std::vector<cEvento> eventi;
    // Yesterday 100 questions, all right; they are what competes with today's.
    for (int c = 1; c <= 100; ++c)
        eventi.push_back({kOggi - 1, c, true});
    // Today a first test of 20: codes 201-220, five wrong.
    const std::vector<int> errate = {203, 207, 211, 215, 219};
    for (int c = 201; c <= 220; ++c)
        eventi.push_back({kOggi, c, std::find(errate.begin(), errate.end(), c) == errate.end()});
    const auto prossimo = [&](const std::vector<cEvento>& storia) {
        const cStorico storico = StoricoDaEventi(storia, doc, nullptr, true);
        cRipassoSorter sorter(storico, kOggi);
        return Codici(doc.Quesiti().GetRandomized(&sorter).GetFirstN(10));
    };
    std::vector<int> test = prossimo(eventi);
    for (int c : errate)
        EXPECT_NE(std::find(test.begin(), test.end(), c), test.end()) << c << " missing";
    // Answered right in that test, 203 is left to the schedule; 207, wrong
    // again, comes back once more.
    eventi.push_back({kOggi, 203, true});
    eventi.push_back({kOggi, 207, false});
    test = prossimo(eventi);
    EXPECT_EQ(std::find(test.begin(), test.end(), 203), test.end());
    EXPECT_NE(std::find(test.begin(), test.end(), 207), test.end());
    // The next day it is the model's to schedule, as every other question.
    const cStorico domani = StoricoDaEventi(eventi, doc, nullptr, true);
    EXPECT_FALSE(domani.DaRiprendere(207, kOggi + 1));
}

// New questions take turns across the topics in proportion to their
// weight in the exam, never in bank order.
TEST(Padronanza, NewQuestionsSpreadAcrossTopicsByExamWeight) {
    const cDocumento doc = BancoGrande(1000); // ten topics of 100
    const cStorico storico = StoricoDaEventi({}, doc, nullptr, false);
    struct Caso {
        const char* nome;
        std::vector<double> pesi; // by Codice; empty: every question alike
        std::vector<int> attesi;  // of the first 40, how many per topic
    };
    std::vector<double> doppio(1001, 1.0);
    for (int c = 1; c <= 100; ++c)
        doppio[c] = 3.0; // topic 1 weighs three times any other
    const std::vector<Caso> casi = {
        {"uniform", {}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {"topic 1 three times", doppio, {10, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const Caso& c : casi) {
        cRipassoSorter sorter(storico, kOggi);
        sorter.pesi = c.pesi;
        const std::vector<int> test = Codici(doc.Quesiti().GetRandomized(&sorter).GetFirstN(40));
        std::vector<int> perArgomento(10, 0);
        for (int codice : test)
            ++perArgomento[static_cast<std::size_t>((codice - 1) / 100)];
        for (std::size_t a = 0; a < 10; ++a)
            EXPECT_NEAR(perArgomento[a], c.attesi[a], 1) << c.nome << ", topic " << a + 1;
    }
}

// A question's weight is its chance of being drawn under the exam's
// quotas, taken in turn, a question taken by one quota not counting for a
// later one: topic quotas weigh their topic's questions, a remainder open
// to every topic shares what is left, and the weights add up to the exam.
TEST(Padronanza, ExamWeightsFollowTheQuotasInTurn) {
    const cDocumento doc = BancoGrande(1000); // ten topics of 100
    struct Caso {
        const char* nome;
        std::vector<cSetEsame> quote;
        double dArgomento1, dArgomento2, dArgomento5; // weight of one question
        double dSomma;
    };
    const double dResto = 30.0 / (70 + 90 + 800); // the remainder over what is free
    const std::vector<Caso> casi = {
        {"70 from any topic", {{0, 0, 70}}, 0.07, 0.07, 0.07, 70},
        {"two topic quotas and a remainder",
         {{1, 0, 30}, {2, 0, 10}, {0, 0, 30}},
         0.3 + 0.7 * dResto,
         0.1 + 0.9 * dResto,
         dResto,
         70},
        {"a quota larger than its topic", {{1, 0, 150}}, 1.0, 0.0, 0.0, 100},
        {"a difficulty no question has", {{0, 5, 70}}, 0.0, 0.0, 0.0, 0},
    };
    for (const Caso& c : casi) {
        const std::vector<double> pesi = PesiEsame(doc.Quesiti(), c.quote);
        ASSERT_EQ(pesi.size(), 1001u) << c.nome;
        EXPECT_NEAR(pesi[1], c.dArgomento1, 1e-12) << c.nome;
        EXPECT_NEAR(pesi[150], c.dArgomento2, 1e-12) << c.nome;
        EXPECT_NEAR(pesi[500], c.dArgomento5, 1e-12) << c.nome;
        double dSomma = 0;
        for (double p : pesi)
            dSomma += p;
        EXPECT_NEAR(dSomma, c.dSomma, 1e-9) << c.nome;
    }
    // No quotas: every question alike.
    EXPECT_TRUE(PesiEsame(doc.Quesiti(), {}).empty());
}

// What to do next, in one line: the errors that come back and the weakest
// topic by its share of right answers.
TEST(Padronanza, NextStepNamesTheErrorsThatComeBackAndTheWeakestTopic) {
    const cDocumento doc = Banco();
    const cStorico storico = StoricoDaEventi(Fixture(), doc, nullptr, false);
    const cPadronanza p = CalcolaPadronanza(doc, storico, kOggi);
    EXPECT_EQ(p.nArgomentoDebole, 1);
    EXPECT_EQ(p.argomenti[1].nRisposte, 12);
    EXPECT_EQ(p.argomenti[1].nEsatte, 1);
    EXPECT_EQ(p.nErroriDomani, 3); // 7, 8 and 9; 10 was last right
    EXPECT_EQ(p.nDaRiprendere, 0);
    EXPECT_EQ(TestoProssimoPasso(p),
              "Domani tornano 3 errori; l'argomento pi\xF9 debole \xE8 Geografia (1 su 12).");
    // Answered wrong today: it comes back today, and says so.
    std::vector<cEvento> oggi = Fixture();
    oggi.push_back({kOggi, 1, false});
    const cPadronanza q = CalcolaPadronanza(doc, StoricoDaEventi(oggi, doc, nullptr, false), kOggi);
    EXPECT_EQ(q.nDaRiprendere, 1);
    EXPECT_EQ(TestoProssimoPasso(q).rfind("Torna 1 errore di oggi nel prossimo \xABRipasso programmato\xBB; ", 0), 0u)
        << TestoProssimoPasso(q);
    // Nothing answered yet: where to start.
    EXPECT_EQ(TestoProssimoPasso(CalcolaPadronanza(doc, StoricoDaEventi({}, doc, nullptr, false), kOggi)),
              "Comincia con \xABRipasso programmato\xBB: i quesiti nuovi vengono da tutti gli argomenti.");
}

// On the exam day, studying as so far beats stopping today; with no study
// lately, it is the same as stopping.
TEST(Padronanza, ExamDayEstimateStudiesAtTheRecentPace) {
    const cDocumento doc = BancoGrande(400);
    std::vector<cEvento> eventi;
    for (int g = 0; g < 14; ++g)
        for (int i = 0; i < 20; ++i)
            eventi.push_back({kOggi - g, 1 + (g * 20 + i) % 400, i % 2 == 0});
    const cStorico storico = StoricoDaEventi(eventi, doc, nullptr, true);
    const double dFermo = StimaEsameOggi(doc, storico, kOggi + 30).dAttese;
    EXPECT_GT(StimaGiornoEsame(doc, storico, kOggi, kOggi + 30).dAttese, dFermo + 1);
    EXPECT_NEAR(StimaGiornoEsame(doc, storico, kOggi + 60, kOggi + 90).dAttese,
                StimaEsameOggi(doc, storico, kOggi + 90).dAttese, 1e-9);
}

// One place in ten of "Ripasso programmato" (the last of every ten,
// counted from the start of the test) goes to a probe: a question last
// answered a week or more ago, those answered on one day only first, the
// longest gap (up to the horizon) first. Without them the history never
// holds a question asked again after weeks. The candidates (codes 300 and
// up) weigh little in the exam, so their gain alone would never bring them
// into a test: what places them is the probe rule.
TEST(Padronanza, ProbesTakeOnePlaceInTenForTheLongestGaps) {
    const cDocumento doc = BancoGrande(400);
    struct Caso {
        const char* nome;
        std::vector<cEvento> extra; // besides yesterday's 100 answers
        int nTest;                  // places looked at
        // Codes expected at places 10, 20, ... in turn; -1: either 304 or
        // 305. Codes of 300 and up found elsewhere in the test fail.
        std::vector<int> sonde;
        double dPesoSonde = 0.01; // the candidates' weight in the exam
    };
    const std::vector<Caso> casi = {
        {"a first sight ten days ago", {{kOggi - 10, 300, true}}, 10, {300}},
        {"six days is not long enough", {{kOggi - 6, 300, true}}, 10, {}},
        {"a topic the exam never draws from is not probed", {{kOggi - 10, 300, true}}, 10, {}, 0.0},
        {"seen on one day only before seen on three",
         {{kOggi - 40, 350, true}, {kOggi - 30, 350, true}, {kOggi - 20, 350, true},
          {kOggi - 8, 300, false}},
         20,
         {300, 350}},
        // 304 and 305 are both past the 30-day horizon: a fixed scramble
        // orders them; a fifth candidate waits for the next test.
        {"longest gaps first, up to the horizon",
         {{kOggi - 8, 301, true}, {kOggi - 12, 302, true}, {kOggi - 25, 303, true},
          {kOggi - 60, 304, true}, {kOggi - 45, 305, true}},
         40,
         {-1, -1, 303, 302}},
        {"places counted from the start, errors of today first",
         {{kOggi, 201, false}, {kOggi, 202, false}, {kOggi, 203, false}, {kOggi - 9, 300, true}},
         10,
         {300}},
    };
    for (const Caso& c : casi) {
        std::vector<cEvento> eventi;
        for (int codice = 1; codice <= 100; ++codice)
            eventi.push_back({kOggi - 1, codice, codice % 2 == 0});
        eventi.insert(eventi.end(), c.extra.begin(), c.extra.end());
        std::stable_sort(eventi.begin(), eventi.end(),
                         [](const cEvento& a, const cEvento& b) { return a.nGiorno < b.nGiorno; });
        const cStorico storico = StoricoDaEventi(eventi, doc, nullptr, true);
        cRipassoSorter sorter(storico, kOggi);
        sorter.pesi.assign(401, 1.0);
        for (int codice = 300; codice <= 400; ++codice)
            sorter.pesi[static_cast<std::size_t>(codice)] = c.dPesoSonde;
        const std::vector<int> test =
            Codici(doc.Quesiti().GetRandomized(&sorter).GetFirstN(c.nTest));
        ASSERT_EQ(test.size(), static_cast<std::size_t>(c.nTest)) << c.nome;
        std::vector<int> attesi(test.size(), 0);
        for (std::size_t i = 0; i < c.sonde.size(); ++i)
            attesi[i * kSondaOgni + kSondaOgni - 1] = c.sonde[i];
        for (std::size_t i = 0; i < test.size(); ++i) {
            if (attesi[i] == -1)
                EXPECT_TRUE(test[i] == 304 || test[i] == 305) << c.nome << ": " << test[i];
            else if (attesi[i] > 0)
                EXPECT_EQ(test[i], attesi[i]) << c.nome << ", place " << i + 1;
            else
                EXPECT_LT(test[i], 300) << c.nome << ", place " << i + 1;
        }
        if (c.nome == casi.back().nome) {
            std::vector<int> primi(test.begin(), test.begin() + 3);
            std::sort(primi.begin(), primi.end());
            EXPECT_EQ(primi, (std::vector<int>{201, 202, 203})) << "today's errors come first";
        }
    }
}
