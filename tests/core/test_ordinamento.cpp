// GetRandomized with no provider, with statistics-driven keys (cQVSorter)
// and with exam quotas (cEsaSorter); GetSorted.

#include "bank/documento.h"
#include "bank/encoding.h"
#include "bank/quesiti.h"
#include "stats/recordbase.h"
#include "bank/sorter.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zel7test::SemeFisso;
using zel7test::TempDir;

// Collects the codes in the collection's own order, so comparing two of these vectors checks order
// as well as membership.
std::vector<int> Codici(const cQuesiti& c) {
    std::vector<int> v;
    for (const auto& q : c)
        v.push_back(q->Codice);
    return v;
}

// A bank of `n` questions with codes 1..n: topic (i % 4) + 1, difficulty
// (i / 4) % 4 (0 to 3), every seventh question cancelled.
class Ordinamento : public testing::Test {
protected:
    // Called once per test, because each call adds four more topics. Worked example: i = 12 gets
    // topic 1 and difficulty 3, and i = 14 gets difficulty 9. Difficulty 9 is what NonAnnullati
    // treats as cancelled. Reserve runs before the loop of Add calls.
    void Riempi(int n) {
        for (int t = 1; t <= 4; ++t)
            argomenti.Add("Argomento " + std::to_string(t));
        banca.Reserve(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            const QuesitoPtr q = banca.Add(i);
            q->IDGazzetta = 1000 + i;
            q->SetArgomento(argomenti.Item(i % 4 + 1));
            q->Difficolta = i % 7 == 0 ? 9 : (i / 4) % 4;
        }
    }

    // Builds the expected content of any ordering that drops only cancelled questions. With n = 60
    // it leaves out 7, 14, …, 56, which is 8 codes, so 52 remain.
    std::set<int> NonAnnullati() const {
        std::set<int> s;
        for (const auto& q : banca)
            if (q->Difficolta != 9)
                s.insert(q->Codice);
        return s;
    }

    cArgomenti argomenti;
    cQuesiti banca;
};

// The set check proves membership. The size check proves no code appears twice. ItemByCodice
// proves the result shares the bank's question objects.
TEST_F(Ordinamento, NoProviderTakesEveryQuestionButTheCancelledOnce) {
    Riempi(60);
    SemeFisso seme(11);
    const cQuesiti r = banca.GetRandomized();
    const std::vector<int> codici = Codici(r);
    EXPECT_EQ(std::set<int>(codici.begin(), codici.end()), NonAnnullati());
    EXPECT_EQ(codici.size(), NonAnnullati().size());
    EXPECT_EQ(r.NumeroRisposte(), 0);
    for (const auto& q : r)
        EXPECT_EQ(banca.ItemByCodice(q->Codice), q); // the same objects
}

TEST_F(Ordinamento, NoProviderOrderFollowsTheSeed) {
    Riempi(60);
    std::vector<int> a, b, c;
    {
        SemeFisso seme(11);
        a = Codici(banca.GetRandomized());
        b = Codici(banca.GetRandomized());
    }
    {
        SemeFisso seme(12);
        c = Codici(banca.GetRandomized());
    }
    // Equal seeds must repeat the draw and a different seed must change it. The bank is built in
    // code order, so a result still sorted would mean no shuffle happened.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));
}

// No seed is fixed here, so two consecutive calls are expected to differ.
TEST_F(Ordinamento, TwoCallsOnTheClockGiveDifferentOrders) {
    Riempi(60);
    EXPECT_NE(Codici(banca.GetRandomized()), Codici(banca.GetRandomized()));
}

// The random key has fewer than a hundred thousand values: in a large bank
// many questions share one, and none may get lost.
TEST_F(Ordinamento, LargeBankLosesNoQuestionToEqualRandomKeys) {
    // 120000 questions with every seventh cancelled leaves 102858. The count would drop if
    // questions sharing a random key overwrote one another.
    Riempi(120000);
    SemeFisso seme(3);
    EXPECT_EQ(banca.GetRandomized().Count(), static_cast<int>(NonAnnullati().size()));
}

// ---------------------------------------------------------------------------
// cQVSorter over a real statistics file

