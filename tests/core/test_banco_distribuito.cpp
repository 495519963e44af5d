// The bank that ships (bin/zel7.dat, scrambled by the build from
// data/zel7.uncomp) and its language letter table (data/lingue.txt) must
// agree with each other and with what the trainer expects of them.

#include "tools/bancotool.h"
#include "bank/documento.h"
#include "bank/edizione.h"
#include "bank/encoding.h"
#include "tests/core/support/testsupport.h"
#include "data/lingue.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using ModEncoding::DecodificaTesto;

// Loads the shipped bank and its language table once per test. Every test then compares the two
// against each other or against Edizione constants.
class BancoDistribuito : public testing::Test {
protected:
    void SetUp() override {
        // Both paths come from the build; the bank is produced from data/zel7.uncomp.
        ASSERT_TRUE(fs::is_regular_file(ZEL7_SHIPPED_BANK))
            << ZEL7_SHIPPED_BANK << " is missing: data/zel7.uncomp has not been built";
        ASSERT_TRUE(fs::is_regular_file(ZEL7_LANGUAGE_FILE)) << ZEL7_LANGUAGE_FILE << " is missing";
        doc.LoadFromText(ZEL7_SHIPPED_BANK);
        // A non-empty bank is required here, so later ratios, such as the tenth-per-letter check,
        // never compare against zero questions.
        ASSERT_GT(doc.Quesiti().Count(), 0);
        // A fatal failure inside LeggiTabella only returns from that helper, but Google Test
        // records it and then skips the test body.
        LeggiTabella();
    }

    // Lines "NNNN<TAB>L": the k-th line must name official number
    // 3997 + k - 1, its letter is the table's k-th letter.
    void LeggiTabella() {
        const std::string testo = zel7test::LeggiFile(ZEL7_LANGUAGE_FILE);
        // Each non-empty line must carry the next number in turn, so gaps, repeats or reordering
        // all fail.
        int atteso = Edizione::kPrimoIDLingue;
        for (const auto riga : BancoTool::Righe(testo)) {
            // Blank lines, such as a final newline's, are skipped without using up a number.
            if (riga.empty())
                continue;
            const auto tab = riga.find('\t');
            ASSERT_NE(tab, std::string_view::npos) << "line without tab: " << riga;
            int id = 0;
            // The part before the tab must parse as a whole integer.
            ASSERT_TRUE(LeggiIntero(riga.substr(0, tab), id)) << riga;
            ASSERT_EQ(id, atteso) << "lines out of order at " << riga;
            // Exactly one character must follow the tab; for a line "4000\tF" the tab is at 4 and
            // the size is 6.
            ASSERT_EQ(riga.size(), tab + 2) << "one letter after the tab: " << riga;
            // After the loop, tabella[k] is the letter of official number kPrimoIDLingue + k.
            tabella += riga.back();
            ++atteso;
        }
    }

    static bool Contiene(std::string_view testo, std::string_view cerca) {
        return testo.find(cerca) != std::string_view::npos;
    }

    cDocumento doc;
    std::string tabella;
};

// The bank must pass the tool's own check, with exit code 0 and a single line of output.
TEST_F(BancoDistribuito, ToolCheckFindsNoProblem) {
    const auto r = zel7test::EseguiProgramma(ZEL7_TOOL, {"check", ZEL7_SHIPPED_BANK});
    EXPECT_EQ(r.codice, 0) << r.out << r.err;
    EXPECT_EQ(BancoTool::Righe(r.out).size(), 1u) << r.out;
}

// The set must equal {0,1,2,3,9} exactly, so each of these difficulties occurs and no other. The
// value 9 is the one EliminaQuesitiAnnullati drops in the collection tests.
TEST_F(BancoDistribuito, SizeTopicsAndDifficulties) {
    EXPECT_EQ(doc.Argomenti().Count(), Edizione::kNumeroArgomenti);
    EXPECT_GE(doc.Argomenti().Count(), 8);
    EXPECT_GE(doc.Quesiti().Count(), 160);
    std::set<int> difficolta;
    for (const auto& q : doc.Quesiti())
        difficolta.insert(q->Difficolta);
    EXPECT_EQ(difficolta, (std::set<int>{0, 1, 2, 3, 9}));
}

TEST_F(BancoDistribuito, CorrectAnswersAreSpreadOverAToD) {
    const int n = doc.Quesiti().Count();
    // Each of the four letters must be correct in at least a tenth of the questions: with 200
    // questions, each needs 20 or more.
    for (int lettera = 1; lettera <= 4; ++lettera)
        EXPECT_GE(doc.Quesiti().NumberOfCorrectAnswers(lettera) * 10, n)
            << "too few correct answers " << static_cast<char>('A' + lettera - 1);
}

