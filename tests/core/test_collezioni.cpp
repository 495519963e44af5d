// Topic and question collections: keys, positions, shared objects,
// selections, answer strings and counts.

#include "bank/argomenti.h"
#include "bank/quesiti.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// cArgomenti

TEST(Argomenti, SameTitleInAnotherCaseIsTheSameTopic) {
    // Titles are matched without regard to case, so a repeated title returns the same shared topic
    // and takes no new code. Codes follow the order in which new titles arrive: 1, then 2.
    cArgomenti a;
    const ArgomentoPtr storia = a.Add("Storia");
    const ArgomentoPtr ancora = a.Add("STORIA");
    EXPECT_EQ(ancora, storia);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(storia->Codice, 1);
    EXPECT_EQ(storia->Descrizione, "Storia");
    const ArgomentoPtr diritto = a.Add("Diritto");
    EXPECT_EQ(diritto->Codice, 2);
}

TEST(Argomenti, CaseIsIgnoredForAccentedLettersToo) {
    cArgomenti a;
    // The title holds single-byte accented letters, and the upper-case byte must match as the same
    // title for both Add and Item.
    const ArgomentoPtr attualita = a.Add("Attualit\xE0");
    EXPECT_EQ(a.Add("ATTUALIT\xC0"), attualita);
    EXPECT_EQ(a.Item("attualit\xE0"), attualita);
    EXPECT_EQ(a.Count(), 1);
}

TEST(Argomenti, LookupsByPositionAndTitle) {
    cArgomenti a;
    for (const char* t : {"Storia", "Geografia", "Logica"})
        a.Add(t);
    // Positions are 1-based and lookup by title ignores case.
    EXPECT_EQ(a.Item(2)->Descrizione, "Geografia");
    EXPECT_EQ(a.Item("LOGICA")->Codice, 3);
    // SafeItem returns nullptr for position 0, a position past the end and an unknown title, where
    // Item throws std::out_of_range for the same inputs.
    EXPECT_EQ(a.SafeItem(99), nullptr);
    EXPECT_EQ(a.SafeItem(0), nullptr);
    EXPECT_EQ(a.SafeItem("Inglese"), nullptr);
    EXPECT_THROW((void)a.Item(99), std::out_of_range);
    EXPECT_THROW((void)a.Item(0), std::out_of_range);
    EXPECT_THROW((void)a.Item("Inglese"), std::out_of_range);

    std::vector<int> codici;
    // Iteration follows code order.
    for (const auto& arg : a)
        codici.push_back(arg->Codice);
    EXPECT_EQ(codici, (std::vector<int>{1, 2, 3}));
}

// Clear empties the collection and restarts codes at 1. A topic still held through its shared
// pointer outside the collection keeps its data.
TEST(Argomenti, ClearStartsNumberingAgainButTopicsHeldElsewhereLive) {
    cArgomenti a;
    const ArgomentoPtr tenuto = a.Add("Storia");
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.SafeItem("Storia"), nullptr);
    EXPECT_EQ(tenuto->Descrizione, "Storia");
    EXPECT_EQ(a.Add("Logica")->Codice, 1);
}

// ---------------------------------------------------------------------------
// cQuesiti storage

TEST(Quesiti, AddMakesAQuestionFoundByCodicePositionAndKey) {
    cQuesiti c;
    // Add creates the question with the given Codice. It is then reachable by codice, by 1-based
    // position and by the key Chiave builds.
    const QuesitoPtr q = c.Add(17);
    EXPECT_EQ(q->Codice, 17);
    EXPECT_EQ(c.ItemByCodice(17), q);
    EXPECT_EQ(c.Item(1), q);
    EXPECT_EQ(c.Item("cod17"), q);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(cQuesiti::Chiave(17), "cod17");
}

