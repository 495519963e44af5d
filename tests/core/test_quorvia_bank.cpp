// The bank tool: its steps called directly, and the program run as a
// process for what only the program does (arguments, exit status, raw
// standard input and output).

#include "bancotool.h"
#include "documento.h"
#include "edizione.h"
#include "encoding.h"
#include "testsupport.h"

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

zel7test::Risultato Esegui(const std::vector<std::string>& argomenti, std::string_view input = {}) {
    return zel7test::EseguiProgramma(ZEL7_TOOL, argomenti, input);
}

std::vector<std::string> Linee(const std::string& s) {
    std::vector<std::string> v;
    for (const auto riga : BancoTool::Righe(s))
        v.emplace_back(riga);
    return v;
}

// The "AM:" lines of a plain bank.
std::string SoloArgomenti(int nArgomenti = Edizione::kNumeroArgomenti) {
    std::string b;
    for (int t = 1; t <= nArgomenti; ++t)
        b += Crlf({"AM:Argomento " + std::to_string(t)});
    return b;
}

// A plain bank with the edition's topic count and two sound questions;
// `extra` lines are appended.
std::string BancoPiano(std::initializer_list<std::string_view> extra = {},
                       int nArgomenti = Edizione::kNumeroArgomenti) {
    std::string b = SoloArgomenti(nArgomenti);
    b += Crlf({"QI:101,1,1,2", "QD:Qual \xE8 la capitale d'Italia?", "R1:Milano", "R2:Roma",
               "R3:Torino", "R4:Napoli", "QI:102,2,9,1",
               "QD:Quanti sono i <u>giorni</u> della settimana?", "R1:Sette", "R2:Otto", "R3:Sei",
               "R4:Cinque"});
    for (const auto riga : extra)
        b += Crlf({riga});
    return b;
}

cDocumento Carica(std::string_view piano) {
    cDocumento doc;
    doc.LoadFromBuffer(BancoTool::CifraBancoPiano(piano));
    return doc;
}

// ---------------------------------------------------------------------------
// Steps

struct Cifratura {
    const char* nome;
    std::string piano;
    std::string atteso;
};

class CifraBancoPiano : public testing::TestWithParam<Cifratura> {};

TEST_P(CifraBancoPiano, ScramblesQuestionAndAnswerLinesOnly) {
    EXPECT_EQ(BancoTool::CifraBancoPiano(GetParam().piano), GetParam().atteso);
}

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
    EXPECT_EQ(BancoTool::UltimeLettere("3997\tI\r\n3998\tF\n\r\n3999\tS\n4000\tT"), "IFST");
    EXPECT_EQ(BancoTool::UltimeLettere(""), "");
}

TEST(ControllaBanco, SoundBankHasNoProblemAndASummary) {
    const auto esito = BancoTool::ControllaBanco(Carica(BancoPiano()));
    EXPECT_TRUE(esito.problemi.empty()) << esito.problemi.front();
    EXPECT_EQ(esito.riepilogo, "argomenti: " + std::to_string(Edizione::kNumeroArgomenti) +
                                   ", quesiti: 2, risposte per quesito: 4, annullati: 1");
}

struct Problema {
    const char* nome;
    std::string piano;
    std::string segnalato; // part of the one problem line expected
};

class ControllaBancoProblemi : public testing::TestWithParam<Problema> {};

TEST_P(ControllaBancoProblemi, ReportsExactlyTheProblem) {
    const auto esito = BancoTool::ControllaBanco(Carica(GetParam().piano));
    ASSERT_EQ(esito.problemi.size(), 1u) << (esito.problemi.empty() ? "" : esito.problemi[0]);
    EXPECT_NE(esito.problemi[0].find(GetParam().segnalato), std::string::npos) << esito.problemi[0];
}

const std::string kRisposte = "R1:a\r\nR2:b\r\nR3:c\r\nR4:d";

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

