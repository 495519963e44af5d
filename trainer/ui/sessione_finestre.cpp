// The navigator's entry points for sessions and printing (ui/navigatore.h).

#include "trainer/logic/globals.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/navigatore.h"
#include "trainer/ui/sessione_ui.h"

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
