#include "ucsconferma.h"

ucsConferma::ucsConferma(QWidget* parent)
    : cPagina(QStringLiteral("Clicca su Avanti!"),
              QStringLiteral("Tutto è pronto per la generazione del documento"), false, parent) {
    setObjectName(QStringLiteral("ucsConferma"));
    Titolo(QStringLiteral("Clicca su \"Avanti\" per creare il documento!"));
    Testo(QStringLiteral("Sono state raccolte tutte le informazioni necessarie per generare "
                         "l'elenco dei quesiti."),
          1170);
    Testo(QStringLiteral("Verrà creato un documento Word, che potrai stampare, inviare, registrare "
                         "su disco, ecc..."),
          1920);
}
