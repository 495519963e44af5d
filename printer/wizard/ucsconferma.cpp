#include "printer/wizard/ucsconferma.h"

#include "printer/wizard/aspetto.h"

#include <QLabel>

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
    // The printed test has three answers per question (the print job moves
    // a correct D or E into C): said here, where a teacher last looks
    // before the document is made.
    QLabel* nota = Aspetto::Etichetta(
        this,
        // "D o E" stays on one line.
        QStringLiteral("Nota: si stampano solo le risposte A, B e C; una risposta corretta "
                       "D\u00a0o\u00a0E prende il posto della C, che non viene stampata."),
        Aspetto::Arial(10), QColor(255, 255, 192), 780, 2760, 5925);
    nota->setObjectName(QStringLiteral("lbNotaRisposte"));
}