TEST_P(ControllaBancoNonVuoti, TextOfMarkupOnlyIsNotEmpty) {
    const std::string domanda = std::string("QD:") + GetParam();
    const std::string risposta = std::string("R3:") + GetParam();
    const auto esito = BancoTool::ControllaBanco(Carica(
        BancoPiano({"QI:103,1,1,1", domanda, "R1:a", "R2:b", risposta, "R4:d"})));
    EXPECT_TRUE(esito.problemi.empty()) << esito.problemi.front();
}

INSTANTIATE_TEST_SUITE_P(Casi, ControllaBancoNonVuoti,
                         testing::Values("<br>", " <u></u> ", "&gt;", "&amp;lt;", "  \x85  ",
                                         "\x93", "&nbsp;", " . "));

TEST(ControllaBanco, TextsThatDoNotDecodeCleanly) {
    cDocumento doc = Carica(BancoPiano());
    doc.Quesiti().Item(1)->Descrizione += "Q7"; // stray symbols
    doc.Quesiti().Item(2)->SetRisposta(3, "Q7MZ!");
    const auto esito = BancoTool::ControllaBanco(doc);
    ASSERT_EQ(esito.problemi.size(), 2u);
    EXPECT_NE(esito.problemi[0].find("quesito 1 (n. 101): testo della domanda non si decodifica"),
              std::string::npos);
    EXPECT_NE(esito.problemi[1].find("testo della risposta C non si decodifica"),
              std::string::npos);
}

TEST(MostraBanco, ShowsEveryQuestionInUtf8WithTheCorrectAnswerMarked) {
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
    const auto r = Esegui(GetParam());
    EXPECT_EQ(r.codice, 2);
    EXPECT_NE(r.err.find("Uso:"), std::string::npos);
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Argomenti, UsoErrato,
    testing::Values(std::vector<std::string>{}, std::vector<std::string>{"boh"},
                    std::vector<std::string>{"scramble", "a"},
                    std::vector<std::string>{"scramble", "a", "b", "c"},
                    std::vector<std::string>{"encode", "--dash"},
                    std::vector<std::string>{"encode", "--dashes", "x"},
                    std::vector<std::string>{"decode", "x"}, std::vector<std::string>{"letters"},
                    std::vector<std::string>{"check"}, std::vector<std::string>{"show", "a", "b"}));

TEST(Programma, HelpGoesToStandardOutput) {
    const auto r = Esegui({"--help"});
    EXPECT_EQ(r.codice, 0);
    EXPECT_NE(r.out.find("quorvia-bank scramble"), std::string::npos);
}

TEST(Programma, EncodeOfThreeBytesIsExactlyFiveSymbols) {
    const auto r = Esegui({"encode"}, "abc");
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(r.out, CodificaTesto("abc"));
    EXPECT_EQ(r.out.size(), 5u);
    EXPECT_EQ(r.err, "");
}

TEST(Programma, EncodeWithDashesAndEmptyInput) {
    EXPECT_EQ(Esegui({"encode", "--dashes"}, "abcdefg").out, CodificaTesto("abcdefg", true));
    const auto vuoto = Esegui({"encode"});
    EXPECT_EQ(vuoto.codice, 0);
    EXPECT_EQ(vuoto.out, "");
}

TEST(Programma, RawBytesSurviveEncodeAndDecode) {
    std::string tutti;
    for (int c = 0; c < 256; ++c)
        tutti += static_cast<char>(c);
    tutti += "\r\n"; // 258 bytes: a whole number of groups, no padding
    const auto cifrato = Esegui({"encode"}, tutti);
    ASSERT_EQ(cifrato.codice, 0);
    EXPECT_EQ(cifrato.out, CodificaTesto(tutti));
    const auto chiaro = Esegui({"decode"}, cifrato.out);
    EXPECT_EQ(chiaro.codice, 0);
    EXPECT_EQ(chiaro.out, tutti);
}

