#pragma once
// In-memory word-processor document: paragraph styles, page set-up, summary
// properties, proofing switches and a body of paragraphs and tables. It offers
// the small set of operations the print job needs and knows nothing about
// questions; package.h turns it into WordprocessingML.
//
// Texts are UTF-8. Lengths are twips (see units.h) unless a name says
// otherwise. Operations that the builder must not silently lose (appending,
// converting, using a missing style) throw std::invalid_argument or
// std::out_of_range; single property settings cannot fail.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace docx {

// Paragraph alignment, numbered as word processors number it.
enum class Alignment { Left = 0, Center = 1, Right = 2, Justify = 3 };

// Marks inside a paragraph's or a cell's text: what lies between them is
// written as an underlined run. They are control characters that XML 1.0
// cannot carry, so no written text can hold them; a mark without its pair
// underlines to the end of the text, or does nothing.
inline constexpr char kUnderlineOn = '\x0E';
inline constexpr char kUnderlineOff = '\x0F';

// Name of the built-in default paragraph style.
inline constexpr std::string_view kNormalStyle = "Normal";

// The settings of a paragraph style, in the order they were made. A later
// setting of the same property replaces the earlier one; the order is kept
// because callers promise a fixed order of settings.
enum class StyleProperty {
    FontName,
    Bold,
    Italic,
    Size,
    Alignment,
    LeftIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    NextStyle,
    KeepWithNext,
    KeepTogether,
};

class ParagraphStyle {
public:
    ParagraphStyle(std::string name, std::string id);

    const std::string& Name() const { return m_name; }
    // Identifier used in the file; unique within the document.
    const std::string& Id() const { return m_id; }

    void SetFontName(std::string name);
    void SetBold(bool b);
    void SetItalic(bool b);
    void SetSize(double points);
    void SetAlignment(Alignment a);
    void SetLeftIndent(int twips);
    // Negative values hang the first line out to the left.
    void SetFirstLineIndent(int twips);
    void SetSpaceBefore(int twips);
    void SetSpaceAfter(int twips);
    // Style of the paragraph that follows one in this style (kNormalStyle for
    // the default style).
    void SetNextStyle(std::string name);
    // Page-break control: keep the paragraph on the page of the next one,
    // and keep all its lines on one page (readers still break a paragraph
    // or a chain of them that is longer than a page).
    void SetKeepWithNext(bool b);
    void SetKeepTogether(bool b);

    const std::optional<std::string>& FontName() const { return m_font; }
    const std::optional<bool>& Bold() const { return m_bold; }
    const std::optional<bool>& Italic() const { return m_italic; }
    const std::optional<int>& SizeHalfPoints() const { return m_sizeHalfPoints; }
    const std::optional<docx::Alignment>& GetAlignment() const { return m_alignment; }
    const std::optional<int>& LeftIndent() const { return m_leftIndent; }
    const std::optional<int>& FirstLineIndent() const { return m_firstLine; }
    const std::optional<int>& SpaceBefore() const { return m_spaceBefore; }
    const std::optional<int>& SpaceAfter() const { return m_spaceAfter; }
    const std::string& NextStyle() const { return m_next; }
    const std::optional<bool>& KeepWithNext() const { return m_keepNext; }
    const std::optional<bool>& KeepTogether() const { return m_keepLines; }

    const std::vector<StyleProperty>& SettingsOrder() const { return m_order; }

private:
    void Note(StyleProperty p) { m_order.push_back(p); }

    std::string m_name;
    std::string m_id;
    std::optional<std::string> m_font;
    std::optional<bool> m_bold;
    std::optional<bool> m_italic;
    std::optional<int> m_sizeHalfPoints;
    std::optional<docx::Alignment> m_alignment;
    std::optional<int> m_leftIndent;
    std::optional<int> m_firstLine;
    std::optional<int> m_spaceBefore;
    std::optional<int> m_spaceAfter;
    std::string m_next{kNormalStyle};
    std::optional<bool> m_keepNext;
    std::optional<bool> m_keepLines;
    std::vector<StyleProperty> m_order;
};

