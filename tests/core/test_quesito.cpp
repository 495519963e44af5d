// cQuesito: answer slots, the serial form, clones and the answer shuffle;
// the shared generator; the integer reader every loader relies on.

#include "bank/quesito.h"
#include "bank/random.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;

// A question whose slot k holds the text "Tk".
cQuesito Quesito(int nCorretta = 2, int nData = 0) {
    // Fixed numbers, and every slot from 1 to kMaxRisposte holding "T" plus its number, so after a
    // shuffle each text shows the slot it came from.
    cQuesito q;
    q.Codice = 12;
    q.IDGazzetta = 507;
    q.Descrizione = "DOMANDA";
    q.RispostaCorretta = nCorretta;
    q.RispostaData = nData;
    q.Difficolta = 2;
    for (int r = 1; r <= cQuesito::kMaxRisposte; ++r)
        q.SetRisposta(r, "T" + std::to_string(r));
    return q;
}

std::vector<std::string> Testi(const cQuesito& q) {
    // Slot texts in slot order: index 0 holds slot 1.
    std::vector<std::string> t;
    for (int r = 1; r <= cQuesito::kMaxRisposte; ++r)
        t.push_back(q.Risposta(r));
    return t;
}

TEST(QuesitoRisposta, SlotOutsideOneToFiveIsAnErrorAndChangesNothing) {
    cQuesito q = Quesito();
    EXPECT_THROW((void)q.Risposta(0), std::out_of_range);
    EXPECT_THROW((void)q.Risposta(6), std::out_of_range);
    EXPECT_THROW(q.SetRisposta(-1, "x"), std::out_of_range);
    EXPECT_THROW(q.SetRisposta(6, "x"), std::out_of_range);
    // After the four failed calls every slot still holds its original text.
    EXPECT_EQ(Testi(q), Testi(Quesito()));
}

TEST(QuesitoSerial, HasElevenNulSeparatedFieldsInOrder) {
    cQuesito q = Quesito(3, 0);
    // An empty slot 5 shows up as two NULs in a row just before 507.
    q.SetRisposta(5, "");
    // Field order: Codice, Descrizione, RispostaCorretta, RispostaData, Difficolta, the five
    // answers, IDGazzetta; literals are split after each "\0" that a digit follows, because "\03"
    // would be read as one octal escape, and the s suffix keeps the embedded NULs in the string.
    EXPECT_EQ(q.Serial(), "12\0DOMANDA\0"
                          "3\0"
                          "0\0"
                          "2\0T1\0T2\0T3\0T4\0\0"
                          "507"s);
}

TEST(QuesitoSerial, NegativeNumbersKeepTheirSign) {
    cQuesito q;
    q.Codice = -4;
    q.IDGazzetta = -1;
    // A default question has empty text fields and zero numbers; here only the two negative
    // numbers stand out, each with its minus sign.
    EXPECT_EQ(q.Serial(), "-4\0\0"
                          "0\0"
                          "0\0"
                          "0\0\0\0\0\0\0"
                          "-1"s);
}

TEST(QuesitoSerial, SettingItOnAFreshQuestionReproducesEveryField) {
    cQuesito q = Quesito(3, 5);
    q.SetArgomento(std::make_shared<cArgomento>(cArgomento{4, "Storia"}));
    cQuesito fresco;
    // A question with a topic is serialized and read into a default one.
    fresco.SetSerial(q.Serial());
    EXPECT_EQ(fresco.Codice, 12);
    EXPECT_EQ(fresco.Descrizione, "DOMANDA");
    EXPECT_EQ(fresco.RispostaCorretta, 3);
    EXPECT_EQ(fresco.RispostaData, 5);
    EXPECT_EQ(fresco.Difficolta, 2);
    EXPECT_EQ(fresco.IDGazzetta, 507);
    EXPECT_EQ(Testi(fresco), Testi(q));
    // The topic is not part of the serial form, so it is not carried over.
    EXPECT_EQ(fresco.Argomento(), nullptr);
    // The rebuilt question serializes exactly like the original, so none of the eleven fields is
    // lost.
    EXPECT_EQ(fresco.Serial(), q.Serial());
}

struct SerialParziale {
    const char* nome;
    std::string serial;
    // Expected serial after SetSerial on Quesito(2, 1).
    std::string atteso; // Serial() afterwards, starting from Quesito(2, 1)
};

class QuesitoSerialParziale : public testing::TestWithParam<SerialParziale> {};

