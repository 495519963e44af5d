/*
 * Builds the text of every part of a .docx package from a Document. BuildPackage calls one
 * generator per part, and the body generator walks the document's blocks in order, writing
 * paragraphs as properties plus runs and tables as properties, grid, rows and cells. Table column
 * widths come from ColumnWidths, which uses the widths set on the table or estimates them from
 * cell text lengths at the cell's font size, bounded by the page's text width. Styles are looked
 * up by name through the Document, and a name with no matching style is written as kNormalStyle.
 * All generators append to one string and pass user text through xml::AppendEscaped.
 */
#include "printer/docx/package.h"

#include <algorithm>
#include <cstdint>

#include "printer/docx/xml.h"

namespace docx {

namespace {

// Declaration that every generated part starts with, including the relationship and content-type
// parts.
constexpr const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Namespace bound to the w: prefix in the document, styles and settings parts; kNsR is declared
// only on the document root.
constexpr const char* kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kNsRel = "http://schemas.openxmlformats.org/package/2006/relationships";

// Size of text without a size of its own (half-points).
constexpr int kDefaultSizeHalfPoints = 22;

// Maps an Alignment to the w:jc value: Justify is written as "both", and Left, like any value not
// listed, falls through to "left".
const char* JcValue(Alignment a) {
    switch (a) {
    case Alignment::Center:
        return "center";
    case Alignment::Right:
        return "right";
    case Alignment::Justify:
        return "both";
    case Alignment::Left:
        break;
    }
    return "left";
}

// Maps a SectionStart to the w:type value of the section; NewPage and any unlisted value fall
// through to "nextPage".
const char* SectionStartValue(SectionStart s) {
    switch (s) {
    case SectionStart::Continuous:
        return "continuous";
    case SectionStart::NewColumn:
        return "nextColumn";
    case SectionStart::EvenPage:
        return "evenPage";
    case SectionStart::OddPage:
        return "oddPage";
    case SectionStart::NewPage:
        break;
    }
    return "nextPage";
}

// Maps the page's vertical alignment to w:vAlign; Justify becomes "both", and Top and any unlisted
// value give "top".
const char* VAlignValue(VerticalAlignment v) {
    switch (v) {
    case VerticalAlignment::Center:
        return "center";
    case VerticalAlignment::Justify:
        return "both";
    case VerticalAlignment::Bottom:
        return "bottom";
    case VerticalAlignment::Top:
        break;
    }
    return "top";
}

// Appends ` name="value"` for a number; digits and a minus sign need no escaping, so the value
// goes in as std::to_string gives it.
void Attr(std::string& out, const char* name, long long value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += std::to_string(value);
    out += '"';
}

// Text overload: the value is escaped, so quotes and ampersands in style names, fonts or colours
// cannot break the attribute.
void Attr(std::string& out, const char* name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    xml::AppendEscaped(out, value);
    out += '"';
}

// Style id to write for a style name; a name that FindStyle does not know yields kNormalStyle, so
// the output never refers to an undefined id.
std::string StyleIdOf(const Document& doc, std::string_view name) {
    const ParagraphStyle* s = doc.FindStyle(name);
    return s != nullptr ? s->Id() : std::string(kNormalStyle);
}

// One run: TAB and line feed become their elements, carriage returns are
// dropped, the rest is escaped text.
void AppendRun(std::string& out, std::string_view text, bool underline) {
    // Empty text writes no run, so adjacent underline marks or a mark at either end of the text
    // leave no empty <w:r>.
    if (text.empty()) {
        return;
    }
    out += underline ? "<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr>" : "<w:r>";
    std::size_t from = 0;
    // Loop splits at each TAB, line feed or carriage return: "a\tb" gives text "a", <w:tab/>, text
    // "b"; for "a\n" the pass after the break starts at from == size, finds nothing and writes no
    // empty <w:t>.
    while (from <= text.size()) {
        std::size_t stop = text.find_first_of("\t\n\r", from);
        const std::string_view piece = text.substr(
            from, stop == std::string_view::npos ? std::string_view::npos : stop - from);
        if (!piece.empty()) {
            out += "<w:t xml:space=\"preserve\">";
            xml::AppendEscaped(out, piece);
            out += "</w:t>";
        }
        if (stop == std::string_view::npos) {
            break;
        }
        // A carriage return is matched by the search but writes nothing here, so "\r\n" yields one
        // <w:br/>.
        if (text[stop] == '\t') {
            out += "<w:tab/>";
        } else if (text[stop] == '\n') {
            out += "<w:br/>";
        }
        from = stop + 1;
    }
    out += "</w:r>";
}

// Runs of one paragraph, split at the underline marks.
void AppendRuns(std::string& out, std::string_view text) {
    // Underline starts off in every paragraph and table cell; a mark left open does not carry over
    // to the next one.
    bool underline = false;
    std::size_t from = 0;
    while (from <= text.size()) {
        // The search set is built with an explicit length so both marks are in it exactly; the
        // marks themselves are never written to the output.
        const std::size_t stop = text.find_first_of(std::string_view("\x0E\x0F", 2), from);
        AppendRun(out, text.substr(from, stop == std::string_view::npos ? stop : stop - from),
                  underline);
        if (stop == std::string_view::npos) {
            break;
        }
        // Any mark other than kUnderlineOn turns underline off: text "ab", ON, "cd", OFF, "e"
        // gives a plain run "ab", an underlined run "cd" and a plain run "e".
        underline = text[stop] == kUnderlineOn;
        from = stop + 1;
    }
}

// Writes one <w:p>; the <w:pPr> element appears only when there is a style, an alignment or a keep
// setting, and an empty style name writes no <w:pStyle>.
void AppendParagraphXml(std::string& out, const Document& doc, std::string_view text,
                        const std::string& style, const std::optional<Alignment>& align,
                        bool pageBreak, const std::optional<bool>& keepNext = {},
                        const std::optional<bool>& keepLines = {}) {
    out += "<w:p>";
    if (!style.empty() || align || keepNext || keepLines) {
        // Child order is fixed by the schema: style, keeps, alignment.
        out += "<w:pPr>";
        if (!style.empty()) {
            out += "<w:pStyle";
            Attr(out, "w:val", StyleIdOf(doc, style));
            out += "/>";
        }
        if (keepNext) {
            // A keep set to false is written with w:val="0" so it overrides a keep that the
            // paragraph's style turns on; an unset keep is left to the style.
            out += *keepNext ? "<w:keepNext/>" : "<w:keepNext w:val=\"0\"/>";
        }
        if (keepLines) {
            out += *keepLines ? "<w:keepLines/>" : "<w:keepLines w:val=\"0\"/>";
        }
        if (align) {
            out += "<w:jc";
            Attr(out, "w:val", JcValue(*align));
            out += "/>";
        }
        out += "</w:pPr>";
    }
    // The page-break run comes before the text runs, so the paragraph's own text starts on the new
    // page.
    if (pageBreak) {
        out += "<w:r><w:br w:type=\"page\"/></w:r>";
    }
    AppendRuns(out, text);
    out += "</w:p>";
}

// A border of style None is written as "nil"; every other style is written as a single line with
// the width in eighths of a point, zero spacing and the escaped colour.
void AppendBorder(std::string& out, const char* element, const Border& b) {
    out += '<';
    out += element;
    if (b.Style == BorderStyle::None) {
        out += " w:val=\"nil\"/>";
        return;
    }
    Attr(out, "w:val", "single");
    Attr(out, "w:sz", b.WidthEighths);
    Attr(out, "w:space", 0);
    Attr(out, "w:color", b.Color);
    out += "/>";
}

// Margins and spacings are written in twips, which the file format calls "dxa".
void AppendMargin(std::string& out, const char* element, int twips) {
    out += '<';
    out += element;
    Attr(out, "w:w", twips);
    out += " w:type=\"dxa\"/>";
}

// Writes one table: properties, the column grid, then rows of cells, each cell holding one
// paragraph.
void AppendTableXml(std::string& out, const Document& doc, const Table& t) {
    const std::vector<int> widths = ColumnWidths(t, doc);
    // Always fixed widths: a reader left to fit a table to its contents
    // widens a column for a long word until the table runs off the page;
    // with fixed widths every reader breaks such a word inside its cell.
    long long total = 0;
    // The widths are summed as long long so the total written to w:tblW cannot overflow int.
    for (int w : widths) {
        total += w;
    }
    out += "<w:tbl><w:tblPr><w:tblW";
    Attr(out, "w:w", total);
    out += " w:type=\"dxa\"/>";
    // Cell spacing is written only when positive; zero or less leaves the reader's default.
    if (t.Spacing() > 0) {
        AppendMargin(out, "w:tblCellSpacing", t.Spacing());
    }
    out += "<w:tblBorders>";
    AppendBorder(out, "w:top", t.GetBorder(BorderSide::Top));
    AppendBorder(out, "w:left", t.GetBorder(BorderSide::Left));
    AppendBorder(out, "w:bottom", t.GetBorder(BorderSide::Bottom));
    AppendBorder(out, "w:right", t.GetBorder(BorderSide::Right));
    AppendBorder(out, "w:insideH", t.GetBorder(BorderSide::InsideH));
    AppendBorder(out, "w:insideV", t.GetBorder(BorderSide::InsideV));
    out += "</w:tblBorders><w:tblLayout w:type=\"fixed\"/>";
    out += "<w:tblCellMar>";
    AppendMargin(out, "w:top", t.TopPadding());
    AppendMargin(out, "w:left", t.LeftPadding());
    AppendMargin(out, "w:bottom", t.BottomPadding());
    AppendMargin(out, "w:right", t.RightPadding());
    out += "</w:tblCellMar>";
    // Turns off every conditional look of the table style, so no header row or banding formatting
    // appears unless this code writes it.
    out += "<w:tblLook w:val=\"0000\" w:firstRow=\"0\" w:lastRow=\"0\" w:firstColumn=\"0\" "
           "w:lastColumn=\"0\" w:noHBand=\"1\" w:noVBand=\"1\"/>";
    out += "</w:tblPr><w:tblGrid>";
    for (int w : widths) {
        out += "<w:gridCol";
        Attr(out, "w:w", w);
        out += "/>";
    }
    out += "</w:tblGrid>";

    // Diagonals exist only on cells in the file format.
    const Border& down = t.GetBorder(BorderSide::DiagonalDown);
    const Border& up = t.GetBorder(BorderSide::DiagonalUp);
    const bool diagonals = down.Style != BorderStyle::None || up.Style != BorderStyle::None;

    int rowNumber = 0;
    for (const auto& row : t.Rows()) {
        ++rowNumber;
        out += "<w:tr>";
        // rowNumber counts from 1, so HeadingRows() of 2 marks rows 1 and 2 as repeating headers
        // and 0 marks none.
        const bool heading = rowNumber <= t.HeadingRows();
        // <w:trPr> is written only when a row has something to say: cantSplit when rows may not
        // break across pages, tblHeader on heading rows.
        if (!t.AllowBreakAcrossPages() || heading) {
            out += "<w:trPr>";
            if (!t.AllowBreakAcrossPages()) {
                out += "<w:cantSplit/>";
            }
            if (heading) {
                out += "<w:tblHeader/>";
            }
            out += "</w:trPr>";
        }
        // widths[c] is indexed by cell position, so each row must have no more cells than
        // ColumnCount(), the size of widths.
        for (std::size_t c = 0; c < row.size(); ++c) {
            out += "<w:tc><w:tcPr><w:tcW";
            Attr(out, "w:w", widths[c]);
            out += " w:type=\"dxa\"/>";
            if (diagonals) {
                out += "<w:tcBorders>";
                AppendBorder(out, "w:tl2br", down);
                AppendBorder(out, "w:tr2bl", up);
                out += "</w:tcBorders>";
            }
            out += "</w:tcPr>";
            // Cell paragraphs take the cell's text, style and alignment but never a page break or
            // keep setting.
            AppendParagraphXml(out, doc, row[c].Text, row[c].Style, row[c].Align, false);
            out += "</w:tc>";
        }
        out += "</w:tr>";
    }
    out += "</w:tbl>";
}

// The single <w:sectPr> at the end of the body, so its page size, margins and options apply to the
// whole document; children are written in schema order.
void AppendSectionXml(std::string& out, const PageSetup& p) {
    out += "<w:sectPr><w:type";
    Attr(out, "w:val", SectionStartValue(p.Start));
    out += "/><w:pgSz";
    Attr(out, "w:w", p.PageWidth);
    Attr(out, "w:h", p.PageHeight);
    // Landscape is written as an attribute next to PageWidth and PageHeight as stored; the sizes
    // are not swapped here.
    if (p.Orient == Orientation::Landscape) {
        out += " w:orient=\"landscape\"";
    }
    out += "/><w:pgMar";
    Attr(out, "w:top", p.TopMargin);
    Attr(out, "w:right", p.RightMargin);
    Attr(out, "w:bottom", p.BottomMargin);
    Attr(out, "w:left", p.LeftMargin);
    Attr(out, "w:header", p.HeaderDistance);
    Attr(out, "w:footer", p.FooterDistance);
    Attr(out, "w:gutter", p.Gutter);
    out += "/>";
    // Paper trays are written only when at least one is nonzero, so a zero for both leaves the
    // printer's default.
    if (p.FirstPageTray != 0 || p.OtherPagesTray != 0) {
        out += "<w:paperSrc";
        Attr(out, "w:first", p.FirstPageTray);
        Attr(out, "w:other", p.OtherPagesTray);
        out += "/>";
    }
    if (p.LineNumbering) {
        out += "<w:lnNumType w:countBy=\"1\" w:restart=\"newPage\"/>";
    }
    out += "<w:cols w:space=\"708\"/><w:vAlign";
    Attr(out, "w:val", VAlignValue(p.VAlign));
    out += "/>";
    if (p.SuppressEndnotes) {
        out += "<w:noEndnote/>";
    }
    if (p.DifferentFirstPageHeaderFooter) {
        out += "<w:titlePg/>";
    }
    if (p.GutterPos == GutterPosition::Right) {
        out += "<w:rtlGutter/>";
    }
    out += "<w:docGrid w:linePitch=\"360\"/></w:sectPr>";
}

// Builds word/document.xml: the body blocks in order, followed by the section properties.
std::string DocumentXml(const Document& doc) {
    // One allocation for the whole part: documents of thousands of rows run
    // to megabytes, and regrowing them dominated the cost.
    std::size_t estimate = 4096;
    // Estimate example: a body of one 50-byte paragraph gives 4096 + 128 + 50 = 4274, and 4274 +
    // 534 bytes are reserved; each table cell adds 160 plus its text length.
    for (const auto& block : doc.Body()) {
        if (const auto* t = std::get_if<Table>(&block)) {
            for (const auto& row : t->Rows()) {
                for (const auto& cell : row) {
                    estimate += 160 + cell.Text.size();
                }
            }
        } else {
            estimate += 128 + std::get<Paragraph>(block).Text.size();
        }
    }
    std::string out;
    out.reserve(estimate + estimate / 8);
    out += kXmlDecl;
    out += "<w:document xmlns:w=\"";
    out += kNsW;
    out += "\" xmlns:r=\"";
    out += kNsR;
    out += "\"><w:body>";
    // Tracks whether the previous block was a table, so an empty paragraph can be put between two
    // consecutive tables.
    bool lastWasTable = false;
    for (const auto& block : doc.Body()) {
        if (const auto* p = std::get_if<Paragraph>(&block)) {
            AppendParagraphXml(out, doc, p->Text, p->Style, p->Align, p->PageBreak,
                               p->KeepWithNext, p->KeepTogether);
            lastWasTable = false;
        } else {
            // Two tables in a row would merge into one, and the body may not
            // end in a table: a paragraph mark always follows a table.
            if (lastWasTable) {
                out += "<w:p/>";
            }
            AppendTableXml(out, doc, std::get<Table>(block));
            lastWasTable = true;
        }
    }
    // An empty body also gets one empty paragraph, so the body always holds a paragraph before
    // <w:sectPr>.
    if (lastWasTable || doc.Body().empty()) {
        out += "<w:p/>";
    }
    AppendSectionXml(out, doc.Page());
    out += "</w:body></w:document>";
    return out;
}

// Writes one paragraph style: the style named kNormalStyle is marked default and has no basedOn or
// next; every other style is custom, based on kNormalStyle, and names as next the id StyleIdOf
// finds for NextStyle().
void AppendStyleXml(std::string& out, const Document& doc, const ParagraphStyle& s) {
    const bool normal = s.Name() == kNormalStyle;
    out += "<w:style w:type=\"paragraph\"";
    out += normal ? " w:default=\"1\"" : " w:customStyle=\"1\"";
    Attr(out, "w:styleId", s.Id());
    out += "><w:name";
    Attr(out, "w:val", s.Name());
    out += "/>";
    if (!normal) {
        out += "<w:basedOn";
        Attr(out, "w:val", kNormalStyle);
        out += "/><w:next";
        Attr(out, "w:val", StyleIdOf(doc, s.NextStyle()));
        out += "/>";
    }
    out += "<w:qFormat/>";

    // These checks test whether a value is set, not its amount, so a spacing or indent set to zero
    // is still written.
    const bool spacing = s.SpaceBefore() || s.SpaceAfter();
    const bool indent = s.LeftIndent() || s.FirstLineIndent();
    const bool keeps = s.KeepWithNext() || s.KeepTogether();
    // Properties go in schema order: keeps, spacing, indent, alignment.
    if (spacing || indent || keeps || s.GetAlignment()) {
        out += "<w:pPr>";
        if (s.KeepWithNext()) {
            out += *s.KeepWithNext() ? "<w:keepNext/>" : "<w:keepNext w:val=\"0\"/>";
        }
        if (s.KeepTogether()) {
            out += *s.KeepTogether() ? "<w:keepLines/>" : "<w:keepLines w:val=\"0\"/>";
        }
        if (spacing) {
            out += "<w:spacing";
            if (s.SpaceBefore()) {
                Attr(out, "w:before", *s.SpaceBefore());
            }
            if (s.SpaceAfter()) {
                Attr(out, "w:after", *s.SpaceAfter());
            }
            out += "/>";
        }
        if (indent) {
            out += "<w:ind";
            if (s.LeftIndent()) {
                Attr(out, "w:left", *s.LeftIndent());
            }
            if (s.FirstLineIndent()) {
                const int first = *s.FirstLineIndent();
                // A negative first-line indent is written as a hanging indent of the same size:
                // -360 becomes w:hanging="360", and 360 becomes w:firstLine="360".
                if (first < 0) {
                    Attr(out, "w:hanging", -first);
                } else {
                    Attr(out, "w:firstLine", first);
                }
            }
            out += "/>";
        }
        if (s.GetAlignment()) {
            out += "<w:jc";
            Attr(out, "w:val", JcValue(*s.GetAlignment()));
            out += "/>";
        }
        out += "</w:pPr>";
    }
    // Run properties: the font name is written for ASCII, high ANSI and complex script alike, and
    // bold, italic and size each set the complex-script twin as well.
    if (s.FontName() || s.Bold() || s.Italic() || s.SizeHalfPoints()) {
        out += "<w:rPr>";
        if (s.FontName()) {
            out += "<w:rFonts";
            Attr(out, "w:ascii", *s.FontName());
            Attr(out, "w:hAnsi", *s.FontName());
            Attr(out, "w:cs", *s.FontName());
            out += "/>";
        }
        if (s.Bold()) {
            out += *s.Bold() ? "<w:b/><w:bCs/>" : "<w:b w:val=\"0\"/><w:bCs w:val=\"0\"/>";
        }
        if (s.Italic()) {
            out += *s.Italic() ? "<w:i/><w:iCs/>" : "<w:i w:val=\"0\"/><w:iCs w:val=\"0\"/>";
        }
        if (s.SizeHalfPoints()) {
            out += "<w:sz";
            Attr(out, "w:val", *s.SizeHalfPoints());
            out += "/><w:szCs";
            Attr(out, "w:val", *s.SizeHalfPoints());
            out += "/>";
        }
        out += "</w:rPr>";
    }
    out += "</w:style>";
}

// Builds word/styles.xml: run defaults of Times New Roman at kDefaultSizeHalfPoints, every
// document style in order, then the default table style.
std::string StylesXml(const Document& doc) {
    std::string out = kXmlDecl;
    out += "<w:styles xmlns:w=\"";
    out += kNsW;
    out += "\"><w:docDefaults><w:rPrDefault><w:rPr>"
           "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" w:cs=\"Times New "
           "Roman\"/>"
           "<w:sz w:val=\"";
    out += std::to_string(kDefaultSizeHalfPoints);
    out += "\"/><w:szCs w:val=\"";
    out += std::to_string(kDefaultSizeHalfPoints);
    out += "\"/><w:lang w:val=\"it-IT\" w:eastAsia=\"it-IT\" w:bidi=\"ar-SA\"/>"
           "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>";
    for (const auto& s : doc.Styles()) {
        AppendStyleXml(out, doc, s);
    }
    // Default table style with no indent and left and right cell margins of 108 twips;
    // AppendTableXml writes its own cell margins in every table.
    out += "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
           "<w:name w:val=\"Normal Table\"/><w:uiPriority w:val=\"99\"/><w:semiHidden/>"
           "<w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar>"
           "<w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
           "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
           "</w:tblCellMar></w:tblPr></w:style></w:styles>";
    return out;
}

// Builds word/settings.xml from the page setup and the proofing flags; a flag is written only when
// it differs from the reader's default.
std::string SettingsXml(const Document& doc) {
    const PageSetup& p = doc.Page();
    std::string out = kXmlDecl;
    out += "<w:settings xmlns:w=\"";
    out += kNsW;
    out += "\"><w:zoom w:percent=\"100\"/>";
    // Child order is fixed by the schema.
    if (p.MirrorMargins) {
        out += "<w:mirrorMargins/>";
    }
    if (p.GutterPos == GutterPosition::Top) {
        out += "<w:gutterAtTop/>";
    }
    if (!doc.ShowSpellingErrors()) {
        out += "<w:hideSpellingErrors/>";
    }
    if (!doc.ShowGrammaticalErrors()) {
        out += "<w:hideGrammaticalErrors/>";
    }
    out += "<w:defaultTabStop w:val=\"708\"/>";
    if (p.OddAndEvenPagesHeaderFooter) {
        out += "<w:evenAndOddHeaders/>";
    }
    if (p.BookFoldRevPrinting) {
        out += "<w:bookFoldRevPrinting/>";
    }
    if (p.BookFoldPrinting) {
        out += "<w:bookFoldPrinting/>";
    }
    // The sheet count is written only for book-fold printing, and only when it is not 1.
    if ((p.BookFoldPrinting || p.BookFoldRevPrinting) && p.BookFoldPrintingSheets != 1) {
        out += "<w:bookFoldPrintingSheets";
        Attr(out, "w:val", p.BookFoldPrintingSheets);
        out += "/>";
    }
    out += "<w:characterSpacingControl w:val=\"doNotCompress\"/>";
    if (p.TwoPagesOnOne) {
        out += "<w:printTwoOnOne/>";
    }
    out += "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
           "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
           "</w:settings>";
    return out;
}

// Builds docProps/core.xml with subject, author and comments; a property left empty writes no
// element at all.
std::string CoreXml(const Properties& props) {
    std::string out = kXmlDecl;
    out +=
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    auto element = [&out](const char* name, const std::string& value) {
        if (value.empty()) {
            return;
        }
        out += '<';
        out += name;
        out += '>';
        xml::AppendEscaped(out, value);
        out += "</";
        out += name;
        out += '>';
    };
    element("dc:subject", props.Subject);
    element("dc:creator", props.Author);
    element("dc:description", props.Comments);
    out += "</cp:coreProperties>";
    return out;
}

// Declares the content type of each part BuildPackage writes: relationship parts by the "rels"
// extension, the four XML parts by name.
std::string ContentTypesXml() {
    return std::string(kXmlDecl) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
           "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
           "<Override PartName=\"/word/settings.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
           "</Types>";
}

// Package relationships: rId1 points to the main document and rId2 to the core properties; the ids
// need only be unique within this part.
std::string PackageRelsXml() {
    return std::string(kXmlDecl) + "<Relationships xmlns=\"" + kNsRel +
           "\"><Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"word/document.xml\"/>"
           "<Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
           "core-properties\" Target=\"docProps/core.xml\"/></Relationships>";
}

// Relationships of the main document, to its styles and settings parts; document.xml refers to
// neither by id.
std::string DocumentRelsXml() {
    return std::string(kXmlDecl) + "<Relationships xmlns=\"" + kNsRel +
           "\"><Relationship Id=\"rId1\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
           "Target=\"styles.xml\"/><Relationship Id=\"rId2\" "
           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
           "Target=\"settings.xml\"/></Relationships>";
}

// Characters of a UTF-8 text (continuation bytes not counted).
std::size_t CountChars(std::string_view s) {
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes and are skipped, as are the
    // underline marks: "città" is 6 bytes and counts as 5.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != kUnderlineOn &&
                   c != kUnderlineOff;
        }));
}

