#pragma once
// The trainer's side of the PDF import: reading the chosen PDFs into pages
// (off the GUI thread, with progress), recognising the questions, showing
// the first ones as the test window does, and handing the plain bank to the
// same install as "Installa da file...". The windows reach the reader and
// the parser only through here.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "importa/importa.h"

namespace ModImportaPdf {

// Whether this build reads PDFs; when not, Motivo says so in Italian.
bool Disponibile();
QString MotivoNonDisponibile();

// Whether this build fetches a PDF by its https address.
bool ScaricamentoDisponibile();

// Where fetched PDFs are kept, so that an import can be repeated without
// the network: the "importati" folder of the data folder.
QString CartellaScaricati();

// Why `indirizzo` cannot be fetched (Italian), or empty when it can.
QString MotivoIndirizzo(const QString& indirizzo);

struct cScaricamento {
    bool ok = false;
    bool bAnnullato = false;
    QString sMotivo; // Italian, when neither ok nor cancelled
    QString sFile;   // the PDF kept, when ok
};

// Fetches `indirizzo` into CartellaScaricati(). Runs an event loop of its
// own on the calling thread; `avanzamento` hears bytes received and the
// total (-1 when unknown) and cancels by returning false.
cScaricamento Scarica(const QString& indirizzo, const std::function<bool(qint64, qint64)>& avanzamento);

// For tests only: plain http allowed to the loopback address, and a shorter
// wait on a stalled server.
void ConsentiHttpLocalePerProve(bool bSi, int nSecondiFermo = 30);

// The PDF files of `cartella` (any case of ".pdf"), in name order.
QStringList PdfDellaCartella(const QString& cartella);

// Shared between the reading thread and the window: how many files are
// done, and a request to stop before the next file.
struct cAvanzamento {
    std::atomic<int> nFatti{0};
    std::atomic<bool> bAnnulla{false};
};

struct cLettura {
    bool ok = false;
    bool bAnnullata = false;
    QString sMotivo; // Italian, with the file, when not ok
    std::vector<ModImporta::cPagina> pagine;
};

// Reads `pdf` in order. Touches no global state, so it may run on another
// thread; `avanzamento` may be null.
cLettura Leggi(const QStringList& pdf, cAvanzamento* avanzamento);

// The questions found in `pagine`, with the bank's name and exam; empty
// name or 0 leave that line to what the PDF states. `bSempreA`: the user
// says the right answer is always the first where the PDF marks none.
ModImporta::cRisultato Riconosci(const std::vector<ModImporta::cPagina>& pagine, const QString& sNome,
                                 int nEsame, int nMinuti, bool bSempreA = false);

// The report of the import, one fact per line: layout recognised,
// questions per topic, missing numbers, text not placed, questions left out.
QString Rapporto(const ModImporta::cRisultato& r);

// One question as the test window shows it: decoded texts, right slot.
struct cQuesitoMostrato {
    int nNumero = 0;
    int nDifficolta = 0;
    QString sArgomento;
    QString sTesto;
    QStringList risposte; // A, B, ...
    int nEsatta = 0;      // 1-based
};

// The first `n` questions of the plain bank `sBanco` (UTF-8), read through
// the same loader as an installed bank; empty when it does not load.
std::vector<cQuesitoMostrato> PrimiQuesiti(const std::string& sBanco, int n);

// A bank file name made from a free display name: lower case, accents
// dropped, other signs as "_", at most 40 characters, ".dat" appended.
std::string FileDaNomeLibero(const QString& sNome);

} // namespace ModImportaPdf
