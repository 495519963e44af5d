#pragma once
// WordprocessingML for a Document: the parts of a .docx package as text.
// Zipping them is application.h's job, so the XML can be checked without
// touching a file.

#include <string>
#include <vector>

#include "printer/docx/document.h"

namespace docx {

struct Part {
    std::string Name; // path inside the package, e.g. "word/document.xml"
    std::string Data;
};

// Every part of the package, "[Content_Types].xml" first.
std::vector<Part> BuildPackage(const Document& doc);

// Column widths, in twips, that the file gives `table`: the widths set on a
// fixed table (columns without one share what is left of the text width), or
// for an automatically fitted table widths estimated from the cell texts,
// whose sum never exceeds the text width whatever the texts.
std::vector<int> ColumnWidths(const Table& table, const Document& doc);

} // namespace docx