TEST(Quesiti, MissingQuestionsAreErrorsExceptByCodice) {
    cQuesiti c;
    c.Add(5);
    // Only ItemByCodice returns nullptr for a missing question; Item by position or key throws.
    EXPECT_EQ(c.ItemByCodice(6), nullptr);
    EXPECT_THROW((void)c.Item(0), std::out_of_range);
    EXPECT_THROW((void)c.Item(2), std::out_of_range);
    // A key must be exactly "cod" plus the number as Chiave writes it: a leading zero, a suffix, a
    // missing number, another prefix or an empty string all fail.
    for (const char* chiave : {"cod6", "cod", "5", "cod05", "cod5x", "xyz5", ""})
        EXPECT_THROW((void)c.Item(chiave), std::out_of_range) << chiave;
}

TEST(Quesiti, DuplicateCodiceIsRefusedAndChangesNothing) {
    cQuesiti c;
    const QuesitoPtr primo = c.Add(3);
    // A repeated Codice throws std::invalid_argument through Add and through AddObject, even for
    // the very same object, and the collection keeps its single entry.
    EXPECT_THROW(c.Add(3), std::invalid_argument);
    auto altro = std::make_shared<cQuesito>();
    altro->Codice = 3;
    EXPECT_THROW(c.AddObject(altro), std::invalid_argument);
    EXPECT_THROW(c.AddObject(primo), std::invalid_argument);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.ItemByCodice(3), primo);
}

TEST(Quesiti, TheSameObjectCanLiveInTwoCollections) {
    cQuesiti banca, test;
    const QuesitoPtr q = banca.Add(8);
    // AddObject stores the pointer it receives, so a change made through one collection shows
    // through the other.
    EXPECT_EQ(test.AddObject(q), q);
    test.ItemByCodice(8)->RispostaData = 2;
    EXPECT_EQ(banca.Item(1)->RispostaData, 2);
}

TEST(Quesiti, ClearKeepsTheAnswerCount) {
    cQuesiti c;
    // The answer count survives Clear, while the questions and their key index do not.
    c.SetNumeroRisposte(5);
    c.Add(1);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.ItemByCodice(1), nullptr);
    EXPECT_EQ(c.NumeroRisposte(), 5);
    EXPECT_NO_THROW(c.Add(1)); // the key index was emptied too
}

// ---------------------------------------------------------------------------
// Selections

// Five questions: codes 1-5, official numbers 100, 110, 120, 130, 140;
// topics A A B A B; question 3 cancelled.
class Selezioni : public testing::Test {
protected:
    void SetUp() override {
        A = argomenti.Add("A");
        B = argomenti.Add("B");
        const ArgomentoPtr topic[] = {A, A, B, A, B};
        for (int i = 1; i <= 5; ++i) {
            const QuesitoPtr q = banca.Add(i);
            // IDGazzetta is 90+10·i: code 1 gets 100, code 5 gets 140.
            q->IDGazzetta = 90 + 10 * i;
            q->SetArgomento(topic[i - 1]);
        }
        // Difficolta 9 marks the cancelled question.
        banca.Item(3)->Difficolta = 9;
        // Only banca gets an answer count; selections taken from it carry 0.
        banca.SetNumeroRisposte(4);
    }

    static std::vector<int> Codici(const cQuesiti& c) {
        std::vector<int> v;
        for (const auto& q : c)
            v.push_back(q->Codice);
        return v;
    }

    cArgomenti argomenti;
    ArgomentoPtr A, B;
    cQuesiti banca;
};

