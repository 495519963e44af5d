#include "ucsstartup.h"

#include "frmmain.h"
#include "job/ccarteo.h"
#include "messaggi.h"
#include "modglobalqp.h"

#include <QFile>
#include <QTimer>

using namespace ModGlobalQP;

ucsStartup::ucsStartup(QWidget* parent)
    : cPagina(QStringLiteral("Attendere!"), QStringLiteral("E' in corso l'avvio di Carteo.ZEL7..."),
              false, parent) {
    setObjectName(QStringLiteral("ucsStartup"));
    Titolo(QStringLiteral("Attendere prego..."));
    Testo(QStringLiteral("E' in corso la lettura dei quesiti da stampare..."));

    m_timer = TimerDiLavoro("tmrAvvio", 150, [this] { LoadPrintJob(); });
}

void ucsStartup::Initialize() {
    EnableButtons(false, false, false);
}

void ucsStartup::Enter() {
    m_timer->start();
}

void ucsStartup::LoadPrintJob() {
    g_oPrinter = g_fabbricaPrinter ? g_fabbricaPrinter() : std::make_unique<CCarteo>();
    const std::filesystem::path cartella(QFile::encodeName(CartellaProgramma()).toStdString());
    g_oPrinter->CartellaProgramma = cartella;
    const std::filesystem::path percorso =
        CCarteo::RisolviPercorsoSessione(QFile::encodeName(g_sNomeFile).toStdString(), cartella);

    const RisultatoCaricamento risultato =
        g_oPrinter->CaricaQuesitiDaSessione(percorso, g_bShuffle);
    if (DaRifiutare(risultato.Esito)) {
        // Nothing to print: say so, as carteo-print does, and end.
        cMessaggi::Mostra(window(), QString::fromStdString(risultato.Descrizione),
                          QStringLiteral("Attenzione!"), QMessageBox::Warning);
        if (g_frmMain)
            g_frmMain->TerminaInSilenzio(QString::fromStdString(risultato.Descrizione));
        return;
    }
    if (risultato.Esito == EsitoCaricamento::Termina) {
        if (g_frmMain)
            g_frmMain->TerminaInSilenzio(QString::fromStdString(risultato.Descrizione));
        return;
    }
    GoForward();
}
