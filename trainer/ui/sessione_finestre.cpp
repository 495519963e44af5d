// The navigator's entry points for sessions and printing (ui/navigatore.h).

#include "logic/globals.h"
#include "ui/frmstart.h"
#include "ui/navigatore.h"
#include "ui/sessione_ui.h"

void Finestre::CaricaSessione(frmStart& start) {
    const auto testoArgomento = [&start](int n) { return start.TestoArgomento(n); };
    if (!ModSessioneUi::ScegliECaricaSessione(&start, testoArgomento))
        return;
    // The choices on screen were not used for this test: keep the stored ones.
    ModGlobal::g_bSaltaSalvataggio = true;
    SostituisciFinestra(&start, [] { Navigatore().ApriTest(); });
}

void Finestre::ConsegnaStampa(frmStart& start) {
    ModSessioneUi::PreparaStampa(&start);
}

void Finestre::LanciaStampaInSospeso(frmStart& start) {
    ModSessioneUi::AvviaStampaInSospeso(&start);
}
