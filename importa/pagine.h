#pragma once
// The page model the import works on: words with their boxes, as a PDF
// reader gives them. Plain values, so that the parser is tested and fuzzed
// on pages made in memory, without a PDF.
#include <string>
#include <vector>

namespace ModImporta {

// One word as printed: UTF-8 text, its box in points from the page's top
// left, whether its font is bold (known only when the page was read with
// fonts), the font size and whether a blank follows it on the line.
struct cParola {
    std::string sTesto;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool bGrassetto = false;
    bool bMaiuscoletto = false; // small capitals: capitals to the eye, not in the text
    double dCorpo = 0;
    bool bSpazioDopo = true;
    int nRotazione = 0; // quarter turns; rotated words are never body text
};

struct cPagina {
    std::string sFile; // for the report: which file the page comes from
    int nNumero = 0;   // 1-based within its file
    double dLarghezza = 0, dAltezza = 0;
    bool bFont = false; // read with fonts: bGrassetto means something
    std::vector<cParola> parole;
};

} // namespace ModImporta
