/*
 * Turns test settings into a state line through ModRigaStato::Scrivi, adding the current date and
 * time and the bank file in use (g_sFileDati).
 */
#include "trainer/logic/statotest.h"

#include "trainer/logic/globals.h"
#include "trainer/logic/orologio.h"
#include "stats/rigastato.h"

namespace ModGlobal {

std::string StatoTest(const cImpostazioniTest& imp) {
    ModRigaStato::cStato stato;
    stato.sDataOra = DataOraTesto().toStdString(); // digits, "/", ":" and a blank only
    stato.nArgomento = imp.nArgomento;
    stato.sFileDati = g_sFileDati;
    stato.nOrdine = imp.nOrdine;
    stato.nNumero = imp.nNumero;
    stato.bDontMixAnswers = imp.bDontMixAnswers;
    stato.bRecordErrors = imp.bRecordErrors;
    stato.nOre = imp.nOre;
    stato.nMinuti = imp.nMinuti;
    stato.nIDIniziale = imp.nIDIniziale;
    return ModRigaStato::Scrivi(stato);
}

// Uses the settings held in g_oImpostazioni.
std::string StatoTest() {
    return StatoTest(g_oImpostazioni);
}

} // namespace ModGlobal
