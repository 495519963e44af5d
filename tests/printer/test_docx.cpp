// The document layer: the model's table conversion and styles, XML text
// safety, the package parts, the zip container, atomic saving and opening.

#include "printer/docx/application.h"
#include "printer/docx/document.h"
#include "printer/docx/package.h"
#include "printer/docx/xml.h"
#include "tests/printer/printsupport.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using docx::Document;
using printtest::Celle;

// --- model --------------------------------------------------------------------------------

TEST(ConvertToTable, UnaRigaPerParagrafoUnaCellaPerCampo) {
    // ContentEnd is read after "prima" and before the next paragraph, so inizio is 1 and the range
    // [1, 4) covers exactly the three tab-split paragraphs. "prima" and "dopo" stay outside the
    // table.
    Document doc;
    doc.AddStyle("X");
    doc.AppendParagraph("prima");
    const std::size_t inizio = doc.ContentEnd();
    doc.AppendParagraph("a\tb\tc", "X");
    doc.AppendParagraph("d");
    doc.AppendParagraph("\te\t");
    doc.AppendParagraph("dopo");
    // The column count comes from the widest row, three fields here. Shorter rows are padded with
    // empty cells: "d" becomes {"d", "", ""}. A leading or trailing separator yields an empty
    // field, so "\te\t" gives {"", "e", ""}.
    docx::Table* t = doc.ConvertToTable(inizio, inizio + 3, '\t');
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Celle(*t), (std::vector<std::vector<std::string>>{
                             {"a", "b", "c"}, {"d", "", ""}, {"", "e", ""}}));
    // Cell addresses are 1-based (row, column). Column 3 of row 1 is a padding cell, yet it
    // carries "X" because that row's paragraph had style "X".
    EXPECT_EQ(t->At(1, 3).Style, "X");
    EXPECT_EQ(t->At(2, 3).Style, ""); // padding cells take their row's style
    // The three converted paragraphs collapse into one table element. The body becomes prima,
    // table, dopo, so "dopo" moves from index 4 to index 2.
    ASSERT_EQ(doc.Body().size(), 3u);
    EXPECT_EQ(std::get<docx::Paragraph>(doc.Body()[2]).Text, "dopo");
}

TEST(ConvertToTable, IntervalloVuotoNonFaTabelleIntervalloErratoEUnErrore) {
    Document doc;
    doc.AppendParagraph("a\tb");
    // An empty range [1, 1) returns nullptr and leaves the body unchanged. It is not an error.
    EXPECT_EQ(doc.ConvertToTable(1, 1), nullptr);
    EXPECT_EQ(doc.Body().size(), 1u);
    // An end past the body's size throws out_of_range. The body holds only one element here.
    EXPECT_THROW(doc.ConvertToTable(0, 2), std::out_of_range);
    // After this conversion, index 0 is a table. The range [0, 2) then includes that table, which
    // is rejected with invalid_argument rather than out_of_range.
    ASSERT_NE(doc.ConvertToTable(0, 1), nullptr);
    doc.AppendParagraph("c");
    EXPECT_THROW(doc.ConvertToTable(0, 2), std::invalid_argument); // holds a table already
}

TEST(ConvertToTable, StileDiRigaDopoQuelloDiColonnaVinceDoveSiIncrociano) {
    Document doc;
    doc.AppendParagraph("h1\th2");
    doc.AppendParagraph("a\tb");
    // Called without a separator, it still splits on tab, giving two columns. That is why column 3
    // below is out of range.
    docx::Table* t = doc.ConvertToTable(0, 2);
    t->SetColumnStyle(1, "Col");
    t->SetRowStyle(1, "Testa");
    // Cell (1,1) lies in both the styled row and the styled column; the row style, set last, is
    // the one kept. Cell (2,1) keeps the column style and (2,2) has neither.
    EXPECT_EQ(t->At(1, 1).Style, "Testa");
    EXPECT_EQ(t->At(2, 1).Style, "Col");
    EXPECT_EQ(t->At(2, 2).Style, "");
    // Column 3 does not exist, and rows count from 1, so 0 is out of range. A zero width is a bad
    // argument, not a bad index.
    EXPECT_THROW(t->SetColumnStyle(3, "x"), std::out_of_range);
    EXPECT_THROW(t->SetRowStyle(0, "x"), std::out_of_range);
    EXPECT_THROW(t->SetColumnWidth(1, 0), std::invalid_argument);
}

