// The bank document: loading (bad input absorbed line by line and field by
// field), the topic-only reader, saving, topic ranges and the statistics
// file it builds.

#include "bank/documento.h"
#include "bank/encoding.h"
#include "stats/recordbase.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using ModEncoding::CodificaTesto;
using zel7test::Crlf;
using zel7test::LeggiFile;
using zel7test::ScriviFile;
using zel7test::TempDir;

// Bank files hold question and answer texts in the form CodificaTesto gives, so loaded fields are
// compared against these encoded strings; only VisualRisposta turns one back into plain text.
const std::string kDomanda = CodificaTesto("Qual \xE8 la capitale d'Italia?");
const std::string kRoma = CodificaTesto("Roma");
const std::string kMilano = CodificaTesto("Milano");

// ---------------------------------------------------------------------------
// Loading

struct Caricamento {
    // Each instance is named after nome by the lambda given to INSTANTIATE_TEST_SUITE_P, so it
    // must be a valid test name and unique across the cases.
    const char* nome;
    std::string banco;
    // Runs only on the document read from the file; the copy loaded from memory is checked by
    // counts alone.
    std::function<void(const cDocumento&)> verifica;
};

class LoadFromText : public testing::TestWithParam<Caricamento> {};

TEST_P(LoadFromText, AbsorbsTheInput) {
    TempDir dir;
    ScriviFile(dir / "banco.dat", GetParam().banco);
    cDocumento doc;
    // The bool result is ignored here; each case judges only what ended up in the document.
    doc.LoadFromText(dir / "banco.dat");
    GetParam().verifica(doc);
    // Loading the same bytes from memory follows the same rules.
    cDocumento daMemoria;
    daMemoria.LoadFromBuffer(GetParam().banco);
    // Only counts are compared, so two loaders that disagreed inside a field would still pass this
    // check.
    EXPECT_EQ(daMemoria.Quesiti().Count(), doc.Quesiti().Count());
    EXPECT_EQ(daMemoria.Argomenti().Count(), doc.Argomenti().Count());
}

