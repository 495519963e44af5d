/*
 * Runs the document build page. Enter turns off every button and starts a 100 ms one-shot timer,
 * and its timeout runs CreateDocument once the page has been painted. CreateDocument copies the
 * option globals into the shared print job, reserves a file name and builds. It then opens the
 * saved document or reports the error, leaves only exit on, and moves forward. During the build,
 * the job's progress callbacks drive the slider. CollegaPrinter installs them and removes them
 * afterwards and in the destructor.
 */
#include "printer/wizard/ucselab.h"

#include "printer/wizard/aspetto.h"
#include "printer/wizard/desktop.h"
#include "desktop/dialogservice.h"
#include "printer/job/ccarteo.h"
#include "printer/wizard/modglobalqp.h"
#include "printer/wizard/progressslider.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace ModGlobalQP;
using Aspetto::Px;

ucsElab::ucsElab(QWidget* parent)
    : cPagina(QStringLiteral("Attendere!"),
              QStringLiteral("E' in corso l'elaborazione del documento"), true, parent),
      slider(new ProgressSlider(this)) {
    setObjectName(QStringLiteral("ucsElab"));
    Titolo(QStringLiteral("Creazione del documento in corso..."), QColor(255, 255, 192));
    slider->setObjectName(QStringLiteral("slider"));
    slider->move(Px(780), Px(1290));

    m_timer = TimerDiLavoro("tmrElab", 100, [this] { CreateDocument(); });
}

// The callbacks capture this, while the job lives on in g_oPrinter. They are cleared here so the
// job never calls into a destroyed page.
ucsElab::~ucsElab() {
    CollegaPrinter(nullptr);
}

void ucsElab::Enter() {
    EnableButtons(false, false, false);
    m_timer->start();
}

void ucsElab::CollegaPrinter(CCarteo* oPrinter) {
    if (m_oPrinter) {
        m_oPrinter->OnSetMax = nullptr;
        m_oPrinter->OnSetCurrent = nullptr;
    }
    m_oPrinter = oPrinter;
    if (m_oPrinter) {
        m_oPrinter->OnSetMax = [this](std::int32_t nMax) { slider->SetBarUpper(nMax); };
        m_oPrinter->OnSetCurrent = [this](std::int32_t nCurrent) { slider->SetBarValue(nCurrent); };
    }
}

void ucsElab::CreateDocument() {
    // Cleared first, so that after a failed build the end page shows no path.
    g_sDocumento.clear();
    EsitoBuild esito;
    if (!g_oPrinter) {
        // Only reachable if the loading page was skipped; say so rather than crash.
        esito = {CCarteo::ErrInterno, "nessun lavoro di stampa caricato"};
    } else {
        CollegaPrinter(g_oPrinter.get());
        m_oPrinter->Formato = g_nFormato;
        m_oPrinter->MostraArgomenti = g_bMostraArgomenti;
        m_oPrinter->MostraCodici = g_bMostraCodici;
        m_oPrinter->MostraDifficolta = g_bMostraDifficolta;
        m_oPrinter->Intestazione = g_bIntestazione;

        bool bRiservato = false;
        // An empty result means no free name was found. bRiservato, set by the call, decides
        // whether an empty file left after a failure is removed.
        const QString sPercorso = RiservaDocumento(cDesktop::CartellaDocumenti(),
                                                   QDateTime::currentDateTime(), bRiservato);
        if (sPercorso.isEmpty()) {
            esito = {CCarteo::ErrScrittura,
                     "nessun nome libero per il documento nella cartella dei documenti"};
        } else {
            // toStdU16String carries non-ASCII path characters into std::filesystem::path.
            m_oPrinter->PercorsoDocumento = std::filesystem::path(sPercorso.toStdU16String());
            // The wizard opens the document itself, once it knows it was saved.
            m_oPrinter->ApriDocumento = false;
            esito = m_oPrinter->Build();
            // g_sDocumento is set only on success, and the end page shows it.
            if (esito.Ok()) {
                g_sDocumento = sPercorso;
                cDesktop::Apri(sPercorso);
            } else if (bRiservato && QFileInfo(sPercorso).size() == 0) {
                // Nothing was written in the name taken for it.
                QFile::remove(sPercorso);
            }
        }
    }
    if (!esito.Ok())
        MostraErrore(esito);

    // Runs after success and failure alike: only exit stays on, and the page moves forward by
    // itself.
    EnableButtons(false, false, true);
    CollegaPrinter(nullptr);
    GoForward();
}

void ucsElab::MostraErrore(const EsitoBuild& esito) {
    QString sTesto;
    // The error for a document layer that cannot start gets its own advice. Every other code is
    // shown as number and description, "...documento: N - text".
    if (esito.Numero == CCarteo::ErrLivelloNonAvviabile) {
        sTesto = QStringLiteral(
            "Errore in fase di creazione del documento: non è stato possibile avviare il "
            "modulo di scrittura dei documenti Word.\r\n\r\nAccertarsi che l'installazione "
            "di CarteoZEL7 sia completa e funzionante.");
    } else {
        sTesto = QStringLiteral("Errore inaspettato in fase di creazione del documento: %1 - %2")
                     .arg(esito.Numero)
                     .arg(QString::fromStdString(esito.Descrizione));
    }
    DialogService().Messaggio(window(), cMessaggio{sTesto, QStringLiteral("Attenzione!"),
                                                   Icona::Errore, Pulsanti::Ok, Risposta::Ok,
                                                   true});
}
