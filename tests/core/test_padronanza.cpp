// The model applied to a bank: mastery per topic, questions due, the
// "Ripasso programmato" order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documento.h"
#include "padronanza.h"
#include "quesiti.h"
#include "testsupport.h"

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

TEST(Padronanza, WeakTopicFirstThenNewInBankOrderThenTheRest) {
    const cDocumento doc = Banco();
    const cStorico storico = StoricoDaEventi(Fixture(), doc, nullptr, false);
    cRipassoSorter sorter(storico, kOggi);
    const std::vector<int> ordine = Codici(doc.Quesiti().GetRandomized(&sorter));
    ASSERT_EQ(ordine.size(), 11u); // 12 is cancelled
    // Due: Geografia's four; 10 was last right, so it is the most likely
    // known and comes last of them.
    const std::vector<int> dovute(ordine.begin(), ordine.begin() + 4);
    EXPECT_EQ(dovute.back(), 10);
    for (int c : dovute)
        EXPECT_TRUE(c >= 7 && c <= 10) << c;
    // Never answered, in bank order.
    EXPECT_EQ(std::vector<int>(ordine.begin() + 4, ordine.begin() + 7), (std::vector<int>{5, 6, 11}));
    // Storia, known, not due.
    for (auto it = ordine.begin() + 7; it != ordine.end(); ++it)
        EXPECT_TRUE(*it >= 1 && *it <= 4) << *it;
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