TEST(Programma, DecodeOfGarbageStillSucceeds) {
    const auto r = Esegui({"decode"}, std::string("!!!!!\xFF\xFE\x00\x01\x02-Q7", 13));
    EXPECT_EQ(r.codice, 0);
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
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), BancoTool::CifraBancoPiano(piano));

    cDocumento doc;
    doc.LoadFromText(dir / "zel7.dat");
    ASSERT_EQ(doc.Quesiti().Count(), 2);
    EXPECT_EQ(doc.Quesiti().Item(1)->VisualDescrizione(), "Qual \xE8 la capitale d'Italia?");
    EXPECT_EQ(doc.Quesiti().Item(1)->VisualRisposta(2), "Roma");
}

TEST(Programma, ScrambleFailuresExitWithOneAndWriteNothing) {
    TempDir dir;
    auto r = Esegui({"scramble", (dir / "manca.uncomp").string(), (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_FALSE(fs::exists(dir / "zel7.dat"));
    EXPECT_EQ(r.out, "");

    ScriviFile(dir / "zel7.uncomp", BancoPiano());
    r = Esegui({"scramble", (dir / "zel7.uncomp").string(), (dir / "manca" / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_EQ(r.out, "");
}

TEST(Programma, LettersPrintsTheJoinedLetters) {
    TempDir dir;
    ScriviFile(dir / "lingue.txt", "3997\tI\r\n3998\tF\r\n3999\tS\r\n4000\tT\r\n");
    const auto r = Esegui({"letters", (dir / "lingue.txt").string()});
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(r.out, "IFST\n");
    EXPECT_EQ(Esegui({"letters", (dir / "manca.txt").string()}).codice, 1);
}

TEST(Programma, CheckOfASoundBankPrintsOnlyTheSummary) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat", BancoTool::CifraBancoPiano(BancoPiano()));
    const auto r = Esegui({"check", (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(Linee(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.out.rfind("argomenti: ", 0), 0u);
}

TEST(Programma, CheckListsEveryProblemAndExitsWithOne) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat",
               BancoTool::CifraBancoPiano(BancoPiano({"QI:101,99,1,7", "QD:Testo", kRisposte})));
    const auto r = Esegui({"check", (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_EQ(Linee(r.out).size(), 4u) << r.out; // summary, topic, answer, number
}

TEST(Programma, CheckAndShowOfAMissingBankExitWithOne) {
    TempDir dir;
    for (const char* comando : {"check", "show"}) {
        const auto r = Esegui({comando, (dir / "manca.dat").string()});
        EXPECT_EQ(r.codice, 1) << comando;
        EXPECT_NE(r.err.find("manca.dat"), std::string::npos) << comando;
        EXPECT_EQ(Esegui({comando, dir.Path().string()}).codice, 1) << comando;
    }
}

TEST(Programma, CheckOfASparseTerabyteBankIsAnOrdinaryError) {
    TempDir dir;
    // A sound beginning, then a terabyte that the file only claims to hold.
    ScriviFile(dir / "zel7.dat", BancoTool::CifraBancoPiano(BancoPiano()));
    zel7test::AllungaSparso(dir / "zel7.dat", std::uintmax_t{1} << 40);
    for (const char* comando : {"check", "show"}) {
        const auto r = Esegui({comando, (dir / "zel7.dat").string()});
        EXPECT_EQ(r.codice, 1) << comando << r.err;
        EXPECT_NE(r.err.find("impossibile leggere"), std::string::npos) << comando << r.err;
        EXPECT_EQ(r.out, "") << comando;
    }
}

TEST(Programma, ShowPrintsTheBank) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat", BancoTool::CifraBancoPiano(BancoPiano()));
    const auto r = Esegui({"show", (dir / "zel7.dat").string()});
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(r.out, BancoTool::MostraBanco(Carica(BancoPiano())));
}

// ---------------------------------------------------------------------------
// The user's own bank: encodings, install and uninstall

// The sample plain bank with an accented topic title, in UTF-8.
std::string BancoUtf8() {
    std::string b = "AM:Attualit\xC3\xA0 e cultura\n";
    for (int t = 2; t <= Edizione::kNumeroArgomenti; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\n";
    b += "QI:101,1,1,2\nQD:Qual \xC3\xA8 la capitale d\xE2\x80\x99Italia?\nR1:Milano\nR2:Roma\n"
         "R3:Torino\nR4:Napoli\n";
    return b;
}

// The same bank as its author's Windows-1252 editor saves it.
std::string BancoCp1252() {
    std::string b = "AM:Attualit\xE0 e cultura\r\n";
    for (int t = 2; t <= Edizione::kNumeroArgomenti; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\r\n";
    b += "QI:101,1,1,2\r\nQD:Qual \xE8 la capitale d\x92Italia?\r\nR1:Milano\r\nR2:Roma\r\n"
         "R3:Torino\r\nR4:Napoli\r\n";
    return b;
}

TEST(BancoPianoCodifiche, Utf8AndCodePageGiveTheSameScrambledBank) {
    const auto cp = BancoTool::PreparaBancoPiano(BancoCp1252());
    ASSERT_EQ(cp.errore, "");
    for (const std::string& utf8 : {BancoUtf8(), "\xEF\xBB\xBF" + BancoUtf8()}) {
        const auto u = BancoTool::PreparaBancoPiano(utf8);
        ASSERT_EQ(u.errore, "");
        EXPECT_EQ(u.banco, cp.banco);
    }
    cDocumento doc;
    doc.LoadFromBuffer(cp.banco);
    EXPECT_EQ(doc.Argomenti().Item(1)->Descrizione, "Attualit\xE0 e cultura");
    EXPECT_EQ(doc.Quesiti().Item(1)->VisualDescrizione(), "Qual \xE8 la capitale d\x92Italia?");
}

TEST(BancoPianoCodifiche, TellsPlainFromScrambled) {
    EXPECT_TRUE(BancoTool::BancoPiano(BancoCp1252()));
    EXPECT_FALSE(BancoTool::BancoPiano(BancoTool::CifraBancoPiano(BancoCp1252())));
}

TEST(Programma, UnrepresentableCharacterIsRefusedWithItsLineAndNothingIsWritten) {
    TempDir dir;
    std::string piano = BancoUtf8();
    piano += "QI:102,1,1,1\nQD:Chi era \xC5\x81ukasz?\nR1:a\nR2:b\nR3:c\nR4:d\n";
    ScriviFile(dir / "piano.txt", piano);
    const int riga = Edizione::kNumeroArgomenti + 8;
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
        EXPECT_FALSE(fs::exists(dir / "zel7.dat")) << comando[0];
    }
}

TEST(Programma, CheckReadsAPlainBankAndNamesAWrongTopicCount) {
    TempDir dir;
    ScriviFile(dir / "buono.txt", BancoUtf8());
    auto r = Esegui({"check", (dir / "buono.txt").string()});
    EXPECT_EQ(r.codice, 0) << r.out;

    std::string undici = "AM:In pi\xC3\xB9\n" + BancoUtf8();
    ScriviFile(dir / "undici.txt", undici);
    r = Esegui({"check", (dir / "undici.txt").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.out.find("il banco ha 11 argomenti: questa edizione ne richiede 10"),
              std::string::npos)
        << r.out;
    // install refuses it and leaves the folder alone.
    ScriviFile(dir / "zel7.dat", "vecchio");
    r = Esegui({"install", (dir / "undici.txt").string(), dir.Path().string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("il banco ha 11 argomenti: questa edizione ne richiede 10"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), "vecchio");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator{}), 3);
}

// Files of a folder, by name.
std::vector<std::string> Nomi(const fs::path& cartella) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(cartella))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

std::string Timbro(std::time_t t) {
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", std::localtime(&t));
    return buf;
}

TEST(InstallaBanco, KeepsBankAndStatisticsAsBackupsAndNeverOverwritesOne) {
    TempDir dir;
    const std::time_t t = 1'800'000'000;
    ScriviFile(dir / "zel7.dat", "banco 1");
    ScriviFile(dir / "zel7.dat.rec", "statistiche 1");
    // A backup of this very second exists already: it must survive.
    ScriviFile(dir / ("zel7.dat." + Timbro(t) + ".bak"), "vecchia copia");

    auto esito = BancoTool::InstallaBanco("banco 2", dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), "banco 2");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t) + ".bak")), "vecchia copia");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t + 1) + ".bak")), "banco 1");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat.rec." + Timbro(t + 1) + ".bak")), "statistiche 1");
    EXPECT_FALSE(fs::exists(dir / "zel7.dat.rec")); // the new bank starts afresh

    // Same second again: the next free one, nothing lost.
    esito = BancoTool::InstallaBanco("banco 3", dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t + 2) + ".bak")), "banco 2");
    EXPECT_EQ(Nomi(dir.Path()).size(), 5u);

    // Uninstall turns it into a backup as well.
    esito = BancoTool::DisinstallaBanco(dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_FALSE(fs::exists(dir / "zel7.dat"));
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t) + ".bak")), "vecchia copia");
    EXPECT_EQ(Nomi(dir.Path()).size(), 5u);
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
    ScriviFile(dir / ("zel7.log." + Timbro(t) + ".bak"), "registro 0");

    auto esito = BancoTool::InstallaBanco("banco 2", dir.Path(), "zel7.dat", t);
    ASSERT_TRUE(esito.ok);
    EXPECT_FALSE(fs::exists(dir / "zel7.log"));
    EXPECT_EQ(LeggiFile(dir / ("zel7.log." + Timbro(t) + ".bak")), "registro 0");
    EXPECT_EQ(LeggiFile(dir / ("zel7.log." + Timbro(t + 1) + ".bak")), "registro 1");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat.rec." + Timbro(t + 1) + ".bak")), "statistiche 1");

    // The new bank's log, written meanwhile, goes with it on uninstall.
    ScriviFile(dir / "zel7.log", "registro 2");
    esito = BancoTool::DisinstallaBanco(dir.Path(), "zel7.dat", t + 5);
    ASSERT_TRUE(esito.ok);
    EXPECT_FALSE(fs::exists(dir / "zel7.log"));
    EXPECT_EQ(LeggiFile(dir / ("zel7.log." + Timbro(t + 5) + ".bak")), "registro 2");
    EXPECT_EQ(LeggiFile(dir / ("zel7.dat." + Timbro(t + 5) + ".bak")), "banco 2");
}

TEST(InstallaBanco, CreatesAMissingFolder) {
    TempDir dir;
    const auto esito = BancoTool::InstallaBanco("b", dir / "a" / "b", "zel7.dat", 0);
    ASSERT_TRUE(esito.ok);
    EXPECT_EQ(Nomi(dir / "a" / "b"), std::vector<std::string>{"zel7.dat"});
}

TEST(Programma, InstallOfAUtf8BankMakesItTheBankOfTheFolder) {
    TempDir dir;
    ScriviFile(dir / "mio.txt", BancoUtf8());
    auto r = Esegui({"install", (dir / "mio.txt").string(), (dir / "dati").string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(LeggiFile(dir / "dati" / "zel7.dat"),
              BancoTool::PreparaBancoPiano(BancoCp1252()).banco);
    r = Esegui({"uninstall", (dir / "dati").string()});
    EXPECT_EQ(r.codice, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "dati" / "zel7.dat"));
    EXPECT_EQ(Nomi(dir / "dati").size(), 1u);
}

TEST(Programma, VersionIsTheProductVersion) {
    const auto r = Esegui({"--version"});
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(r.out.rfind("quorvia-bank 3.17.", 0), 0u) << r.out;
}

} // namespace
