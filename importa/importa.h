#pragma once
// The parser of the import: pages of positioned words (pagine.h) in, a
// plain bank (UTF-8, the format of data/README.md, with the edition lines)
// and a report out. Standard C++ only: it knows neither the PDF library
// nor Qt, so it is tested and fuzzed on pages made in memory.
//
// It finds the layout by itself: questions as numbered text (one or two
// columns) or as table rows; the right answer from a statement that it is
// always A, from a mark ("*"), from bold type, from an answer key at the
// end or from a table column; topics from headings or from ranges of
// numbers; difficulty words. It never makes up a question: one whose right
// answer cannot be told, or which holds a character the bank cannot hold,
// is left out and reported.
#include "importa/pagine.h"

#include <string>
#include <utility>
#include <vector>

namespace ModImporta {

struct cOpzioni {
    std::string sNome;  // the bank's name (ED:); empty: not written
    int nEsame = 0;     // exam questions; 0: as the PDF states, or not written
    int nMinuti = 0;    // exam minutes; likewise
    // The right answer is always the first (A), as the competition's notice
    // says where the PDF does not: read as if the PDF stated it.
    bool bSempreA = false;
};

struct cDomanda {
    int nNumero = 0;      // the printed official number
    int nArgomento = 0;   // 1-based index into cRisultato::argomenti
    int nDifficolta = 0;  // 0 not given, 1 facile, 2 media, 3 difficile
    int nEsatta = 0;      // 1-based slot of the right answer
    std::string sTesto;   // UTF-8 with the bank's entities
    std::vector<std::string> risposte;
    std::string sDove;    // where it starts, for the report
};

// A stretch of text that was not placed, or a question left out.
struct cNota {
    std::string sDove; // "pagina 3, riga 12" (with the file when several)
    std::string sTesto;
};

struct cRisultato {
    std::vector<std::string> impaginazione; // what was recognised, Italian
    std::vector<std::string> argomenti;
    std::vector<cDomanda> domande;          // in printed order
    int nRisposte = 0;                      // answers per question (NR:)
    int nEsame = 0, nMinuti = 0;            // from the options or the PDF; 0 unknown
    std::vector<std::pair<int, int>> mancanti; // ranges of official numbers not found
    std::vector<cNota> nonCollocati;
    std::vector<cNota> esclusi;             // sTesto: number and reason
    int nSenzaEsatta = 0;                   // of those, whole but with no right answer marked
    bool bSegnoNonVisto = false;            // the PDF says it marks them by underline or colour
    std::string sBanco;                     // empty when no question came out
};

cRisultato Importa(const std::vector<cPagina>& pagine, const cOpzioni& opzioni);

// Whether the document needs its fonts read, judged on its first pages
// (read with fonts): true when type is what sets the right answer apart.
bool ServonoFont(const std::vector<cPagina>& primePagine);

// Whether the user may be asked if the right answer is always A: questions
// came out whole, none with its right answer marked, nothing was imported,
// and the PDF does not say it marks them in a way its text lacks.
inline bool SempreADaChiedere(const cRisultato& r) {
    return r.sBanco.empty() && r.nSenzaEsatta > 0 && !r.bSegnoNonVisto;
}

// The report in Italian (UTF-8), one fact per line.
std::string Rapporto(const cRisultato& r);

// Text as the bank holds it: characters of Windows-1252 kept, a few others
// written as the bank's entities, blanks collapsed, markup characters
// escaped. A character that fits neither is returned in `rifiutato` (and
// a "?" stands for it).
std::string TestoBanco(std::string_view utf8, char32_t* rifiutato = nullptr);

} // namespace ModImporta