enum class Orientation { Portrait = 0, Landscape = 1 };
enum class SectionStart { Continuous = 0, NewColumn = 1, NewPage = 2, EvenPage = 3, OddPage = 4 };
enum class VerticalAlignment { Top = 0, Center = 1, Justify = 2, Bottom = 3 };
enum class GutterPosition { Left = 0, Top = 1, Right = 2 };

// Page set-up of the document's one section. Defaults are an A4 page with
// 2.5 cm margins.
struct PageSetup {
    bool LineNumbering = false;
    Orientation Orient = Orientation::Portrait;
    int TopMargin = 1418;
    int BottomMargin = 1418;
    int LeftMargin = 1418;
    int RightMargin = 1418;
    int Gutter = 0;
    int HeaderDistance = 709;
    int FooterDistance = 709;
    int PageWidth = 11906;
    int PageHeight = 16838;
    int FirstPageTray = 0; // 0: the printer's default tray
    int OtherPagesTray = 0;
    docx::SectionStart Start = SectionStart::NewPage;
    bool OddAndEvenPagesHeaderFooter = false;
    bool DifferentFirstPageHeaderFooter = false;
    VerticalAlignment VAlign = VerticalAlignment::Top;
    bool SuppressEndnotes = false;
    bool MirrorMargins = false;
    bool TwoPagesOnOne = false;
    bool BookFoldPrinting = false;
    bool BookFoldRevPrinting = false;
    int BookFoldPrintingSheets = 1;
    GutterPosition GutterPos = GutterPosition::Left;
};

// Built-in summary properties.
struct Properties {
    std::string Subject;
    std::string Author;
    std::string Comments;
};

struct Paragraph {
    std::string Text;  // one paragraph; a line feed becomes a line break
    std::string Style; // style name; empty: the default style
    std::optional<docx::Alignment> Align;
    bool PageBreak = false; // a page break before the text
    // Page-break control of this paragraph alone, over its style's.
    std::optional<bool> KeepWithNext;
    std::optional<bool> KeepTogether;
};

enum class BorderSide { Top, Left, Bottom, Right, InsideH, InsideV, DiagonalDown, DiagonalUp };
enum class BorderStyle { None = 0, Single = 1 };

struct Border {
    BorderStyle Style = BorderStyle::Single;
    int WidthEighths = 4;       // line width in eighths of a point
    std::string Color = "auto"; // "auto" or six hex digits
};

// A table made by Document::ConvertToTable. Rows and columns are 1-based
// in the operations, like the word processors' own object models.
class Table {
public:
    struct Cell {
        std::string Text;
        std::string Style;
        std::optional<docx::Alignment> Align;
    };

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int ColumnCount() const { return m_columns; }
    const Cell& At(int row, int column) const;
    const std::vector<std::vector<Cell>>& Rows() const { return m_rows; }

    // Cell padding and spacing between cells.
    void SetTopPadding(int twips) { m_padTop = twips; }
    void SetBottomPadding(int twips) { m_padBottom = twips; }
    void SetLeftPadding(int twips) { m_padLeft = twips; }
    void SetRightPadding(int twips) { m_padRight = twips; }
    void SetSpacing(int twips) { m_spacing = twips; }
    int TopPadding() const { return m_padTop; }
    int BottomPadding() const { return m_padBottom; }
    int LeftPadding() const { return m_padLeft; }
    int RightPadding() const { return m_padRight; }
    int Spacing() const { return m_spacing; }

    void SetAllowBreakAcrossPages(bool b) { m_allowBreak = b; }
    bool AllowBreakAcrossPages() const { return m_allowBreak; }

    // The first `rows` rows repeat at the top of every page the table runs
    // onto (0: none).
    void SetHeadingRows(int rows);
    int HeadingRows() const { return m_headingRows; }

    // Automatic fitting on: columns take the width their contents need,
    // within the text width (and explicit widths are dropped); the file
    // still gets fixed widths, so that every reader lays the table out alike
    // and breaks a word longer than its cell inside the cell. Off: the widths
    // of SetColumnWidth.
    void SetAutoFit(bool b);
    bool AutoFit() const { return m_autoFit; }