class OrdinamentoStatistiche : public Ordinamento {
protected:
    // Members are destroyed in reverse order: sorter, then base, then dir. The sorter therefore
    // never outlives the base it points at, and the file closes before its temporary directory
    // goes.
    void SetUp() override {
        Riempi(30);
        ASSERT_TRUE(base.CreateNew(dir / "zel7.dat.rec"));
        sorter.RecordBase = &base;
    }

    // Writes one record keyed by code. Going by these tests' comments, esito 2 marks a question as
    // wrong and 1 leaves it unmarked.
    void Scrivi(int codice, int viste, int sbagliate, int esito) {
        cRecordSpec r;
        r.nVisualizzate = viste;
        r.nSbagliate = sbagliate;
        r.bnUltimoEsito = esito;
        base.WriteRecord(codice, r);
    }

    TempDir dir;
    cRecordBase base;
    cQVSorter sorter;
    SemeFisso seme{5};
};

// Views are i % 4, except code 1, which is overwritten to 3. Along the result, the view counts
// read back from the file must never decrease.
TEST_F(OrdinamentoStatistiche, FewestViewsFirst) {
    for (int i = 1; i <= 30; ++i)
        Scrivi(i, i % 4, 0, 0);
    Scrivi(1, 3, 0, 0);
    const std::vector<int> codici = Codici(banca.GetRandomized(&sorter));
    EXPECT_EQ(std::set<int>(codici.begin(), codici.end()), NonAnnullati());
    std::vector<int> viste;
    for (const int c : codici)
        viste.push_back(base.ReadRecord(c).nVisualizzate);
    EXPECT_TRUE(std::is_sorted(viste.begin(), viste.end()));
}

// 20 comes first with 5 wrong. 22 and 10 tie on 2 wrong, and 22 wins with fewer views (0 against
// 9). Code 3 has esito 1 and falls among the ordinary questions. It is last with 50 views, and 5
// (1 view) is just before it, since every other question has 0.
TEST_F(OrdinamentoStatistiche, MarkedWrongFirstByMostWrongAnswers) {
    sorter.PrimaErrate = true;
    for (int i = 1; i <= 30; ++i)
        Scrivi(i, 0, 0, 0);
    Scrivi(10, 9, 2, 2);  // marked, 2 wrong
    Scrivi(20, 1, 5, 2);  // marked, 5 wrong
    Scrivi(22, 0, 2, 2);  // marked, 2 wrong, seen less than 10
    Scrivi(3, 50, 40, 1); // unmarked again: an ordinary question
    Scrivi(5, 1, 0, 0);
    const std::vector<int> codici = Codici(banca.GetRandomized(&sorter));
    ASSERT_GE(codici.size(), 5u);
    EXPECT_EQ(std::vector<int>(codici.begin(), codici.begin() + 3), (std::vector<int>{20, 22, 10}));
    // Then everything else, fewest views first: 3 (50 views) comes last.
    EXPECT_EQ(codici.back(), 3);
    EXPECT_EQ(codici[codici.size() - 2], 5);
    EXPECT_EQ(codici.size(), NonAnnullati().size());
}

// Only marked questions survive. 6 (3 wrong) comes before 2 (1 wrong). 9 is unmarked. 14 is
// cancelled by Riempi, so its record is ignored.
TEST_F(OrdinamentoStatistiche, OnlyMarkedWrong) {
    sorter.SoloErrate = true;
    sorter.PrimaErrate = true; // the stricter flag wins
    Scrivi(2, 4, 1, 2);
    Scrivi(6, 0, 3, 2);
    Scrivi(9, 0, 3, 1);  // unmarked
    Scrivi(14, 0, 9, 2); // cancelled question: never drawn
    EXPECT_EQ(Codici(banca.GetRandomized(&sorter)), (std::vector<int>{6, 2}));
}

// If no question qualifies, the result is empty rather than an error.
TEST_F(OrdinamentoStatistiche, OnlyMarkedWrongWithNoneMarkedIsEmpty) {
    sorter.SoloErrate = true;
    Scrivi(4, 3, 3, 1);
    EXPECT_TRUE(banca.GetRandomized(&sorter).Empty());
}

