/*
 * Builds the two-tab "Informazioni e guida" dialog, plus Finestre::ApriInformazioni, which opens
 * it modally on the requested tab. The guide tab shows fixed HTML and a button that opens the
 * manual path from ModInformazioni::Manuale; when that path is empty, the button is disabled and a
 * label explains why. The information tab renders the data from ModInformazioni::Raccogli as an
 * escaped HTML table, with a button that opens the data folder. Both buttons go through Apri. Apri
 * uses the opener stored by ImpostaApertura when one is set, and QDesktopServices::openUrl
 * otherwise. That opener lives in one function-local static shared by every instance.
 */
#include "trainer/ui/frminformazioni.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/dialogservice.h"
#include "desktop/scala.h"
#include "trainer/logic/informazioni.h"
#include "trainer/logic/testoqt.h"
#include "trainer/ui/navigatore.h"

void Finestre::ApriInformazioni(QWidget* owner, bool bGuida) {
    // bGuida picks the starting tab; the dialog lives on the stack and is destroyed when exec
    // returns.
    FinestraModale([owner, bGuida] {
        frmInformazioni dlg(bGuida ? frmInformazioni::PaginaGuida : frmInformazioni::PaginaInformazioni,
                            owner);
        dlg.exec();
    });
}

namespace {

// A function-local static is created on first use and starts empty. Until ImpostaApertura stores a
// function, Apri falls back to the system opener.
frmInformazioni::FnApri& Apertura() {
    static frmInformazioni::FnApri fn;
    return fn;
}

QString TestoGuida() {
    // The text is HTML, so the literal angle brackets of the start button's caption are written as
    // &gt; and &lt; to show as "> INIZIA NUOVO TEST <".
    return QStringLiteral(
        "<p><b>Un test in quattro passi.</b> Scegliere la lingua straniera (se la banca ne ha) e "
        "l'argomento, oppure \u00abTUTTI GLI ARGOMENTI\u00bb; poi la sequenza e il numero dei "
        "quesiti, le opzioni e, se serve, il tempo massimo. Premere \u00ab&gt; INIZIA NUOVO TEST "
        "&lt;\u00bb e rispondere con il mouse o con i tasti A-E. Alla fine compare il punteggio; "
        "\u00abVisualizza statistiche\u00bb mostra come \u00e8 andato ogni quesito e, con "
        "\u00abAndamento\u00bb, i progressi giorno per giorno.</p>"
        "<p><b>Tasti della schermata iniziale.</b> F1 questa guida; Tab e Maiusc+Tab passano da un "
        "controllo all'altro (cornice gialla); Spazio o Invio premono il pulsante scelto; Alt+B "
        "apre \u00abBanche dati\u00bb.</p>"
        "<p><b>Tasti del test.</b> A-E rispondono; F2 registra la sessione, F3 rimanda il quesito "
        "alla fine, F4 segna o toglie il segno di risposta errata, F5 mostra la risposta esatta; "
        "Esc offre di terminare o di registrare il test.</p>"
        "<p><b>Pi\u00f9 banche, copie di sicurezza.</b> \u00abBanche dati\u2026\u00bb elenca le "
        "banche installate, ciascuna con statistiche e registro propri: si passa da una all'altra, "
        "se ne installa una da un file in chiaro, si rinomina o si toglie. \u00abCopie di "
        "sicurezza\u2026\u00bb, nello stesso elenco, riporta in uso una copia datata della banca o "
        "elimina le pi\u00f9 vecchie.</p>"
        "<p><b>Test in sospeso e stampa.</b> Nel test \u00abRegistra sessione\u00bb salva un file "
        ".test che \u00abCarica un test in sospeso\u00bb riprende. \u00abStampa nuovo test\u00bb "
        "prepara un documento da stampare con la procedura guidata CarteoZEL7.</p>");
}

// Only the value is escaped, because it carries names and paths (a folder containing "&" shows as
// typed). The label is inserted as markup and is always one of the fixed literals in
// TestoInformazioni.
QString Riga(const QString& etichetta, const QString& valore) {
    return QStringLiteral("<tr><td style=\"padding-right:12px\"><b>%1</b></td><td>%2</td></tr>")
        .arg(etichetta, valore.toHtmlEscaped());
}

QString TestoInformazioni(const ModInformazioni::cInformazioni& i) {
    // The version is escaped like the table values. The licence identifier is a Latin-1 C string
    // converted to a QString.
    return QStringLiteral("<p><b>Quorvia ZEL7</b>, versione %1</p>").arg(i.sVersione.toHtmlEscaped()) +
           QStringLiteral("<p>Software libero: si pu\u00f2 ridistribuire e modificare secondo la GNU "
                          "General Public License, versione 3 o successiva (licenza %1), senza "
                          "alcuna garanzia.</p>")
               .arg(QString::fromLatin1(ModInformazioni::kLicenza)) +
           QStringLiteral("<table>") + Riga(QStringLiteral("Banca in uso:"), i.sBanca) +
           Riga(QStringLiteral("File della banca:"), i.sFileBanca) +
           Riga(QStringLiteral("Cartella dei dati:"), i.sCartellaDati) +
           Riga(QStringLiteral("Statistiche:"), i.sStatistiche) +
           Riga(QStringLiteral("Registro:"), i.sRegistro) + QStringLiteral("</table>");
}

// Each page is a read-only browser with link opening off, so clicking a link in the text never
// replaces the page.
QTextBrowser* Pagina(QWidget* parent, const char* nome, const QString& accessibile, const QString& html) {
    auto* t = new QTextBrowser(parent);
    t->setObjectName(QString::fromLatin1(nome));
    t->setAccessibleName(accessibile);
    t->setOpenLinks(false);
    t->setHtml(html);
    return t;
}

} // namespace