// Every markup the display converts must appear somewhere in the decoded text of a question or an
// answer.
TEST_F(BancoDistribuito, TextsUseEveryMarkupTheDisplayConverts) {
    std::string tutto; // every decoded text, one after the other
    for (const auto& q : doc.Quesiti()) {
        tutto += DecodificaTesto(q->Descrizione) + '\n';
        for (int r = 1; r <= doc.NumRisposte(); ++r)
            tutto += DecodificaTesto(q->Risposta(r)) + '\n';
    }
    // Lower-case underline needs both tags; the other forms need only one of their two spellings.
    EXPECT_TRUE(Contiene(tutto, "<u>") && Contiene(tutto, "</u>")) << "lower-case underline";
    EXPECT_TRUE(Contiene(tutto, "<U>") || Contiene(tutto, "</U>")) << "upper-case underline";
    EXPECT_TRUE(Contiene(tutto, "<br>") || Contiene(tutto, "<BR>")) << "line break";
    EXPECT_TRUE(Contiene(tutto, "  ")) << "double space";
    EXPECT_TRUE(Contiene(tutto, "\x85")) << "ellipsis character";
    EXPECT_TRUE(Contiene(tutto, "\x93") && Contiene(tutto, "\x94")) << "curly quotes";

    constexpr std::array<std::string_view, 31> entita = {
        "&alpha;", "&beta;",  "&gamma;", "&delta;",  "&sect;",   "&plusmn;", "&deg;",   "&middot;",
        "&sup1;",  "&sup2;",  "&sup3;",  "&gt;",     "&lt;",     "&le;",     "&ge;",    "&ne;",
        "&infin;", "&laquo;", "&raquo;", "&iquest;", "&mu;",     "&amp;",    "&pound;", "&pi;",
        "&euro;",  "&#36;",   "&#64;",   "&rarr;",   "&lambda;", "&xi;",     "&psi;"};
    // Each entity counts once however often it occurs, so at least 3 of the 31 must be present.
    int diverse = 0;
    for (const auto e : entita)
        diverse += Contiene(tutto, e);
    EXPECT_GE(diverse, 3) << "several entities";
}

TEST_F(BancoDistribuito, LanguageTableHasTheEditionsSize) {
    // The table's length, its alphabet I/F/S/T and the compiled-in TabellaLingue must all match
    // the file read in SetUp.
    EXPECT_EQ(tabella.size(), static_cast<std::size_t>(Edizione::kNumeroIDLingue));
    EXPECT_EQ(tabella.find_first_not_of("IFST"), std::string::npos) << tabella;
    EXPECT_EQ(TabellaLingue(), tabella);
}

TEST_F(BancoDistribuito, ForeignLanguageQuestionsAgreeWithTheTable) {
    const std::map<std::string, char> lingue = {
        {"INGLESE - ", 'I'}, {"FRANCESE - ", 'F'}, {"SPAGNOLO - ", 'S'}, {"TEDESCO - ", 'T'}};
    std::map<char, int> conteggi;
    for (const auto& q : doc.Quesiti()) {
        // A question counts as foreign only when its decoded text starts with one of these
        // prefixes.
        const std::string testo = DecodificaTesto(q->Descrizione);
        for (const auto& [prefisso, lettera] : lingue) {
            if (!testo.starts_with(prefisso))
                continue;
            // k is the question's index into tabella: an IDGazzetta equal to kPrimoIDLingue gives
            // k=0, the table's first letter.
            const int k = q->IDGazzetta - Edizione::kPrimoIDLingue;
            // This uses ASSERT, so the test stops before tabella is indexed out of range.
            ASSERT_TRUE(k >= 0 && k < static_cast<int>(tabella.size()))
                << "question " << q->Codice << " (n. " << q->IDGazzetta
                << ") lies outside the table";
            EXPECT_EQ(tabella[static_cast<std::size_t>(k)], lettera)
                << "question " << q->Codice << " (n. " << q->IDGazzetta << ")";
            ++conteggi[lettera];
        }
    }
    for (const char lettera : {'I', 'F', 'S', 'T'})
        EXPECT_GE(conteggi[lettera], 10) << "questions in language " << lettera;
}

TEST_F(BancoDistribuito, LastTopicHoldsOnlyLanguageNumbers) {
    // Positions are 1-based, so Item(Count()) is the last topic.
    const ArgomentoPtr ultimo = doc.Argomenti().Item(doc.Argomenti().Count());
    const cQuesiti lingue = doc.Quesiti().FilterByArgomento(ultimo);
    EXPECT_GE(lingue.Count(), 40);
    for (const auto& q : lingue) {
        // Every question of that topic must fall inside [kPrimoIDLingue, kPrimoIDLingue +
        // kNumeroIDLingue).
        EXPECT_GE(q->IDGazzetta, Edizione::kPrimoIDLingue) << "question " << q->Codice;
        EXPECT_LT(q->IDGazzetta, Edizione::kPrimoIDLingue + Edizione::kNumeroIDLingue)
            << "question " << q->Codice;
    }
}

} // namespace