// Positions in this collection are 0, 1, 2 while codes are 25, 9, 2. The expected order by views
// (0, 3, 7) only holds if records are looked up by code.
TEST_F(OrdinamentoStatistiche, KeysComeFromEachQuestionsOwnRecord) {
    // A derived collection: positions differ from codes.
    cQuesiti test;
    for (const int c : {25, 9, 2})
        test.AddObject(banca.ItemByCodice(c));
    Scrivi(25, 0, 0, 0);
    Scrivi(9, 7, 0, 0);
    Scrivi(2, 3, 0, 0);
    EXPECT_EQ(Codici(test.GetRandomized(&sorter)), (std::vector<int>{25, 2, 9}));
}

// Only record 1 exists, so the other 29 read as 0 views. Code 1, with 2 views, must end up last.
TEST_F(OrdinamentoStatistiche, QuestionsBeyondTheFileReadAsNeverSeen) {
    Scrivi(1, 2, 0, 0); // the file holds one record
    const std::vector<int> codici = Codici(banca.GetRandomized(&sorter));
    EXPECT_EQ(codici.back(), 1);
    EXPECT_EQ(codici.size(), NonAnnullati().size());
}

// A closed base and a null RecordBase both give the same count as ordering without statistics.
TEST_F(OrdinamentoStatistiche, NoOpenFileReadsAsNoStatistics) {
    base.CloseRecordBase();
    EXPECT_EQ(banca.GetRandomized(&sorter).Count(), static_cast<int>(NonAnnullati().size()));
    cQVSorter senzaBase;
    EXPECT_EQ(banca.GetRandomized(&senzaBase).Count(), static_cast<int>(NonAnnullati().size()));
}

// These questions are made outside the bank. 90000 with 1 view comes before 3 with 9, so the
// record for the far code is really read.
TEST_F(OrdinamentoStatistiche, ScatteredQuestionsStillUseTheirOwnRecords) {
    // Two questions far apart in a large bank: read one by one.
    cQuesiti test;
    for (const int c : {3, 90000}) {
        auto q = std::make_shared<cQuesito>();
        q->Codice = c;
        test.AddObject(q);
    }
    Scrivi(3, 9, 0, 0);
    Scrivi(90000, 1, 0, 0);
    EXPECT_EQ(Codici(test.GetRandomized(&sorter)), (std::vector<int>{90000, 3}));
}

// A second base on the same file gives 2 five views, and the next ordering puts 2 last, so nothing
// is cached between orderings. Resetting the record brings GetOrder back to the zero key. As the
// keys at 247 show, the first field of cRecordSpec is the view count.
TEST_F(OrdinamentoStatistiche, EveryOrderingReadsTheFileAfresh) {
    for (int i = 1; i <= 30; ++i)
        Scrivi(i, 1, 0, 0);
    EXPECT_NE(Codici(banca.GetRandomized(&sorter)).back(), 2);

    // The statistics screen's own base counts more views for question 2.
    cRecordBase schermo;
    ASSERT_TRUE(schermo.OpenExisting(dir / "zel7.dat.rec"));
    schermo.WriteRecord(2, cRecordSpec{5, 0, 0, 0, 0});
    EXPECT_EQ(Codici(banca.GetRandomized(&sorter)).back(), 2);
    // Nothing read for an ordering outlives it.
    schermo.WriteRecord(2, cRecordSpec{0, 0, 0, 0, 0});
    EXPECT_EQ(sorter.GetOrder(*banca.ItemByCodice(2)), ChiaveOrdine(0, 0));
}

// A default-constructed question sits beside a valid one. The whole ordering fails, with an empty
// result and a message, rather than skipping one question.
TEST_F(OrdinamentoStatistiche, QuestionWithCodeBelowOneIsAFailure) {
    cQuesiti test;
    test.AddObject(banca.ItemByCodice(1));
    auto zero = std::make_shared<cQuesito>();
    test.AddObject(zero);
    std::string errore;
    EXPECT_TRUE(test.GetRandomized(&sorter, &errore).Empty());
    EXPECT_FALSE(errore.empty());
}

