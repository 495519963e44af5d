// CCarteo::Build on a recording document layer: styles, page set-up,
// properties, the two layouts, the answer grid, the progress events and the
// failures reported as values.

#include "bank/edizione.h"
#include "tests/printer/printsupport.h"
#include "bank/prodotto.h"
#include "bank/quesiti.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using docx::Alignment;
using docx::StyleProperty;
using printtest::Celle;
using printtest::Par;
using printtest::Paragrafi;
using printtest::Tabelle;

// Each test gets a fresh Registro shared with a CCarteo from CarteoRegistrato, so whatever Build
// saves or opens is recorded there and never touches the disk. eventi keeps every OnSetMax and
// OnSetCurrent call as a ("max", n) or ("cur", n) pair, in arrival order.
class Stampa : public ::testing::Test {
protected:
    // Members are built in declaration order, and registro is declared before job, so the shared
    // Registro already exists when CarteoRegistrato receives it.
    Stampa()
        : registro(std::make_shared<printtest::Registro>()),
          job(printtest::CarteoRegistrato(registro)) {
        // With opening off, a plain build leaves registro->aperti empty. The tests about opening
        // turn it back on themselves.
        job->ApriDocumento = false;
        // The recording layer only stores this path in registro->percorso and writes nothing, so
        // the folder need not exist.
        job->PercorsoDocumento = "/nowhere/test.docx";
        // The heading has tests of its own; the others look at what the
        // questions make.
        job->Intestazione = false;
        // Both handlers capture this, so events reach the fixture's eventi. A test that replaces
        // OnSetCurrent with its own handler stops "cur" events from being recorded.
        job->OnSetMax = [this](std::int32_t n) { eventi.emplace_back("max", n); };
        job->OnSetCurrent = [this](std::int32_t n) { eventi.emplace_back("cur", n); };
    }

    // Question n: "Domanda n", answers "Risposta n.k", correct answer
    // ((n-1)%3)+1, official number 500+n, topic "Storia".
    void Aggiungi(int nQuanti) {
        // Numbering continues after the questions already in the list. With 2 present, Aggiungi(3)
        // adds 3, 4 and 5, and question 5 gets correct answer (4 % 3) + 1 = 2 and official number
        // 505. nQuanti counts down while n counts up.
        for (int n = job->Quesiti().Count() + 1; nQuanti-- > 0; ++n) {
            job->Quesiti().AddObject(printtest::Quesito(n, "Domanda " + std::to_string(n),
                                                        {"Risposta " + std::to_string(n) + ".1",
                                                         "Risposta " + std::to_string(n) + ".2",
                                                         "Risposta " + std::to_string(n) + ".3"},
                                                        (n - 1) % 3 + 1, 500 + n, 0, storia));
        }
    }

    // A build that does not succeed is reported as a non-fatal failure showing its number and
    // description. value() then throws if nothing was saved, so this helper only suits builds that
    // are expected to succeed.
    const docx::Document& Costruisci() {
        const EsitoBuild e = job->Build();
        EXPECT_TRUE(e.Ok()) << e.Numero << " " << e.Descrizione;
        return registro->documento.value();
    }

    std::shared_ptr<printtest::Registro> registro;
    std::unique_ptr<CCarteo> job;
    // Topic 3, "Storia". Its name is what shows up in question tails such as "  (Storia, n.501)".
    ArgomentoPtr storia = std::make_shared<cArgomento>(cArgomento{3, "Storia"});
    std::vector<std::pair<std::string, int>> eventi;
};

// --- styles ----------------------------------------------------------------------

struct StileAtteso {
    std::string nome;
    // Size in half points, compared with SizeHalfPoints: 32 means 16 pt.
    int mezziPunti;
    bool grassetto;
    // Empty means the style must leave italic unset, which is not the same as set to false.
    std::optional<bool> corsivo;
    Alignment allineamento;
    // Each empty value means the style must leave that setting unset. A number must match exactly.
    std::optional<int> sinistro, primaRiga, prima, dopo;
    // The exact sequence in which Build applied the style's settings, as SettingsOrder reports it.
    std::vector<StyleProperty> ordine;
};

// Plain styles apply alignment, then font, bold, size and next style. kOrdineCorsivo puts Italic
// between Size and NextStyle.
const std::vector<StyleProperty> kOrdineSemplice = {StyleProperty::Alignment,
                                                    StyleProperty::FontName, StyleProperty::Bold,
                                                    StyleProperty::Size, StyleProperty::NextStyle};
const std::vector<StyleProperty> kOrdineCorsivo = {
    StyleProperty::Alignment, StyleProperty::FontName, StyleProperty::Bold,
    StyleProperty::Size,      StyleProperty::Italic,   StyleProperty::NextStyle};

