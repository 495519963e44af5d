#pragma once
// From words to lines: watermark letters dropped, columns found, words
// gathered into lines in reading order, repeated page headers and footers
// and page numbers taken out.
#include "importa/pagine.h"

#include <functional>
#include <string>
#include <vector>

namespace ModImporta {

struct cRiga {
    int nPagina = 0; // index into the pages given
    int nRiga = 0;   // 1-based on its page, in reading order
    int nColonna = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double dSpazioSopra = 0; // blank space above, from the line before in its column
    std::vector<cParola> parole;
    std::string sTesto;   // words joined, as the bank holds text
    char32_t nRifiutato = 0; // a character the bank cannot hold, if any
    bool bGrassetto = false; // every word bold
    bool bMaiuscoletto = false; // every word in small capitals
};

struct cRighe {
    std::vector<cRiga> righe;
    int nPagineDueColonne = 0;
    int nRimosse = 0; // header, footer and page-number lines taken out
    std::vector<std::string> testiRimossi; // each repeated header or footer once
    int nFiligrana = 0; // words dropped as watermark
};

// `bColonne`: look for two columns (off for a table, whose gaps are not a
// gutter).
// `bProtetta`: lines never taken out as repeated headers (a table's header
// row, repeated on every page, is not the page's).
cRighe Righe(const std::vector<cPagina>& pagine, bool bColonne,
             const std::function<bool(const cRiga&)>& bProtetta = {});

// The words of `parole` joined into text, a blank where the page shows one.
std::string UnisciParole(const std::vector<cParola>& parole, std::size_t da = 0,
                         std::size_t a = std::string::npos);

} // namespace ModImporta
