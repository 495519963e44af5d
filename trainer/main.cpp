// Quorvia_ZEL7: the trainer.

#include <QApplication>

#include "edizione.h"
#include "logic/globals.h"
#include "ui/dialogservice.h"
#include "ui/navigatore.h"
#include "ui/traduzioni.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvia"));
    QApplication::setApplicationName(QStringLiteral("Quorvia"));
    CaricaTraduzioniQt(app);

    ModGlobal::g_sFileDati = std::string(Edizione::kFileDati);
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