// The title sets no alignment (its order has no Alignment entry), so Left here only matches the
// test's value_or default. It sets space before 0 and space after 280.
const StileAtteso kTitolo{"Titolo documento",
                          32,
                          false,
                          {},
                          Alignment::Left,
                          {},
                          {},
                          0,
                          280,
                          {StyleProperty::FontName, StyleProperty::Bold, StyleProperty::Size,
                           StyleProperty::SpaceBefore, StyleProperty::SpaceAfter,
                           StyleProperty::NextStyle}};
// Both grid styles appear in either layout. Only the answer one sets italic.
const StileAtteso kGrigliaDomanda{"Griglia domanda", 16, false, {}, Alignment::Left, {}, {}, {}, {},
                                  kOrdineSemplice};
const StileAtteso kGrigliaRisposta{
    "Griglia risposta", 16, false, true, Alignment::Left, {}, {}, {}, {}, kOrdineCorsivo};

// Lists the expected styles in creation order, after Normal. Format 1 gives a bold "Domanda" with
// spacing and keep settings, and a "Risposta" with a hanging indent (left 480, first line -230).
// Any other value gives the column layout's set, headed by "HeaderTab" and "NumeroDom".
std::vector<StileAtteso> StiliAttesi(int formato) {
    if (formato == 1) {
        return {
            kTitolo,
            {"Domanda",
             16,
             true,
             {},
             Alignment::Left,
             0,
             {},
             120,
             20,
             {StyleProperty::FontName, StyleProperty::Bold, StyleProperty::Size,
              StyleProperty::LeftIndent, StyleProperty::SpaceBefore, StyleProperty::SpaceAfter,
              StyleProperty::Alignment, StyleProperty::NextStyle, StyleProperty::KeepWithNext,
              StyleProperty::KeepTogether}},
            {"Risposta",
             16,
             false,
             {},
             Alignment::Left,
             480,
             -230,
             0,
             20,
             {StyleProperty::Alignment, StyleProperty::LeftIndent, StyleProperty::FirstLineIndent,
              StyleProperty::FontName, StyleProperty::Bold, StyleProperty::Size,
              StyleProperty::SpaceBefore, StyleProperty::SpaceAfter, StyleProperty::NextStyle,
              StyleProperty::KeepTogether}},
            kGrigliaDomanda,
            kGrigliaRisposta};
    }
    return {kTitolo,
            {"HeaderTab", 20, true, {}, Alignment::Center, {}, {}, {}, {}, kOrdineSemplice},
            {"NumeroDom", 16, false, {}, Alignment::Left, {}, {}, {}, {}, kOrdineSemplice},
            {"Domanda", 16, false, {}, Alignment::Left, {}, {}, {}, {}, kOrdineSemplice},
            {"Risposta", 16, false, true, Alignment::Left, {}, {}, {}, {}, kOrdineCorsivo},
            kGrigliaDomanda,
            kGrigliaRisposta};
}

// Parameterised by the value put into Formato. Every TEST_P on this fixture runs once per value
// instantiated.
class StiliPerFormato : public Stampa, public ::testing::WithParamInterface<int> {};

TEST_P(StiliPerFormato, NomiProprietaEOrdineDelleImpostazioni) {
    job->Formato = GetParam();
    const docx::Document& doc = Costruisci();
    const std::vector<StileAtteso> attesi = StiliAttesi(GetParam());
    // Styles()[0] is Normal, so expected entry i is compared with document style i + 1. Format 2
    // expects 7 styles, so the document must hold 8.
    ASSERT_EQ(doc.Styles().size(), attesi.size() + 1); // Normal first
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        const StileAtteso& a = attesi[i];
        const docx::ParagraphStyle& s = doc.Styles()[i + 1];
        SCOPED_TRACE(a.nome);
        EXPECT_EQ(s.Name(), a.nome);
        EXPECT_EQ(s.FontName(), "Arial");
        EXPECT_EQ(s.SizeHalfPoints(), a.mezziPunti);
        EXPECT_EQ(s.Bold(), a.grassetto);
        EXPECT_EQ(s.Italic(), a.corsivo);
        // An alignment left unset counts as Left.
        EXPECT_EQ(s.GetAlignment().value_or(Alignment::Left), a.allineamento);
        EXPECT_EQ(s.LeftIndent(), a.sinistro);
        EXPECT_EQ(s.FirstLineIndent(), a.primaRiga);
        EXPECT_EQ(s.SpaceBefore(), a.prima);
        EXPECT_EQ(s.SpaceAfter(), a.dopo);
        // Every style created hands over to Normal for the next paragraph.
        EXPECT_EQ(s.NextStyle(), docx::kNormalStyle);
        // The order is compared element by element, so applying the same values in a different
        // sequence fails.
        EXPECT_EQ(s.SettingsOrder(), a.ordine);
    }
}

