#pragma once
// Who opens which window. The set-up screen, the test runner, the session
// loader and the statistics screen never name each other's classes: they go
// through Navigatore(). Each owner implements its own entry point (the
// functions in namespace Finestre) in its own source file; the program's
// navigator forwards to them, and tests install a navigator of their own to
// see what would have been opened.

#include <functional>

class QWidget;
class frmStart;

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
void ApriStatistiche(QWidget* owner);        // ui/sessione_finestre.cpp
void CaricaSessione(frmStart& start);        // ui/sessione_finestre.cpp
void ConsegnaStampa(frmStart& start);        // ui/sessione_finestre.cpp
void LanciaStampaInSospeso(frmStart& start); // ui/sessione_finestre.cpp
} // namespace Finestre

// Closes `vecchia` and then runs `apri`, which shows another window, without
// letting the program end in between: the program ends when its last window
// closes, and for a moment none would be open.
void SostituisciFinestra(QWidget* vecchia, const std::function<void()>& apri);
