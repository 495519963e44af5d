#pragma once
// The wizard's program-wide values: the choices the pages collect and hand
// to the print job. One wizard runs per program; frmMain sets these on
// start and clears them when it goes. The pages reach the window's buttons
// through their own signals (cPagina), not through a global.

#include <functional>
#include <memory>

#include <QString>

class CCarteo;

namespace ModGlobalQP {

// The print job, created by the loading page, kept for the whole run.
extern std::unique_ptr<CCarteo> g_oPrinter;

inline QString g_sNomeFile; // session path from the command line
inline bool g_bShuffle = false;

inline int g_nFormato = 0; // 0 none chosen yet, 1 rows, 2 columns
inline bool g_bMostraArgomenti = true;
inline bool g_bMostraCodici = true;
inline bool g_bMostraDifficolta = true; // always switched off by the options page
inline bool g_bIntestazione = true;     // bank's name, date and name line on top

// Where the finished document was saved; empty when none was.
inline QString g_sDocumento;

// Makes the print job for the loading page. Empty means the real one;
// tests put a job with a failing document layer here.
inline std::function<std::unique_ptr<CCarteo>()> g_fabbricaPrinter;

// Folder of the program, where a bare session name and the bank are looked
// for. Empty means the folder of the executable; tests point it elsewhere.
inline QString g_sCartellaProgramma;
QString CartellaProgramma();

} // namespace ModGlobalQP