// Format 1 is the row layout and format 2 the column layout. The style, page and heading tests
// each run for both.
INSTANTIATE_TEST_SUITE_P(RigheEColonne, StiliPerFormato, ::testing::Values(1, 2));

// --- page and properties -------------------------------------------------------------

TEST_P(StiliPerFormato, PaginaA4VerticaleConMarginiStrettiEProprieta) {
    job->Formato = GetParam();
    const docx::Document& doc = Costruisci();
    const docx::PageSetup& p = doc.Page();
    // Both layouts share one page set-up, and every field is compared exactly.
    EXPECT_EQ(p.Orient, docx::Orientation::Portrait);
    EXPECT_EQ(p.PageWidth, 11906);
    EXPECT_EQ(p.PageHeight, 16838);
    EXPECT_EQ(p.TopMargin, 680);
    EXPECT_EQ(p.BottomMargin, 680);
    EXPECT_EQ(p.LeftMargin, 567);
    EXPECT_EQ(p.RightMargin, 567);
    EXPECT_EQ(p.Gutter, 0);
    EXPECT_EQ(p.HeaderDistance, 709);
    EXPECT_EQ(p.FooterDistance, 709);
    EXPECT_FALSE(p.LineNumbering);
    EXPECT_EQ(p.Start, docx::SectionStart::NewPage);
    EXPECT_EQ(p.VAlign, docx::VerticalAlignment::Top);

    // The product mark is both the author and part of the comments text.
    const std::string sito(Prodotto::kMarchio);
    EXPECT_EQ(doc.Summary().Subject, "Quiz a risposta multipla");
    EXPECT_EQ(doc.Summary().Author, sito);
    EXPECT_EQ(doc.Summary().Comments,
              "Documento creato con Carteo, scaricabile dal sito " + sito +
                  ", il portale gratuito per la preparazione ai concorsi pubblici");
    // Both proofing marks are switched off in the saved document.
    EXPECT_FALSE(doc.ShowSpellingErrors());
    EXPECT_FALSE(doc.ShowGrammaticalErrors());
}

// --- texts --------------------------------------------------------------------------

TEST(FlattenText, OgniFineRigaDiventaUnBlanco) {
    // CR and LF are each replaced by one blank, so a CR LF pair leaves two: "uno\r\ndue" keeps its
    // 8 characters.
    EXPECT_EQ(CCarteo::FlattenText("uno\r\ndue"), "uno  due");
    EXPECT_EQ(CCarteo::FlattenText("uno\ndue"), "uno due");
    // No trimming takes place: a trailing line end becomes a trailing blank.
    EXPECT_EQ(CCarteo::FlattenText("uno\rdue\n"), "uno due ");
    // A TAB also becomes a blank.
    EXPECT_EQ(CCarteo::FlattenText("uno\tdue"), "uno due"); // a TAB would split a table row
    // Empty input gives empty output.
    EXPECT_EQ(CCarteo::FlattenText(""), "");
}

// One case: the three display options, the question's difficulty, whether the question has a
// topic, and the tail expected after its text.
struct CasoTesto {
    const char* nome;
    bool argomenti, codici, difficolta;
    int nDifficolta;
    bool conArgomento;
    const char* coda;
};

// Gives gtest the case's name to print instead of its raw bytes.
void PrintTo(const CasoTesto& c, std::ostream* os) {
    *os << c.nome;
}

class TestoDellaDomanda : public Stampa, public ::testing::WithParamInterface<CasoTesto> {};

TEST_P(TestoDellaDomanda, CodaSecondoLeOpzioni) {
    const CasoTesto& c = GetParam();
    job->MostraArgomenti = c.argomenti;
    job->MostraCodici = c.codici;
    job->MostraDifficolta = c.difficolta;
    auto q = printtest::Quesito(1, "Chi scoprì l'America?", {"a", "b", "c"}, 1, 507, c.nDifficolta,
                                c.conArgomento ? storia : nullptr);
    // Without numbering the text is bare; with it, "4. " goes in front. The tail is the same
    // either way.
    EXPECT_EQ(job->QuestionText(4, *q, false), std::string("Chi scoprì l'America?") + c.coda);
    EXPECT_EQ(job->QuestionText(4, *q, true), std::string("4. Chi scoprì l'America?") + c.coda);
}