void frmInformazioni::ImpostaApertura(FnApri fn) {
    // Replaces the opener for every later instance; passing an empty function restores openUrl.
    Apertura() = std::move(fn);
}

frmInformazioni::frmInformazioni(ePagina pagina, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmInformazioni"));
    setWindowTitle(QStringLiteral("Informazioni e guida"));
    setAccessibleName(QStringLiteral("Informazioni e guida"));

    schede = new QTabWidget(this);
    schede->setObjectName(QStringLiteral("schede"));

    // The guide.
    auto* guida = new QWidget(schede);
    txtGuida = Pagina(guida, "txtGuida", QStringLiteral("Guida"), TestoGuida());
    cmdManuale = new QPushButton(QStringLiteral("Apri il &manuale completo"), guida);
    cmdManuale->setObjectName(QStringLiteral("cmdManuale"));
    cmdManuale->setAutoDefault(false);
    lbManuale = new QLabel(guida);
    lbManuale->setObjectName(QStringLiteral("lbManuale"));
    lbManuale->setWordWrap(true);
    lbManuale->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty path means no manual was found; it disables the button below.
    const std::filesystem::path manuale = ModInformazioni::Manuale();
    // The display path is taken before the empty check, so the click handler captures it in both
    // branches. With an empty path the button is disabled, so the handler never runs.
    const QString sManuale = Testo::Percorso(manuale);
    if (manuale.empty()) {
        cmdManuale->setEnabled(false);
        lbManuale->setText(QStringLiteral("Il manuale completo non \u00e8 stato trovato accanto al "
                                          "programma. Su Linux lo mostra anche il comando "
                                          "\u00abman Quorvia_ZEL7\u00bb."));
    } else {
        lbManuale->setText(QStringLiteral("Il manuale completo \u00e8 il file %1.").arg(sManuale));
        cmdManuale->setToolTip(sManuale);
    }
    // The path is captured by value, so the handler does not depend on the local after the
    // constructor returns.
    connect(cmdManuale, &QPushButton::clicked, this, [this, sManuale] { Apri(sManuale); });
    {
        auto* l = new QVBoxLayout(guida);
        l->addWidget(txtGuida, 1);
        l->addWidget(lbManuale);
        auto* r = new QHBoxLayout;
        r->addWidget(cmdManuale);
        r->addStretch(1);
        l->addLayout(r);
    }
    schede->addTab(guida, QStringLiteral("&Guida"));

    // The information.
    const ModInformazioni::cInformazioni info = ModInformazioni::Raccogli();
    auto* informazioni = new QWidget(schede);
    txtInformazioni = Pagina(informazioni, "txtInformazioni", QStringLiteral("Informazioni"),
                             TestoInformazioni(info));
    cmdCartella = new QPushButton(QStringLiteral("Apri la &cartella dei dati"), informazioni);
    cmdCartella->setObjectName(QStringLiteral("cmdCartella"));
    cmdCartella->setAutoDefault(false);
    cmdCartella->setToolTip(info.sCartellaDati);
    // The folder path is copied into the handler, so it does not depend on `info` after the
    // constructor returns.
    connect(cmdCartella, &QPushButton::clicked, this,
            [this, cartella = info.sCartellaDati] { Apri(cartella); });
    {
        auto* l = new QVBoxLayout(informazioni);
        l->addWidget(txtInformazioni, 1);
        auto* r = new QHBoxLayout;
        r->addWidget(cmdCartella);
        r->addStretch(1);
        l->addLayout(r);
    }
    schede->addTab(informazioni, QStringLiteral("&Informazioni"));
    // PaginaGuida selects the first tab; any other value selects the information tab.
    schede->setCurrentIndex(pagina == PaginaGuida ? 0 : 1);

    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    // Enter closes the dialog; the other two buttons are kept from becoming the default when
    // focused.
    cmdChiudi->setDefault(true);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(schede, 1);
    auto* basso = new QHBoxLayout;
    basso->addStretch(1);
    basso->addWidget(cmdChiudi);
    layout->addLayout(basso);

    // Readable lines without growing past a small screen (1024 x 600).
    resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 30);
    (pagina == PaginaGuida ? txtGuida : txtInformazioni)->setFocus();
}

frmInformazioni::~frmInformazioni() = default;

void frmInformazioni::Apri(const QString& percorso) {
    // A local path becomes a file URL, the form both the test opener and openUrl receive.
    const QUrl url = QUrl::fromLocalFile(percorso);
    // When an opener is installed it fully replaces the system call, and its return value decides
    // whether the warning appears.
    const bool ok = Apertura() ? Apertura()(url) : QDesktopServices::openUrl(url);
    // The warning names the path that could not be opened; the dialog stays open either way.
    if (!ok)
        DialogService().Avvisa(this,
                               QStringLiteral("Impossibile aprire %1: nessun programma del sistema "
                                              "lo apre.")
                                   .arg(percorso),
                               QStringLiteral("Attenzione!"));
}

void frmInformazioni::showEvent(QShowEvent* e) {
    // The base class runs first, then the dialog is fitted to the screen, in the reverse order
    // from the import preview.
    QDialog::showEvent(e);
    // A small screen at 200 %: the dialog gives way rather than run past it.
    Scala::EntroLoSchermo(this);
}