TEST_P(QuesitoSerialParziale, AssignsEachReadablePieceAlone) {
    cQuesito q = Quesito(2, 1);
    // Each piece is assigned only if it is present and, for number fields, reads as an int;
    // otherwise the old value stays.
    q.SetSerial(GetParam().serial);
    EXPECT_EQ(q.Serial(), GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(Casi, QuesitoSerialParziale,
                         testing::Values(SerialParziale{"Empty", "",
                                                        "12\0DOMANDA\0"
                                                        "2\0"
                                                        "1\0"
                                                        "2\0T1\0T2\0T3\0T4\0T5\0"
                                                        "507"s},
                                         SerialParziale{"OnlyTwoPieces", "99\0NUOVA"s,
                                                        "99\0NUOVA\0"
                                                        "2\0"
                                                        "1\0"
                                                        "2\0T1\0T2\0T3\0T4\0T5\0"
                                                        "507"s},
                                         SerialParziale{"NonNumericIntegers",
                                                        "x\0D\0tre\0\0"
                                                        "4.5\0A\0B\0C\0D\0E\0??"s,
                                                        "12\0D\0"
                                                        "2\0"
                                                        "1\0"
                                                        "2\0A\0B\0C\0D\0E\0"
                                                        "507"s},
                                         SerialParziale{"TooLargeInteger", "99999999999\0D"s,
                                                        "12\0D\0"
                                                        "2\0"
                                                        "1\0"
                                                        "2\0T1\0T2\0T3\0T4\0T5\0"
                                                        "507"s},
                                         SerialParziale{"ExtraPiecesIgnored",
                                                        "1\0D\0"
                                                        "3\0"
                                                        "0\0"
                                                        "1\0A\0B\0C\0D\0E\0"
                                                        "77\0X\0Y"s,
                                                        "1\0D\0"
                                                        "3\0"
                                                        "0\0"
                                                        "1\0A\0B\0C\0D\0E\0"
                                                        "77"s}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(QuesitoClone, IsAnIndependentCopyWithoutTopicOrTag) {
    auto originale = std::make_shared<cQuesito>(Quesito(4, 1));
    originale->SetArgomento(std::make_shared<cArgomento>(cArgomento{1, "Diritto"}));
    originale->Tag = 42;
    const QuesitoPtr clone = originale->GetClone();
    // The clone is a different object with the same serial form.
    ASSERT_NE(clone, originale);
    EXPECT_EQ(clone->Serial(), originale->Serial());
    // The clone carries neither the topic nor the Tag value.
    EXPECT_EQ(clone->Argomento(), nullptr);
    EXPECT_FALSE(clone->Tag.has_value());
    // Changes to the clone must not reach the original.
    clone->SetRisposta(1, "CAMBIATA");
    clone->RispostaData = 3;
    EXPECT_EQ(originale->Risposta(1), "T1");
    EXPECT_EQ(originale->RispostaData, 1);
}

// ---------------------------------------------------------------------------
// ShuffleAnswers

struct Mescola {
    // How many leading slots ShuffleAnswers permutes.
    int nRisposte;
    int nCorretta;
    // Slot of RispostaData; 0 means none.
    int nData;
};

class QuesitoShuffle : public testing::TestWithParam<Mescola> {};

TEST_P(QuesitoShuffle, PermutesTheFirstSlotsAndFollowsTheMarkedTexts) {
    const auto [n, corretta, data] = GetParam();
    // Each case is checked under 200 different seeds.
    for (std::uint64_t seme = 1; seme <= 200; ++seme) {
        cRandom rng;
        rng.Seed(seme);
        const cQuesito prima = Quesito(corretta, data);
        cQuesito q = prima;
        q.ShuffleAnswers(n, rng);

        auto vecchi = Testi(prima);
        auto nuovi = Testi(q);
        // Slots above n are untouched.
        for (int r = n + 1; r <= cQuesito::kMaxRisposte; ++r)
            EXPECT_EQ(nuovi[r - 1], vecchi[r - 1]);
        // Sorting only the first n of both lists, then comparing the whole vectors, checks that
        // those slots are a permutation of the same texts and that the rest are unchanged.
        std::sort(vecchi.begin(), vecchi.begin() + n);
        std::sort(nuovi.begin(), nuovi.begin() + n);
        ASSERT_EQ(nuovi, vecchi) << "seed " << seme;

        // The correct-answer mark moves together with its text.
        EXPECT_EQ(q.Risposta(q.RispostaCorretta), prima.Risposta(corretta)) << "seed " << seme;
        if (data == 0)
            EXPECT_EQ(q.RispostaData, 0);
        else
            EXPECT_EQ(q.Risposta(q.RispostaData), prima.Risposta(data)) << "seed " << seme;
    }
}

// In {2, 2, 2} both marks share one slot; in {1, 1, 1} a single slot is shuffled, so nothing can
// move.
INSTANTIATE_TEST_SUITE_P(Casi, QuesitoShuffle,
                         testing::Values(Mescola{4, 2, 0}, Mescola{4, 4, 1}, Mescola{3, 1, 3},
                                         Mescola{5, 5, 2}, Mescola{2, 2, 2}, Mescola{1, 1, 1}));

TEST(QuesitoShuffle, ReachesEveryOrderOfFourAnswersEvenly) {
    cRandom rng;
    rng.Seed(2024);
    std::map<std::vector<std::string>, int> conteggi;
    for (int i = 0; i < 2400; ++i) {
        cQuesito q = Quesito();
        q.ShuffleAnswers(4, rng);
        ++conteggi[Testi(q)];
    }
    // Four answers have 4! = 24 orders; 2400 draws average 100 per order, and every order must
    // appear, each more than 50 times.
    ASSERT_EQ(conteggi.size(), 24u);
    for (const auto& [ordine, volte] : conteggi)
        EXPECT_GT(volte, 50) << ordine[0] << ordine[1] << ordine[2] << ordine[3];
}

TEST(QuesitoShuffle, CountOfZeroOrLessChangesNothing) {
    for (const int n : {0, -1}) {
        cQuesito q = Quesito(2, 3);
        // The overload without a generator, with n 0 and -1, must leave the serial form unchanged.
        q.ShuffleAnswers(n);
        EXPECT_EQ(q.Serial(), Quesito(2, 3).Serial());
    }
}

TEST(QuesitoShuffle, CountAboveFiveIsAnErrorAndLeavesTheQuestionWhole) {
    cQuesito q = Quesito(2, 3);
    // 6 exceeds kMaxRisposte: the call must throw out_of_range before touching any slot.
    EXPECT_THROW(q.ShuffleAnswers(6), std::out_of_range);
    EXPECT_EQ(q.Serial(), Quesito(2, 3).Serial());
}

TEST(QuesitoShuffle, DrawsFromTheSharedGeneratorWithoutReseeding) {
    cRandom::Shared().Seed(77);
    cQuesito condiviso = Quesito();
    // Without a generator the shuffle must draw from cRandom::Shared() as it stands: seeded with
    // 77, it must give the same order as a private generator seeded 77 and passed explicitly.
    condiviso.ShuffleAnswers(5);

    cRandom proprio;
    proprio.Seed(77);
    cQuesito atteso = Quesito();
    atteso.ShuffleAnswers(5, proprio);
    EXPECT_EQ(Testi(condiviso), Testi(atteso));
}

// ---------------------------------------------------------------------------
// The shared generator

TEST(Random, NextStaysInTheHalfOpenUnitInterval) {
    cRandom rng;
    rng.Seed(1);
    // 100,000 draws from one seed must all fall in [0, 1).
    for (int i = 0; i < 100000; ++i) {
        const double r = rng.Next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(Random, SeedSourceReplacesTheClockUntilCleared) {
    std::vector<double> a, b;
    {
        // While SemeFisso lives, ReseedFromClock must restart the same sequence each time, so both
        // pairs of draws match.
        zel7test::SemeFisso seme(99);
        cRandom::Shared().ReseedFromClock();
        a = {cRandom::Shared().Next(), cRandom::Shared().Next()};
        cRandom::Shared().ReseedFromClock();
        b = {cRandom::Shared().Next(), cRandom::Shared().Next()};
    }
    EXPECT_EQ(a, b);
}

TEST(Random, TwoClockReseedsWithinOneSecondDiffer) {
    cRandom primo, secondo;
    primo.ReseedFromClock();
    // Reseeds 5 ms apart must give different first draws, so the clock seed changes within a
    // single second.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    secondo.ReseedFromClock();
    EXPECT_NE(primo.Next(), secondo.Next());
}

// ---------------------------------------------------------------------------
// LeggiIntero

struct Intero {
    const char* testo;
    bool ok;
    int valore;
};

class LeggiInteroTabella : public testing::TestWithParam<Intero> {};

TEST_P(LeggiInteroTabella, ReadsWholeDecimalIntegersOnly) {
    // Sentinel: after a failed read v must still hold -12345.
    int v = -12345;
    EXPECT_EQ(LeggiIntero(GetParam().testo, v), GetParam().ok) << GetParam().testo;
    EXPECT_EQ(v, GetParam().ok ? GetParam().valore : -12345) << GetParam().testo;
}

// Spaces around the number and one leading + or - are accepted, over the full int range;
// -2147483647 - 1 is written so because 2147483648 is not an int, so -2147483648 is not an int
// constant; rejected: one past the range, 20 digits, empty or blank text, trailing letters, a
// decimal point, an inner space, a lone sign, a hex prefix and two signs.
INSTANTIATE_TEST_SUITE_P(
    Casi, LeggiInteroTabella,
    testing::Values(Intero{"12", true, 12}, Intero{" 12 ", true, 12}, Intero{"-5", true, -5},
                    Intero{"+7", true, 7}, Intero{"0", true, 0},
                    Intero{"2147483647", true, 2147483647},
                    Intero{"-2147483648", true, -2147483647 - 1}, Intero{"2147483648", false, 0},
                    Intero{"99999999999999999999", false, 0}, Intero{"", false, 0},
                    Intero{"   ", false, 0}, Intero{"12a", false, 0}, Intero{"1.5", false, 0},
                    Intero{"1 2", false, 0}, Intero{"-", false, 0}, Intero{"0x10", false, 0},
                    Intero{"+-1", false, 0}, Intero{"+", false, 0}));

} // namespace
