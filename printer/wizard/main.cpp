// CarteoZEL7: the printer wizard, started by the trainer with a session file.

#include "printer/wizard/campioni.h"
#include "printer/wizard/frmcarteo.h"
#include "printer/wizard/rigacomando.h"

#include "desktop/schermo.h"
#include "desktop/traduzioni.h"
#include "bank/versione.h"

#include <QApplication>
#include <QStringList>

#include <cstring>
#include <iostream>

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "CarteoZEL7 " << Versione::kNumero << '\n';
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << "Uso: CarteoZEL7 [*]SESSIONE\n"
                     "     CarteoZEL7 --help | --version\n"
                     "\n"
                     "Procedura guidata di stampa di un test, avviata dal trainer con il file di\n"
                     "sessione del test estratto; \"*\" davanti al percorso mescola le risposte.\n"
                     "Il banco indicato nella sessione \u00e8 cercato come fa il trainer: nella\n"
                     "cartella dei dati, poi in quella del programma, poi in ../share/quorvia-zel7\n"
                     "accanto a essa (Quorvia_ZEL7 --help dice quali sono).\n";
        return 0;
    }
    // Read before QApplication takes out the options it knows: the whole
    // argument text belongs to the wizard. A blank one ends the program
    // before any window or display connection.
    QStringList argomenti;
    for (int i = 1; i < argc; ++i)
        argomenti.append(DecodificaArgomento(QByteArray(argv[i])));
    const QString sRigaComando = TestoRigaComando(argomenti);
    if (LeggiRigaComando(sRigaComando).bVuota)
        return 0;
    // Without a graphical session Qt would abort with its own English text.
    if (!Schermo::SchermoDisponibile(
            QStringLiteral("CarteoZEL7 SESSIONE"), argc, argv,
            QStringLiteral("Per creare il documento senza finestre: carteo-print SESSIONE "
                           "DOCUMENTO.docx")))
        return 1;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CarteoZEL7"));
    QApplication::setWindowIcon(IconaProgramma());
    // Qt's own texts in Italian; without the translation the wizard still
    // starts.
    CaricaTraduzioniQt(app);

    frmMain finestra;
    if (!finestra.Avvia(sRigaComando))
        return finestra.CodiceUscita();
    finestra.show();
    const int nCodice = QApplication::exec();
    return nCodice != 0 ? nCodice : finestra.CodiceUscita();
}