// The key is two seven-digit halves. Without PrimaErrate the views fill the first half. With it, a
// marked record (esito 2, 4 wrong) gives 0499996 then 7 views. An unmarked record (esito 1) gives
// 1000000 then 7 views, which sorts after every marked key shown.
TEST(QVSorterChiavi, FourteenDigitKeysAndSkip) {
    TempDir dir;
    cRecordBase base;
    ASSERT_TRUE(base.CreateNew(dir / "s.rec"));
    cQuesito q;
    q.Codice = 1;
    base.WriteRecord(1, cRecordSpec{7, 0, 3, 4, 2});
    cQVSorter s;
    s.RecordBase = &base;
    EXPECT_EQ(s.GetOrder(q), "00000070000000");
    s.PrimaErrate = true;
    EXPECT_EQ(s.GetOrder(q), "04999960000007");
    base.WriteRecord(1, cRecordSpec{7, 0, 3, 4, 1});
    EXPECT_EQ(s.GetOrder(q), "10000000000007");
    s.SoloErrate = true;
    // An unmarked question under SoloErrate is skipped.
    EXPECT_EQ(s.GetOrder(q), kSkip);
    s.SoloErrate = false;
    // Difficulty 9 is skipped even with SoloErrate off.
    q.Difficolta = 9;
    EXPECT_EQ(s.GetOrder(q), kSkip);
}

// Negative or oversized counters must still produce exactly 14 characters. 1 and 1 give each half
// zero-padded to seven digits.
TEST(QVSorterChiavi, DamagedCountersKeepTheKeyWidth) {
    for (const auto& [k1, k2] : {std::pair{-5, 0}, {0, -1}, {2147483647, 12345678}, {1, 1}})
        EXPECT_EQ(ChiaveOrdine(k1, k2).size(), 14u) << k1 << " " << k2;
    EXPECT_EQ(ChiaveOrdine(1, 1), "00000010000001");
}

// A damaged file can hold any wrong-answer count; the key of a marked
// question must stay in range instead of wrapping around, so that fewer
// wrong answers still come later.
TEST(QVSorterChiavi, ExtremeWrongAnswerCountsStayInOrder) {
    TempDir dir;
    cRecordBase base;
    ASSERT_TRUE(base.CreateNew(dir / "s.rec"));
    cQuesito q;
    q.Codice = 1;
    cQVSorter s;
    s.RecordBase = &base;
    s.PrimaErrate = true;
    const std::pair<std::int32_t, const char*> casi[] = {
        {INT32_MIN, "99999990000007"},
        {-2147000000, "99999990000007"},
        {INT32_MAX, "00000000000007"},
    };
    for (const auto& [sbagliate, chiave] : casi) {
        base.WriteRecord(1, cRecordSpec{7, 0, 0, sbagliate, 2});
        EXPECT_EQ(s.GetOrder(q), chiave) << sbagliate;
    }
}

// ---------------------------------------------------------------------------
// cEsaSorter

struct Quota {
    // In the expected-set rule below, 0 in either field accepts any topic or any difficulty.
    int nArgomento;
    int nDifficolta;
};

class OrdinamentoQuote : public Ordinamento, public testing::WithParamInterface<Quota> {};

TEST_P(OrdinamentoQuote, KeepsOnlyTheQuotasQuestionsInRandomOrder) {
    Riempi(200);
    cSetEsame quota{GetParam().nArgomento, GetParam().nDifficolta, 70};
    cEsaSorter sorter;
    sorter.SetEsame = &quota;

    std::set<int> attesi;
    // Rebuilds the expected set with the rule the sorter must follow: topic and difficulty match
    // or are 0, and cancelled questions are always left out.
    for (const auto& q : banca) {
        const bool argomento =
            quota.IDArgomento == 0 || q->Argomento()->Codice == quota.IDArgomento;
        const bool difficolta = quota.Difficolta == 0 || q->Difficolta == quota.Difficolta;
        if (argomento && difficolta && q->Difficolta != 9)
            attesi.insert(q->Codice);
    }
    // Guarantees enough questions that identical orders under seeds 1 and 2 would point to a fixed
    // order, not chance.
    ASSERT_GT(attesi.size(), 3u);

    std::vector<int> primo, secondo;
    {
        SemeFisso seme(1);
        primo = Codici(banca.GetRandomized(&sorter));
    }
    {
        SemeFisso seme(2);
        secondo = Codici(banca.GetRandomized(&sorter));
    }
    EXPECT_EQ(std::set<int>(primo.begin(), primo.end()), attesi);
    EXPECT_EQ(primo.size(), attesi.size());
    EXPECT_NE(primo, secondo);
}

