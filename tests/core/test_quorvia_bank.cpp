// The bank tool: its steps called directly, and the program run as a
// process for what only the program does (arguments, exit status, raw
// standard input and output).

#include "tools/bancotool.h"
#include "bank/documento.h"
#include "bank/edizione.h"
#include "bank/encoding.h"
#include "memoria/padronanza.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ModEncoding::CodificaTesto;
using zel7test::Crlf;
using zel7test::LeggiFile;
using zel7test::ScriviFile;
using zel7test::TempDir;

// Runs the program named by ZEL7_TOOL as a child process with these arguments, feeding `input` as
// its raw standard input (empty by default), and returns what the tests read: exit code, standard
// output and standard error.
zel7test::Risultato Esegui(const std::vector<std::string>& argomenti, std::string_view input = {}) {
    return zel7test::EseguiProgramma(ZEL7_TOOL, argomenti, input);
}

// Splits the output with the tool's own line splitter, so tests count lines the same way the tool
// ends them; copying each piece into a std::string keeps it valid after `s` goes away.
std::vector<std::string> Linee(const std::string& s) {
    std::vector<std::string> v;
    for (const auto riga : BancoTool::Righe(s))
        v.emplace_back(riga);
    return v;
}

// The "AM:" lines of a plain bank.
std::string SoloArgomenti(int nArgomenti = Edizione::kNumeroArgomenti) {
    // One CRLF-ended topic line per topic, numbered from 1, so a bank built on this has exactly
    // `nArgomenti` topics.
    std::string b;
    for (int t = 1; t <= nArgomenti; ++t)
        b += Crlf({"AM:Argomento " + std::to_string(t)});
    return b;
}

// A plain bank with the edition's topic count and two sound questions;
// `extra` lines are appended.
std::string BancoPiano(std::initializer_list<std::string_view> extra = {},
                       int nArgomenti = Edizione::kNumeroArgomenti) {
    // The two questions are numbered 101 and 102. The second has difficulty 9, which the check
    // counts as cancelled ("annullati: 1") and the display names "annullato". Its `<u>` markup
    // shows up as "<<giorni>>" in MostraBanco.
    std::string b = SoloArgomenti(nArgomenti);
    b += Crlf({"QI:101,1,1,2", "QD:Qual \xE8 la capitale d'Italia?", "R1:Milano", "R2:Roma",
               "R3:Torino", "R4:Napoli", "QI:102,2,9,1",
               "QD:Quanti sono i <u>giorni</u> della settimana?", "R1:Sette", "R2:Otto", "R3:Sei",
               "R4:Cinque"});
    // Each extra line gets its own CRLF, so a table entry may hold several lines already joined
    // with CRLF (as kRisposte does) and only the last one gets a new ending.
    for (const auto riga : extra)
        b += Crlf({riga});
    return b;
}

// Builds a document the way a shipped bank reaches it: the plain text is scrambled first and then
// loaded from memory. The step tests therefore check what a real loaded bank holds, not the plain
// text.
cDocumento Carica(std::string_view piano) {
    cDocumento doc;
    doc.LoadFromBuffer(BancoTool::CifraBancoPiano(piano));
    return doc;
}

// ---------------------------------------------------------------------------
// Steps

struct Cifratura {
    // Test name shown by gtest; the lambda at the end of the instantiation turns it into the
    // parameter's name, so it must be a valid identifier and unique within the suite.
    const char* nome;
    // Plain input given to CifraBancoPiano.
    std::string piano;
    // Exact output expected, built with CodificaTesto, so these cases check which parts of a line
    // are scrambled and not how the scrambling works.
    std::string atteso;
};

class CifraBancoPiano : public testing::TestWithParam<Cifratura> {};

TEST_P(CifraBancoPiano, ScramblesQuestionAndAnswerLinesOnly) {
    // Each case compares the whole output, so line endings, prefixes and untouched lines are all
    // checked at once.
    EXPECT_EQ(BancoTool::CifraBancoPiano(GetParam().piano), GetParam().atteso);
}

