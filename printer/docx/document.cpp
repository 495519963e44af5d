/*
 * Builds the in-memory document that the package writer later reads. ParagraphStyle setters store
 * a value and log the property in SettingsOrder. Document keeps its styles in a deque with Normal
 * first, gives each added style a unique ASCII identifier, and checks style names before
 * paragraphs use them. ConvertToTable replaces a run of body paragraphs with a Table whose rows
 * are all padded to one width. Table's own operations then take 1-based rows and columns, checked
 * by CheckRow and CheckColumn.
 */
#include "printer/docx/document.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace docx {

// ---------------------------------------------------------------- styles

ParagraphStyle::ParagraphStyle(std::string name, std::string id)
    : m_name(std::move(name)), m_id(std::move(id)) {}

// Every setter stores its value and logs the property; repeats are logged again, so SetBold(true)
// then SetBold(false) puts Bold twice in SettingsOrder while Bold() gives false.
void ParagraphStyle::SetFontName(std::string name) {
    m_font = std::move(name);
    Note(StyleProperty::FontName);
}
void ParagraphStyle::SetBold(bool b) {
    m_bold = b;
    Note(StyleProperty::Bold);
}
void ParagraphStyle::SetItalic(bool b) {
    m_italic = b;
    Note(StyleProperty::Italic);
}
void ParagraphStyle::SetSize(double points) {
    // Rounds to half-points by adding 0.5 before truncating: 10.2 points gives 20.9 and so 20,
    // while 10.25 gives exactly 21.
    m_sizeHalfPoints = static_cast<int>(points * 2.0 + 0.5);
    Note(StyleProperty::Size);
}
void ParagraphStyle::SetAlignment(docx::Alignment a) {
    m_alignment = a;
    Note(StyleProperty::Alignment);
}
void ParagraphStyle::SetLeftIndent(int twips) {
    m_leftIndent = twips;
    Note(StyleProperty::LeftIndent);
}
void ParagraphStyle::SetFirstLineIndent(int twips) {
    m_firstLine = twips;
    Note(StyleProperty::FirstLineIndent);
}
void ParagraphStyle::SetSpaceBefore(int twips) {
    m_spaceBefore = twips;
    Note(StyleProperty::SpaceBefore);
}
void ParagraphStyle::SetSpaceAfter(int twips) {
    m_spaceAfter = twips;
    Note(StyleProperty::SpaceAfter);
}
void ParagraphStyle::SetNextStyle(std::string name) {
    // An empty name means the default style.
    m_next = name.empty() ? std::string(kNormalStyle) : std::move(name);
    Note(StyleProperty::NextStyle);
}

void ParagraphStyle::SetKeepWithNext(bool b) {
    m_keepNext = b;
    Note(StyleProperty::KeepWithNext);
}
void ParagraphStyle::SetKeepTogether(bool b) {
    m_keepLines = b;
    Note(StyleProperty::KeepTogether);
}

// ---------------------------------------------------------------- tables

Table::Table(std::vector<std::vector<Cell>> rows, int columns)
    : m_rows(std::move(rows)), m_columns(columns), m_widths(static_cast<std::size_t>(columns)) {
    // m_widths starts with one empty width per column. The six straight sides get the default
    // single line; the two diagonals are then turned off.
    for (int i = 0; i < 6; ++i) {
        m_borders[i] = Border{};
    }
    m_borders[static_cast<int>(BorderSide::DiagonalDown)].Style = BorderStyle::None;
    m_borders[static_cast<int>(BorderSide::DiagonalUp)].Style = BorderStyle::None;
}

void Table::CheckColumn(int column) const {
    // Columns are 1-based: 0 or anything past m_columns throws std::out_of_range.
    if (column < 1 || column > m_columns) {
        throw std::out_of_range("colonna " + std::to_string(column) + " inesistente");
    }
}

void Table::CheckRow(int row) const {
    if (row < 1 || row > RowCount()) {
        throw std::out_of_range("riga " + std::to_string(row) + " inesistente");
    }
}