// Length in characters of the longest word, with words split at space, TAB and line feed and
// counted like CountChars: "ab cde" gives 3; a carriage return counts as part of a word.
std::size_t LongestWord(std::string_view s) {
    std::size_t best = 0;
    std::size_t cur = 0;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\n') {
            cur = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != kUnderlineOn &&
                   c != kUnderlineOff) {
            best = std::max(best, ++cur);
        }
    }
    return best;
}

} // namespace

// Column numbers given to ColumnWidth() run from 1; the returned vector is indexed from 0.
std::vector<int> ColumnWidths(const Table& table, const Document& doc) {
    const int columns = table.ColumnCount();
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    if (columns == 0) {
        return widths;
    }
    const PageSetup& page = doc.Page();
    // The width is taken from PageHeight in landscape, so the page sizes are stored portrait-wise;
    // the text width never drops below 1440 twips.
    const int textWidth =
        std::max(1440, (page.Orient == Orientation::Landscape ? page.PageHeight : page.PageWidth) -
                           page.LeftMargin - page.RightMargin - page.Gutter);

    if (!table.AutoFit()) {
        int used = 0;
        int unset = 0;
        for (int c = 1; c <= columns; ++c) {
            if (auto w = table.ColumnWidth(c)) {
                used += *w;
            } else {
                ++unset;
            }
        }
        // Columns without a width share the rest of the text width, at least 283 twips each: text
        // width 9000, three columns, one set to 3000 gives the other two (9000 - 3000) / 2 = 3000.
        const int share = unset > 0 ? std::max(283, (textWidth - used) / unset) : 0;
        for (int c = 1; c <= columns; ++c) {
            widths[static_cast<std::size_t>(c - 1)] = table.ColumnWidth(c).value_or(share);
        }
        return widths;
    }

    // Automatic fitting, as in browsers' automatic table layout: every column
    // wants its longest text on one line (max) and would rather not go
    // narrower than its longest word (min); the text width is shared out
    // between the two. A word counts for at most an even share of the text
    // width, so the minimums always fit and a longer word breaks inside its
    // cell; a column with any text keeps about a centimetre.
    const int padding = table.LeftPadding() + table.RightPadding() + 30;
    std::vector<double> wordW(static_cast<std::size_t>(columns), padding);
    std::vector<double> maxW(static_cast<std::size_t>(columns), padding);
    for (const auto& row : table.Rows()) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Size comes from the cell's style, or kNormalStyle if none is named; an unknown style
            // or a style without a size uses kDefaultSizeHalfPoints.
            int half = kDefaultSizeHalfPoints;
            if (const ParagraphStyle* s =
                    doc.FindStyle(row[c].Style.empty() ? kNormalStyle : row[c].Style)) {
                half = s->SizeHalfPoints().value_or(kDefaultSizeHalfPoints);
            }
            // An average character of a proportional font is about 0.55 em.
            const double perChar = half * 10.0 * 0.55;
            maxW[c] =
                std::max(maxW[c], padding + perChar * static_cast<double>(CountChars(row[c].Text)));
            wordW[c] = std::max(wordW[c],
                                padding + perChar * static_cast<double>(LongestWord(row[c].Text)));
        }
    }
    // Even share of the text width: with 9000 twips and 3 columns, fair is 3000 and floorW is
    // min(3000, 567) = 567.
    const double fair = static_cast<double>(textWidth) / columns;
    const double floorW = std::min(fair, 567.0);
    std::vector<double> minW(static_cast<std::size_t>(columns));
    double sumMin = 0;
    double sumMax = 0;
    for (std::size_t c = 0; c < minW.size(); ++c) {
        // The word minimum is clamped between floorW and fair, then capped at the column's
        // maximum, so a column whose whole text is shorter than floorW is not widened to it.
        minW[c] = std::min(maxW[c], std::clamp(wordW[c], floorW, fair));
        sumMin += minW[c];
        sumMax += maxW[c];
    }
    for (std::size_t c = 0; c < widths.size(); ++c) {
        double w = maxW[c];
        // Only when the maximums do not fit are the widths interpolated: maximums 8000 and 4000,
        // minimums 2000 and 1000 in 9000 twips give 2000 + 6000 * 6000 / 9000 = 6000 and 1000 +
        // 3000 * 2/3 = 3000, summing to exactly 9000.
        if (sumMax > textWidth) {
            // sumMin <= textWidth < sumMax here.
            w = minW[c] + (maxW[c] - minW[c]) * (textWidth - sumMin) / (sumMax - sumMin);
        }
        // Truncation toward zero keeps the sum within the text width; each width is at least 1
        // twip.
        widths[c] = std::max(1, static_cast<int>(w));
    }
    return widths;
}

// Parts come in a fixed order, the content types first; each document-dependent part is built from
// the same Document.
std::vector<Part> BuildPackage(const Document& doc) {
    std::vector<Part> parts;
    parts.push_back({"[Content_Types].xml", ContentTypesXml()});
    parts.push_back({"_rels/.rels", PackageRelsXml()});
    parts.push_back({"word/document.xml", DocumentXml(doc)});
    parts.push_back({"word/_rels/document.xml.rels", DocumentRelsXml()});
    parts.push_back({"word/styles.xml", StylesXml(doc)});
    parts.push_back({"word/settings.xml", SettingsXml(doc)});
    parts.push_back({"docProps/core.xml", CoreXml(doc.Summary())});
    return parts;
}

} // namespace docx