TEST(Stili, NomeRipetutoOStileMancanteSonoErroriIdentificativiUnici) {
    Document doc;
    auto& a = doc.AddStyle("Griglia domanda");
    // The two names differ only by a space, but each must still get its own id.
    auto& b = doc.AddStyle("Grigliadomanda");
    EXPECT_NE(a.Id(), b.Id());
    // a was taken before b was added, and it must still refer to the same live style.
    EXPECT_EQ(a.Name(), "Griglia domanda"); // the reference survives later additions
    EXPECT_THROW(doc.AddStyle("Griglia domanda"), std::invalid_argument);
    // "Normal" is rejected like a repeated name, so the document counts it as already present.
    EXPECT_THROW(doc.AddStyle("Normal"), std::invalid_argument);
    // A paragraph naming an unknown style throws, and the next check shows nothing was appended.
    EXPECT_THROW(doc.AppendParagraph("x", "Manca"), std::invalid_argument);
    EXPECT_TRUE(doc.Body().empty());
}

// --- XML text ----------------------------------------------------------------------------------

struct CasoXml {
    // The label shown by PrintTo and used as the generated test name.
    const char* nome;
    std::string dentro;
    std::string fuori;
};

// Gives gtest a readable name for each case instead of a dump of raw bytes that may include
// control characters.
void PrintTo(const CasoXml& c, std::ostream* os) {
    *os << c.nome;
}

class TestoXml : public ::testing::TestWithParam<CasoXml> {};

TEST_P(TestoXml, EscapeEScartoDiCioCheXmlNonPorta) {
    EXPECT_EQ(docx::xml::Escaped(GetParam().dentro), GetParam().fuori);
}