TEST_F(Selezioni, GetFirstN) {
    // A count above the size returns every question, and zero or a negative count returns none.
    EXPECT_EQ(Codici(banca.GetFirstN(2)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Codici(banca.GetFirstN(50)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(banca.GetFirstN(0).Empty());
    EXPECT_TRUE(banca.GetFirstN(-3).Empty());
}

TEST_F(Selezioni, EliminaQuesitiAnnullati) {
    EXPECT_EQ(Codici(banca.EliminaQuesitiAnnullati()), (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(Selezioni, GetRangeGazzettaIsInclusiveAndSkipsCancelled) {
    // Cancelled question 3 (120) never appears. From 110 with upper bound 0: 110, 130 and 140 give
    // codes 2, 4 and 5; the bounds 110..130 give 2 and 4.
    EXPECT_EQ(Codici(banca.GetRangeGazzetta(110, 0)), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(Codici(banca.GetRangeGazzetta(110, 130)), (std::vector<int>{2, 4}));
    EXPECT_EQ(Codici(banca.GetRangeGazzetta(100, 100)), (std::vector<int>{1}));
    EXPECT_TRUE(banca.GetRangeGazzetta(141, 0).Empty());
    // No upper limit means 999999.
    banca.Item(5)->IDGazzetta = 999999;
    banca.Item(4)->IDGazzetta = 1000000;
    // With upper bound -1, code 5 at 999999 is inside the range while code 4 at 1000000 is
    // outside, so only 5 remains.
    EXPECT_EQ(Codici(banca.GetRangeGazzetta(140, -1)), (std::vector<int>{5}));
}

// Matching compares topic objects, not titles: an equal title from another cArgomenti matches
// nothing, and neither does nullptr.
TEST_F(Selezioni, FilterByArgomentoComparesTheTopicObject) {
    EXPECT_EQ(Codici(banca.FilterByArgomento(A)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Codici(banca.FilterByArgomento(B)), (std::vector<int>{3, 5}));
    // A topic of another bank with the same title is another topic.
    cArgomenti altri;
    EXPECT_TRUE(banca.FilterByArgomento(altri.Add("A")).Empty());
    EXPECT_TRUE(banca.FilterByArgomento(nullptr).Empty());
}

// Every selection kind shares the bank's objects and has an answer count of 0, so writing through
// a selection changes the bank.
TEST_F(Selezioni, ReturnSharedQuestionsWithoutAnswerCount) {
    for (const cQuesiti& sel : {banca.GetFirstN(5), banca.EliminaQuesitiAnnullati(),
                                banca.GetRangeGazzetta(0, 0), banca.FilterByArgomento(A)}) {
        EXPECT_EQ(sel.NumeroRisposte(), 0);
        for (const auto& q : sel)
            EXPECT_EQ(banca.ItemByCodice(q->Codice), q);
    }
    banca.GetFirstN(2).Item(2)->RispostaData = 4;
    EXPECT_EQ(banca.Item(2)->RispostaData, 4);
}

TEST_F(Selezioni, ShuffleOnASelectionWithoutAnswerCountChangesNothing) {
    for (const auto& q : banca)
        for (int r = 1; r <= 4; ++r)
            q->SetRisposta(r, "T" + std::to_string(r));
    cQuesiti sel = banca.GetFirstN(5);
    // All questions are shared with banca, so the unchanged T1 in banca shows that a shuffle with
    // answer count 0 moves nothing.
    sel.ShuffleAnswers();
    for (const auto& q : banca)
        EXPECT_EQ(q->Risposta(1), "T1");
}

TEST_F(Selezioni, CollectionShuffleIsRepeatableUnderAFixedSeed) {
    std::vector<std::string> risultati;
    // Each of the two rounds resets texts and correct slots first, so both shuffles start from the
    // same state under seed 4242.
    for (int volta = 0; volta < 2; ++volta) {
        for (const auto& q : banca) {
            q->RispostaCorretta = 1;
            for (int r = 1; r <= 4; ++r)
                q->SetRisposta(r, "T" + std::to_string(r));
        }
        zel7test::SemeFisso seme(4242);
        banca.ShuffleAnswers();
        std::string s;
        for (const auto& q : banca)
            s += q->Risposta(1) + q->Risposta(2) + q->Risposta(3) + q->Risposta(4) + ";";
        risultati.push_back(s + banca.RisposteCorrette());
    }
    EXPECT_EQ(risultati[0], risultati[1]);
    // Every question was shuffled with the bank's answer count and kept its
    // correct text.
    for (const auto& q : banca) {
        EXPECT_EQ(q->Risposta(q->RispostaCorretta), "T1");
        // Only the bank's 4 slots are shuffled, so slot 5 stays empty.
        EXPECT_EQ(q->Risposta(5), "");
    }
}

// ---------------------------------------------------------------------------
// Answer strings and counts

class Risposte : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= 3; ++i) {
            const QuesitoPtr q = test.Add(i);
            // Question i has its correct answer in slot i and texts T1..T4; no answer is given
            // yet.
            q->RispostaCorretta = i; // 1 2 3
            for (int r = 1; r <= 4; ++r)
                q->SetRisposta(r, "T" + std::to_string(r));
        }
    }
    cQuesiti test;
};

TEST_F(Risposte, GivenAnswersTravelAsOneDigitPerQuestion) {
    test.Item(2)->RispostaData = 3;
    // One digit per question in collection order, with 0 for no answer: question 2 answered 3
    // gives "030".
    EXPECT_EQ(test.RisposteDate(), "030");

    cQuesiti copia;
    // GetClone gives separate objects, so only SetRisposteDate can bring the given answers back
    // into copia.
    for (const auto& q : test)
        copia.AddObject(q->GetClone());
    for (const auto& q : copia)
        q->RispostaData = 0;
    copia.SetRisposteDate("030");
    EXPECT_EQ(copia.RisposteDate(), "030");
    EXPECT_EQ(copia.Item(2)->RispostaData, 3);
}

TEST_F(Risposte, CorrectAnswersTravelTheSameWay) {
    EXPECT_EQ(test.RisposteCorrette(), "123");
    // With three questions only the first three digits are read, so "4411" sets 4, 4, 1.
    test.SetRisposteCorrette("4411"); // extra characters are ignored
    EXPECT_EQ(test.RisposteCorrette(), "441");
}

TEST_F(Risposte, EmptyCollectionGivesEmptyStrings) {
    cQuesiti vuota;
    EXPECT_EQ(vuota.RisposteDate(), "");
    EXPECT_NO_THROW(vuota.SetRisposteDate(""));
}

TEST_F(Risposte, ShortStringIsAnErrorAfterTheQuestionsBefore) {
    // Digits are applied question by question until the string runs out, then it throws: "21" sets
    // questions 1 and 2 and leaves 3 at 0. An empty string changes nothing before throwing.
    EXPECT_THROW(test.SetRisposteDate("21"), std::invalid_argument);
    EXPECT_EQ(test.RisposteDate(), "210");
    EXPECT_THROW(test.SetRisposteCorrette(""), std::invalid_argument);
    EXPECT_EQ(test.RisposteCorrette(), "123");
    EXPECT_THROW(test.SetRisposteCorretteFix("1"), std::invalid_argument);
}

TEST_F(Risposte, NonDigitIsAnErrorAfterTheQuestionsBefore) {
    // A non-digit throws after the earlier questions are set. "4x1" stores 4 for question 1 and
    // leaves 2 and 3 at 0; "2 3" sets question 1 to 2 and keeps 2 and 3 for the rest.
    EXPECT_THROW(test.SetRisposteDate("4x1"), std::invalid_argument);
    EXPECT_EQ(test.RisposteDate(), "400");
    EXPECT_THROW(test.SetRisposteCorrette("2 3"), std::invalid_argument);
    EXPECT_EQ(test.RisposteCorrette(), "223");
}

TEST_F(Risposte, FixMovesTheCorrectTextBackToTheSavedSlot) {
    const QuesitoPtr q = test.Item(1);
    // Question 1 has its correct text T4 in slot 4 and answer 1 given. The saved digit 2 swaps
    // slots 4 and 2, so T4 lands in slot 2 and T2 in slot 4. The given answer and slot 1 stay as
    // they were.
    q->RispostaCorretta = 4;
    q->RispostaData = 1;
    test.SetRisposteCorretteFix("223");
    EXPECT_EQ(q->RispostaCorretta, 2);
    EXPECT_EQ(q->RispostaData, 1);
    EXPECT_EQ(q->Risposta(2), "T4");
    EXPECT_EQ(q->Risposta(4), "T2");
    EXPECT_EQ(q->Risposta(1), "T1");
}

TEST_F(Risposte, FixLeavesUnansweredAndAlreadyRightQuestionsAlone) {
    // Digits for unanswered questions are ignored, and a digit equal to the current correct slot
    // leaves that question unchanged.
    test.Item(2)->RispostaData = 1; // correct slot 2, digit 2: already right
    // Question 1 and 3 have no given answer: any digit changes nothing.
    test.SetRisposteCorretteFix("424");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(test.Item(i)->RispostaCorretta, i);
        EXPECT_EQ(test.Item(i)->Risposta(i), "T" + std::to_string(i));
    }
}

// Answers 2, none, 3 against correct slots 2, 2, 1: only question 1 is right, so esatte is 1 and
// the saved correct string is "221".
TEST_F(Risposte, ResumeRestoresEveryVerdict) {
    // A saved test: answers given 2, none, 3 with correct slots 2, 2, 1.
    test.Item(1)->RispostaCorretta = 2;
    test.Item(2)->RispostaCorretta = 2;
    test.Item(3)->RispostaCorretta = 1;
    test.SetRisposteDate("203");
    const std::string date = test.RisposteDate();
    const std::string corrette = test.RisposteCorrette();
    const int esatte = test.NumRisposteEsatte();
    ASSERT_EQ(esatte, 1);
    std::vector<std::string> testiCorretti;
    for (const auto& q : test)
        testiCorretti.push_back(q->Risposta(q->RispostaCorretta));

    // The same questions extracted again, their answers rotated by one slot.
    for (const auto& q : test) {
        std::vector<std::string> t;
        for (int r = 1; r <= 4; ++r)
            t.push_back(q->Risposta(r));
        for (int r = 1; r <= 4; ++r)
            q->SetRisposta(r, t[static_cast<std::size_t>(r % 4)]);
        q->RispostaCorretta = (q->RispostaCorretta + 2) % 4 + 1;
        q->RispostaData = 0;
    }

    // Given answers go back first, because the fix moves only answered questions. Question 1 goes
    // from slot 1 back to 2 and question 3 from slot 4 back to 1, which restores one right answer.
    test.SetRisposteDate(date);
    test.SetRisposteCorretteFix(corrette);
    EXPECT_EQ(test.NumRisposteEsatte(), esatte);
    EXPECT_EQ(test.Item(1)->RispostaCorretta, 2);
    EXPECT_EQ(test.Item(3)->RispostaCorretta, 1);
    for (int i = 1; i <= 3; ++i) {
        const auto& q = test.Item(i);
        EXPECT_EQ(q->Risposta(q->RispostaCorretta), testiCorretti[static_cast<std::size_t>(i - 1)])
            << "question " << i;
    }
}

TEST_F(Risposte, Counts) {
    test.Item(1)->RispostaData = 1; // right
    test.Item(2)->RispostaData = 1; // wrong
    EXPECT_EQ(test.NumRisposteEsatte(), 1);
    test.Item(3)->RispostaCorretta = 1;
    // NumberOfCorrectAnswers counts questions whose correct slot is the given number: slots 1, 2,
    // 1 give 2 for 1, 1 for 2 and 0 for 5.
    EXPECT_EQ(test.NumberOfCorrectAnswers(1), 2);
    EXPECT_EQ(test.NumberOfCorrectAnswers(2), 1);
    EXPECT_EQ(test.NumberOfCorrectAnswers(5), 0);
}

} // namespace