// Only a line whose first character is an upper-case R, or that starts with "QD", has its text
// scrambled, and the first three characters always stay as they are: "Rxyz" keeps "Rxy" and
// scrambles "z", "R" alone has no text and is copied, and "qd:" in lower case is left plain. Every
// output line ends in CRLF whatever the input used, including a last line with no ending, and an
// empty input gives an empty output.
INSTANTIATE_TEST_SUITE_P(
    Righe, CifraBancoPiano,
    testing::Values(
        Cifratura{"QuestionText", "QD:Chi?\r\n", "QD:" + CodificaTesto("Chi?") + "\r\n"},
        Cifratura{"AnswerText", "R3:Roma\r\n", "R3:" + CodificaTesto("Roma") + "\r\n"},
        // Every line starting with R, whatever follows.
        Cifratura{"AnyLineStartingWithR", "Rxyz\r\n", "Rxy" + CodificaTesto("z") + "\r\n"},
        Cifratura{"ShortRLine", "R\r\n", "R\r\n"},
        Cifratura{"EmptyText", "QD:\r\nR1:\r\n", "QD:\r\nR1:\r\n"},
        Cifratura{"PlainLinesCopied",
                  "AM:Attualit\xE0\r\nNR:5\r\nQI:1,2,3,4\r\n# nota\r\n\r\nqd:minuscolo\r\n",
                  "AM:Attualit\xE0\r\nNR:5\r\nQI:1,2,3,4\r\n# nota\r\n\r\nqd:minuscolo\r\n"},
        Cifratura{"BareLineFeedsBecomeCrLf", "AM:A\nQD:x\n",
                  "AM:A\r\nQD:" + CodificaTesto("x") + "\r\n"},
        Cifratura{"LastLineWithoutEnd", "AM:A\r\nR1:x",
                  "AM:A\r\nR1:" + CodificaTesto("x") + "\r\n"},
        Cifratura{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(UltimeLettere, JoinsTheLastCharacterOfEveryLine) {
    // Lines are "3997\tI", "3998\tF", an empty line, "3999\tS" and "4000\tT": CR and LF both end
    // lines, the empty line adds nothing, and the last line counts without an ending, giving
    // "IFST".
    EXPECT_EQ(BancoTool::UltimeLettere("3997\tI\r\n3998\tF\n\r\n3999\tS\n4000\tT"), "IFST");
    EXPECT_EQ(BancoTool::UltimeLettere(""), "");
}

TEST(ControllaBanco, SoundBankHasNoProblemAndASummary) {
    // The problem list comes first and the summary second; a sound bank must leave the list empty.
    const auto esito = BancoTool::ControllaBanco(Carica(BancoPiano()));
    // gtest only streams the message when the check fails, so front() is reached only when the
    // list is not empty.
    EXPECT_TRUE(esito.problemi.empty()) << esito.problemi.front();
    // The summary counts both questions, the cancelled one included, and four answers each.
    EXPECT_EQ(esito.riepilogo, "argomenti: " + std::to_string(Edizione::kNumeroArgomenti) +
                                   ", quesiti: 2, risposte per quesito: 4, annullati: 1");
}

struct Problema {
    const char* nome;
    std::string piano;
    // The test only needs this text to be found inside the single problem line, so the wording
    // around it may change.
    std::string segnalato; // part of the one problem line expected
};

class ControllaBancoProblemi : public testing::TestWithParam<Problema> {};

TEST_P(ControllaBancoProblemi, ReportsExactlyTheProblem) {
    const auto esito = BancoTool::ControllaBanco(Carica(GetParam().piano));
    // Exactly one problem: a change that reports the same fault twice, or adds a second fault to
    // the base bank, fails here.
    ASSERT_EQ(esito.problemi.size(), 1u) << (esito.problemi.empty() ? "" : esito.problemi[0]);
    EXPECT_NE(esito.problemi[0].find(GetParam().segnalato), std::string::npos) << esito.problemi[0];
}

// Four answers A to D that are all sound, joined by CRLF without a final ending; BancoPiano adds
// that ending when it appends the entry.
const std::string kRisposte = "R1:a\r\nR2:b\r\nR3:c\r\nR4:d";

// Each case adds a third question, numbered 103 unless the fault is the number itself, to the
// sound two-question bank. The message names it "quesito 3" because it is the third question in
// file order, and R1 to R4 show up as answers A to D. The expected texts for the topic count
// hard-code 9 and 10, so they assume kNumeroArgomenti is 10. The last case keeps only the topic
// lines and so has no questions at all.
INSTANTIATE_TEST_SUITE_P(
    Casi, ControllaBancoProblemi,
    testing::Values(
        Problema{"WrongTopicCount", BancoPiano({}, Edizione::kNumeroArgomenti - 1),
                 "il banco ha 9 argomenti: questa edizione ne richiede 10"},
        Problema{"QuestionWithoutTopic", BancoPiano({"QI:103,99,1,1", "QD:Testo", kRisposte}),
                 "quesito 3 (n. 103): senza argomento"},
        Problema{"CorrectAnswerAboveCount", BancoPiano({"QI:103,1,1,5", "QD:Testo", kRisposte}),
                 "risposta corretta 5 fuori da 1..4"},
        Problema{"CorrectAnswerZero", BancoPiano({"QI:103,1,1,0", "QD:Testo", kRisposte}),
                 "risposta corretta 0"},
        Problema{"EmptyQuestionText", BancoPiano({"QI:103,1,1,1", "QD:     ", kRisposte}),
                 "testo della domanda vuoto"},
        Problema{"MissingQuestionText", BancoPiano({"QI:103,1,1,1", kRisposte}),
                 "testo della domanda vuoto"},
        Problema{"EmptyAnswer", BancoPiano({"QI:103,1,1,1", "QD:Testo", "R1:a", "R2:b", "R4:d"}),
                 "testo della risposta C vuoto"},
        Problema{"DuplicateOfficialNumber", BancoPiano({"QI:101,1,1,1", "QD:Testo", kRisposte}),
                 "quesito 3 (n. 101): numero ufficiale gi\xC3\xA0 usato dal quesito 1"},
        Problema{"MissingOfficialNumber", BancoPiano({"QI:,1,1,1", "QD:Testo", kRisposte}),
                 "numero ufficiale mancante"},
        Problema{"UnknownDifficulty", BancoPiano({"QI:103,1,5,1", "QD:Testo", kRisposte}),
                 "difficolt\xC3\xA0 5"},
        Problema{"ControlCharactersInText", BancoPiano({"QI:103,1,1,1", "QD:Te\x01sto", kRisposte}),
                 "caratteri non validi"},
        Problema{"NoQuestions", SoloArgomenti(), "non contiene quesiti"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A text is empty only when it is blanks: markup and entities alone still
// show something, however short.
class ControllaBancoNonVuoti : public testing::TestWithParam<const char*> {};

// The same text is used as both the question and answer C of a third question. Any of these
// non-blank values must produce no problem at all, for the question or for the answer.
TEST_P(ControllaBancoNonVuoti, TextOfMarkupOnlyIsNotEmpty) {
    const std::string domanda = std::string("QD:") + GetParam();
    const std::string risposta = std::string("R3:") + GetParam();
    const auto esito = BancoTool::ControllaBanco(Carica(
        BancoPiano({"QI:103,1,1,1", domanda, "R1:a", "R2:b", risposta, "R4:d"})));
    EXPECT_TRUE(esito.problemi.empty()) << esito.problemi.front();
}

// Tags, entities (an escaped one among them), single non-blank bytes padded with spaces, and a
// lone dot each count as visible content.
INSTANTIATE_TEST_SUITE_P(Casi, ControllaBancoNonVuoti,
                         testing::Values("<br>", " <u></u> ", "&gt;", "&amp;lt;", "  \x85  ",
                                         "\x93", "&nbsp;", " . "));

TEST(ControllaBanco, TextsThatDoNotDecodeCleanly) {
    // Carica scrambles before loading, so Descrizione and the answers hold scrambled text here.
    // Adding symbols to it makes decoding fail without touching how the bank is laid out.
    cDocumento doc = Carica(BancoPiano());
    doc.Quesiti().Item(1)->Descrizione += "Q7"; // stray symbols
    // Answer 3 is answer C in the messages. Items are numbered from 1, as in Item(1) above.
    doc.Quesiti().Item(2)->SetRisposta(3, "Q7MZ!");
    const auto esito = BancoTool::ControllaBanco(doc);
    // One problem for each corrupted text, reported in question order: question 1's text first,
    // then question 2's answer.
    ASSERT_EQ(esito.problemi.size(), 2u);
    EXPECT_NE(esito.problemi[0].find("quesito 1 (n. 101): testo della domanda non si decodifica"),
              std::string::npos);
    EXPECT_NE(esito.problemi[1].find("testo della risposta C non si decodifica"),
              std::string::npos);
}

TEST(MostraBanco, ShowsEveryQuestionInUtf8WithTheCorrectAnswerMarked) {
    // MostraBanco turns the stored texts into UTF-8 for the terminal. Each answer line starts with
    // three characters: "   " for a wrong answer and " * " for the correct one, here B because the
    // first question's correct answer is 2.
    const std::string testo = BancoTool::MostraBanco(Carica(BancoPiano()));
    EXPECT_NE(testo.find("Quesito 1 - n. 101 - Argomento 1 - difficolt\xC3\xA0: facile\n"
                         "Qual \xC3\xA8 la capitale d'Italia?\n"
                         "   A) Milano\n"
                         " * B) Roma\n"),
              std::string::npos)
        << testo;
    EXPECT_NE(testo.find("difficolt\xC3\xA0: annullato"), std::string::npos);
    EXPECT_NE(testo.find("<<giorni>>"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The program

class UsoErrato : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(UsoErrato, ExitsWithTwoAndTheUsage) {
    // No input is given, so a command that wrongly starts reading standard input sees end of input
    // at once instead of hanging the test.
    const auto r = Esegui(GetParam());
    // 2 means wrong use; reading and checking failures below use 1, and success uses 0.
    EXPECT_EQ(r.codice, 2);
    EXPECT_NE(r.err.find("Uso:"), std::string::npos);
    // Usage goes to standard error only when the call is wrong; with --help it goes to standard
    // output (see below).
    EXPECT_EQ(r.out, "");
}

// The cases cover a missing or unknown command, too few or too many operands, an option spelled
// almost right, an option given a value it does not take, an operand where none is allowed, and
// padronanza with an unknown language, an option with no value, an unknown option and two banks.
INSTANTIATE_TEST_SUITE_P(
    Argomenti, UsoErrato,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"boh"},
                    std::vector<std::string>{"scramble", "a"},
                    std::vector<std::string>{"scramble", "a", "b", "c"},
                    std::vector<std::string>{"encode", "--dash"},
                    std::vector<std::string>{"encode", "--dashes", "x"},
                    std::vector<std::string>{"encode", "--dashes=si"},
                    std::vector<std::string>{"decode", "x"}, std::vector<std::string>{"letters"},
                    std::vector<std::string>{"check"}, std::vector<std::string>{"show", "a", "b"},
                    std::vector<std::string>{"padronanza", "--lingua", "latino"},
                    std::vector<std::string>{"padronanza", "--log"},
                    std::vector<std::string>{"padronanza", "--tutto"},
                    std::vector<std::string>{"padronanza", "a", "b"}));

TEST(Programma, HelpGoesToStandardOutput) {
    const auto r = Esegui({"--help"});
    EXPECT_EQ(r.codice, 0);
    // Asked for, help is normal output with exit 0, unlike the usage printed on standard error for
    // a wrong call.
    EXPECT_NE(r.out.find("quorvia-bank scramble"), std::string::npos);
}

TEST(Programma, EncodeOfThreeBytesIsExactlyFiveSymbols) {
    const auto r = Esegui({"encode"}, "abc");
    EXPECT_EQ(r.codice, 0);
    // The tool must give exactly what CodificaTesto gives, with no line ending added.
    EXPECT_EQ(r.out, CodificaTesto("abc"));
    // Three input bytes give five symbols, so an output of any other length means padding or a
    // line end was added.
    EXPECT_EQ(r.out.size(), 5u);
    EXPECT_EQ(r.err, "");
}

TEST(Programma, EncodeWithDashesAndEmptyInput) {
    // `--dashes` goes to CodificaTesto's second argument as true; seven bytes are more than one
    // group, so the dashed form differs from the plain one.
    EXPECT_EQ(Esegui({"encode", "--dashes"}, "abcdefg").out, CodificaTesto("abcdefg", true));
    // With no input at all the encoder still succeeds and writes nothing.
    const auto vuoto = Esegui({"encode"});
    EXPECT_EQ(vuoto.codice, 0);
    EXPECT_EQ(vuoto.out, "");
}

TEST(Programma, RawBytesSurviveEncodeAndDecode) {
    std::string tutti;
    // Every byte value, the zero byte and bytes above 127 included, must get through the process's
    // standard streams unchanged in both directions.
    for (int c = 0; c < 256; ++c)
        tutti += static_cast<char>(c);
    // 258 / 3 = 86 groups of three bytes.
    tutti += "\r\n"; // 258 bytes: a whole number of groups, no padding
    const auto cifrato = Esegui({"encode"}, tutti);
    ASSERT_EQ(cifrato.codice, 0);
    EXPECT_EQ(cifrato.out, CodificaTesto(tutti));
    const auto chiaro = Esegui({"decode"}, cifrato.out);
    EXPECT_EQ(chiaro.codice, 0);
    EXPECT_EQ(chiaro.out, tutti);
}

TEST(Programma, DecodeOfGarbageStillSucceeds) {
    // The explicit length of 13 (five "!", five raw bytes, then "-Q7") keeps the zero byte and
    // what follows; built from the bare literal, the string would stop at the zero byte.
    const auto r = Esegui({"decode"}, std::string("!!!!!\xFF\xFE\x00\x01\x02-Q7", 13));
    EXPECT_EQ(r.codice, 0);
    // The decoder neither rejects input it cannot make sense of nor stops at the first bad symbol;
    // it still writes a fixed number of bytes.
    EXPECT_EQ(r.out.size(), 6u);
}

TEST(Programma, ScrambleWritesTheShippedFormAndSaysOk) {
    TempDir dir;
    const std::string piano = BancoPiano();
    ScriviFile(dir / "zel7.uncomp", piano);
    const auto r =
        Esegui({"scramble", (dir / "zel7.uncomp").string(), (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(r.out, "ok\n");
    // The file written matches CifraBancoPiano byte for byte, so the program adds no header or
    // encoding of its own.
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), BancoTool::CifraBancoPiano(piano));

    cDocumento doc;
    // Loaded from disk, the text comes back decoded through VisualDescrizione and VisualRisposta,
    // which shows the scrambled form can be read back.
    doc.LoadFromText(dir / "zel7.dat");
    ASSERT_EQ(doc.Quesiti().Count(), 2);
    EXPECT_EQ(doc.Quesiti().Item(1)->VisualDescrizione(), "Qual \xE8 la capitale d'Italia?");
    EXPECT_EQ(doc.Quesiti().Item(1)->VisualRisposta(2), "Roma");
}

TEST(Programma, ScrambleFailuresExitWithOneAndWriteNothing) {
    TempDir dir;
    // The input file does not exist: the run must fail before it creates the output.
    auto r = Esegui({"scramble", (dir / "manca.uncomp").string(), (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_FALSE(fs::exists(dir / "zel7.dat"));
    EXPECT_EQ(r.out, "");

    ScriviFile(dir / "zel7.uncomp", BancoPiano());
    // The input is now good but the output's folder does not exist; scramble does not create
    // folders (install does), so it fails.
    r = Esegui({"scramble", (dir / "zel7.uncomp").string(), (dir / "manca" / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_EQ(r.out, "");
}

TEST(Programma, LettersPrintsTheJoinedLetters) {
    TempDir dir;
    // The same format that UltimeLettere reads: the last character of each line.
    ScriviFile(dir / "lingue.txt", "3997\tI\r\n3998\tF\r\n3999\tS\r\n4000\tT\r\n");
    const auto r = Esegui({"letters", (dir / "lingue.txt").string()});
    EXPECT_EQ(r.codice, 0);
    // The program adds a newline after the joined letters.
    EXPECT_EQ(r.out, "IFST\n");
    // A missing file gives exit 1.
    EXPECT_EQ(Esegui({"letters", (dir / "manca.txt").string()}).codice, 1);
}

TEST(Programma, CheckOfASoundBankPrintsOnlyTheSummary) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat", BancoTool::CifraBancoPiano(BancoPiano()));
    const auto r = Esegui({"check", (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 0);
    // A sound bank gives only the summary line, with no header or problem lines.
    EXPECT_EQ(Linee(r.out).size(), 1u) << r.out;
    // rfind starting at 0 tests only for a prefix: the result is 0 only if the output starts with
    // "argomenti: ".
    EXPECT_EQ(r.out.rfind("argomenti: ", 0), 0u);
}

TEST(Programma, CheckListsEveryProblemAndExitsWithOne) {
    TempDir dir;
    // The third question repeats number 101, names topic 99, which does not exist, and has correct
    // answer 7, outside 1..4: three faults, each in the problem table above.
    ScriviFile(dir / "zel7.dat",
               BancoTool::CifraBancoPiano(BancoPiano({"QI:101,99,1,7", "QD:Testo", kRisposte})));
    const auto r = Esegui({"check", (dir / "zel7.dat").string()});
    // Any problem makes check exit 1 while still printing the summary and every problem.
    EXPECT_EQ(r.codice, 1);
    EXPECT_EQ(Linee(r.out).size(), 4u) << r.out; // summary, topic, answer, number
}

TEST(Programma, CheckAndShowOfAMissingBankExitWithOne) {
    TempDir dir;
    for (const char* comando : {"check", "show"}) {
        // The message must name the file it could not read.
        const auto r = Esegui({comando, (dir / "manca.dat").string()});
        EXPECT_EQ(r.codice, 1) << comando;
        EXPECT_NE(r.err.find("manca.dat"), std::string::npos) << comando;
        // A folder given as the bank is refused with 1 too, not read as an empty bank.
        EXPECT_EQ(Esegui({comando, dir.Path().string()}).codice, 1) << comando;
    }
}

TEST(Programma, CheckOfASparseTerabyteBankIsAnOrdinaryError) {
    TempDir dir;
    // A sound beginning, then a terabyte that the file only claims to hold.
    ScriviFile(dir / "zel7.dat", BancoTool::CifraBancoPiano(BancoPiano()));
    // The file's size claims 2^40 bytes after the sound beginning, which the test's helper adds;
    // the disk holds almost none of it.
    zel7test::AllungaSparso(dir / "zel7.dat", std::uintmax_t{1} << 40);
    for (const char* comando : {"check", "show"}) {
        const auto r = Esegui({comando, (dir / "zel7.dat").string()});
        // Both commands must refuse such a size with an ordinary read error and exit 1, not try to
        // load it all or crash.
        EXPECT_EQ(r.codice, 1) << comando << r.err;
        EXPECT_NE(r.err.find("impossibile leggere"), std::string::npos) << comando << r.err;
        // Nothing is printed before the failure, so no part of the bank is shown.
        EXPECT_EQ(r.out, "") << comando;
    }
}

TEST(Programma, ShowPrintsTheBank) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat", BancoTool::CifraBancoPiano(BancoPiano()));
    const auto r = Esegui({"show", (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 0);
    // The program's output is exactly MostraBanco's, with nothing added around it.
    EXPECT_EQ(r.out, BancoTool::MostraBanco(Carica(BancoPiano())));
}

// ---------------------------------------------------------------------------
// The user's own bank: encodings, install and uninstall

// The sample plain bank with an accented topic title, in UTF-8.
std::string BancoUtf8() {
    // Newlines only, no CR, and text in UTF-8 multi-byte form: the shape a modern editor writes.
    std::string b = "AM:Attualit\xC3\xA0 e cultura\n";
    for (int t = 2; t <= Edizione::kNumeroArgomenti; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\n";
    // A single question numbered 101 in topic 1 with correct answer 2, so the bank ends on line
    // kNumeroArgomenti + 6.
    b += "QI:101,1,1,2\nQD:Qual \xC3\xA8 la capitale d\xE2\x80\x99Italia?\nR1:Milano\nR2:Roma\n"
         "R3:Torino\nR4:Napoli\n";
    return b;
}

// The same bank as its author's Windows-1252 editor saves it.
std::string BancoCp1252() {
    // Line by line the same bank as BancoUtf8, with CRLF endings and each non-ASCII character as
    // one byte.
    std::string b = "AM:Attualit\xE0 e cultura\r\n";
    for (int t = 2; t <= Edizione::kNumeroArgomenti; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\r\n";
    b += "QI:101,1,1,2\r\nQD:Qual \xE8 la capitale d\x92Italia?\r\nR1:Milano\r\nR2:Roma\r\n"
         "R3:Torino\r\nR4:Napoli\r\n";
    return b;
}

TEST(BancoPianoCodifiche, Utf8AndCodePageGiveTheSameScrambledBank) {
    // PreparaBancoPiano takes a plain bank in either encoding and gives the scrambled bank in
    // `banco`, or a message in `errore`.
    const auto cp = BancoTool::PreparaBancoPiano(BancoCp1252());
    ASSERT_EQ(cp.errore, "");
    // With or without the UTF-8 byte-order mark, the UTF-8 bank must turn into the same bytes as
    // the single-byte one. So the stored bank is in the single-byte form and uses CRLF whatever
    // its source used.
    for (const std::string& utf8 : {BancoUtf8(), "\xEF\xBB\xBF" + BancoUtf8()}) {
        const auto u = BancoTool::PreparaBancoPiano(utf8);
        ASSERT_EQ(u.errore, "");
        EXPECT_EQ(u.banco, cp.banco);
    }
    cDocumento doc;
    doc.LoadFromBuffer(cp.banco);
    // The topic title is kept in the single-byte form; topic lines are not scrambled (see the
    // cases of CifraBancoPiano).
    EXPECT_EQ(doc.Argomenti().Item(1)->Descrizione, "Attualit\xE0 e cultura");
    EXPECT_EQ(doc.Quesiti().Item(1)->VisualDescrizione(), "Qual \xE8 la capitale d\x92Italia?");
}

TEST(BancoPianoCodifiche, TellsPlainFromScrambled) {
    // The same text, plain and then scrambled, gives a different answer; install and check rely on
    // this to decide whether to scramble a file first.
    EXPECT_TRUE(BancoTool::BancoPiano(BancoCp1252()));
    EXPECT_FALSE(BancoTool::BancoPiano(BancoTool::CifraBancoPiano(BancoCp1252())));
}

TEST(Programma, UnrepresentableCharacterIsRefusedWithItsLineAndNothingIsWritten) {
    TempDir dir;
    std::string piano = BancoUtf8();
    // The text of question 102 has a character that the single-byte form has no byte for.
    piano += "QI:102,1,1,1\nQD:Chi era \xC5\x81ukasz?\nR1:a\nR2:b\nR3:c\nR4:d\n";
    ScriviFile(dir / "piano.txt", piano);
    // kNumeroArgomenti topic lines, six lines for question 101, then "QI:102" and the faulty "QD"
    // on kNumeroArgomenti + 8: the message counts lines from 1.
    const int riga = Edizione::kNumeroArgomenti + 8;
    // scramble, install and check must all refuse the bank with the same message naming the
    // character and its code point.
    for (const std::vector<std::string>& comando :
         {std::vector<std::string>{"scramble", (dir / "piano.txt").string(),
                                   (dir / "zel7.dat").string()},
          std::vector<std::string>{"install", (dir / "piano.txt").string(), dir.Path().string()},
          std::vector<std::string>{"check", (dir / "piano.txt").string()}}) {
        const auto r = Esegui(comando);
        EXPECT_EQ(r.codice, 1) << comando[0];
        EXPECT_NE(r.err.find("riga " + std::to_string(riga) + ": il carattere \"\xC5\x81\" (U+0141)"),
                  std::string::npos)
            << r.err;
        // Neither scramble's output file nor install's bank in the folder may exist after the
        // refusal.
        EXPECT_FALSE(fs::exists(dir / "zel7.dat")) << comando[0];
    }
}

TEST(Programma, CheckReadsAPlainBankAndNamesAWrongTopicCount) {
    TempDir dir;
    ScriviFile(dir / "buono.txt", BancoUtf8());
    auto r = Esegui({"check", (dir / "buono.txt").string()});
    // A plain UTF-8 bank given to check is read the way install reads it, without being scrambled
    // first.
    EXPECT_EQ(r.codice, 0) << r.out;

    // One more topic at the top makes eleven topics.
    std::string undici = "AM:In pi\xC3\xB9\n" + BancoUtf8();
    ScriviFile(dir / "undici.txt", undici);
    r = Esegui({"check", (dir / "undici.txt").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.out.find("il banco ha 11 argomenti: questa edizione ne richiede 10"),
              std::string::npos)
        << r.out;
    // install refuses it and leaves the folder alone.
    ScriviFile(dir / "zel7.dat", "vecchio");
    // install runs the same check before touching the folder.
    r = Esegui({"install", (dir / "undici.txt").string(), dir.Path().string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("il banco ha 11 argomenti: questa edizione ne richiede 10"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), "vecchio");
    // The folder holds buono.txt, undici.txt and zel7.dat and nothing else: no backup was made and
    // no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 3);
}

// Files of a folder, by name.
std::vector<std::string> Nomi(const fs::path& cartella) {
    // Sorted so the tests can compare against a fixed list whatever order the directory is read
    // in.
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(cartella))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// A time stamp in the form used in backup names: date and time of day joined by '-', 15 characters
// in all, from local time.
std::string Timbro(std::time_t t) {
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::localtime(&t));
    return buf;
}

TEST(InstallaBanco, KeepsBankAndStatisticsAsBackupsAndNeverOverwritesOne) {
    TempDir dir;
    // A fixed time, so each expected backup name can be built with Timbro. Only differences of a
    // few seconds matter.
    const std::time_t t = 1'800'000'000;
    ScriviFile(dir / "zel7.dat", "banco 1");
    ScriviFile(dir / "zel7.dat.rec", "statistiche 1");
    // A backup of this very second exists already: it must survive.
    ScriviFile(dir / ("zel7.dat." + Timbro(t) + ".bak"), "vecchia copia");

    // The last argument is the time to stamp with, so the test decides the names. Install backs up
    // the bank in use, its statistics and its log under one stamp, then writes the new bank.
    auto esito = BancoTool::InstallaBanco("banco 2", dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), "banco 2");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t) + ".bak")), "vecchia copia");
    // The old bank and its statistics both went to the stamp of t + 1, the first second free for
    // all of them, and the backup at `t` was not touched.
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t + 1) + ".bak")), "banco 1");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat.rec." + Timbro(t + 1) + ".bak")), "statistiche 1");
    EXPECT_FALSE(fs::exists(dir / "zel7.dat.rec")); // the new bank starts afresh

    // Same second again: the next free one, nothing lost.
    esito = BancoTool::InstallaBanco("banco 3", dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t + 2) + ".bak")), "banco 2");
    // The bank in use, the backups at t, t + 1 and t + 2, and the statistics backup at t + 1.
    EXPECT_EQ(Nomi(dir.Path()).size(), 5u);

    // Uninstall turns it into a backup as well.
    esito = BancoTool::DisinstallaBanco(dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_FALSE(fs::exists(dir / "zel7.dat"));
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t) + ".bak")), "vecchia copia");
    EXPECT_EQ(Nomi(dir.Path()).size(), 5u);
    // With no bank in use there is nothing to uninstall, and the call fails instead of succeeding
    // with nothing done.
    EXPECT_FALSE(BancoTool::DisinstallaBanco(dir.Path(), "zel7.dat", t).ok);
}

TEST(InstallaBanco, TheLogGoesToABackupWithTheStatistics) {
    // Codes are positions in the bank: a new bank must not inherit the old
    // answers. A taken log backup name moves all three to the next second,
    // so the three backups keep one time stamp.
    TempDir dir;
    const std::time_t t = 1'800'000'000;
    ScriviFile(dir / "zel7.dat", "banco 1");
    ScriviFile(dir / "zel7.dat.rec", "statistiche 1");
    ScriviFile(dir / "zel7.log", "registro 1");
    // A log backup already holds the stamp of `t`.
    ScriviFile(dir / ("zel7.log." + Timbro(t) + ".bak"), "registro 0");

    // The bank and statistics backups at `t` are free, yet all three files go to t + 1 because the
    // log's name at `t` is taken.
    auto esito = BancoTool::InstallaBanco("banco 2", dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_FALSE(fs::exists(dir / "zel7.log"));
    EXPECT_EQ(LeggiFile(dir / ("zel7.log." + Timbro(t) + ".bak")), "registro 0");
    EXPECT_EQ(LeggiFile(dir / ("zel7.log." + Timbro(t + 1) + ".bak")), "registro 1");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat.rec." + Timbro(t + 1) + ".bak")), "statistiche 1");

    // The new bank's log, written meanwhile, goes with it on uninstall.
    ScriviFile(dir / "zel7.log", "registro 2");
    // Uninstall takes a later time here, so its three backups are not pushed along by those of the
    // install.
    esito = BancoTool::DisinstallaBanco(dir.Path(), "zel7.dat", t + 5);
    ASSERT_TRUE(esito.ok);
    EXPECT_FALSE(fs::exists(dir / "zel7.log"));
    EXPECT_EQ(LeggiFile(dir / ("zel7.log." + Timbro(t + 5) + ".bak")), "registro 2");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t + 5) + ".bak")), "banco 2");
}

TEST(InstallaBanco, CreatesAMissingFolder) {
    TempDir dir;
    // Two levels of folder are missing; install creates them. Time 0 is fine as a stamp.
    const auto esito = BancoTool::InstallaBanco("b", dir / "a" / "b", "zel7.dat", 0);
    ASSERT_TRUE(esito.ok);
    // Nothing was in use, so no backup is made and the new bank is the only file.
    EXPECT_EQ(Nomi(dir / "a" / "b"), std::vector<std::string>{"zel7.dat"});
}

TEST(Programma, InstallOfAUtf8BankMakesItTheBankOfTheFolder) {
    TempDir dir;
    ScriviFile(dir / "mio.txt", BancoUtf8());
    auto r = Esegui({"install", (dir / "mio.txt").string(), (dir / "dati").string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    // Installing from UTF-8 gives the same bank as the single-byte text, as the encoding test
    // above showed.
    EXPECT_EQ(LeggiFile(dir / "dati" / "zel7.dat"),
              BancoTool::PreparaBancoPiano(BancoCp1252()).banco);
    // uninstall takes only the folder.
    r = Esegui({"uninstall", (dir / "dati").string()});
    EXPECT_EQ(r.codice, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "dati" / "zel7.dat"));
    // One entry remains, the backup made from the installed bank, and the bank in use is gone.
    EXPECT_EQ(Nomi(dir / "dati").size(), 1u);
}

TEST(Programma, VersionIsTheProductVersion) {
    const auto r = Esegui({"--version"});
    EXPECT_EQ(r.codice, 0);
    // Only the prefix is checked, so the rest of the version number may change.
    EXPECT_EQ(r.out.rfind("quorvia-bank 3.17.", 0), 0u) << r.out;
}

// ---------------------------------------------------------------------------
// Arguments: options are checked, every command has its help, "--" ends
// the options

class OpzioneSconosciuta : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(OpzioneSconosciuta, IsAUsageErrorAndNothingIsDone) {
    TempDir dir;
    ScriviFile(dir / "mio.txt", BancoUtf8());
    std::vector<std::string> argomenti;
    // "PIANO" in a case stands for the path of a good plain bank, put in place here because the
    // temporary folder's path is known only at run time.
    for (const auto& a : GetParam())
        argomenti.push_back(a == "PIANO" ? (dir / "mio.txt").string() : a);
    const auto r = Esegui(argomenti);
    // An unknown option is a usage error, even where it comes after a valid operand or before one.
    EXPECT_EQ(r.codice, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("opzione sconosciuta"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Uso:"), std::string::npos);
    EXPECT_EQ(r.out, "");
    // "--force" must not have been taken as a path: there is no such file in the working
    // directory.
    EXPECT_FALSE(fs::exists("--force"));
    // The folder still holds only the plain bank: install did not back up, write or create
    // anything.
    EXPECT_EQ(Nomi(dir.Path()), std::vector<std::string>{"mio.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Argomenti, OpzioneSconosciuta,
    testing::Values(std::vector<std::string>{"install", "PIANO", "--force"},
                    std::vector<std::string>{"install", "--force", "PIANO"},
                    std::vector<std::string>{"uninstall", "-f"},
                    std::vector<std::string>{"check", "--verbose", "PIANO"},
                    std::vector<std::string>{"--force"}));

class AiutoComando : public testing::TestWithParam<const char*> {};

TEST_P(AiutoComando, PrintsThatCommandsUsageAndDoesNothing) {
    // Each command accepts both spellings of help.
    for (const char* aiuto : {"--help", "-h"}) {
        const auto r = Esegui({GetParam(), aiuto});
        EXPECT_EQ(r.codice, 0) << GetParam() << ' ' << aiuto << r.err;
        EXPECT_EQ(r.err, "");
        // Help starts with "Uso:" and then the command's own usage line, so the test knows which
        // command's help was printed.
        EXPECT_EQ(r.out.rfind("Uso:\n  quorvia-bank " + std::string(GetParam()) + ' ', 0), 0u) << r.out;
        // Only this command's lines.
        EXPECT_EQ(r.out.find("quorvia-bank scramble", 0) != std::string::npos,
                  std::string(GetParam()) == "scramble")
            << r.out;
    }
    // "help X" and "X --help" must print the same text.
    EXPECT_EQ(Esegui({"help", GetParam()}).out, Esegui({GetParam(), "--help"}).out);
}

// padronanza is not in this list.
INSTANTIATE_TEST_SUITE_P(Comandi, AiutoComando,
                         testing::Values("scramble", "install", "uninstall", "backup", "encode", "decode",
                                         "letters", "check", "show"));

TEST(Programma, HelpAfterOtherArgumentsStillWinsAndTouchesNothing) {
    TempDir dir;
    // A bank in use that uninstall would otherwise move to a backup.
    ScriviFile(dir / "zel7.dat", "banco");
    const auto r = Esegui({"uninstall", dir.Path().string(), "--help"});
    EXPECT_EQ(r.codice, 0);
    // --help is honoured even after a valid operand, and the bank stays where it is.
    EXPECT_EQ(Nomi(dir.Path()), std::vector<std::string>{"zel7.dat"});
}

TEST(Programma, DoubleDashEndsTheOptions) {
    // After "--", "--help" is a file name like any other.
    const auto r = Esegui({"check", "--", "--help"});
    EXPECT_EQ(r.codice, 1) << r.out;
    EXPECT_NE(r.err.find("impossibile leggere --help: "), std::string::npos) << r.err;
    // encode takes no operand, so "--dashes" after "--" is an extra operand and a usage error.
    EXPECT_EQ(Esegui({"encode", "--", "--dashes"}).codice, 2);
    // A "--" at the end only closes the options; the option before it still applies.
    EXPECT_EQ(Esegui({"encode", "--dashes", "--"}, "abc").out, CodificaTesto("abc", true));
}

// ---------------------------------------------------------------------------
// Errors name their reason

// The Italian reason for a missing file. On Windows the system's codes reach
// the wording through the C++ library's mapping, which is not checked here.
std::string MotivoMancante() {
#ifdef _WIN32
    // An empty reason makes the test check only the fixed part of the message before it.
    return "";
#else
    // The reason is the Italian text of the system's "no such file" error.
    return "il file o la cartella non esiste";
#endif
}

TEST(Programma, UnreadableInputsSayWhy) {
    TempDir dir;
    // All four commands that read a file share this wording. install with no folder fails on the
    // missing file first.
    for (const char* comando : {"check", "show", "letters", "install"}) {
        auto r = Esegui({comando, (dir / "manca.txt").string()});
        EXPECT_EQ(r.codice, 1) << comando;
        EXPECT_NE(r.err.find("impossibile leggere " + (dir / "manca.txt").string() + ": " +
                             MotivoMancante()),
                  std::string::npos)
            << comando << r.err;
        // The temporary folder itself given as the file.
        r = Esegui({comando, dir.Path().string()});
        EXPECT_EQ(r.codice, 1) << comando;
        EXPECT_NE(r.err.find(": il percorso indica una cartella, non un file"), std::string::npos)
            << comando << r.err;
    }
}

TEST(DisinstallaBanco, AMoveThatFailsSaysWhy) {
    // A backup name beyond the system's limit for one name: a failure that
    // no right can get round.
#ifdef _WIN32
    GTEST_SKIP() << "Windows refuses the whole path before the name";
#endif
    // 240 characters of bank name plus '.', a 15-character stamp and ".bak" make 260, above the
    // 255 a single name may have on common file systems.
    TempDir dir;
    const std::string nome(240, 'b');
    ScriviFile(dir / nome, "banco");
    // The name is a parameter, so this long one stands for zel7.dat. `righe` holds the messages,
    // the last one being the failure.
    const auto esito = BancoTool::DisinstallaBanco(dir.Path(), nome, 0);
    EXPECT_FALSE(esito.ok);
    ASSERT_FALSE(esito.righe.empty());
    // The message starts with the source path, then names the target and ends with the system's
    // reason.
    EXPECT_EQ(esito.righe.back().rfind("impossibile spostare " + (dir / nome).string() + " in ", 0), 0u)
        << esito.righe.back();
    EXPECT_NE(esito.righe.back().find(".bak: il percorso \xC3\xA8 troppo lungo"), std::string::npos)
        << esito.righe.back();
    // A failed move leaves the bank where it was, with its content.
    EXPECT_EQ(LeggiFile(dir / nome), "banco");
}

TEST(Programma, AMoveThatFailsSaysWhy) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder's read-only attribute does not stop renames on Windows";
#endif
    // A read-only folder stops only non-administrators, so the test would be meaningless run as
    // one.
    if (zel7test::Amministratore())
        GTEST_SKIP() << "an administrator may write in a read-only folder";
    TempDir dir;
    fs::create_directory(dir / "dati");
    ScriviFile(dir / "dati" / "zel7.dat", "banco");
    // Owner may read and enter the folder but not create or rename files in it.
    fs::permissions(dir / "dati", fs::perms::owner_read | fs::perms::owner_exec);
    const auto r = Esegui({"uninstall", (dir / "dati").string()});
    // Write permission is given back before any check so that a failing assertion does not stop
    // the temporary folder from being deleted.
    fs::permissions(dir / "dati", fs::perms::owner_all);
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("impossibile spostare " + (dir / "dati" / "zel7.dat").string() + " in "),
              std::string::npos)
        << r.err;
    // The reason comes from the system's denied-permission error.
    EXPECT_NE(r.err.find(".bak: permesso negato"), std::string::npos) << r.err;
}

// ---------------------------------------------------------------------------
// Plain banks that are not what they seem

TEST(Programma, Utf16BankIsNamedAsSuchByEveryCommand) {
    TempDir dir;
    // The little-endian UTF-16 byte-order mark.
    std::string utf16 = "\xFF\xFE";
    for (const char c : BancoCp1252()) {
        utf16 += c;
        // A zero high byte after each low byte makes the little-endian UTF-16 form of this text;
        // see the note on the right.
        utf16 += '\0'; // every character of this bank is below U+0100
    }
    ScriviFile(dir / "unicode.txt", utf16);
    // Every command that reads a plain bank must name the encoding and say which two it accepts.
    for (const std::vector<std::string>& comando :
         {std::vector<std::string>{"check", (dir / "unicode.txt").string()},
          std::vector<std::string>{"show", (dir / "unicode.txt").string()},
          std::vector<std::string>{"install", (dir / "unicode.txt").string(), (dir / "dati").string()},
          std::vector<std::string>{"scramble", (dir / "unicode.txt").string(), (dir / "zel7.dat").string()}}) {
        const auto r = Esegui(comando);
        EXPECT_EQ(r.codice, 1) << comando[0];
        EXPECT_NE(r.err.find("il file \xC3\xA8 in UTF-16"), std::string::npos) << comando[0] << r.err;
        EXPECT_NE(r.err.find("UTF-8 o in Windows-1252"), std::string::npos) << comando[0] << r.err;
        // The file must not be read as a bank with no topics.
        EXPECT_EQ(r.out.find("argomenti: 0"), std::string::npos) << comando[0] << r.out;
    }
    // No command wrote anything: no folder for install and no output for scramble.
    EXPECT_EQ(Nomi(dir.Path()), std::vector<std::string>{"unicode.txt"});
}

// A UTF-8 bank with one Windows-1252 byte: refused with that byte's line,
// and nothing else blamed (taken as Windows-1252, the closing quotes of
// later questions would have been reported as bad characters instead).
TEST(Programma, MixedEncodingIsRefusedWithTheLineOfTheStrayByte) {
    TempDir dir;
    std::string piano = BancoUtf8(); // question 1 ends on line kNumeroArgomenti + 6
    // Line kNumeroArgomenti + 7 is "QI:102", + 8 is "QD" and + 9 is R1, whose text has a lone
    // single-byte character in an otherwise UTF-8 file.
    piano += "QI:102,1,1,1\nQD:Dove?\nR1:Torino \xE0 ok\nR2:b\nR3:c\nR4:d\n";
    // Questions 103 to 106 use quotes in UTF-8 multi-byte form; read as single-byte they would
    // look like faulty characters, which the check must not report.
    for (int n = 103; n <= 106; ++n)
        piano += "QI:" + std::to_string(n) +
                 ",1,1,1\nQD:Chi disse \xE2\x80\x9C" "eppur si muove\xE2\x80\x9D?\nR1:a\nR2:b\nR3:c\nR4:d\n";
    ScriviFile(dir / "misto.txt", piano);
    // The message names the line (kNumeroArgomenti + 9, R1 of question 102) and the byte in hex.
    const std::string riga = "riga " + std::to_string(Edizione::kNumeroArgomenti + 9) + ": il byte 0xE0";
    for (const std::vector<std::string>& comando :
         {std::vector<std::string>{"check", (dir / "misto.txt").string()},
          std::vector<std::string>{"install", (dir / "misto.txt").string(), (dir / "dati").string()}}) {
        const auto r = Esegui(comando);
        EXPECT_EQ(r.codice, 1) << comando[0];
        EXPECT_NE(r.err.find(riga), std::string::npos) << comando[0] << r.err;
        EXPECT_NE(r.err.find("tutto in UTF-8 o tutto in Windows-1252"), std::string::npos) << r.err;
        // No question problem may be reported: the refusal comes before the questions are checked.
        EXPECT_EQ((r.out + r.err).find("quesito"), std::string::npos) << r.out << r.err;
    }
    // install stopped before creating the folder.
    EXPECT_FALSE(fs::exists(dir / "dati"));
}

TEST(Programma, OverlongTopicTitleIsRefusedWithItsLine) {
    TempDir dir;
    // One character over the limit the tool exposes as kMaxTitolo.
    const std::string lungo(BancoTool::kMaxTitolo + 1, 'x');
    std::string piano = BancoUtf8();
    // "AM:Argomento 3" is 14 characters and is the third line of the bank, hence "riga 3" in the
    // message.
    piano.replace(piano.find("AM:Argomento 3"), 14, "AM:" + lungo);
    ScriviFile(dir / "lungo.txt", piano);
    // PreparaBancoPiano does not refuse the long title, so a scrambled bank with it can be built
    // and checked as well.
    ScriviFile(dir / "lungo.dat", BancoTool::PreparaBancoPiano(piano).banco);
    const std::string atteso = "riga 3: titolo dell'argomento di " + std::to_string(lungo.size()) +
                               " caratteri: al massimo " + std::to_string(BancoTool::kMaxTitolo);
    // The same message for the plain and the scrambled file: the limit is checked on the loaded
    // bank, not only on the plain text.
    for (const char* file : {"lungo.txt", "lungo.dat"}) {
        const auto r = Esegui({"check", (dir / file).string()});
        EXPECT_EQ(r.codice, 1) << file;
        EXPECT_NE(r.out.find(atteso), std::string::npos) << file << r.out;
    }
    const auto r = Esegui({"install", (dir / "lungo.txt").string(), (dir / "dati").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find(atteso), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "dati"));

    // At the limit it is a title like any other.
    piano.replace(piano.find(lungo), lungo.size(), std::string(BancoTool::kMaxTitolo, 'x'));
    ScriviFile(dir / "giusto.txt", piano);
    EXPECT_EQ(Esegui({"check", (dir / "giusto.txt").string()}).codice, 0);
}

TEST(Programma, ShowOfAPlainBankShowsItDecoded) {
    TempDir dir;
    ScriviFile(dir / "mio.txt", BancoUtf8());
    const auto r = Esegui({"show", (dir / "mio.txt").string()});
    EXPECT_EQ(r.codice, 0) << r.err;
    // The plain UTF-8 bank is shown exactly as the scrambled single-byte one would be.
    EXPECT_EQ(r.out, BancoTool::MostraBanco(Carica(BancoCp1252())));
    // The text goes back to UTF-8 on output, so the apostrophe given in UTF-8 comes back as the
    // same three bytes.
    EXPECT_NE(r.out.find("Qual \xC3\xA8 la capitale d\xE2\x80\x99Italia?"), std::string::npos) << r.out;
}

// ---------------------------------------------------------------------------
// Backups paired with their bank

// A data folder beside a "shipped" bank elsewhere, as the programs see them.
class Backup : public testing::Test {
protected:
    // Runs after the members are set up; `dir` exists by then, so its folders can be created.
    void SetUp() override {
        fs::create_directory(dir / "condivisa");
        ScriviFile(distribuito, "banco distribuito");
        fs::create_directory(dati);
    }

    // Lets test bodies call Timbro as the free tests do, through the file's own helper.
    std::string Timbro(std::time_t t) const { return ::Timbro(t); }

    // Declared before the paths below, so it is set up before them: they are built from it.
    TempDir dir;
    // Passed as the last argument to install, uninstall and restore, which compare backups with
    // this file and fall back to it when the folder has no bank of its own.
    const fs::path distribuito = dir / "condivisa" / "zel7.dat";
    const fs::path dati = dir / "dati";
    // Fixed time, as in the install tests; see Timbro.
    const std::time_t t = 1'800'000'000;
};

TEST_F(Backup, UninstallBringsBackTheShippedBanksStatisticsAndLog) {
    // The folder has no bank of its own, so these files belong to the shipped bank in use.
    ScriviFile(dati / "zel7.dat.rec", "statistiche del distribuito");
    ScriviFile(dati / "zel7.log", "registro del distribuito");

    // The bank in use is the shipped one, so a copy of it, not a move, is saved with the
    // statistics and log.
    auto esito = BancoTool::InstallaBanco("banco mio", dati, "zel7.dat", t, distribuito);
    ASSERT_TRUE(esito.ok);
    // The statistics went into a backup with a copy of the bank they count for.
    EXPECT_EQ(LeggiFile(dati / ("zel7.dat." + Timbro(t) + ".bak")), "banco distribuito");
    EXPECT_EQ(LeggiFile(dati / ("zel7.dat.rec." + Timbro(t) + ".bak")), "statistiche del distribuito");
    EXPECT_EQ(LeggiFile(dati / ("zel7.log." + Timbro(t) + ".bak")), "registro del distribuito");
    ScriviFile(dati / "zel7.dat.rec", "statistiche del mio");
    ScriviFile(dati / "zel7.log", "registro del mio");

    // Sixty seconds later, so the backups of this uninstall do not collide with those of the
    // install.
    esito = BancoTool::DisinstallaBanco(dati, "zel7.dat", t + 60, distribuito);
    ASSERT_TRUE(esito.ok);
    EXPECT_FALSE(fs::exists(dati / "zel7.dat"));
    // The statistics and log return from the backup whose bank matches the shipped one, the backup
    // made at install.
    EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche del distribuito");
    EXPECT_EQ(LeggiFile(dati / "zel7.log"), "registro del distribuito");
    // The own bank's are backups in their turn.
    EXPECT_EQ(LeggiFile(dati / ("zel7.dat." + Timbro(t + 60) + ".bak")), "banco mio");
    EXPECT_EQ(LeggiFile(dati / ("zel7.dat.rec." + Timbro(t + 60) + ".bak")), "statistiche del mio");
    EXPECT_EQ(LeggiFile(dati / ("zel7.log." + Timbro(t + 60) + ".bak")), "registro del mio");
}

TEST_F(Backup, UninstallTakesOnlyStatisticsOfTheSameBankAndTheNewestOnes) {
    // Oldest: statistics of a shipped bank that has changed since.
    ScriviFile(dati / ("zel7.dat." + Timbro(t) + ".bak"), "banco distribuito di prima");
    ScriviFile(dati / ("zel7.dat.rec." + Timbro(t) + ".bak"), "statistiche vecchie");
    // The newest backup pair whose bank equals the shipped one and that has statistics.
    ScriviFile(dati / ("zel7.dat." + Timbro(t + 1) + ".bak"), "banco distribuito");
    ScriviFile(dati / ("zel7.dat.rec." + Timbro(t + 1) + ".bak"), "statistiche giuste");
    // The same bank as the shipped one but no statistics, so there is nothing to restore from it.
    ScriviFile(dati / ("zel7.dat." + Timbro(t + 2) + ".bak"), "banco distribuito");
    // Newer than all but with no bank backup of its own, so nothing proves which bank these count
    // for.
    ScriviFile(dati / ("zel7.dat.rec." + Timbro(t + 3) + ".bak"), "statistiche di un banco ignoto");
    ScriviFile(dati / "zel7.dat", "banco mio");

    ASSERT_TRUE(BancoTool::DisinstallaBanco(dati, "zel7.dat", t + 60, distribuito).ok);
    // Of the backups with statistics, only the one at t + 1 has a bank equal to the shipped one.
    EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche giuste");
    // That backup holds no log, so none is restored.
    EXPECT_FALSE(fs::exists(dati / "zel7.log"));
    // The statistics not chosen stay as backups, untouched.
    EXPECT_TRUE(fs::exists(dati / ("zel7.dat.rec." + Timbro(t) + ".bak")));
    EXPECT_TRUE(fs::exists(dati / ("zel7.dat.rec." + Timbro(t + 3) + ".bak")));
}

TEST_F(Backup, ListIsNewestFirstAndIgnoresOtherFiles) {
    ScriviFile(dati / ("zel7.dat." + Timbro(t) + ".bak"), "banco distribuito");
    ScriviFile(dati / ("zel7.dat.rec." + Timbro(t) + ".bak"), "r");
    ScriviFile(dati / ("zel7.log." + Timbro(t + 5) + ".bak"), "l");
    ScriviFile(dati / ("zel7.dat." + Timbro(t + 9) + ".bak"), "banco mio");
    // None of these matches "zel7.dat.<stamp>.bak" with the stamp of Timbro: no stamp, another
    // stamp form, another base name, no .bak, or text after .bak.
    for (const char* altro : {"zel7.dat.bak", "zel7.dat.2026-1-1.bak", "altro.dat.20260101-000000.bak",
                              "zel7.dat.rec", "zel7.dat.20260101-000000.bak.txt"})
        ScriviFile(dati / altro, "x");

    const auto elenco = BancoTool::ElencaBackup(dati, "zel7.dat");
    // One entry per time stamp, whichever of bank, statistics and log it holds: t, t + 5 and t +
    // 9.
    ASSERT_EQ(elenco.size(), 3u);
    EXPECT_EQ(elenco[0].timbro, Timbro(t + 9));
    EXPECT_TRUE(elenco[0].bBanco && !elenco[0].bStatistiche && !elenco[0].bRegistro);
    // Matching is by the content of the backed-up bank: "banco mio" is not the shipped bank.
    EXPECT_FALSE(BancoTool::BancoDistribuito(elenco[0], distribuito));
    EXPECT_TRUE(!elenco[1].bBanco && !elenco[1].bStatistiche && elenco[1].bRegistro);
    EXPECT_TRUE(elenco[2].bBanco && elenco[2].bStatistiche && !elenco[2].bRegistro);
    EXPECT_TRUE(BancoTool::BancoDistribuito(elenco[2], distribuito));
}

TEST_F(Backup, RestoreSwapsWhatIsInUseWithTheChosenBackup) {
    // No bank of its own is in use, so the folder uses the shipped bank.
    ScriviFile(dati / ("zel7.dat." + Timbro(t) + ".bak"), "banco mio");
    ScriviFile(dati / ("zel7.dat.rec." + Timbro(t) + ".bak"), "statistiche del mio");
    ScriviFile(dati / "zel7.dat.rec", "statistiche del distribuito");

    // The fourth argument is the chosen backup's stamp; the fifth, as in install, the stamp for
    // backups of what is in use.
    auto esito = BancoTool::RipristinaBackup(dati, "zel7.dat", Timbro(t), t + 60, distribuito);
    ASSERT_TRUE(esito.ok) << esito.righe.back();
    EXPECT_EQ(LeggiFile(dati / "zel7.dat"), "banco mio");
    EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche del mio");
    // What was in use: the shipped bank's statistics, with a copy of it.
    EXPECT_EQ(LeggiFile(dati / ("zel7.dat." + Timbro(t + 60) + ".bak")), "banco distribuito");
    EXPECT_EQ(LeggiFile(dati / ("zel7.dat.rec." + Timbro(t + 60) + ".bak")), "statistiche del distribuito");

    // Back again: a backup of the shipped bank leaves the folder without a
    // bank of its own, so the shipped one is used.
    esito = BancoTool::RipristinaBackup(dati, "zel7.dat", Timbro(t + 60), t + 120, distribuito);
    ASSERT_TRUE(esito.ok) << esito.righe.back();
    // The chosen bank matches the shipped one, so no bank of its own is written; the folder falls
    // back to the shipped bank.
    EXPECT_FALSE(fs::exists(dati / "zel7.dat"));
    EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche del distribuito");
    EXPECT_EQ(LeggiFile(dati / ("zel7.dat." + Timbro(t + 120) + ".bak")), "banco mio");

    // A stamp with no backup fails.
    EXPECT_FALSE(BancoTool::RipristinaBackup(dati, "zel7.dat", "20000101-000000", t, distribuito).ok);
}

TEST(Programma, BackupListsAndRestoresAndUninstallBringsBackTheShippedStatistics) {
    TempDir dir;
    const fs::path dati = dir / "dati";
    fs::create_directory(dati);
    ScriviFile(dati / "zel7.dat.rec", "statistiche del distribuito");
    ScriviFile(dir / "mio.txt", BancoUtf8());

    // With no backups yet, the command says so and still succeeds.
    auto r = Esegui({"backup", dati.string()});
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(r.out, "nessuna copia di sicurezza in " + dati.string() + "\n");

    ASSERT_EQ(Esegui({"install", (dir / "mio.txt").string(), dati.string()}).codice, 0);
    // Statistics written while the user's bank was in use.
    ScriviFile(dati / "zel7.dat.rec", "statistiche del mio");
    r = Esegui({"uninstall", dati.string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche del distribuito");
    // The shipped bank beside the tool (written as the system names it).
    const auto inUso = r.out.find("banco in uso: ");
    ASSERT_NE(inUso, std::string::npos) << r.out;
    // The bank in use after uninstall is not in `dati`, so its path must not appear after "banco
    // in uso: ".
    EXPECT_EQ(r.out.find(dati.string(), inUso), std::string::npos) << r.out;
    // The build provides the shipped bank beside the tool; uninstall found it there.
    EXPECT_TRUE(fs::is_regular_file(ZEL7_SHIPPED_BANK));

    r = Esegui({"backup", dati.string()});
    EXPECT_EQ(r.codice, 0);
    const auto righe = Linee(r.out);
    // Backups at two stamps, the uninstall's newest first; the first and the last line are not
    // checked here.
    ASSERT_EQ(righe.size(), 4u) << r.out;
    // The first 15 characters are the stamp (8 digits, '-', 6 digits), and the text after it tells
    // what the backup holds.
    EXPECT_EQ(righe[1].substr(15), "  banco proprio, statistiche");
    EXPECT_EQ(righe[2].substr(15), "  banco distribuito");

    // The stamp is cut from the listing and given to --restore as its own argument.
    r = Esegui({"backup", "--restore", righe[1].substr(0, 15), dati.string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    // The restored bank is the user's own, as install wrote it.
    EXPECT_EQ(LeggiFile(dati / "zel7.dat"), BancoTool::PreparaBancoPiano(BancoUtf8()).banco);
    EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche del mio");
    EXPECT_NE(r.out.find("banco in uso: " + (dati / "zel7.dat").string()), std::string::npos) << r.out;

    // The "--restore=" form takes the stamp in the same argument.
    r = Esegui({"backup", "--restore=20000101-000000", dati.string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("nessuna copia di sicurezza 20000101-000000"), std::string::npos) << r.err;
    // --restore with no stamp is a usage error.
    EXPECT_EQ(Esegui({"backup", "--restore"}).codice, 2);
}

} // namespace

// ---------------------------------------------------------------------------
// padronanza

namespace {

ModMemoria::cPadronanza PadronanzaProva() {
    ModMemoria::cPadronanza p;
    // Fields in the order of the CSV columns: title, questions, new, learning, consolidated, due
    // today. The counts of this topic add up: 4 + 3 + 3 = 10.
    p.argomenti.push_back({"Attualit\xE0 e cultura", 10, 4, 3, 3, 2});
    // The semicolon inside the title tests CSV quoting.
    p.argomenti.push_back({"Logica; numeri", 5, 5, 0, 0, 0});
    p.nDaRipassare = 2;
    p.esame.nDomande = 15;
    // With a fractional part, so the decimal comma shows in the output.
    p.esame.dAttese = 9.25;
    p.esame.nMinimo = 7;
    // The range printed after the expected figure.
    p.esame.nMassimo = 11;
    return p;
}

} // namespace

TEST(Padronanza, CsvAsSpreadsheetsInItalianLocalesReadIt) {
    const ModMemoria::cStorico storico(4);
    // Semicolons separate the fields, the decimal mark is a comma, lines end in CRLF and text is
    // UTF-8. The title with a semicolon is quoted, and 9.25 comes out as "9,2". The exam line
    // gives its size and the language passed in.
    EXPECT_EQ(BancoTool::TestoPadronanza(PadronanzaProva(), storico, "inglese", true),
              "argomento;quesiti;nuove;in apprendimento;consolidate;da ripassare oggi\r\n"
              "Attualit\xC3\xA0 e cultura;10;4;3;3;2\r\n"
              "\"Logica; numeri\";5;5;0;0;0\r\n"
              "Esame (15 quesiti, inglese);9,2;7;11\r\n");
}

// Too few questions answered for an estimate: the CSV leaves its fields
// empty, the text says why instead of a figure.
TEST(Padronanza, NoEstimateBeforeAnExamsWorthOfAnswers) {
    const ModMemoria::cStorico storico(4);
    ModMemoria::cPadronanza p = PadronanzaProva();
    // 12 distinct questions answered out of the 15 an exam has, too few for an estimate.
    p.evidenza = {12, 15};
    const std::string csv = BancoTool::TestoPadronanza(p, storico, "inglese", true);
    // The exam line keeps its three separators with empty fields, so the column count stays the
    // same.
    EXPECT_NE(csv.find("\r\nEsame (15 quesiti, inglese);;;\r\n"), std::string::npos) << csv;
    const std::string t = BancoTool::TestoPadronanza(p, storico, "inglese", false);
    EXPECT_NE(t.find("Se l'esame fosse oggi (15 quesiti, inglese): non ancora disponibile: servono "
                     "risposte ad almeno 15 quesiti diversi, tanti quanti ne ha l'esame (finora "
                     "12).\n"),
              std::string::npos)
        << t;
    // No figure may leak into the text when there is no estimate.
    EXPECT_EQ(t.find("9,2"), std::string::npos) << t;
}

TEST(Padronanza, TextGivesTheThreeFiguresAndWhereTheyCameFrom) {
    ModMemoria::cStorico storico(4);
    std::string t = BancoTool::TestoPadronanza(PadronanzaProva(), storico, "inglese", false);
    // Columns line up by characters, not bytes.
    EXPECT_NE(t.find("\nAttualit\xC3\xA0 e cultura                  10      4                 3"
                     "            3                  2\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Totale"), std::string::npos);
    EXPECT_NE(t.find("Da ripassare oggi: 2\n"), std::string::npos);
    EXPECT_NE(t.find("Se l'esame fosse oggi (15 quesiti, inglese): 9,2 risposte esatte attese, "
                     "fra 7 e 11"),
              std::string::npos)
        << t;
    // The default history gives no note on the log.
    EXPECT_EQ(t.find("Registro"), std::string::npos);
    // Three questions counted only in the statistics file lead to a note on an incomplete log.
    storico.nDaStatistiche = 3;
    t = BancoTool::TestoPadronanza(PadronanzaProva(), storico, "inglese", false);
    EXPECT_NE(t.find("Registro incompleto: 3 quesiti"), std::string::npos);
    storico.bRegistroMancante = true;
    t = BancoTool::TestoPadronanza(PadronanzaProva(), storico, "inglese", false);
    EXPECT_NE(t.find("Registro mancante"), std::string::npos);
    // No log and no counts: a user who has not started; nothing to say.
    storico.nDaStatistiche = 0;
    t = BancoTool::TestoPadronanza(PadronanzaProva(), storico, "inglese", false);
    EXPECT_EQ(t.find("Registro"), std::string::npos);
}

namespace {

// "dd/MM/yyyy HH:mm:ss" of `giorniFa` days before now, local time.
std::string DataLog(int giorniFa) {
    // 86400 seconds per day; the dates are relative to now, so answers stay in the past and at
    // fixed distances whenever the test runs.
    const std::time_t t = std::time(nullptr) - static_cast<std::time_t>(giorniFa) * 86400;
    char buf[32];
    // The date format of the log lines below.
    std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", std::localtime(&t));
    return buf;
}

} // namespace

TEST(Programma, PadronanzaReadsLogAndStatisticsOfABank) {
    // Topic 1 has three questions: 1 answered right on spaced days, 2
    // answered wrong yesterday, 3 never; topic 10 holds the language
    // question 4, which counts only for its language.
    TempDir dir;
    std::string piano;
    for (int t = 1; t <= Edizione::kNumeroArgomenti; ++t)
        piano += "AM:Argomento " + std::to_string(t) + "\n";
    for (int c = 1; c <= 3; ++c)
        piano += "QI:" + std::to_string(c) + ",1,0,1\nQD:d\nR1:a\nR2:b\nR3:c\nR4:e\n";
    // Question number kPrimoIDLingue in topic 10.
    piano += "QI:" + std::to_string(Edizione::kPrimoIDLingue) + ",10,0,1\nQD:d\nR1:a\nR2:b\nR3:c\nR4:e\n";
    // The bank is written already scrambled, as the program finds it in a data folder.
    ScriviFile(dir / "banco.dat", BancoTool::PreparaBancoPiano(piano).banco);
    std::string log;
    // Four right answers to question 1, 60, 40, 20 and 3 days ago.
    for (int g : {60, 40, 20, 3})
        log += "DOM:" + DataLog(g) + "|1|1\r\n";
    // One wrong answer to question 2, yesterday; question 3 never appears in the log.
    log += "DOM:" + DataLog(1) + "|2|0\r\n";
    ScriviFile(dir / "zel7.log", log);

    // The statistics file does not exist, so only the log counts.
    auto r = Esegui({"padronanza", "--csv", "--log", (dir / "zel7.log").string(), "--statistiche",
                     (dir / "manca.rec").string(), (dir / "banco.dat").string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    const auto righe = BancoTool::Righe(r.out);
    // Header, one line per topic (ten here) and the exam line.
    ASSERT_EQ(righe.size(), 12u) << r.out;
    EXPECT_EQ(righe[0], "argomento;quesiti;nuove;in apprendimento;consolidate;da ripassare oggi");
    // Three questions in topic 1: one new, one learning and one consolidated, with one due today.
    EXPECT_EQ(righe[1], "Argomento 1;3;1;1;1;1");
    EXPECT_EQ(righe[10].rfind("Argomento 10;", 0), 0u);
    EXPECT_EQ(righe[11].rfind("Esame (", 0), 0u);

    // The plain report: the three figures. Without a log the statistics
    // file's counts stand in (question 3: 2 right, 1 wrong), undated and so
    // due, and the report says where its figures came from.
    std::string rec(60, '\0');
    // All other bytes stay zero, so only these three counts are set.
    rec[40] = 3; // shown
    rec[48] = 2; // right
    rec[52] = 1; // wrong
    ScriviFile(dir / "zel7.dat.rec", rec);
    r = Esegui({"padronanza", "--log", (dir / "manca.log").string(), "--statistiche",
                (dir / "zel7.dat.rec").string(), (dir / "banco.dat").string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_NE(r.out.find("Argomento 1 "), std::string::npos) << r.out;
    // With no log, the counts have no dates, so the question counted is due at once.
    EXPECT_NE(r.out.find("Da ripassare oggi: 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Se l'esame fosse oggi ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Registro mancante"), std::string::npos) << r.out;

    // A bank that does not exist fails with 1.
    EXPECT_EQ(Esegui({"padronanza", (dir / "nessuno.dat").string()}).codice, 1);
}

// What padronanza leaves out, and that it says so: a clock set wrong, lines
// it cannot read, a log with CR alone as line end, a log or statistics file
// that is no regular file. A file there but unreadable fails the command.
TEST(Programma, PadronanzaSaysWhatItLeftOutAndWhy) {
    TempDir dir;
    std::string piano;
    for (int t = 1; t <= Edizione::kNumeroArgomenti; ++t)
        piano += "AM:Argomento " + std::to_string(t) + "\n";
    for (int c = 1; c <= 3; ++c)
        piano += "QI:" + std::to_string(c) + ",1,0,1\nQD:d\nR1:a\nR2:b\nR3:c\nR4:e\n";
    ScriviFile(dir / "banco.dat", BancoTool::PreparaBancoPiano(piano).banco);
    // One line of another form, put first in each log; it is not counted among unreadable lines.
    const std::string estrazione = "DOM:10/03/2025 09:00:00|1|zel7.dat|0|30|False|True|0|0|1";
    struct Caso {
        const char* nome;
        // A folder in place of the log must make the command fail.
        std::string log;          // empty: a folder in its place
        std::vector<std::string> attese; // texts the output must hold
        // Expected exit code.
        int codice;
        std::string errore;       // text the error output must hold
    };
    // "Today" is 2025-03-12 for each case. The clock case has two answers dated in 2090, after
    // today, and one in 2000, left out as dated too early. The unreadable case has "DOM:xx|1|1"
    // and "garbage": two lines. With CR alone the two wrong answers are still read, so topic 1
    // shows 3 questions, 1 new and 2 learning.
    const std::vector<Caso> casi = {
        {"clock set wrong",
         estrazione + "\r\nDOM:10/03/2025 09:01:00|1|1\r\nDOM:01/01/2090 10:00:00|2|1\r\n"
                      "DOM:02/01/2090 10:00:00|3|1\r\nDOM:01/01/2000 10:00:00|3|0\r\n",
         {"Lasciate fuori 2 risposte datate dopo oggi", "Lasciate fuori 1 risposta datata prima"},
         0, ""},
        {"unreadable lines",
         estrazione + "\r\nDOM:10/03/2025 09:01:00|1|1\r\nDOM:xx|1|1\r\ngarbage\r\n",
         {"Ignorate 2 righe illeggibili del registro."}, 0, ""},
        {"CR alone", estrazione + "\rDOM:10/03/2025 09:01:00|1|0\rDOM:10/03/2025 09:02:00|2|0\r",
         {"Argomento 1                           3      1                 2"}, 0, ""},
        {"folder", "", {"non \xC3\xA8 un file regolare"}, 1, "il registro"},
    };
    for (const Caso& c : casi) {
        // Each case gets its own log path, so a case cannot see the previous one's file.
        const fs::path log = dir / (std::string(c.nome) + ".log");
        if (c.log.empty())
            fs::create_directory(log);
        else
            ScriviFile(log, c.log);
        // --oggi sets the day used instead of the real date, so the dates in the logs are judged
        // against a fixed day.
        const auto r = Esegui({"padronanza", "--oggi", "2025-03-12", "--log", log.string(),
                               "--statistiche", (dir / "manca.rec").string(),
                               (dir / "banco.dat").string()});
        EXPECT_EQ(r.codice, c.codice) << c.nome << '\n' << r.err;
        for (const std::string& t : c.attese)
            EXPECT_NE(r.out.find(t), std::string::npos) << c.nome << ": " << t << '\n' << r.out;
        // An empty expected error always matches, so cases that succeed check nothing on standard
        // error.
        EXPECT_NE(r.err.find(c.errore), std::string::npos) << c.nome << '\n' << r.err;
    }
    // A folder for the statistics: named, and a failure.
    fs::create_directory(dir / "cartella.rec");
    ScriviFile(dir / "ok.log", estrazione + "\r\n");
    const auto r = Esegui({"padronanza", "--oggi", "2025-03-12", "--log", (dir / "ok.log").string(),
                           "--statistiche", (dir / "cartella.rec").string(), (dir / "banco.dat").string()});
    // A folder given as the statistics file fails the command.
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("le statistiche"), std::string::npos) << r.err;
    // The report on standard output still says why.
    EXPECT_NE(r.out.find("Il file delle statistiche non \xC3\xA8 un file regolare"), std::string::npos)
        << r.out;
    // A date that is none.
    EXPECT_EQ(Esegui({"padronanza", "--oggi", "2025-02-30", (dir / "banco.dat").string()}).codice, 2);
}
