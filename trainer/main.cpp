// Quorvia_ZEL7: the trainer.

#include <QApplication>

#include <cstring>
#include <iostream>

#include "edizione.h"
#include "logic/bancacorrente.h"
#include "logic/globals.h"
#include "dialogservice.h"
#include "schermo.h"
#include "ui/navigatore.h"
#include "traduzioni.h"
#include "versione.h"

int main(int argc, char* argv[]) {
    // Answered before any window or display connection.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "Quorvia_ZEL7 " << Versione::kNumero << '\n';
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << "uso: Quorvia_ZEL7 [--help | --version]\n"
                     "\n"
                     "Allenamento ai quiz della prova preselettiva sul banco ufficiale dei quesiti.\n"
                     "Il banco zel7.dat \u00e8 cercato nella cartella dei dati, poi nella cartella\n"
                     "del programma, poi in share/quorvia-zel7. Statistiche e registro stanno nella\n"
                     "cartella del programma se \u00e8 scrivibile, altrimenti in\n"
                     "$XDG_DATA_HOME/Quorvia/ZEL7 (di solito ~/.local/share/Quorvia/ZEL7).\n";
        return 0;
    }
    // Without a graphical session Qt would abort with its own English text.
    if (!Schermo::SchermoDisponibile(QStringLiteral("Quorvia_ZEL7"), argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvia"));
    QApplication::setApplicationName(QStringLiteral("Quorvia"));
    CaricaTraduzioniQt(app);

    // The bank in use last time, or the shipped one.
    ModBancaCorrente::Usa(ModBancaCorrente::FileRicordato(), false);
    if (!ModGlobal::EsisteFileDati()) {
        DialogService().Avvisa(
            nullptr,
            QStringLiteral(
                "Errore in lettura del file di dati. Effettuare nuovamente l'installazione."),
            QStringLiteral("Attenzione!"), Icona::Errore);
        return 1;
    }

    Navigatore().ApriStart();
    if (QApplication::topLevelWidgets().isEmpty())
        return 1; // the set-up screen refused the bank
    return QApplication::exec();
}
