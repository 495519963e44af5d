// The document writer given arbitrary texts (paragraphs, a style name,
// table cells, summary properties): every part it writes parses as XML.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/parser.h>

#include "printer/docx/document.h"
#include "printer/docx/package.h"
#include "fuzz/fuzzsupport.h"

namespace {

// Discards libxml2's generic error messages so that parsing the parts prints nothing; a part that
// fails to parse is reported by the check further down instead.
void Silenzio(void*, const char*, ...) {}

// The input cut at NUL bytes.
std::vector<std::string> Pezzi(std::string_view testo) {
    // Always holds at least one piece, so `pezzi[0]` exists even for empty input; "a\0\0b" gives
    // "a", "", "b", and a trailing NUL adds a final empty piece.
    std::vector<std::string> pezzi;
    std::size_t inizio = 0;
    for (;;) {
        const std::size_t fine = testo.find('\0', inizio);
        // When no NUL remains, `fine` is npos and passing it as the count takes the rest of the
        // text.
        pezzi.emplace_back(testo.substr(inizio, fine == std::string_view::npos ? fine : fine - inizio));
        if (fine == std::string_view::npos)
            return pezzi;
        inizio = fine + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    // The static initialiser runs once per process, so libxml2 is set up and silenced before the
    // first input only.
    static const bool pronto = [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, Silenzio);
        return true;
    }();
    (void)pronto;

    // Piece 0 is the subject, 1 the author, 2 the comments, 3 a style name, 4 its font and 5
    // onward paragraphs.
    const std::vector<std::string> pezzi =
        Pezzi(std::string_view(reinterpret_cast<const char*>(dati), n));
    docx::Document doc;
    doc.Summary().Subject = pezzi[0];
    doc.Summary().Author = pezzi.size() > 1 ? pezzi[1] : "";
    doc.Summary().Comments = pezzi.size() > 2 ? pezzi[2] : "";
    std::string stile;
    // A style is added only under a new, non-empty name; otherwise `stile` stays empty and every
    // paragraph uses no named style.
    if (pezzi.size() > 3 && !pezzi[3].empty() && doc.FindStyle(pezzi[3]) == nullptr) {
        stile = pezzi[3];
        doc.AddStyle(stile).SetFontName(pezzi.size() > 4 ? pezzi[4] : "Arial");
    }
    for (std::size_t i = 5; i < pezzi.size(); ++i) {
        // Even-indexed paragraphs take the style and odd ones take none; a page break follows
        // pieces 7, 14, 21 and so on.
        doc.AppendParagraph(pezzi[i], i % 2 == 0 ? stile : std::string());
        if (i % 7 == 0)
            doc.AppendPageBreak();
    }
    // The paragraphs with a TAB, as the column layout does.
    if (pezzi.size() > 5 && pezzi.back().find('\t') != std::string::npos) {
        // The content end is taken before appending, so only the last paragraph becomes the table.
        const std::size_t fine = doc.ContentEnd();
        doc.AppendParagraph(pezzi.back(), stile);
        doc.ConvertToTable(fine, doc.ContentEnd());
    }

    // Only parts named .xml or .rels are parsed; any other part is skipped.
    for (const docx::Part& parte : docx::BuildPackage(doc)) {
        if (!parte.Name.ends_with(".xml") && !parte.Name.ends_with(".rels"))
            continue;
        xmlDocPtr albero = xmlReadMemory(parte.Data.data(), static_cast<int>(parte.Data.size()),
                                         parte.Name.c_str(), nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (albero == nullptr) {
            std::fprintf(stderr, "fuzz: %s non è XML ben formato\n", parte.Name.c_str());
            // Aborting makes the fuzzer keep this input as a failing case.
            std::abort();
        }
        xmlFreeDoc(albero);
    }
    return 0;
}
