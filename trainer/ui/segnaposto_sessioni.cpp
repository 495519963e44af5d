// Stands in for the session, print and statistics entry points while
// ui/sessioni.cmake is absent.

#include "logic/globals.h"
#include "ui/navigatore.h"

void Finestre::ApriStatistiche(QWidget*) {}

void Finestre::CaricaSessione(frmStart&) {}

void Finestre::ConsegnaStampa(frmStart&) {}

void Finestre::LanciaStampaInSospeso(frmStart&) {
    ModGlobal::g_bStampaInSospeso = false;
}
