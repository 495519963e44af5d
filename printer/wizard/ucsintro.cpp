/*
 * Builds the welcome page: a cPagina whose heading and body text are fixed strings set once here,
 * with no behaviour of its own.
 */
#include "printer/wizard/ucsintro.h"

ucsIntro::ucsIntro(QWidget* parent)
    : cPagina(QStringLiteral("Introduzione"), QStringLiteral("Benvenuto in CarteoZEL7!"), true,
              parent) {
    setObjectName(QStringLiteral("ucsIntro"));
    Titolo(QStringLiteral("Benvenuto in Carteo!"));
    Testo(QStringLiteral(
        "Carteo è lo strumento sviluppato da Quorvia che ti permette di creare e stampare i "
        "tuoi quiz in ordine sempre casuale, per esercitarti anche senza PC."));
}