const Table::Cell& Table::At(int row, int column) const {
    CheckRow(row);
    CheckColumn(column);
    // ConvertToTable pads every row to m_columns cells, so both indexes are in range once checked.
    return m_rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void Table::SetHeadingRows(int rows) {
    // RowCount itself is allowed, making every row a heading row; 0 means none.
    if (rows < 0 || rows > RowCount()) {
        throw std::out_of_range("righe di intestazione non valide: " + std::to_string(rows));
    }
    m_headingRows = rows;
}

void Table::SetAutoFit(bool b) {
    // Switching off leaves the widths as they are, so after an earlier switch on they stay empty
    // until SetColumnWidth fills them.
    m_autoFit = b;
    if (b) {
        // Fitting to the contents replaces any width set before.
        for (auto& w : m_widths) {
            w.reset();
        }
    }
}

void Table::SetColumnWidth(int column, int twips) {
    CheckColumn(column);
    // Zero and negative widths are refused; an empty optional, not 0, is what means no fixed
    // width.
    if (twips <= 0) {
        throw std::invalid_argument("larghezza di colonna non positiva");
    }
    m_widths[static_cast<std::size_t>(column - 1)] = twips;
}

std::optional<int> Table::ColumnWidth(int column) const {
    CheckColumn(column);
    return m_widths[static_cast<std::size_t>(column - 1)];
}

void Table::SetColumnStyle(int column, const std::string& style) {
    CheckColumn(column);
    // Writes into each cell directly, so a later row or column call overwrites the cells it shares
    // with this one.
    for (auto& row : m_rows) {
        row[static_cast<std::size_t>(column - 1)].Style = style;
    }
}

void Table::SetRowStyle(int row, const std::string& style) {
    CheckRow(row);
    for (auto& cell : m_rows[static_cast<std::size_t>(row - 1)]) {
        cell.Style = style;
    }
}

void Table::SetColumnAlignment(int column, Alignment a) {
    CheckColumn(column);
    for (auto& row : m_rows) {
        row[static_cast<std::size_t>(column - 1)].Align = a;
    }
}

void Table::SetBorder(BorderSide side, const Border& b) {
    // BorderSide has eight values, one for each slot of m_borders.
    m_borders[static_cast<int>(side)] = b;
}

const Border& Table::GetBorder(BorderSide side) const {
    return m_borders[static_cast<int>(side)];
}

// ---------------------------------------------------------------- document

Document::Document() {
    // Normal is created with its name as its identifier, as the first style.
    m_styles.emplace_back(std::string(kNormalStyle), std::string(kNormalStyle));
}

std::string Document::UniqueStyleId(std::string_view name) const {
    // Identifiers are kept to ASCII letters and digits: some readers do not
    // cope with blanks or other characters there.
    std::string base;
    // Works byte by byte, so every byte of a multi-byte UTF-8 character is dropped: "Titolo 1"
    // gives "Titolo1", and a name with no ASCII letters or digits gets "Stile".
    for (char c : name) {
        const bool alnum =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum) {
            base += c;
        }
    }
    if (base.empty()) {
        base = "Stile";
    }
    auto taken = [this](const std::string& id) {
        for (const auto& s : m_styles) {
            if (s.Id() == id) {
                return true;
            }
        }
        return false;
    };
    std::string id = base;
    // Suffixes start at 2: if "Titolo 1" already took "Titolo1", a later "Titolo-1" gets
    // "Titolo12", and a third clash gets "Titolo13".
    for (int n = 2; taken(id); ++n) {
        id = base + std::to_string(n);
    }
    return id;
}

ParagraphStyle& Document::AddStyle(const std::string& name) {
    if (name.empty()) {
        throw std::invalid_argument("nome di stile vuoto");
    }
    // FindStyle compares names exactly, so names differing only in case count as different styles.
    if (FindStyle(name) != nullptr) {
        throw std::invalid_argument("lo stile \"" + name + "\" esiste già");
    }
    // Appending to a deque keeps references to earlier styles valid, so references returned by
    // earlier calls survive.
    return m_styles.emplace_back(name, UniqueStyleId(name));
}

const ParagraphStyle* Document::FindStyle(std::string_view name) const {
    for (const auto& s : m_styles) {
        if (s.Name() == name) {
            return &s;
        }
    }
    return nullptr;
}

ParagraphStyle* Document::FindStyle(std::string_view name) {
    // Reuses the const search; the object is non-const here, so the returned pointer may be used
    // to change the style.
    return const_cast<ParagraphStyle*>(std::as_const(*this).FindStyle(name));
}

void Document::CheckStyle(const std::string& style) const {
    // An empty name stands for the default style and needs no lookup.
    if (!style.empty() && FindStyle(style) == nullptr) {
        throw std::invalid_argument("lo stile \"" + style + "\" non esiste");
    }
}

Paragraph& Document::AppendParagraph(std::string text, const std::string& style) {
    CheckStyle(style);
    Paragraph p;
    p.Text = std::move(text);
    p.Style = style;
    return std::get<Paragraph>(m_body.emplace_back(std::move(p)));
}

void Document::AppendPageBreak() {
    Paragraph p;
    p.PageBreak = true;
    m_body.emplace_back(std::move(p));
}

Table* Document::ConvertToTable(std::size_t start, std::size_t end, char separator) {
    // end may equal the body size (ContentEnd) but not exceed it.
    if (start > end || end > m_body.size()) {
        throw std::out_of_range("intervallo da convertire in tabella non valido");
    }
    // An empty range changes nothing and returns nullptr.
    if (start == end) {
        return nullptr;
    }
    std::vector<std::vector<Table::Cell>> rows;
    rows.reserve(end - start);
    std::size_t columns = 0;
    for (std::size_t i = start; i < end; ++i) {
        // Each block is checked while rows are gathered, before the body changes, so a range
        // holding a table throws with the body intact.
        const auto* p = std::get_if<Paragraph>(&m_body[i]);
        if (p == nullptr) {
            throw std::invalid_argument("l'intervallo da convertire contiene già una tabella");
        }
        std::vector<Table::Cell> row;
        std::size_t from = 0;
        for (;;) {
            // Splits on every separator: "a\tb" gives cells "a" and "b", a trailing separator adds
            // an empty cell, and empty text gives one empty cell.
            const std::size_t tab = p->Text.find(separator, from);
            row.push_back(
                {p->Text.substr(from, tab == std::string::npos ? std::string::npos : tab - from),
                 p->Style, p->Align});
            if (tab == std::string::npos) {
                break;
            }
            from = tab + 1;
        }
        // The widest row sets the column count.
        columns = std::max(columns, row.size());
        rows.push_back(std::move(row));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto* p = std::get_if<Paragraph>(&m_body[start + r]);
        // Padding cells take their own row's paragraph style and alignment, read again from the
        // body since the rows did not keep them: with rows "a\tb" and "c", row 2 becomes "c" and
        // an empty cell.
        rows[r].resize(columns, Table::Cell{{}, p->Style, p->Align});
    }
    // The paragraphs are removed and the table goes where the first of them was, so index `start`
    // now holds it.
    m_body.erase(m_body.begin() + static_cast<std::ptrdiff_t>(start),
                 m_body.begin() + static_cast<std::ptrdiff_t>(end));
    auto it = m_body.emplace(m_body.begin() + static_cast<std::ptrdiff_t>(start),
                             Table(std::move(rows), static_cast<int>(columns)));
    return &std::get<Table>(*it);
}

} // namespace docx
