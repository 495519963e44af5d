// Quorvia_ZEL7: the trainer.

#include <QApplication>

#include <cstring>
#include <filesystem>
#include <iostream>

#include "bank/cartelle.h"
#include "bank/edizione.h"
#include "trainer/logic/bancacorrente.h"
#include "platform/piattaforma.h"
#include "trainer/logic/globals.h"
#include "desktop/dialogservice.h"
#include "desktop/schermo.h"
#include "trainer/ui/navigatore.h"
#include "desktop/traduzioni.h"
#include "bank/versione.h"

int main(int argc, char* argv[]) {
    // Answered before any window or display connection.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "Quorvia_ZEL7 " << Versione::kNumero << '\n';
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        // The rule, then what it gives for this very copy, from the same
        // code the program uses.
        const std::filesystem::path programma = Cartelle::CartellaEseguibile(argv[0]);
        std::cout << "Uso: Quorvia_ZEL7 [--help | --version]\n"
                     "\n"
                     "Allenamento ai quiz della prova preselettiva sul banco ufficiale dei quesiti.\n"
                     "\n"
                     "Statistiche (zel7.dat.rec) e registro (zel7.log) stanno nella cartella dei\n"
                     "dati. Per un programma installato \u00e8 quella dell'utente,\n"
#ifdef _WIN32
                     "%APPDATA%\\Quorvia\\ZEL7, anche se la cartella del programma \u00e8\n"
                     "scrivibile; "
#else
                     "$XDG_DATA_HOME/Quorvia/ZEL7 (di solito ~/.local/share/Quorvia/ZEL7), anche\n"
                     "se la cartella del programma \u00e8 scrivibile; "
#endif
                     "per una copia portatile\n"
                     "o compilata \u00e8 la cartella del programma se \u00e8 scrivibile, altrimenti\n"
                     "quella dell'utente.\n"
                     "Il banco zel7.dat \u00e8 cercato nella cartella dei dati, poi in quella del\n"
                     "programma, poi in ../share/quorvia-zel7 accanto a essa; per usarne\n"
                     "un altro: quorvia-bank install (man quorvia-bank); pi\u00f9 banche, una per\n"
                     "concorso, si installano con quorvia-bank install --nome e si scelgono\n"
                     "in \"Banche dati\" nella schermata iniziale.\n"
                     "\n"
                     "Per questa copia:\n"
                     "  cartella dei dati: "
                  << Piattaforma::Utf8DaPercorso(Cartelle::CartellaDati(programma)) << "\n"
                  << "  banco: " << Piattaforma::Utf8DaPercorso(Cartelle::TrovaBanco(programma, Edizione::kFileDati))
                  << "\n";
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

    // While the trainer has a bank open, no install may switch it or its
    // files under it: the data folder is held (shared) until the end.
    std::string sOccupata;
    if (!ModGlobal::BloccaDati(&sOccupata)) {
        QString sMotivo = QString::fromStdString(sOccupata);
        if (!sMotivo.isEmpty())
            sMotivo[0] = sMotivo[0].toUpper();
        DialogService().Avvisa(nullptr,
                               sMotivo + QStringLiteral(".\r\nRiprovare quando l'operazione in corso "
                                                        "\u00e8 finita."),
                               QStringLiteral("Attenzione!"), Icona::Avviso);
        return 1;
    }

    Navigatore().ApriStart();
    if (QApplication::topLevelWidgets().isEmpty())
        return 1; // the set-up screen refused the bank
    return QApplication::exec();
}