    // Fixed width of one column; with automatic fitting off.
    void SetColumnWidth(int column, int twips);
    std::optional<int> ColumnWidth(int column) const;

    // Paragraph style or alignment of every cell of a column or a row; like
    // selecting it and setting the selection's paragraph format, so the last
    // setting wins where a row and a column cross.
    void SetColumnStyle(int column, const std::string& style);
    void SetRowStyle(int row, const std::string& style);
    void SetColumnAlignment(int column, Alignment a);

    void SetBorder(BorderSide side, const Border& b);
    const Border& GetBorder(BorderSide side) const;
    void SetShadow(bool b) { m_shadow = b; }
    bool Shadow() const { return m_shadow; }

private:
    friend class Document;
    Table(std::vector<std::vector<Cell>> rows, int columns);
    void CheckColumn(int column) const;
    void CheckRow(int row) const;

    std::vector<std::vector<Cell>> m_rows;
    int m_columns = 0;
    std::vector<std::optional<int>> m_widths;
    int m_padTop = 0, m_padBottom = 0, m_padLeft = 108, m_padRight = 108;
    int m_spacing = 0;
    bool m_allowBreak = true;
    int m_headingRows = 0;
    bool m_autoFit = true;
    bool m_shadow = false;
    Border m_borders[8];
};

class Document {
public:
    using Block = std::variant<Paragraph, Table>;

    Document();

    // Adds a paragraph style; a name already in use throws
    // std::invalid_argument.
    ParagraphStyle& AddStyle(const std::string& name);
    // Style by name (the default style included), or nullptr.
    const ParagraphStyle* FindStyle(std::string_view name) const;
    ParagraphStyle* FindStyle(std::string_view name);
    const std::deque<ParagraphStyle>& Styles() const { return m_styles; }

    PageSetup& Page() { return m_page; }
    const PageSetup& Page() const { return m_page; }
    Properties& Summary() { return m_properties; }
    const Properties& Summary() const { return m_properties; }

    // Proofing marks shown by the word processor.
    void SetShowSpellingErrors(bool b) { m_showSpelling = b; }
    void SetShowGrammaticalErrors(bool b) { m_showGrammar = b; }
    bool ShowSpellingErrors() const { return m_showSpelling; }
    bool ShowGrammaticalErrors() const { return m_showGrammar; }

    // Appends a paragraph and returns it (valid until the body changes); an
    // empty style leaves the default style. A style that does not exist
    // throws std::invalid_argument.
    Paragraph& AppendParagraph(std::string text, const std::string& style = {});
    // Appends a paragraph holding a page break.
    void AppendPageBreak();

    // Position after the last block; ConvertToTable takes two of them.
    std::size_t ContentEnd() const { return m_body.size(); }

    // Turns the paragraphs in [start, end) into one table: a row per
    // paragraph, a cell per `separator`-separated field, short rows padded
    // with empty cells, each cell keeping its paragraph's style. The table
    // has single half-point borders, as a word processor's own conversion
    // gives. An empty range makes no table and returns nullptr; a range
    // holding a table or reaching past the end throws.
    Table* ConvertToTable(std::size_t start, std::size_t end, char separator = '\t');

    // Puts the insertion point at the top; the file keeps no insertion
    // point, so readers open the document at its top anyway.
    void HomeCursor() { m_cursor = 0; }
    std::size_t Cursor() const { return m_cursor; }

    const std::deque<Block>& Body() const { return m_body; }

private:
    std::string UniqueStyleId(std::string_view name) const;
    void CheckStyle(const std::string& style) const;

    std::deque<ParagraphStyle> m_styles; // Normal first; deque keeps references stable
    PageSetup m_page;
    Properties m_properties;
    bool m_showSpelling = true;
    bool m_showGrammar = true;
    std::deque<Block> m_body; // deque: a returned Table* stays valid
    std::size_t m_cursor = 0;
};

} // namespace docx