// The tail is two blanks and, in parentheses, the enabled parts in the order topic, "n." plus the
// official number, then stars, joined by ", ". Difficulty 2 gives "**". Difficulties 0 and 9 give
// no stars but keep the separator, as in "  (Storia, )". A question with no topic drops that part,
// and when no part is left there is no tail at all.
INSTANTIATE_TEST_SUITE_P(
    Opzioni, TestoDellaDomanda,
    ::testing::Values(
        CasoTesto{"Nessuna", false, false, false, 2, true, ""},
        CasoTesto{"Argomento", true, false, false, 2, true, "  (Storia)"},
        CasoTesto{"Identificativo", false, true, false, 2, true, "  (n.507)"},
        CasoTesto{"ArgomentoIdentificativo", true, true, false, 2, true, "  (Storia, n.507)"},
        CasoTesto{"ArgomentoDifficolta2", true, false, true, 2, true, "  (Storia, **)"},
        CasoTesto{"TutteDifficolta3", true, true, true, 3, true, "  (Storia, n.507, ***)"},
        CasoTesto{"ArgomentoDifficolta0", true, false, true, 0, true, "  (Storia, )"},
        CasoTesto{"SoloDifficolta1", false, false, true, 1, true, "  (*)"},
        CasoTesto{"IdentificativoDifficolta9", false, true, true, 9, true, "  (n.507, )"},
        CasoTesto{"SenzaArgomentoNelQuesito", true, true, false, 2, false, "  (n.507)"},
        CasoTesto{"SoloArgomentoMaQuesitoSenza", true, false, false, 2, false, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// The same job is built twice, once per layout. "<br>" in the question and in an answer ends up as
// two blanks in both.
TEST_F(Stampa, TestoConACapoStaSuUnaRigaInEntrambiIFormati) {
    job->Quesiti().AddObject(
        printtest::Quesito(1, "Prima riga<br>seconda", {"uno<br>due", "b", "c"}, 1, 7, 0, storia));
    job->MostraArgomenti = false;
    job->MostraCodici = false;

    job->Formato = 1;
    auto righe = Paragrafi(Costruisci());
    // Paragraph 0 is the numbered question and paragraph 1 its answer A, marked "A) ".
    EXPECT_EQ(righe[0].testo, "1. Prima riga  seconda");
    EXPECT_EQ(righe[1].testo, "A) uno  due");

    job->Formato = 2;
    auto celle = Celle(*Tabelle(Costruisci()).at(0));
    // Row 0 is the header, so row 1 holds question 1: its number, its bare text and its three
    // answers, with no tail because both options are off.
    EXPECT_EQ(celle[1],
              (std::vector<std::string>{"1", "Prima riga  seconda", "uno  due", "b", "c"}));
}

TEST_F(Stampa, TestiWindows1252DiventanoUtf8NelDocumento) {
    job->Quesiti().AddObject(
        printtest::Quesito(1, "Perch\xE9 costa 5 \x80?", {"\x93s\xEC\x94", "b", "c"}, 1));
    job->MostraArgomenti = job->MostraCodici = false;
    auto righe = Paragrafi(Costruisci());
    EXPECT_EQ(righe[0].testo, "1. Perch\u00E9 costa 5 \u20AC?");
    // The display conversion turns curly quotes into plain ones.
    EXPECT_EQ(righe[1].testo, "A) \"s\u00EC\"");
}

// The display form's "<<word>>" becomes the document layer's underline
// marks; anything that is not a whole pair stays as it is.
TEST(Sottolineature, CoppieDiventanoMarche) {
    // Each mark is a single character of the document layer.
    const std::string on(1, docx::kUnderlineOn);
    const std::string off(1, docx::kUnderlineOff);
    // A "<<" followed later by ">>" becomes a marked span; "<<>>" gives an empty one. A lone "<<",
    // a ">>" before "<<", or "<>>" stays as written. Marks already present in the input are
    // removed, leaving "estranee x". Empty input stays empty.
    const std::pair<std::string, std::string> casi[] = {
        {"la parola <<non>> vale", "la parola " + on + "non" + off + " vale"},
        {"<<a>> e <<b c>>", on + "a" + off + " e " + on + "b c" + off},
        {"a << b", "a << b"},
        {"x >> y << z", "x >> y << z"},
        {"<<>>", on + off},
        {"<>>", "<>>"},
        {"estranee " + on + "x" + off, "estranee x"},
        {"", ""},
    };
    for (const auto& [testo, atteso] : casi) {
        // The input is streamed on failure, so the failing case can be told apart.
        EXPECT_EQ(CCarteo::Sottolineature(testo), atteso) << testo;
    }
}

// On by default: the bank's name as the title, the date, the name line,
// then the questions; in either layout.
TEST_P(StiliPerFormato, IntestazioneConBancoDataENome) {
    // The fixture turns the heading off, so it is turned back on here.
    job->Formato = GetParam();
    job->Intestazione = true;
    job->NomeBanco = "zel7";
    job->Data = "13/12/2026";
    Aggiungi(1);
    const docx::Document& doc = Costruisci();
    const auto righe = Paragrafi(doc);
    ASSERT_GE(righe.size(), 3u);
    // The heading is three paragraphs: the bank's name in the title style, then the date line and
    // a name line of 50 underscores, both in "Intestazione".
    EXPECT_EQ(righe[0], (Par{"zel7", "Titolo documento"}));
    EXPECT_EQ(righe[1], (Par{"Data: 13/12/2026", "Intestazione"}));
    EXPECT_EQ(righe[2], (Par{"Nome e cognome: " + std::string(50, '_'), "Intestazione"}));
    // With MostraArgomenti and MostraCodici left unchanged, the tail shows both topic and official
    // number. In rows the question follows the heading paragraphs. In columns it sits in the table
    // at zero-based row 1, column 1.
    if (GetParam() == 1) {
        EXPECT_EQ(righe.at(3).testo, "1. Domanda 1  (Storia, n.501)");
    } else {
        EXPECT_EQ(Celle(*Tabelle(doc).at(0)).at(1).at(1), "Domanda 1  (Storia, n.501)");
    }
    EXPECT_NE(doc.FindStyle("Intestazione"), nullptr);

    // Today's date when none is given.
    job->Data.clear();
    // With Data empty, Build fills in the date itself. Only the length is checked, "Data: " plus
    // ten characters, because the day varies.
    const auto oggi = Paragrafi(Costruisci());
    ASSERT_GE(oggi.size(), 2u);
    EXPECT_EQ(oggi[1].testo.size(), std::string("Data: dd/mm/yyyy").size());
}

// Underlined words in questions and answers reach the document as marks,
// while the question's plain text keeps "<<" and ">>".
TEST_F(Stampa, ParoleSottolineateNelDocumento) {
    // The clear text "<u>non</u>" becomes "<<non>>" in the display text, and Build then turns that
    // pair into underline marks in both layouts.
    job->Quesiti().AddObject(printtest::Quesito(
        1, "Quale <u>non</u> vale?", {"la <u>prima</u>", "b", "c"}, 1, 7, 0, storia));
    job->MostraArgomenti = job->MostraCodici = false;
    // Item is 1-based: Item(1) is the question just added.
    EXPECT_EQ(job->QuestionText(1, *job->Quesiti().Item(1), true), "1. Quale <<non>> vale?");
    const std::string on(1, docx::kUnderlineOn);
    const std::string off(1, docx::kUnderlineOff);

    job->Formato = 1;
    auto righe = Paragrafi(Costruisci());
    EXPECT_EQ(righe[0].testo, "1. Quale " + on + "non" + off + " vale?");
    EXPECT_EQ(righe[1].testo, "A) la " + on + "prima" + off);

    job->Formato = 2;
    auto celle = Celle(*Tabelle(Costruisci()).at(0));
    EXPECT_EQ(celle[1][1], "Quale " + on + "non" + off + " vale?");
    EXPECT_EQ(celle[1][2], "la " + on + "prima" + off);
}

// --- row layout ------------------------------------------------------------------------

TEST_F(Stampa, FormatoRigheUnaDomandaETreRispostePoiSaltoPaginaEGriglia) {
    // Formato is left as the fixture has it, and the expected paragraphs are those of the row
    // layout. Each question gives one paragraph plus three answers, then come a page-break
    // paragraph, an empty paragraph and the grid table.
    Aggiungi(2);
    job->MostraCodici = false;
    const docx::Document& doc = Costruisci();
    EXPECT_EQ(Paragrafi(doc), (std::vector<Par>{
                                  {"1. Domanda 1  (Storia)", "Domanda"},
                                  {"A) Risposta 1.1", "Risposta"},
                                  {"B) Risposta 1.2", "Risposta"},
                                  {"C) Risposta 1.3", "Risposta"},
                                  {"2. Domanda 2  (Storia)", "Domanda"},
                                  {"A) Risposta 2.1", "Risposta"},
                                  {"B) Risposta 2.2", "Risposta"},
                                  {"C) Risposta 2.3", "Risposta"},
                                  {"", ""}, // the page break
                                  {"", ""},
                              }));
    const auto& body = doc.Body();
    // Two questions of four paragraphs each put the page break at body index 8.
    EXPECT_TRUE(std::get<docx::Paragraph>(body[8]).PageBreak);
    // The question keeps with its answers through its style; of the answers
    // only A and B keep with the next paragraph, so C lets the next question
    // start a new page.
    const docx::ParagraphStyle* domanda = doc.FindStyle("Domanda");
    const docx::ParagraphStyle* risposta = doc.FindStyle("Risposta");
    ASSERT_TRUE(domanda && risposta);
    EXPECT_EQ(domanda->KeepWithNext(), true);
    EXPECT_EQ(domanda->KeepTogether(), true);
    EXPECT_FALSE(risposta->KeepWithNext().has_value());
    EXPECT_EQ(risposta->KeepTogether(), true);
    // Within each group of four, i % 4 == 0 is the question and 1, 2, 3 are answers A, B, C. Only
    // A and B set KeepWithNext directly; the question relies on its style.
    for (std::size_t i = 0; i < 8; ++i) {
        const auto& p = std::get<docx::Paragraph>(body[i]);
        const bool rispostaAoB = i % 4 == 1 || i % 4 == 2;
        EXPECT_EQ(p.KeepWithNext.value_or(false), rispostaAoB) << i;
    }
    ASSERT_EQ(Tabelle(doc).size(), 1u);
    // Two questions fit in one grid row: position then correct letter, with question 2's correct
    // answer in slot (1 % 3) + 1 = 2, so B.
    EXPECT_EQ(Celle(*Tabelle(doc)[0]),
              (std::vector<std::vector<std::string>>{{"1", "A", "2", "B"}}));
    // The grid is the last element of the body.
    EXPECT_TRUE(std::holds_alternative<docx::Table>(body.back()));
}

// --- column layout ----------------------------------------------------------------------

TEST_F(Stampa, FormatoColonneTabellaConIntestazioneStiliEBordi) {
    Aggiungi(2);
    job->Formato = 2;
    const docx::Document& doc = Costruisci();
    const auto tabelle = Tabelle(doc);
    // The column layout makes two tables: the questions table and then the grid.
    ASSERT_EQ(tabelle.size(), 2u);
    const docx::Table& t = *tabelle[0];
    EXPECT_EQ(
        Celle(t),
        (std::vector<std::vector<std::string>>{
            {"N.", "Domanda", "A", "B", "C"},
            {"1", "Domanda 1  (Storia, n.501)", "Risposta 1.1", "Risposta 1.2", "Risposta 1.3"},
            {"2", "Domanda 2  (Storia, n.502)", "Risposta 2.1", "Risposta 2.2", "Risposta 2.3"},
        }));
    const char* stili[] = {"NumeroDom", "Domanda", "Risposta", "Risposta", "Risposta"};
    // At is 1-based. Row 1 is the header in "HeaderTab"; rows 2 and 3 take each column's style,
    // the three answer columns sharing "Risposta".
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(t.At(1, c).Style, "HeaderTab");
        for (int r = 2; r <= 3; ++r) {
            EXPECT_EQ(t.At(r, c).Style, stili[c - 1]) << r << "," << c;
        }
    }
    EXPECT_EQ(t.TopPadding(), 57);
    EXPECT_EQ(t.BottomPadding(), 57);
    EXPECT_EQ(t.LeftPadding(), 68);
    EXPECT_EQ(t.RightPadding(), 68);
    EXPECT_EQ(t.Spacing(), 0);
    EXPECT_FALSE(t.AllowBreakAcrossPages());
    EXPECT_EQ(t.HeadingRows(), 1);
    EXPECT_TRUE(t.AutoFit());
    // The four outer sides and both inside sides get the same single border; the two diagonals and
    // the shadow stay off.
    for (auto lato :
         {docx::BorderSide::Top, docx::BorderSide::Left, docx::BorderSide::Bottom,
          docx::BorderSide::Right, docx::BorderSide::InsideH, docx::BorderSide::InsideV}) {
        EXPECT_EQ(t.GetBorder(lato).Style, docx::BorderStyle::Single);
        EXPECT_EQ(t.GetBorder(lato).WidthEighths, 4);
        EXPECT_EQ(t.GetBorder(lato).Color, "auto");
    }
    EXPECT_EQ(t.GetBorder(docx::BorderSide::DiagonalDown).Style, docx::BorderStyle::None);
    EXPECT_EQ(t.GetBorder(docx::BorderSide::DiagonalUp).Style, docx::BorderStyle::None);
    EXPECT_FALSE(t.Shadow());

    // After the table: the page break, the empty paragraph, the grid.
    EXPECT_EQ(Paragrafi(doc), (std::vector<Par>{{"", ""}, {"", ""}}));
}

// --- answer grid and progress ------------------------------------------------------------

struct CasoGriglia {
    int nQuesiti;
    // Non-empty cells counted in each grid row, top to bottom.
    std::vector<std::size_t> celle; // cells per grid row
    // The OnSetCurrent values expected between the grid's initial 0 and its final count.
    std::vector<int> avanzamento;   // OnSetCurrent during the grid
};

void PrintTo(const CasoGriglia& c, std::ostream* os) {
    *os << c.nQuesiti << " domande";
}

class Griglia : public Stampa, public ::testing::WithParamInterface<CasoGriglia> {};

// The grid holds ten questions per row, each in two cells (position, correct letter). 25 questions
// give rows of 20, 20 and 10 filled cells; the last row's unused cells stay empty.
TEST_P(Griglia, RigheDiDieciDomandeEventi) {
    const CasoGriglia& c = GetParam();
    Aggiungi(c.nQuesiti);
    const docx::Document& doc = Costruisci();
    const docx::Table& g = *Tabelle(doc).back();

    std::vector<std::size_t> celle;
    for (const auto& riga : Celle(g)) {
        celle.push_back(static_cast<std::size_t>(
            std::count_if(riga.begin(), riga.end(), [](const auto& s) { return !s.empty(); })));
    }
    EXPECT_EQ(celle, c.celle);
    // Twenty columns, fewer when the whole grid is one short row.
    EXPECT_EQ(g.ColumnCount(), 2 * std::min(c.nQuesiti, 10));
    // Position n sits in column 2 * ((n-1) % 10) + 1 of row (n-1) / 10 + 1.
    for (int n = 1; n <= c.nQuesiti; ++n) {
        const int r = (n - 1) / 10 + 1;
        const int col = 2 * ((n - 1) % 10) + 1;
        EXPECT_EQ(g.At(r, col).Text, std::to_string(n));
        // Without shuffling, the correct answer of question n is in slot (n - 1) % 3 + 1, so its
        // letter is 'A' + (n - 1) % 3. For n = 13 that is A.
        EXPECT_EQ(g.At(r, col + 1).Text, std::string(1, static_cast<char>('A' + (n - 1) % 3)));
    }
    for (int col = 1; col <= g.ColumnCount(); ++col) {
        const bool pos = col % 2 == 1;
        // Odd columns hold positions: width 640, right aligned. Even columns hold letters: width
        // 400, left aligned.
        EXPECT_EQ(g.ColumnWidth(col), pos ? 640 : 400);
        EXPECT_EQ(g.At(1, col).Style, pos ? "Griglia domanda" : "Griglia risposta");
        EXPECT_EQ(g.At(1, col).Align, pos ? Alignment::Right : Alignment::Left);
    }
    EXPECT_EQ(g.TopPadding(), 85);
    EXPECT_EQ(g.BottomPadding(), 85);
    EXPECT_EQ(g.LeftPadding(), 68);
    EXPECT_EQ(g.RightPadding(), 68);
    EXPECT_FALSE(g.AllowBreakAcrossPages());
    EXPECT_EQ(g.HeadingRows(), 0);
    EXPECT_FALSE(g.AutoFit());

    // Events: the questions phase (0, each n, then the count), then the grid.
    std::vector<std::pair<std::string, int>> attesi{{"max", c.nQuesiti}, {"cur", 0}};
    for (int n = 1; n <= c.nQuesiti; ++n) {
        attesi.emplace_back("cur", n);
    }
    attesi.emplace_back("cur", c.nQuesiti);
    attesi.emplace_back("max", c.nQuesiti);
    attesi.emplace_back("cur", 0);
    for (int n : c.avanzamento) {
        attesi.emplace_back("cur", n);
    }
    attesi.emplace_back("cur", c.nQuesiti);
    EXPECT_EQ(eventi, attesi);
}

// 30 questions fill exactly three rows, so the grid phase reports 30 twice, once for the last row
// and once at the end.
INSTANTIATE_TEST_SUITE_P(Dimensioni, Griglia,
                         ::testing::Values(CasoGriglia{25, {20, 20, 10}, {10, 20}},
                                           CasoGriglia{30, {20, 20, 20}, {10, 20, 30}},
                                           CasoGriglia{3, {6}, {}}),
                         [](const auto& info) {
                             return std::to_string(info.param.nQuesiti) + "Domande";
                         });

// Seed 11 fixes the shuffle, and SetNumeroRisposte(3) comes first so the shuffle covers the three
// printed slots. The grid letter must point to wherever the correct text landed.
TEST_F(Stampa, GrigliaSegueLeRisposteMischiate) {
    Aggiungi(12);
    zel7test::SemeFisso seme(11);
    job->Quesiti().SetNumeroRisposte(3);
    job->Quesiti().ShuffleAnswers();
    job->MostraArgomenti = job->MostraCodici = false;
    const docx::Document& doc = Costruisci();
    const auto righe = Paragrafi(doc);
    const docx::Table& g = *Tabelle(doc).back();
    int spostate = 0;
    for (int n = 1; n <= 12; ++n) {
        // The letter cell is the even column just after question n's position cell.
        const std::string lettera = g.At((n - 1) / 10 + 1, 2 * ((n - 1) % 10) + 2).Text;
        ASSERT_EQ(lettera.size(), 1u);
        // The paragraph of that letter holds question n's original correct text.
        const std::size_t riga = static_cast<std::size_t>((n - 1) * 4 + 1 + (lettera[0] - 'A'));
        const std::string corretta =
            "Risposta " + std::to_string(n) + "." + std::to_string((n - 1) % 3 + 1);
        EXPECT_EQ(righe[riga].testo, lettera + ") " + corretta) << n;
        // Counts the letters that differ from the unshuffled slot. A positive total shows that
        // this seed actually moved some answers.
        spostate += lettera[0] - 'A' != (n - 1) % 3;
    }
    EXPECT_GT(spostate, 0);
}

// --- empty list and other layouts ------------------------------------------------------------

TEST_F(Stampa, ListaVuotaDocumentoSenzaTabelleVuote) {
    // With no questions the row layout writes only the page break and the empty paragraph, and
    // adds no grid table at all.
    job->Formato = 1;
    const docx::Document& righe = Costruisci();
    EXPECT_EQ(Paragrafi(righe), (std::vector<Par>{{"", ""}, {"", ""}}));
    EXPECT_TRUE(Tabelle(righe).empty());

    job->Formato = 2;
    const docx::Document& colonne = Costruisci();
    const auto tabelle = Tabelle(colonne);
    // The column layout still writes its header row, but no grid follows it.
    ASSERT_EQ(tabelle.size(), 1u); // the header row alone
    EXPECT_EQ(Celle(*tabelle[0]),
              (std::vector<std::vector<std::string>>{{"N.", "Domanda", "A", "B", "C"}}));
}

// Format 0 matches neither layout: no questions are written, but the page break, the empty
// paragraph and the grid still are.
TEST_F(Stampa, FormatoSconosciutoScriveSoloLaGriglia) {
    Aggiungi(2);
    job->Formato = 0;
    const docx::Document& doc = Costruisci();
    EXPECT_EQ(Paragrafi(doc), (std::vector<Par>{{"", ""}, {"", ""}}));
    ASSERT_EQ(Tabelle(doc).size(), 1u);
    EXPECT_EQ(doc.Styles().size(), 4u); // Normal, title and the two grid styles
}

// --- failures and the finished document ----------------------------------------------------------

TEST_F(Stampa, LivelloDocumentiNonAvviabile) {
    // Whether the factory returns no layer or throws, the result is ErrLivelloNonAvviabile, and
    // nothing is saved. When it throws, the description carries the text checked below.
    registro->bNonAvviabile = true;
    EXPECT_EQ(job->Build().Numero, CCarteo::ErrLivelloNonAvviabile);
    registro->bNonAvviabile = false;
    registro->bFabbricaLancia = true;
    const EsitoBuild e = job->Build();
    EXPECT_EQ(e.Numero, CCarteo::ErrLivelloNonAvviabile);
    EXPECT_NE(e.Descrizione.find("libreria mancante"), std::string::npos);
    EXPECT_FALSE(registro->documento);
}

// Two builds start the document layer only once; the second build reuses it.
TEST_F(Stampa, IlLivelloSiAvviaUnaVoltaSola) {
    Costruisci();
    Costruisci();
    EXPECT_EQ(registro->nAvvii, 1);
}

// A failed save gives ErrScrittura with its cause in the description. The document is not opened
// even though ApriDocumento is on.
TEST_F(Stampa, ScritturaFallitaHaIlSuoNumero) {
    registro->bSalvataggioFallisce = true;
    job->ApriDocumento = true;
    const EsitoBuild e = job->Build();
    EXPECT_EQ(e.Numero, CCarteo::ErrScrittura);
    EXPECT_NE(e.Descrizione.find("disco pieno"), std::string::npos);
    EXPECT_TRUE(registro->aperti.empty());
}

// The save path is always recorded. The document is opened only with ApriDocumento, and a failed
// opening gives ErrApertura with the path in the description.
TEST_F(Stampa, DocumentoRegistratoEApertoSoloSeRichiesto) {
    Costruisci();
    EXPECT_EQ(registro->percorso, "/nowhere/test.docx");
    EXPECT_TRUE(registro->aperti.empty());

    job->ApriDocumento = true;
    Costruisci();
    EXPECT_EQ(registro->aperti, std::vector<std::filesystem::path>{"/nowhere/test.docx"});

    registro->bAperturaFallisce = true;
    const EsitoBuild e = job->Build();
    EXPECT_EQ(e.Numero, CCarteo::ErrApertura);
    EXPECT_NE(e.Descrizione.find("/nowhere/test.docx"), std::string::npos);
}

TEST_F(Stampa, SenzaPercorsoIlDocumentoVaNellaCartellaTemporanea) {
    // With an empty path the document goes to the system temporary folder as CarteoZEL7.docx.
    job->PercorsoDocumento.clear();
    Costruisci();
    EXPECT_EQ(registro->percorso, std::filesystem::temp_directory_path() / "CarteoZEL7.docx");
}

// The handler replaces the recording one and throws at the second question. Build turns the
// exception into ErrInterno carrying its message, and no document is saved.
TEST_F(Stampa, EventoCheLanciaFermaLaCostruzioneConUnErrore) {
    Aggiungi(3);
    job->OnSetCurrent = [](std::int32_t n) {
        if (n == 2) {
            throw std::runtime_error("interrotto");
        }
    };
    const EsitoBuild e = job->Build();
    EXPECT_EQ(e.Numero, CCarteo::ErrInterno);
    EXPECT_EQ(e.Descrizione, "interrotto");
    EXPECT_FALSE(registro->documento);
}

} // namespace