// The ControlliScartati input is built with an explicit length of 7 because it holds an embedded
// NUL, which a plain literal would cut short. DEL (\x7F) survives while the lower control bytes
// and NUL are dropped. Tab, LF and CR are kept. EntitaGiaScritta shows that every & is escaped,
// even one that already starts an entity. Each malformed or disallowed UTF-8 sequence is dropped
// whole, while a valid sequence next to it, such as the final three bytes of NonCarattere, is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Casi, TestoXml,
    ::testing::Values(CasoXml{"Markup", "a<b>&\"'", "a&lt;b&gt;&amp;&quot;&apos;"},
                      CasoXml{"EntitaGiaScritta", "&amp;", "&amp;amp;"},
                      CasoXml{"ControlliScartati",
                              std::string("a\x01\x1F\x7F"
                                          "b\0c",
                                          7),
                              "a\x7F"
                              "bc"},
                      CasoXml{"TabEFineRigaRestano", "a\tb\nc\rd", "a\tb\nc\rd"},
                      CasoXml{"AccentiEdEuro", "\xC3\xA8 \xE2\x82\xAC", "\xC3\xA8 \xE2\x82\xAC"},
                      CasoXml{"QuattroByte", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                      CasoXml{"ByteIsolato",
                              "a\xC3"
                              "b\xE9",
                              "ab"},
                      CasoXml{"FormaTroppoLunga",
                              "\xC0\xAF"
                              "x",
                              "x"},
                      CasoXml{"Surrogato",
                              "\xED\xA0\x80"
                              "x",
                              "x"},
                      CasoXml{"NonCarattere",
                              "\xEF\xBF\xBE"
                              "x\xEF\xBF\xBD",
                              "x\xEF\xBF\xBD"},
                      CasoXml{"SequenzaTroncataAllaFine", "ab\xE2\x82", "ab"}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- package parts
// ----------------------------------------------------------------------------------

std::string Parte(const std::vector<docx::Part>& parti, const std::string& nome) {
    // A linear search by part name.
    for (const auto& p : parti) {
        if (p.Name == nome) {
            return p.Data;
        }
    }
    // A non-fatal failure, so the test goes on; the empty string returned makes every later find
    // on it fail too.
    ADD_FAILURE() << "parte mancante " << nome;
    return {};
}

TEST(Pacchetto, TestiProprietaERientroSporgente) {
    Document doc;
    auto& s = doc.AddStyle("Risposta");
    s.SetLeftIndent(480);
    // A negative first-line indent is written as a hanging indent of the same size, as the
    // styles.xml check below expects.
    s.SetFirstLineIndent(-230);
    doc.Summary().Author = "A & B <c>";
    // The tab splits the text into two w:t runs joined by w:tab, <z> is escaped, and the \x02
    // control byte is dropped.
    doc.AppendParagraph("x\ty <z>\x02", "Risposta");
    doc.AppendPageBreak();
    doc.AppendParagraph("a\tb");
    // The page break takes its own body slot, so the body is paragraph 0, break 1 and "a\tb" 2.
    // The range [2, 3) converts just the last paragraph, leaving the table at the end of the body.
    doc.ConvertToTable(2, 3);

    const auto parti = docx::BuildPackage(doc);
    ASSERT_FALSE(parti.empty());
    // [Content_Types].xml must be the first entry of the package.
    EXPECT_EQ(parti[0].Name, "[Content_Types].xml");
    const std::string corpo = Parte(parti, "word/document.xml");
    EXPECT_NE(corpo.find("<w:pStyle w:val=\"Risposta\"/>"), std::string::npos);
    EXPECT_NE(corpo.find(">x</w:t><w:tab/><w:t xml:space=\"preserve\">y &lt;z&gt;</w:t>"),
              std::string::npos);
    EXPECT_NE(corpo.find("<w:br w:type=\"page\"/>"), std::string::npos);
    // A body may not end in a table: a paragraph follows it.
    EXPECT_NE(corpo.find("</w:tbl><w:p/><w:sectPr>"), std::string::npos);
    EXPECT_NE(Parte(parti, "word/styles.xml").find("<w:ind w:left=\"480\" w:hanging=\"230\"/>"),
              std::string::npos);
    EXPECT_NE(
        Parte(parti, "docProps/core.xml").find("<dc:creator>A &amp; B &lt;c&gt;</dc:creator>"),
        std::string::npos);
}

// Text between the underline marks becomes an underlined run, in a
// paragraph and in a table cell alike; a mark without its pair underlines
// to the end, and the marks themselves are never written.
TEST(Pacchetto, SottolineatureInRunSottolineati) {
    const std::string on(1, docx::kUnderlineOn);
    const std::string off(1, docx::kUnderlineOff);
    Document doc;
    // The first pair underlines only "non". The second mark has no closing mark, so "fine" is
    // underlined up to the end of the paragraph.
    doc.AppendParagraph("la parola " + on + "non" + off + " vale\tdue " + on + "fine");
    // The same marks inside a cell: after conversion, "sì" must be an underlined run closing the
    // first cell.
    doc.AppendParagraph("cella " + on + "sì" + off + "\taltra");
    doc.ConvertToTable(1, 2);
    const std::string corpo = Parte(docx::BuildPackage(doc), "word/document.xml");
    const std::string u = "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t xml:space=\"preserve\">";
    // Plain text and underlined text become separate w:r runs; only the underlined run carries w:u
    // in its w:rPr.
    EXPECT_NE(corpo.find("<w:r><w:t xml:space=\"preserve\">la parola </w:t></w:r>" + u +
                         "non</w:t></w:r><w:r><w:t xml:space=\"preserve\"> vale</w:t><w:tab/>"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find(u + "fine</w:t></w:r></w:p>"), std::string::npos);
    EXPECT_NE(corpo.find(u + "s\u00EC</w:t></w:r></w:p></w:tc>"), std::string::npos);
    // Neither mark byte may reach the XML.
    EXPECT_EQ(corpo.find(on), std::string::npos);
    EXPECT_EQ(corpo.find(off), std::string::npos);
}

TEST(Pacchetto, DueTabelleDiSeguitoRestanoSeparate) {
    Document doc;
    doc.AppendParagraph("a");
    doc.AppendParagraph("b");
    // "b" is converted first and "a" second, leaving two tables back to back in the body. The
    // builder must put an empty paragraph between them, or the two would be written as adjacent
    // w:tbl elements.
    doc.ConvertToTable(1, 2);
    doc.ConvertToTable(0, 1);
    const std::string corpo = Parte(docx::BuildPackage(doc), "word/document.xml");
    EXPECT_NE(corpo.find("</w:tbl><w:p/><w:tbl>"), std::string::npos);
}

TEST(LarghezzeColonne, FisseComeImpostateAdattateEntroLaPagina) {
    Document doc;
    std::string lunga;
    // A 700-character middle cell set between two very short cells.
    for (int i = 0; i < 100; ++i) {
        lunga += "parola ";
    }
    doc.AppendParagraph("1\t" + lunga + "\tsi");
    docx::Table* t = doc.ConvertToTable(0, 1);

    // With autofit, widths follow content and must fit the text width. The long middle column must
    // end up more than four times wider than either short one.
    const auto adattate = docx::ColumnWidths(*t, doc);
    const int testo = doc.Page().PageWidth - doc.Page().LeftMargin - doc.Page().RightMargin;
    ASSERT_EQ(adattate.size(), 3u);
    EXPECT_LE(adattate[0] + adattate[1] + adattate[2], testo);
    EXPECT_GT(adattate[1], 4 * adattate[0]);
    EXPECT_GT(adattate[1], 4 * adattate[2]);

    t->SetAutoFit(false);
    t->SetColumnWidth(1, 640);
    t->SetColumnWidth(3, 400);
    const auto fisse = docx::ColumnWidths(*t, doc);
    // With autofit off, the set widths are used as given and the unset column 2 takes the rest.
    // For example, testo - 640 - 400 = testo - 1040.
    EXPECT_EQ(fisse, (std::vector<int>{640, testo - 1040, 400}));
}

// Whatever the texts, an automatically fitted table stays within the text
// width and every column with text keeps a usable width, so no text is
// pushed off the page or squeezed to nothing.
struct CasoLarghezze {
    const char* nome;
    std::vector<std::string> righe; // tab-separated, in the 8 pt style
};

void PrintTo(const CasoLarghezze& c, std::ostream* os) {
    *os << c.nome;
}

class LarghezzeAdattate : public ::testing::TestWithParam<CasoLarghezze> {};

// Builds long texts by repeating s n times; n <= 0 gives an empty string.
std::string Ripeti(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) {
        r += s;
    }
    return r;
}

TEST_P(LarghezzeAdattate, SempreEntroLaLarghezzaDelTesto) {
    Document doc;
    // These margins fix the text width that the 10772 bound and the even share below rely on.
    doc.Page().LeftMargin = doc.Page().RightMargin = 567;
    doc.AddStyle("Piccolo").SetSize(8);
    for (const std::string& riga : GetParam().righe) {
        doc.AppendParagraph(riga, "Piccolo");
    }
    // Using ContentEnd as the end converts every paragraph appended above into one table.
    docx::Table* t = doc.ConvertToTable(0, doc.ContentEnd());
    const auto larghezze = docx::ColumnWidths(*t, doc);
    ASSERT_EQ(static_cast<int>(larghezze.size()), t->ColumnCount());
    // The widths are summed in long long so the bound check cannot overflow int.
    long long somma = 0;
    for (int w : larghezze) {
        somma += w;
    }
    EXPECT_LE(somma, 10772);
    for (int c = 1; c <= t->ColumnCount(); ++c) {
        std::size_t testo = 0;
        for (int r = 1; r <= t->RowCount(); ++r) {
            // A column's text length is the longest cell in it, counted in bytes.
            testo = std::max(testo, t->At(r, c).Text.size());
        }
        // A centimetre, or the whole text on one line, or an even share of
        // the text width, whichever is least.
        const int minimo = std::min({567, 10772 / t->ColumnCount(),
                                     166 + static_cast<int>(88 * testo)});
        // Widths are indexed from 0 while columns count from 1.
        EXPECT_GE(larghezze[static_cast<std::size_t>(c - 1)], minimo) << "colonna " << c;
    }
    // The file says the same: fixed layout, the grid as computed.
    const std::string corpo = docx::BuildPackage(doc)[2].Data;
    // This relies on part index 2 being word/document.xml. The table width written must equal the
    // sum of the computed grid widths, in twentieths of a point.
    EXPECT_NE(corpo.find("<w:tblW w:w=\"" + std::to_string(somma) + "\" w:type=\"dxa\"/>"),
              std::string::npos);
    EXPECT_NE(corpo.find("<w:tblLayout w:type=\"fixed\"/>"), std::string::npos);
}

// A long address with no spaces, so it has no break point for wrapping.
const std::string kIndirizzo = "https://www.example.org/" + Ripeti("percorso/", 11) + "a.htm";

// Each case is a layout that is hard to fit: unbreakable tokens in different columns,
// 200-character words in every cell, very long cells beside a short one, and 19 tabs giving 20
// columns in a single row.
INSTANTIATE_TEST_SUITE_P(
    TestiDifficili, LarghezzeAdattate,
    ::testing::Values(
        CasoLarghezze{"TestiBrevi", {"N.\tDomanda\tA\tB\tC", "1\tQuanto fa 2+2?\t3\t4\t5"}},
        CasoLarghezze{"IndirizzoDi124CaratteriNellaDomanda",
                      {"N.\tDomanda\tA\tB\tC", "1\tVedi " + kIndirizzo + "\tsi\tno\tforse"}},
        CasoLarghezze{"IndirizzoNellaRispostaA",
                      {"N.\tDomanda\tA\tB\tC", "1\tQuale indirizzo?\t" + kIndirizzo + "\tb\tc"}},
        CasoLarghezze{"ParoleDi200CaratteriOvunque",
                      {"N.\tDomanda\tA\tB\tC", "1\t" + Ripeti("x", 200) + "\t" + Ripeti("y", 200) +
                                                      "\t" + Ripeti("z", 200) + "\t" +
                                                      Ripeti("w", 200)}},
        CasoLarghezze{"RisposteDiMilleCaratteri",
                      {"N.\tDomanda\tA\tB\tC",
                       "1\t" + Ripeti("domanda lunga ", 300) + "\t" + Ripeti("risposta ", 111) +
                           "\t" + Ripeti("altra risposta ", 66) + "\tbreve"}},
        CasoLarghezze{"VentiColonne", {Ripeti("123456789012345\t", 19) + "fine"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Pacchetto, IntestazioneRipetutaRigheIntereEParagrafiLegati) {
    Document doc;
    auto& s = doc.AddStyle("Domanda");
    s.SetKeepWithNext(true);
    s.SetKeepTogether(true);
    s.SetSpaceBefore(120);
    doc.AppendParagraph("d", "Domanda");
    // AppendParagraph returns the new paragraph, so keep-with-next is set directly on it and not
    // through a style.
    doc.AppendParagraph("a").KeepWithNext = true;
    doc.AppendParagraph("N.\tA");
    doc.AppendParagraph("1\tx");
    doc.AppendParagraph("2\ty");
    // The range [2, 5) turns the last three paragraphs into a three-row table. So 4 heading rows
    // is out of range below.
    docx::Table* t = doc.ConvertToTable(2, 5);
    t->SetAllowBreakAcrossPages(false);
    t->SetHeadingRows(1);
    EXPECT_THROW(t->SetHeadingRows(4), std::out_of_range);

    const auto parti = docx::BuildPackage(doc);
    const std::string corpo = Parte(parti, "word/document.xml");
    // The direct keep-with-next shows up on paragraph "a" as a bare w:keepNext.
    EXPECT_NE(corpo.find("<w:p><w:pPr><w:keepNext/></w:pPr>"), std::string::npos);
    // Forbidding breaks across pages writes w:cantSplit on each row; the heading row also gets
    // w:tblHeader.
    EXPECT_NE(corpo.find("<w:tr><w:trPr><w:cantSplit/><w:tblHeader/></w:trPr>"),
              std::string::npos);
    // Only the first row repeats.
    std::size_t intestazioni = 0;
    // Counts every occurrence of w:tblHeader by restarting the search just past each match.
    for (std::size_t at = corpo.find("<w:tblHeader/>"); at != std::string::npos;
         at = corpo.find("<w:tblHeader/>", at + 1)) {
        ++intestazioni;
    }
    EXPECT_EQ(intestazioni, 1u);
    // The style's keep and spacing settings must be written into its w:pPr, in this order.
    EXPECT_NE(Parte(parti, "word/styles.xml")
                  .find("<w:pPr><w:keepNext/><w:keepLines/><w:spacing w:before=\"120\"/>"),
              std::string::npos);
}

// --- zip container
// --- zip container
// ------------------------------------------------------------------------------------

std::uint32_t Le32(const std::string& s, std::size_t at) {
    // Reads a little-endian 32-bit value. Each char goes to unsigned char first, so bytes of 0x80
    // and above are not sign-extended into the upper bits.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
// Reads a little-endian 16-bit value, with the same unsigned char step.
std::uint16_t Le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST(Zip, VociLeggibiliConDimensioniNellIntestazioneLocale) {
    Document doc;
    // A large, highly repetitive part, so the deflate check at the end applies.
    doc.AppendParagraph(std::string(100000, 'q')); // enough to be deflated
    const auto parti = docx::BuildPackage(doc);
    const std::string zip = docx::ZipPackage(parti);

    // Walk the local headers: with sizes in them and no data descriptor,
    // each entry ends where the next header starts.
    std::size_t at = 0;
    std::vector<std::string> nomi;
    // Loops while a ZIP local file header signature is found. The central directory that follows
    // has a different signature, which ends the walk.
    while (Le32(zip, at) == 0x04034b50) {
        // Bit 3 of the general-purpose flags means the sizes come after the data in a descriptor.
        // Then the size at offset 18 would not be usable for the walk.
        const std::uint16_t flags = Le16(zip, at + 6);
        const std::uint32_t compresso = Le32(zip, at + 18);
        EXPECT_EQ(flags & 0x8, 0) << "data descriptor";
        EXPECT_NE(Le32(zip, at + 14), 0u) << "crc";
        const std::uint16_t lungNome = Le16(zip, at + 26);
        nomi.push_back(zip.substr(at + 30, lungNome));
        // The next header starts after the 30-byte fixed header, the name, the extra field (length
        // at offset 28) and the compressed data.
        at += 30 + lungNome + Le16(zip, at + 28) + compresso;
    }
    // The entries must appear in the same order as the parts.
    ASSERT_EQ(nomi.size(), parti.size());
    for (std::size_t i = 0; i < parti.size(); ++i) {
        EXPECT_EQ(nomi[i], parti[i].Name);
    }

    // And libzip reads back every part as written.
    zip_error_t err;
    zip_error_init(&err);
    // A freep argument of 0 leaves the buffer owned by the string, which outlives the archive.
    zip_source_t* src = zip_source_buffer_create(zip.data(), zip.size(), 0, &err);
    // ZIP_CHECKCONS asks libzip to also check the archive's consistency, not just open it.
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(za, nullptr) << zip_error_strerror(&err);
    for (const auto& p : parti) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat(za, p.Name.c_str(), 0, &st), 0) << p.Name;
        std::string dati(st.size, '\0');
        zip_file_t* f = zip_fopen(za, p.Name.c_str(), 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(zip_fread(f, dati.data(), st.size), static_cast<zip_int64_t>(st.size));
        zip_fclose(f);
        EXPECT_EQ(dati, p.Data) << p.Name;
        if (p.Name == "word/document.xml") {
            // The large document part must be deflated, not stored.
            EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        }
    }
    zip_close(za);
}

// --- saving
// -------------------------------------------------------------------------------------------

std::vector<std::string> Contenuto(const std::filesystem::path& cartella) {
    // Lists the folder's entries, sorted, so a leftover temporary file shows up as an extra name.
    std::vector<std::string> nomi;
    for (const auto& e : std::filesystem::directory_iterator(cartella)) {
        nomi.push_back(e.path().filename().string());
    }
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

TEST(Salvataggio, SostituisceIlFileSoloAScritturaCompleta) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "test.docx", "vecchio");
    Document doc;
    doc.AppendParagraph("nuovo");
    const std::string completo = docx::ZipPackage(docx::BuildPackage(doc));

    // Every limit is below the full package size, including one byte short, so each save must
    // fail. The old file must survive each time, with no temporary file left beside it.
    for (std::size_t limite :
         {std::size_t{0}, std::size_t{100}, completo.size() / 2, completo.size() - 1}) {
        // The factory wraps the real atomic sink for each path saved.
        docx::FileApplication app(
            [limite](const std::filesystem::path& p) {
                return std::make_unique<printtest::SinkCheSiRiempie>(
                    std::make_unique<docx::AtomicFileSink>(p), limite);
            },
            nullptr);
        EXPECT_THROW(app.Save(doc, dir / "test.docx"), docx::WriteError) << limite;
        EXPECT_EQ(zel7test::LeggiFile(dir / "test.docx"), "vecchio") << limite;
        EXPECT_EQ(Contenuto(dir.Path()), std::vector<std::string>{"test.docx"})
            << "file temporanei rimasti";
    }

    // With no factory, Save uses its default sink. The file must hold exactly the bytes of
    // ZipPackage over BuildPackage.
    docx::FileApplication app(nullptr, nullptr);
    app.Save(doc, dir / "test.docx");
    EXPECT_EQ(zel7test::LeggiFile(dir / "test.docx"), completo);
    EXPECT_EQ(Contenuto(dir.Path()), std::vector<std::string>{"test.docx"});
}

TEST(Salvataggio, CartellaMancanteOPercorsoCheECartellaSonoErroriDiScrittura) {
    zel7test::TempDir dir;
    docx::FileApplication app(nullptr, nullptr);
    Document doc;
    // A missing parent folder, a path that is itself a folder, and an empty path must each raise
    // WriteError. None may leave anything behind.
    EXPECT_THROW(app.Save(doc, dir / "manca" / "x.docx"), docx::WriteError);
    EXPECT_THROW(app.Save(doc, dir.Path()), docx::WriteError);
    EXPECT_THROW(app.Save(doc, ""), docx::WriteError);
    EXPECT_TRUE(Contenuto(dir.Path()).empty());
}

TEST(Salvataggio, IlLavoroDiStampaRiportaLaScritturaFallitaELasciaIlVecchioFile) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "test.docx", "vecchio");
    // The job gets an application whose sink is limited to 1000 bytes, so its save fails partway
    // through.
    CCarteo job([] {
        return std::make_unique<docx::FileApplication>(
            [](const std::filesystem::path& p) {
                return std::make_unique<printtest::SinkCheSiRiempie>(
                    std::make_unique<docx::AtomicFileSink>(p), 1000);
            },
            nullptr);
    });
    job.PercorsoDocumento = dir / "test.docx";
    job.ApriDocumento = true; // nothing is opened after a failed save
    const EsitoBuild e = job.Build();
    // The job reports the failure as its write error, and its description must contain the phrase
    // checked on the next line.
    EXPECT_EQ(e.Numero, CCarteo::ErrScrittura);
    EXPECT_NE(e.Descrizione.find("spazio esaurito"), std::string::npos);
    EXPECT_EQ(zel7test::LeggiFile(dir / "test.docx"), "vecchio");
}

// --- opening
// --------------------------------------------------------------------------------------------

class Apertura : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        // GTEST_SKIP in SetUp skips the test body too.
        GTEST_SKIP() << "xdg-open stands for the POSIX desktops' opener; Windows uses its shell";
#endif
        // getenv returns null when PATH is unset, so that case is treated as empty.
        const char* path = std::getenv("PATH");
        const std::string vecchioPath = path != nullptr ? path : "";
        // A stand-in for xdg-open that records its arguments, one per line.
        zel7test::ScriviFile(
            bin / "xdg-open",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
            "mv \"$0.args.tmp\" \"$0.args\"\n");
        // The script must be executable to be found through PATH. It writes to a temporary name
        // and then renames it, so the args file appears only once complete.
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        // The stand-in comes first; the shell's own tools stay reachable.
        percorso = std::make_unique<zel7test::VariabileTemporanea>(
            "PATH", bin.Path().string() + ":" + vecchioPath);
    }

    zel7test::TempDir bin;
    std::unique_ptr<zel7test::VariabileTemporanea> percorso;
};

TEST_F(Apertura, PassaIlPercorsoComeUnSoloArgomentoSenzaShell) {
    const std::filesystem::path file = bin / "un test $(touch rotto) ; ls.docx";
    docx::DesktopOpener().Open(file);
    // The path contains spaces, $( ), and ';'. Reading it back as exactly one line shows it
    // arrived as a single argument.
    const auto argomenti = bin / "xdg-open.args";
    // The opener does not wait for the viewer; wait for the stand-in here.
    for (int i = 0; i < 500 && !std::filesystem::exists(argomenti); ++i) {
        // Polls for up to 500 × 10 ms, about five seconds, because the opener returns before the
        // script has run.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(zel7test::LeggiFile(argomenti), file.string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(bin / "rotto"));
}

TEST_F(Apertura, SenzaXdgOpenEUnErroreDiApertura) {
    zel7test::TempDir vuota;
    // This inner PATH holds only an empty folder, overriding the fixture's PATH, so xdg-open
    // cannot be found and Open must throw ShowError.
    const zel7test::VariabileTemporanea soloVuota("PATH", vuota.Path().string());
    EXPECT_THROW(docx::DesktopOpener().Open(bin / "x.docx"), docx::ShowError);
}

} // namespace
