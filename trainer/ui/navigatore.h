#pragma once
// Who opens which window. The set-up screen, the test runner, the session
// loader, the statistics screen, the review and Andamento never name each
// other's classes: they go through Navigatore(). Each owner implements its
// own entry point (the functions in namespace Finestre) in its own source
// file; the program's navigator forwards to them, and tests install a
// navigator of their own to see what would have been opened.

#include <functional>
#include <vector>

#include "trainer/logic/impostazionitest.h"

class QWidget;
class frmStart;
namespace ModRevisione {
struct cRevisione;
}

class INavigatore {
public:
    virtual ~INavigatore() = default;

    // A fresh set-up screen, shown without waiting.
    virtual void ApriStart() = 0;
    // The test runner over the globals (g_oQuesiti, g_nPosizione, ...),
    // maximised, without waiting.
    virtual void ApriTest() = 0;
    // The statistics screen for g_nArgomento, modal over `owner`; returns
    // when it has closed.
    virtual void ApriStatistiche(QWidget* owner) = 0;
    // "Carica un test in sospeso" was clicked on `start`.
    virtual void CaricaSessione(frmStart& start) = 0;
    // A print extraction left g_oQuesiti non-empty: refuse it or write the
    // hand-off file and set g_bStampaInSospeso. `start` reopens itself
    // afterwards.
    virtual void ConsegnaStampa(frmStart& start) = 0;
    // The 100 ms tick after every load of the set-up screen: start the
    // printer if g_bStampaInSospeso is set (clearing it).
    virtual void LanciaStampaInSospeso(frmStart& start) = 0;
    // The review of the test just ended, modal over the set-up screen on
    // show (if any), without waiting.
    virtual void ApriRevisione(const ModRevisione::cRevisione& revisione) = 0;
    // Andamento, modal over the statistics screen `owner`; returns when it
    // has closed.
    virtual void ApriAndamento(QWidget* owner) = 0;
    // A new test of exactly the questions `codici` (by Codice, in this
    // order) with `impostazioni`, asked for from window `da`. When it can be
    // made, `da` and the windows between it and the set-up screen close, top
    // first, and the set-up screen gives way to the runner without saving
    // its choices; otherwise `da` tells why and everything stays.
    virtual void RipetiQuesiti(QWidget* da, const std::vector<int>& codici,
                               const ModGlobal::cImpostazioniTest& impostazioni) = 0;
    // A drill on `codici` asked for from `da` (Andamento's most-wrong list):
    // RipetiQuesiti with the set-up screen's choices of language, answer
    // order and display, every topic and no time limit.
    virtual void Esercita(QWidget* da, const std::vector<int>& codici) = 0;
    // "Banche dati" was clicked on `start`: the list of banks, modal; a
    // switch reopens `start` on the new bank. The program's list unless a
    // navigator says otherwise.
    virtual void ApriBanche(frmStart& start);
    // F1 or "?" on the set-up screen: "Informazioni e guida", modal over
    // `owner`, on the guide with `bGuida`. By default the window itself.
    virtual void ApriInformazioni(QWidget* owner, bool bGuida);
};

// The navigator in use: the program's own unless a test installed another.
INavigatore& Navigatore();
// Installs `navigatore` (not owned); nullptr restores the program's own.
void ImpostaNavigatore(INavigatore* navigatore);

// Entry points of the windows, one per owner. The program's navigator calls
// exactly these. Each is defined next to the window it opens.
namespace Finestre {
void ApriStart();                            // ui/frmstart.cpp
void ApriTest();                             // ui/frmmain.cpp
void ApriStatistiche(QWidget* owner);        // ui/frmstatistiche.cpp
void CaricaSessione(frmStart& start);        // ui/sessione_finestre.cpp
void ConsegnaStampa(frmStart& start);        // ui/sessione_finestre.cpp
void LanciaStampaInSospeso(frmStart& start); // ui/sessione_finestre.cpp
void ApriRevisione(const ModRevisione::cRevisione& revisione); // ui/frmrevisione.cpp
void ApriAndamento(QWidget* owner);                            // ui/frmandamento.cpp
void RipetiQuesiti(QWidget* da, const std::vector<int>& codici,
                   const ModGlobal::cImpostazioniTest& impostazioni); // ui/frmrevisione.cpp
void Esercita(QWidget* da, const std::vector<int>& codici);           // ui/frmrevisione.cpp
void ApriBanche(frmStart& start);                                     // ui/frmbanche.cpp
void ApriInformazioni(QWidget* owner, bool bGuida);                   // ui/frminformazioni.cpp
} // namespace Finestre

// The set-up screen on show: the one shown last, while it is visible; it
// announces itself with ImpostaStartInUso each time it is shown.
frmStart* StartInUso();
void ImpostaStartInUso(frmStart* start);

// Runs `mostra`, which shows a dialog modally over a window of the set-up
// screen's chain (statistics, Andamento) and returns when it has closed. A
// repeat asked for from inside such dialogs (LasciaStart) opens the runner
// only after the last of them has returned, so that no dialog still on the
// stack loses its parent.
void FinestraModale(const std::function<void()>& mostra);

// Closes `da` and every window between it and the set-up screen, top first,
// then closes the set-up screen without saving its choices and runs `apri`,
// which shows the next window (without the set-up screen, only `apri`).
// Waits for the dialogs of FinestraModale still on the stack to return.
void LasciaStart(QWidget* da, const std::function<void()>& apri);

// Closes `vecchia` and then runs `apri`, which shows another window, without
// letting the program end in between: the program ends when its last window
// closes, and for a moment none would be open.
void SostituisciFinestra(QWidget* vecchia, const std::function<void()>& apri);
