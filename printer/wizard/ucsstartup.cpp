#include "printer/wizard/ucsstartup.h"

#include "printer/job/ccarteo.h"
#include "printer/wizard/modglobalqp.h"
#include "printer/wizard/rigacomando.h"

#include <QTimer>

using namespace ModGlobalQP;

ucsStartup::ucsStartup(QWidget* parent)
    : cPagina(QStringLiteral("Attendere!"), QStringLiteral("E' in corso l'avvio di CarteoZEL7..."),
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
    // Through UTF-16 and UTF-8, never the local code page: every letter of a
    // folder's name survives on every system.
    const std::filesystem::path cartella(CartellaProgramma().toStdU16String());
    g_oPrinter->CartellaProgramma = cartella;
    const std::filesystem::path percorso =
        CCarteo::RisolviPercorsoSessione(CodificaPercorso(g_sNomeFile).toStdString(), cartella);

    const RisultatoCaricamento risultato =
        g_oPrinter->CaricaQuesitiDaSessione(percorso, g_bShuffle);
    if (risultato.Esito != EsitoCaricamento::Caricato) {
        // Nothing to print, or nothing that can be loaded: the window says
        // why, as carteo-print does, and ends.
        emit TerminaRichiesto(QString::fromStdString(risultato.Descrizione));
        return;
    }
    GoForward();
}