INSTANTIATE_TEST_SUITE_P(
    Banchi, LoadFromText,
    testing::Values(
        Caricamento{"WellFormedQuestion",
                    Crlf({"AM:Storia", "AM:Geografia", "QI:101,2,1,3", "QD:" + kDomanda,
                          "R1:" + kMilano, "R2:" + kMilano, "R3:" + kRoma, "R4:" + kMilano}),
                    [](const cDocumento& d) {
                        // ASSERT inside the lambda returns from the lambda only, which keeps
                        // Item(1) from being reached on an empty list.
                        ASSERT_EQ(d.Quesiti().Count(), 1);
                        const auto& q = d.Quesiti().Item(1);
                        // Codice is the question's position in the file, 1 here, while the first
                        // QI field 101 becomes IDGazzetta.
                        EXPECT_EQ(q->Codice, 1);
                        EXPECT_EQ(q->IDGazzetta, 101);
                        // "QI:101,2,1,3" is read as IDGazzetta 101, topic 2 (the second AM line,
                        // Geografia), Difficolta 1 and RispostaCorretta 3.
                        EXPECT_EQ(q->Argomento(), d.Argomenti().Item(2));
                        EXPECT_EQ(q->Difficolta, 1);
                        EXPECT_EQ(q->RispostaCorretta, 3);
                        // RispostaData does not come from the file and reads 0 after loading.
                        EXPECT_EQ(q->RispostaData, 0);
                        // Texts stay scrambled in memory, without line ends.
                        EXPECT_EQ(q->Descrizione, kDomanda);
                        EXPECT_EQ(q->Risposta(3), kRoma);
                        // Slot 5 has no R5 line in a four-answer bank and gives an empty string,
                        // not a failure.
                        EXPECT_EQ(q->Risposta(5), "");
                        EXPECT_EQ(q->VisualRisposta(3), "Roma");
                    }},
        Caricamento{"NoNRLineMeansFour", Crlf({"AM:Storia", "QI:1,1,0,1"}),
                    [](const cDocumento& d) {
                        // With no NR line the document and its question list both report the
                        // default of four answers.
                        EXPECT_EQ(d.NumRisposte(), 4);
                        EXPECT_EQ(d.Quesiti().NumeroRisposte(), 4);
                    }},
        Caricamento{"NRLineSetsBothCounts", Crlf({"AM:Storia", "NR:3", "QI:1,1,0,1"}),
                    [](const cDocumento& d) {
                        EXPECT_EQ(d.NumRisposte(), 3);
                        EXPECT_EQ(d.Quesiti().NumeroRisposte(), 3);
                    }},
        // A count that could not be shuffled would break every extraction.
        Caricamento{"NRLineOutsideOneToFiveIgnored", Crlf({"NR:9", "NR:0", "NR:-2", "NR:tre"}),
                    [](const cDocumento& d) {
                        // All four lines are refused: 9, 0 and -2 fall outside 1 to 5, and "tre"
                        // is not a number, so the default 4 stays.
                        EXPECT_EQ(d.NumRisposte(), 4);
                        EXPECT_EQ(d.Quesiti().NumeroRisposte(), 4);
                    }},
        Caricamento{"SameTitleInOtherCaseIsOneTopic", Crlf({"AM:Storia", "AM:STORIA", "AM:Logica"}),
                    [](const cDocumento& d) {
                        // "AM:STORIA" matches "Storia" without regard to case and adds nothing;
                        // the first spelling is the one kept.
                        EXPECT_EQ(d.Argomenti().Count(), 2);
                        // Logica gets Codice 2 because the duplicate line took no number.
                        EXPECT_EQ(d.Argomenti().Item("Logica")->Codice, 2);
                        EXPECT_EQ(d.Argomenti().Item(1)->Descrizione, "Storia");
                    }},
        Caricamento{"QILineWithTwoFields", Crlf({"AM:A", "AM:B", "AM:C", "QI:12,7"}),
                    [](const cDocumento& d) {
                        // "QI:12,7" gives IDGazzetta 12; topic 7 is past the three topics and
                        // becomes no topic, and the two missing fields read as 0.
                        ASSERT_EQ(d.Quesiti().Count(), 1);
                        const auto& q = d.Quesiti().Item(1);
                        EXPECT_EQ(q->IDGazzetta, 12);
                        EXPECT_EQ(q->Argomento(), nullptr);
                        EXPECT_EQ(q->Difficolta, 0);
                        EXPECT_EQ(q->RispostaCorretta, 0);
                    }},
        Caricamento{"QILineWithHugeAndNegativeNumbers",
                    Crlf({"AM:A", "QI:99999999999,-1,-5,2147483648", "QI:", "QI:abc,,x",
                          "QI:4,1,2,3,99,100", "QI: 7 , 1 , 2 , 3 "}),
                    [](const cDocumento& d) {
                        // Every QI line makes a question, however bad its fields, so six lines
                        // after "AM:A" give five questions.
                        ASSERT_EQ(d.Quesiti().Count(), 5);
                        const auto& q = d.Quesiti().Item(1);
                        // 99999999999 does not fit an int and reads as 0, as does 2147483648 for
                        // the correct answer, one past the largest 32-bit int.
                        EXPECT_EQ(q->IDGazzetta, 0);
                        EXPECT_EQ(q->Argomento(), nullptr);
                        // A negative difficulty is kept as written; only the topic index is
                        // checked against the list.
                        EXPECT_EQ(q->Difficolta, -5);
                        EXPECT_EQ(q->RispostaCorretta, 0);
                        EXPECT_EQ(d.Quesiti().Item(2)->IDGazzetta, 0);
                        EXPECT_EQ(d.Quesiti().Item(3)->Argomento(), nullptr);
                        // "QI:4,1,2,3,99,100" keeps its first four fields and drops the extra two.
                        EXPECT_EQ(d.Quesiti().Item(4)->RispostaCorretta, 3);
                        // Spaces around the numbers are tolerated: " 7 , 1 , 2 , 3 " reads as 7,
                        // topic 1, difficulty 2, correct 3.
                        EXPECT_EQ(d.Quesiti().Item(5)->IDGazzetta, 7);
                        EXPECT_EQ(d.Quesiti().Item(5)->Argomento(), d.Argomenti().Item(1));
                        EXPECT_EQ(d.Quesiti().Item(5)->RispostaCorretta, 3);
                    }},
        Caricamento{"GarbageLinesAreSkipped",
                    Crlf({"garbage before everything", "AM:Storia", "", "# commento", "xx",
                          "qi:5,1,1,1", "Qi:5,1,1,1", "QI;5,1,1,1", "QI:1,1,1,2", "R0:" + kRoma,
                          "R6:" + kRoma, "R9:", "RR:" + kRoma, "QD", "R1",
                          std::string("\x01\xFF\0garbage", 10), "R2:" + kRoma, "AM"}),
                    [](const cDocumento& d) {
                        // Tags match only in upper case with a colon, so qi, Qi, QI; and a final
                        // "AM" without colon make nothing; the one question comes from
                        // "QI:1,1,1,2".
                        EXPECT_EQ(d.Argomenti().Count(), 1);
                        ASSERT_EQ(d.Quesiti().Count(), 1);
                        const auto& q = d.Quesiti().Item(1);
                        EXPECT_EQ(q->IDGazzetta, 1);
                        // R0, R6, R9 and RR name no slot and "R1" lacks its colon, so slot 1 stays
                        // empty; the line with an embedded NUL is skipped without ending the load.
                        EXPECT_EQ(q->Risposta(1), "");
                        EXPECT_EQ(q->Risposta(2), kRoma);
                        EXPECT_EQ(q->Risposta(5), "");
                    }},
        Caricamento{"TextLinesBeforeTheFirstQuestionAreDropped",
                    Crlf({"QD:" + kDomanda, "R1:" + kRoma, "AM:Storia", "QI:1,1,0,1"}),
                    [](const cDocumento& d) {
                        // QD and R lines before any QI line have no question to attach to and are
                        // not carried over to the first one that appears.
                        ASSERT_EQ(d.Quesiti().Count(), 1);
                        EXPECT_EQ(d.Quesiti().Item(1)->Descrizione, "");
                        EXPECT_EQ(d.Quesiti().Item(1)->Risposta(1), "");
                    }},
        Caricamento{"TruncatedLastLineWithoutLineEnd",
                    Crlf({"AM:Storia", "QI:1,1,0,1", "QD:" + kDomanda}) + "R4:" + kRoma,
                    [](const cDocumento& d) {
                        // A last line without CR LF is still read in full.
                        ASSERT_EQ(d.Quesiti().Count(), 1);
                        EXPECT_EQ(d.Quesiti().Item(1)->Risposta(4), kRoma);
                    }},
        Caricamento{"TruncatedInsideATag", Crlf({"AM:Storia", "QI:1,1,0,1"}) + "QD",
                    [](const cDocumento& d) {
                        // A bare "QD" at end of file has no colon and sets nothing.
                        ASSERT_EQ(d.Quesiti().Count(), 1);
                        EXPECT_EQ(d.Quesiti().Item(1)->Descrizione, "");
                    }},
        Caricamento{"BareLineFeeds",
                    "AM:Storia\nQI:1,1,0,2\nQD:" + kDomanda + "\nR2:" + kRoma + "\n",
                    [](const cDocumento& d) {
                        // Bare LF line ends load like CR LF, and no CR is left at the end of a
                        // field.
                        ASSERT_EQ(d.Quesiti().Count(), 1);
                        EXPECT_EQ(d.Argomenti().Item(1)->Descrizione, "Storia");
                        EXPECT_EQ(d.Quesiti().Item(1)->Descrizione, kDomanda);
                        EXPECT_EQ(d.Quesiti().Item(1)->Risposta(2), kRoma);
                    }},
        Caricamento{"EmptyFile", "",
                    [](const cDocumento& d) {
                        EXPECT_EQ(d.Argomenti().Count(), 0);
                        EXPECT_EQ(d.Quesiti().Count(), 0);
                        // An empty file still gives the default count of four answers.
                        EXPECT_EQ(d.NumRisposte(), 4);
                    }},
        Caricamento{"TopicsDeclaredLaterAreAddedButNotLookedBack",
                    Crlf({"QI:1,1,0,1", "AM:Storia", "QI:2,1,0,1", "AM:Logica", "QI:3,2,0,1"}),
                    [](const cDocumento& d) {
                        // A QI line's topic index is resolved against the topics known at that
                        // moment: question 1 points at topic 1 before any AM line exists and stays
                        // without one.
                        EXPECT_EQ(d.Argomenti().Count(), 2);
                        ASSERT_EQ(d.Quesiti().Count(), 3);
                        EXPECT_EQ(d.Quesiti().Item(1)->Argomento(), nullptr);
                        EXPECT_EQ(d.Quesiti().Item(2)->Argomento()->Descrizione, "Storia");
                        EXPECT_EQ(d.Quesiti().Item(3)->Argomento()->Descrizione, "Logica");
                    }},
        Caricamento{"CodiceIsThePositionInTheFile",
                    Crlf({"AM:A", "QI:900,1,0,1", "QI:5,1,0,1", "QI:5,1,0,1"}),
                    [](const cDocumento& d) {
                        // IDGazzetta 900, 5 and 5 do not affect numbering; Codice runs 1, 2, 3 by
                        // position, duplicates included.
                        ASSERT_EQ(d.Quesiti().Count(), 3);
                        for (int i = 1; i <= 3; ++i) {
                            EXPECT_EQ(d.Quesiti().Item(i)->Codice, i);
                            EXPECT_EQ(d.Quesiti().ItemByCodice(i), d.Quesiti().Item(i));
                        }
                        // The text key "cod" followed by a position finds the same question as the
                        // number, here the second with IDGazzetta 5.
                        EXPECT_EQ(d.Quesiti().Item("cod2")->IDGazzetta, 5);
                    }}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(LoadFromTextFile, MissingFileLeavesTheDocumentEmpty) {
    TempDir dir;
    cDocumento doc;
    // Content loaded first, with NR:3, shows that a failed file load clears everything, including
    // the answer count back to 4.
    doc.LoadFromBuffer(Crlf({"AM:Storia", "NR:3", "QI:1,1,0,1"}));
    doc.LoadFromText(dir / "non-esiste.dat");
    EXPECT_EQ(doc.Argomenti().Count(), 0);
    EXPECT_EQ(doc.Quesiti().Count(), 0);
    EXPECT_EQ(doc.NumRisposte(), 4);
}

TEST(LoadFromTextFile, AFolderInsteadOfAFileLeavesTheDocumentEmpty) {
    TempDir dir;
    cDocumento doc;
    // A folder path is treated like a file that cannot be read.
    doc.LoadFromText(dir.Path());
    EXPECT_EQ(doc.Quesiti().Count(), 0);
    EXPECT_EQ(doc.Argomenti().Count(), 0);
}

// A sparse file claims a terabyte: nothing is reserved from that claim, and
// the endless line of zeros after the sound beginning makes it no bank.
TEST(LoadFromTextFile, ASparseTerabyteFileIsABadFileNotACrash) {
    TempDir dir;
    ScriviFile(dir / "b.dat", Crlf({"AM:Storia", "AM:Arte", "QI:1,1,0,1"}));
    // The file grows to 2^40 bytes; the added part reads as zeros after the three real lines.
    zel7test::AllungaSparso(dir / "b.dat", std::uintmax_t{1} << 40);
    cDocumento doc;
    // The full loader returns false and leaves both lists empty rather than keeping the questions
    // read before the zeros.
    EXPECT_FALSE(doc.LoadFromText(dir / "b.dat"));
    EXPECT_EQ(doc.Quesiti().Count(), 0);
    EXPECT_EQ(doc.Argomenti().Count(), 0);
    // The topic reader stops at the first question line, before the zeros;
    // a file of topics alone runs into them.
    EXPECT_TRUE(doc.LoadArgomentiFromText(dir / "b.dat"));
    EXPECT_EQ(doc.Argomenti().Count(), 2);
    ScriviFile(dir / "a.dat", Crlf({"AM:Storia", "AM:Arte"}));
    zel7test::AllungaSparso(dir / "a.dat", std::uintmax_t{1} << 40);
    // Without a QI line the topic reader runs on into the zeros, fails, and clears the two topics
    // read before.
    EXPECT_FALSE(doc.LoadArgomentiFromText(dir / "a.dat"));
    EXPECT_EQ(doc.Argomenti().Count(), 0);
}

TEST(LoadFromTextFile, ALineJustUnderTheLimitStillLoads) {
    TempDir dir;
    // The QD line holds kMaxRiga - 7 bytes of text before its CR LF, 3 for the tag and kMaxRiga -
    // 10 for the body.
    ScriviFile(dir / "b.dat", Crlf({"AM:Storia", "QI:1,1,0,1",
                                    "QD:" + std::string(cDocumento::kMaxRiga - 10, 'A'), "R1:x"}));
    cDocumento doc;
    EXPECT_TRUE(doc.LoadFromText(dir / "b.dat"));
    ASSERT_EQ(doc.Quesiti().Count(), 1);
    EXPECT_EQ(doc.Quesiti().Item(1)->Descrizione.size(), cDocumento::kMaxRiga - 10);
    EXPECT_EQ(doc.Quesiti().Item(1)->Risposta(1), "x");
}

TEST(LoadFromTextFile, RandomBytesNeverBreakTheLoader) {
    // A fixed seed of 7 makes the 500 random banks the same on every run.
    std::mt19937 gen(7);
    // Pieces mix real tags, out-of-range answer tags, line-end fragments, a number too large for
    // int, NUL, 0xFF and filler, joined 200 at a time without any structure.
    const std::string pezzi[] = {"AM:",  "NR:",  "QI:", "QD:",         "R1:",
                                 "R5:",  "R6:",  ",",   "-",           "\r\n",
                                 "\n",   "\r",   "9",   "99999999999", std::string(1, '\0'),
                                 "\xFF", "Q7MZK"};
    std::uniform_int_distribution<std::size_t> scelta(0, std::size(pezzi) - 1);
    for (int i = 0; i < 500; ++i) {
        std::string banco;
        for (int k = 0; k < 200; ++k)
            banco += pezzi[scelta(gen)];
        cDocumento doc;
        doc.LoadFromBuffer(banco);
        // Whatever was read, Codice must still equal the position, and the count must stay within
        // 1 to 5.
        for (int n = 1; n <= doc.Quesiti().Count(); ++n)
            ASSERT_EQ(doc.Quesiti().Item(n)->Codice, n);
        EXPECT_GE(doc.NumRisposte(), 1);
        EXPECT_LE(doc.NumRisposte(), 5);
    }
}

// A file is read in blocks; lines cut by a block end, a CR LF split between
// two blocks and a line longer than a block must load as from memory.
class LoadFromTextBlocchi : public testing::TestWithParam<int> {};

TEST_P(LoadFromTextBlocchi, LoadsAsFromMemory) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // inizio is 26 bytes: 11 for the AM line, 12 for the QI line and 3 for "QD:".
    const std::string inizio = Crlf({"AM:Storia", "QI:1,1,2,3"}) + "QD:";
    // The CR of the "QD:" line lands at kMiB - 1 + shift, around the first
    // block end; a second question follows with an answer longer than a block.
    const std::size_t lunghezza = kMiB - 1 + static_cast<std::size_t>(GetParam()) - inizio.size();
    // The R4 text of kMiB + 7 bytes cannot fit one block, the late AM line makes the second topic,
    // and the final R2 line has no line end.
    std::string banco = inizio + std::string(lunghezza, 'Q') + "\r\n" + "R1:" + kRoma + "\r\n" +
                        Crlf({"QI:2,1,3,4", "R4:" + std::string(kMiB + 7, '7'), "AM:Logica"}) +
                        "R2:" + kMilano;
    TempDir dir;
    ScriviFile(dir / "grande.dat", banco);
    cDocumento daFile, daMemoria;
    daFile.LoadFromText(dir / "grande.dat");
    daMemoria.LoadFromBuffer(banco);
    ASSERT_EQ(daFile.Quesiti().Count(), 2);
    EXPECT_EQ(daFile.Argomenti().Count(), 2);
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(daFile.Quesiti().Item(i)->Serial(), daMemoria.Quesiti().Item(i)->Serial()) << i;
    EXPECT_EQ(daFile.Quesiti().Item(1)->Descrizione.size(), lunghezza);
    EXPECT_EQ(daFile.Quesiti().Item(1)->Risposta(1), kRoma);
    EXPECT_EQ(daFile.Quesiti().Item(2)->Risposta(2), kMilano);
}

// Shifts from -3 to 4 place the line end just before, across and just after the block edge.
INSTANTIATE_TEST_SUITE_P(Spostamenti, LoadFromTextBlocchi, testing::Values(-3, -1, 0, 1, 2, 4));

// ---------------------------------------------------------------------------
// Topic list only

TEST(LoadArgomentiFromText, ReadsOnlyTheLeadingBlockOfTopics) {
    TempDir dir;
    // The reader skips the header and empty lines before the topics, and stops at the QI line, so
    // the later AM:Inglese is not seen.
    ScriviFile(dir / "banco.dat", Crlf({"intestazione", "", "AM:Storia", "AM:Logica", "QI:1,1,0,1",
                                        "QD:" + kDomanda, "AM:Inglese"}));
    cDocumento doc;
    // Prior content shows that the topic reader replaces the topic list, dropping Vecchio, while
    // the two questions stay.
    doc.LoadFromBuffer(Crlf({"AM:Vecchio", "QI:1,1,0,1", "QI:2,1,0,1"}));
    doc.LoadArgomentiFromText(dir / "banco.dat");
    ASSERT_EQ(doc.Argomenti().Count(), 2);
    EXPECT_EQ(doc.Argomenti().Item(1)->Descrizione, "Storia");
    EXPECT_EQ(doc.Argomenti().Item(2)->Descrizione, "Logica");
    EXPECT_EQ(doc.Quesiti().Count(), 2); // questions are not touched

    doc.LoadFromText(dir / "banco.dat");
    // A full load reads the third topic that the topic reader stopped short of.
    EXPECT_EQ(doc.Argomenti().Count(), 3);
}

TEST(LoadArgomentiFromText, MissingFileGivesNoTopics) {
    TempDir dir;
    cDocumento doc;
    // A topic added by hand is dropped when the file is missing.
    doc.Argomenti().Add("Storia");
    doc.LoadArgomentiFromText(dir / "non-esiste.dat");
    EXPECT_EQ(doc.Argomenti().Count(), 0);
}

// ---------------------------------------------------------------------------
// Saving

std::string BancoCanonico(int nr) {
    // Builds the exact bytes SaveToFile is expected to write; topic titles are plain Windows-1252,
    // while question and answer texts go through CodificaTesto.
    std::string b = Crlf({"AM:Storia", "AM:Attualit\xE0"});
    // The NR line is written only for counts other than 4, matching the default a missing line
    // gives.
    if (nr != 4)
        b += Crlf({"NR:" + std::to_string(nr)});
    // Only a five-answer bank writes five R lines; counts 3 and 4 both write four.
    const int righe = nr == 5 ? 5 : 4;
    for (int i = 1; i <= 3; ++i) {
        // For question i: IDGazzetta 100 + i, topic 1 + i % 2 (2, 1, 2), difficulty i, correct
        // answer righe + 1 - i; with five lines that gives 5, 4, 3.
        b += Crlf({"QI:" + std::to_string(100 + i) + "," + std::to_string(1 + i % 2) + "," +
                       std::to_string(i) + "," + std::to_string(righe + 1 - i),
                   "QD:" + CodificaTesto("Domanda numero " + std::to_string(i))});
        for (int r = 1; r <= righe; ++r)
            b += Crlf(
                {"R" + std::to_string(r) + ":" + CodificaTesto("Risposta " + std::to_string(r))});
    }
    return b;
}

class SaveToFileRoundTrip : public testing::TestWithParam<int> {};

TEST_P(SaveToFileRoundTrip, WritesBackTheSameBytes) {
    TempDir dir;
    const std::string banco = BancoCanonico(GetParam());
    ScriviFile(dir / "in.dat", banco);
    cDocumento doc;
    doc.LoadFromText(dir / "in.dat");
    ASSERT_TRUE(doc.SaveToFile(dir / "out.dat"));
    // The saved file must match the input byte for byte, line ends and NR line included.
    EXPECT_EQ(LeggiFile(dir / "out.dat"), banco);

    cDocumento riletto;
    riletto.LoadFromText(dir / "out.dat");
    ASSERT_EQ(riletto.Quesiti().Count(), doc.Quesiti().Count());
    EXPECT_EQ(riletto.NumRisposte(), GetParam());
    for (int i = 1; i <= doc.Quesiti().Count(); ++i) {
        const auto& a = doc.Quesiti().Item(i);
        const auto& b = riletto.Quesiti().Item(i);
        EXPECT_EQ(b->Serial(), a->Serial());
        // Every question here has topic 1 or 2, so Argomento() is never null in this loop.
        EXPECT_EQ(b->Argomento()->Codice, a->Argomento()->Codice);
    }
}

// Four answers need no "NR:" line; five must keep their fifth text.
INSTANTIATE_TEST_SUITE_P(NumRisposte, SaveToFileRoundTrip, testing::Values(4, 5));

TEST(SaveToFile, FiveAnswerBankKeepsSlotFive) {
    TempDir dir;
    cDocumento doc;
    doc.LoadFromBuffer(BancoCanonico(5));
    ASSERT_TRUE(doc.SaveToFile(dir / "out.dat"));
    cDocumento riletto;
    riletto.LoadFromText(dir / "out.dat");
    EXPECT_EQ(riletto.Quesiti().Item(1)->VisualRisposta(5), "Risposta 5");
    // Question 1 of a five-answer bank has correct answer 5 + 1 - 1 = 5, kept through the save.
    EXPECT_EQ(riletto.Quesiti().Item(1)->RispostaCorretta, 5);
}

TEST(SaveToFile, ThreeAnswerBankKeepsItsCount) {
    TempDir dir;
    cDocumento doc;
    doc.LoadFromBuffer(BancoCanonico(3));
    ASSERT_TRUE(doc.SaveToFile(dir / "out.dat"));
    cDocumento riletto;
    riletto.LoadFromText(dir / "out.dat");
    EXPECT_EQ(riletto.NumRisposte(), 3);
    // Question 2 has correct answer 3 and four R lines; its full Serial must survive the save
    // unchanged.
    EXPECT_EQ(riletto.Quesiti().Item(2)->Serial(), doc.Quesiti().Item(2)->Serial());
}

TEST(SaveToFile, QuestionWithoutTopicFailsAndKeepsTheOldFile) {
    TempDir dir;
    ScriviFile(dir / "out.dat", "vecchio contenuto");
    cDocumento doc;
    // "QI:2,5,0,1" names topic 5 when only one exists, so the second question has no topic.
    doc.LoadFromBuffer(Crlf({"AM:Storia", "QI:1,1,0,1", "QI:2,5,0,1"}));
    EXPECT_FALSE(doc.SaveToFile(dir / "out.dat"));
    EXPECT_EQ(LeggiFile(dir / "out.dat"), "vecchio contenuto");
    // Only out.dat remains in the folder, so a failed save leaves no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(SaveToFile, UnwritablePlaceFails) {
    TempDir dir;
    cDocumento doc;
    doc.LoadFromBuffer(BancoCanonico(4));
    // A missing parent folder is not created, and a folder as target fails as well.
    EXPECT_FALSE(doc.SaveToFile(dir / "manca" / "out.dat"));
    EXPECT_FALSE(doc.SaveToFile(dir.Path()));
    EXPECT_FALSE(fs::exists(dir / "manca"));
}

// ---------------------------------------------------------------------------
// Topic ranges

TEST(GetRangePerArgomento, ReportsOnlyTheFirstRunOfTheTopic) {
    cDocumento doc;
    // Topic B holds IDGazzetta 20, 21, 22 in a row, then 40 after another topic's question.
    doc.LoadFromBuffer(Crlf({"AM:A", "AM:B", "AM:C", "QI:10,1,0,1", "QI:20,2,0,1", "QI:21,2,0,1",
                             "QI:22,2,0,1", "QI:30,1,0,1", "QI:40,2,0,1"}));
    int primo = -1, ultimo = -1;
    doc.GetRangePerArgomento(doc.Argomenti().Item("B"), primo, ultimo);
    // The range is given in IDGazzetta values of the first consecutive run, so 40 is not reached.
    EXPECT_EQ(primo, 20);
    EXPECT_EQ(ultimo, 22);
    doc.GetRangePerArgomento(doc.Argomenti().Item("A"), primo, ultimo);
    EXPECT_EQ(primo, 10);
    EXPECT_EQ(ultimo, 10);
    doc.GetRangePerArgomento(doc.Argomenti().Item("C"), primo, ultimo);
    // A topic with no questions, or a null topic, sets both ends to 0, overwriting the earlier
    // values.
    EXPECT_EQ(primo, 0);
    EXPECT_EQ(ultimo, 0);
    doc.GetRangePerArgomento(nullptr, primo, ultimo);
    EXPECT_EQ(primo, 0);
    EXPECT_EQ(ultimo, 0);
}

// ---------------------------------------------------------------------------
// Statistics file of a bank

TEST(InitializeRecordBase, WritesTwentyZeroBytesPerQuestion) {
    TempDir dir;
    cDocumento doc;
    doc.LoadFromBuffer(Crlf({"AM:A", "QI:1,1,0,1", "QI:2,1,0,1", "QI:3,1,0,1"}));
    // Each question gets one 20-byte record, so three questions give 60 zero bytes.
    doc.InitializeRecordBase(dir / "zel7.dat.rec");
    EXPECT_EQ(LeggiFile(dir / "zel7.dat.rec"), std::string(60, '\0'));
    cRecordBase base;
    ASSERT_TRUE(base.OpenExisting(dir / "zel7.dat.rec"));
    // A record of all zeros reads back as a default cRecordSpec.
    EXPECT_EQ(base.ReadRecord(2), cRecordSpec{});
}

TEST(InitializeRecordBase, ReplacesAnExistingReadOnlyFile) {
    TempDir dir;
    const fs::path rec = dir / "zel7.dat.rec";
    // 200 bytes of 0x07 in a file made read-only must give way to one zero record of 20 bytes.
    ScriviFile(rec, std::string(200, '\x07'));
    fs::permissions(rec, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    cDocumento doc;
    doc.LoadFromBuffer(Crlf({"AM:A", "QI:1,1,0,1"}));
    doc.InitializeRecordBase(rec);
    EXPECT_EQ(LeggiFile(rec), std::string(20, '\0'));
}

TEST(InitializeRecordBase, EmptyBankGivesAnEmptyFileAndFailuresAreSilent) {
    TempDir dir;
    cDocumento doc;
    // With no questions the file is still created, with size 0.
    doc.InitializeRecordBase(dir / "vuoto.rec");
    EXPECT_TRUE(fs::exists(dir / "vuoto.rec"));
    EXPECT_EQ(fs::file_size(dir / "vuoto.rec"), 0u);
    // Writing inside a missing folder fails without an exception and does not create the folder.
    EXPECT_NO_THROW(doc.InitializeRecordBase(dir / "manca" / "x.rec"));
    EXPECT_FALSE(fs::exists(dir / "manca"));
}

} // namespace