// Names each case from its values, for example Topic3Difficulty1.
INSTANTIATE_TEST_SUITE_P(Quote, OrdinamentoQuote,
                         testing::Values(Quota{3, 0}, Quota{0, 2}, Quota{3, 1}, Quota{0, 0}),
                         [](const auto& info) {
                             return "Topic" + std::to_string(info.param.nArgomento) + "Difficulty" +
                                    std::to_string(info.param.nDifficolta);
                         });

// A question with no topic passes the any-topic quota with key ChiaveOrdine(1, 1), but is skipped
// by the quota for topic 1.
TEST(EsaSorter, QuestionWithoutTopicBelongsOnlyToAnyTopicQuotas) {
    cQuesito q;
    q.Difficolta = 2;
    cSetEsame qualunque{0, 0, 70}, storia{1, 0, 70};
    cEsaSorter s;
    s.SetEsame = &qualunque;
    EXPECT_EQ(s.GetOrder(q), ChiaveOrdine(1, 1));
    s.SetEsame = &storia;
    EXPECT_EQ(s.GetOrder(q), kSkip);
}

// ---------------------------------------------------------------------------
// Keys from any provider

class SorterFisso : public IQuesitoSorter {
public:
    // Set per test to decide each question's key directly.
    std::function<std::string(const cQuesito&)> chiave;
    std::string GetOrder(const cQuesito& q) override { return chiave(q); }
};

// Keys compare as bytes: "0000000000000009" < "A" < "AB" < "B", giving 6, 3, 4, 1. "_SKIP_" drops
// code 5, and the space-padded form drops code 2 too.
TEST_F(Ordinamento, OrderKeyComparesAsTextAndPaddedSkipIsRecognised) {
    Riempi(6);
    SorterFisso s;
    s.chiave = [](const cQuesito& q) -> std::string {
        switch (q.Codice) {
        case 1:
            return "B";
        case 2:
            return "  _SKIP_  ";
        case 3:
            return "A";
        case 4:
            return "AB";
        case 5:
            return "_SKIP_";
        default:
            return "0000000000000009"; // 16 characters, the widest key
        }
    };
    SemeFisso seme(1);
    EXPECT_EQ(Codici(banca.GetRandomized(&s)), (std::vector<int>{6, 3, 4, 1}));
}

// An exception from the provider at code 4 empties the result and copies its message into errore.
// With no errore pointer the call must still return empty.
TEST_F(Ordinamento, FailingProviderGivesAnEmptyResultAndTheReason) {
    Riempi(6);
    SorterFisso s;
    s.chiave = [](const cQuesito& q) -> std::string {
        if (q.Codice == 4)
            throw std::runtime_error("argomento mancante");
        return "1";
    };
    std::string errore;
    EXPECT_TRUE(banca.GetRandomized(&s, &errore).Empty());
    EXPECT_NE(errore.find("argomento mancante"), std::string::npos);
    EXPECT_TRUE(banca.GetRandomized(&s).Empty()); // no place for the reason: still no crash
}

TEST_F(Ordinamento, KeyWiderThanItsColumnIsAFailure) {
    Riempi(3);
    SorterFisso s;
    s.chiave = [](const cQuesito&) { return std::string(17, '1'); };
    std::string errore;
    EXPECT_TRUE(banca.GetRandomized(&s, &errore).Empty());
    EXPECT_FALSE(errore.empty());
}

// ---------------------------------------------------------------------------
// GetSorted

TEST(GetSorted, ByTheStoredTextInLowerCaseKeepingCancelled) {
    // In lower case, "A" and "a" tie at the front in some order. "b" (code 1) is third and "c"
    // (code 3) fourth. Code 3 has difficulty 9 and is kept, unlike in GetRandomized.
    cQuesiti c;
    const char* testi[] = {"b", "A", "c", "a"};
    for (int i = 1; i <= 4; ++i) {
        const auto q = c.Add(i);
        q->Descrizione = testi[i - 1];
        q->Difficolta = i == 3 ? 9 : 0;
    }
    const std::vector<int> codici = Codici(c.GetSorted());
    ASSERT_EQ(codici.size(), 4u);
    EXPECT_EQ(codici[2], 1);
    EXPECT_EQ(codici[3], 3);
}

} // namespace
