/*
 * The "Banche dati" dialog lists the installed question banks with their counts, exam settings,
 * last use and consolidated share. From there the user can switch bank, install a plain-text bank,
 * import one from PDF files (a file, a folder or an https address), rename one, remove one into
 * backups, or open the backup and removed-bank lists. Riempi rebuilds both m_banche and the table
 * from ModBancaCorrente::Elenco after every change. Selezionata maps the current row back into
 * m_banche, so the two must keep the same order. Finestre::ApriBanche runs the dialog modally and
 * only switches or reloads the start screen after the dialog has closed.
 */
#include "trainer/ui/frmbanche.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <future>

#include "desktop/dialogservice.h"
#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/copiesicurezza.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/importapdf.h"
#include "trainer/logic/testoqt.h"
#include "trainer/ui/frmbanchetolte.h"
#include "trainer/ui/frmcopiesicurezza.h"
#include "trainer/ui/frmimporta.h"
#include "trainer/ui/frmmodal.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/navigatore.h"

using namespace ModGlobal;

// The dialog lives only inside the lambda, so its choice and its reload flag are copied out before
// it is destroyed. The start screen is changed only once the modal dialog has gone.
void Finestre::ApriBanche(frmStart& start) {
    std::optional<std::string> scelta;
    bool bRicarica = false;
    FinestraModale([&start, &scelta, &bRicarica] {
        frmBanche dlg(&start);
        dlg.exec();
        scelta = dlg.Scelta();
        bRicarica = dlg.BancaInUsoCambiata();
    });
    // A chosen bank other than the one in use takes precedence; otherwise, if a backup of the
    // in-use bank was restored, that same bank is reopened.
    if (scelta && *scelta != g_sFileDati)
        start.CambiaBanca(*scelta);
    else if (bRicarica)
        // A backup of the bank in use came back: its topics, edition and
        // name may differ, so the screen reopens as on a switch.
        start.CambiaBanca(g_sFileDati);
}

namespace {

// Turns a share from 0 to 1 into a whole percent rounded half up: 0.456 becomes 45.6 + 0.5 = 46.1,
// which truncates to "46 %". A negative share means there is no value and shows as an en dash.
QString Percentuale(double d) {
    if (d < 0)
        return QStringLiteral("\u2013");
    return QString::number(static_cast<int>(d * 100 + 0.5)) + QStringLiteral(" %");
}

} // namespace

frmBanche::frmBanche(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmBanche"));
    setWindowTitle(QStringLiteral("Banche dati"));
    setAccessibleName(QStringLiteral("Banche dati"));

    auto* spiega = new QLabel(
        QStringLiteral("Ogni banca dati ha statistiche, registro e scelte proprie. "
                       "La banca in uso \u00e8 in grassetto."),
        this);
    spiega->setWordWrap(true);

    // Starts with no rows; Riempi sets the row count and fills every cell.
    tblBanche = new QTableWidget(0, NumColonne, this);
    tblBanche->setObjectName(QStringLiteral("tblBanche"));
    tblBanche->setAccessibleName(QStringLiteral("Banche installate"));
    tblBanche->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Quesiti"),
                                          QStringLiteral("Argomenti"), QStringLiteral("Esame"),
                                          QStringLiteral("Ultimo uso"),
                                          QStringLiteral("Consolidate")});
    tblBanche->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblBanche->setSelectionMode(QAbstractItemView::SingleSelection);
    tblBanche->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblBanche->verticalHeader()->hide();
    // On a narrow screen the name wraps: its row grows to show it whole
    // rather than cutting it short ("Banca dati ZEL7 (in …").
    tblBanche->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only the name column takes the spare width; the numeric columns stay as wide as their
    // contents.
    tblBanche->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    for (int c = ColQuesiti; c < NumColonne; ++c)
        tblBanche->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // With table tab navigation off, Tab moves focus out of the table to the buttons instead of
    // from cell to cell.
    tblBanche->setTabKeyNavigation(false);
    // Button states follow the selection. Double-click goes through Usa, which makes the same
    // checks as the button.
    connect(tblBanche, &QTableWidget::itemSelectionChanged, this, [this] { AggiornaPulsanti(); });
    connect(tblBanche, &QTableWidget::cellDoubleClicked, this, [this] { Usa(); });

    // autoDefault is off so that Enter always triggers cmdUsa, the only default button, and not
    // whichever button has focus.
    const auto pulsante = [this](const char* nome, const QString& testo, const QString& suggerimento) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setToolTip(suggerimento);
        return b;
    };
    cmdUsa = pulsante("cmdUsa", QStringLiteral("&Usa questa banca"),
                      QStringLiteral("Passa alla banca scelta: il trainer ne mostra argomenti e scelte"));
    cmdUsa->setDefault(true);
    cmdInstalla = pulsante("cmdInstalla", QStringLiteral("&Installa da file\u2026"),
                           QStringLiteral("Installa una banca in chiaro accanto alle altre"));
    cmdImporta = pulsante("cmdImporta", QStringLiteral("Importa da &PDF\u2026"),
                          QStringLiteral("Costruisce una banca dai file PDF ufficiali dei quesiti"));
    // The import menu exists only when PDF import is available; otherwise the button stays
    // disabled and its tooltip gives the reason.
    if (ModImportaPdf::Disponibile()) {
        auto* menu = new QMenu(cmdImporta);
        QAction* file = menu->addAction(QStringLiteral("&File PDF\u2026"));
        file->setObjectName(QStringLiteral("actImportaFile"));
        QAction* cartella = menu->addAction(QStringLiteral("Tutti i PDF di una &cartella\u2026"));
        cartella->setObjectName(QStringLiteral("actImportaCartella"));
        connect(file, &QAction::triggered, this, [this] { ImportaPdf(eOrigine::File); });
        connect(cartella, &QAction::triggered, this, [this] { ImportaPdf(eOrigine::Cartella); });
        // The web-address entry is added only when downloading is supported; file and folder
        // import need only PDF import.
        if (ModImportaPdf::ScaricamentoDisponibile()) {
            QAction* indirizzo = menu->addAction(QStringLiteral("Da un &indirizzo web (https)\u2026"));
            indirizzo->setObjectName(QStringLiteral("actImportaIndirizzo"));
            connect(indirizzo, &QAction::triggered, this, [this] { ImportaPdf(eOrigine::Indirizzo); });
        }
        cmdImporta->setMenu(menu);
    } else {
        cmdImporta->setEnabled(false);
        cmdImporta->setToolTip(ModImportaPdf::MotivoNonDisponibile());
    }
    cmdRinomina = pulsante("cmdRinomina", QStringLiteral("&Rinomina\u2026"),
                           QStringLiteral("Cambia il nome con cui la banca compare"));
    cmdTogli = pulsante("cmdTogli", QStringLiteral("&Togli\u2026"),
                        QStringLiteral("Trasforma banca, statistiche e registro in copie di sicurezza"));
    cmdCopie = pulsante("cmdCopie", QStringLiteral("&Copie di sicurezza\u2026"),
                        QStringLiteral("Elenca, ripristina o elimina le copie di sicurezza della banca"));
    cmdTolte = pulsante("cmdTolte", QStringLiteral("Banche t&olte\u2026"),
                        QStringLiteral("Le banche tolte di cui restano copie di sicurezza: da l\u00ec "
                                       "si rimettono fra le banche dati"));
    cmdChiudi = pulsante("cmdChiudi", QStringLiteral("Chiudi"), QStringLiteral("Chiude l'elenco"));
    connect(cmdUsa, &QPushButton::clicked, this, [this] { Usa(); });
    connect(cmdInstalla, &QPushButton::clicked, this, [this] { Installa(); });
    connect(cmdRinomina, &QPushButton::clicked, this, [this] { Rinomina(); });
    connect(cmdTogli, &QPushButton::clicked, this, [this] { Togli(); });
    connect(cmdCopie, &QPushButton::clicked, this, [this] { Copie(); });
    connect(cmdTolte, &QPushButton::clicked, this, [this] { Tolte(); });
    // Chiudi rejects, so m_scelta stays empty and ApriBanche switches nothing, unless a restore
    // set the reload flag.
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    // The banks on one row, their backups on the next: one row of all of
    // them would not fit a small screen at 200 %.
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdUsa);
    pulsanti->addWidget(cmdInstalla);
    pulsanti->addWidget(cmdImporta);
    pulsanti->addWidget(cmdRinomina);
    pulsanti->addWidget(cmdTogli);
    pulsanti->addStretch(1);
    auto* copie = new QHBoxLayout;
    copie->addWidget(cmdCopie);
    copie->addWidget(cmdTolte);
    copie->addStretch(1);
    copie->addWidget(cmdChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spiega);
    layout->addWidget(tblBanche, 1);
    layout->addLayout(pulsanti);
    layout->addLayout(copie);

    // The table is filled before sizing because the width below comes from the filled columns'
    // size hints. Passing the in-use file preselects its row.
    Riempi(g_sFileDati);
    // Room for the columns without growing past a small screen (1024 x 600):
    // every column as wide as its texts, the names not wrapped.
    int nTabella = 2 * tblBanche->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QAbstractItemView* vista = tblBanche; // where the column's hint is public
    for (int c = 0; c < NumColonne; ++c)
        nTabella += std::max(vista->sizeHintForColumn(c), tblBanche->horizontalHeader()->sectionSizeHint(c));
    const QMargins m = layout->contentsMargins();
    // Width is at least 95 average characters and at most 90 % of the screen's available width.
    // For example, 1024 available pixels cap it at 921. Height is 22 text lines.
    int nLarghezza = std::max(fontMetrics().averageCharWidth() * 95, nTabella + m.left() + m.right());
    if (const QScreen* schermo = screen())
        nLarghezza = std::min(nLarghezza, schermo->availableGeometry().width() * 9 / 10);
    resize(nLarghezza, fontMetrics().height() * 22);
}

frmBanche::~frmBanche() = default;

// Reloads the bank list, rewrites every row, then selects sSeleziona's row, or the first row if
// that file is no longer listed.
void frmBanche::Riempi(const std::string& sSeleziona) {
    cMousePointer attesa;
    m_banche = ModBancaCorrente::Elenco();
    // Resizing to the new count drops surplus rows; every remaining cell receives a new item
    // below.
    tblBanche->setRowCount(static_cast<int>(m_banche.size()));
    int nSeleziona = -1;
    for (int r = 0; r < static_cast<int>(m_banche.size()); ++r) {
        const ModBanche::cBanca& b = m_banche[static_cast<std::size_t>(r)];
        const bool bInUso = b.sFile == g_sFileDati;
        QStringList celle(NumColonne);
        celle[ColNome] = Testo::Qs(b.sNome) + (bInUso ? QStringLiteral(" (in uso)") : QString());
        // An unreadable bank shows its name and "non leggibile" only; its other cells get empty
        // items.
        if (b.bLeggibile) {
            celle[ColQuesiti] = QString::number(b.nQuesiti);
            celle[ColArgomenti] = QString::number(b.nArgomenti);
            celle[ColEsame] = QStringLiteral("%1 domande, %2 min").arg(b.nDomandeEsame).arg(b.nMinutiEsame);
            celle[ColUltimoUso] = b.sUltimoUso.empty() ? QStringLiteral("mai") : Testo::Qs(b.sUltimoUso);
            celle[ColConsolidate] = Percentuale(ModBancaCorrente::QuotaConsolidata(b));
        } else {
            celle[ColQuesiti] = QStringLiteral("non leggibile");
        }
        for (int c = 0; c < NumColonne; ++c) {
            auto* item = new QTableWidgetItem(celle[c]);
            if (c != ColNome)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (bInUso) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            // Every cell of a row carries the bank's file as its tooltip, so hovering anywhere on
            // the row shows it.
            item->setToolTip(QString::fromStdString(b.sFile));
            tblBanche->setItem(r, c, item);
        }
        if (b.sFile == sSeleziona)
            nSeleziona = r;
    }
    // Backups of removed banks are looked for among files not currently listed. Finding any
    // enables cmdTolte, whatever the selection.
    m_bTolte = !ModCopieSicurezza::BancheTolte(FileElencati()).empty();
    if (nSeleziona >= 0)
        tblBanche->selectRow(nSeleziona);
    else if (!m_banche.empty())
        tblBanche->selectRow(0);
    // Called directly because an empty list, or reselecting the same row, may emit no selection
    // change, and the buttons must still match.
    AggiornaPulsanti();
}

// Returns a pointer into m_banche, which lasts only until the next Riempi replaces the vector;
// callers copy sFile first. currentRow can stay valid with nothing selected, hence the extra check
// on selectedItems.
const ModBanche::cBanca* frmBanche::Selezionata() const {
    const int r = tblBanche->currentRow();
    if (r < 0 || r >= static_cast<int>(m_banche.size()) || tblBanche->selectedItems().isEmpty())
        return nullptr;
    return &m_banche[static_cast<std::size_t>(r)];
}

// Usa needs a readable bank that is not in use, and Togli refuses the one in use. Rinomina and
// Copie accept any selected bank; Tolte depends only on m_bTolte.
void frmBanche::AggiornaPulsanti() {
    const ModBanche::cBanca* b = Selezionata();
    const bool bInUso = b && b->sFile == g_sFileDati;
    cmdUsa->setEnabled(b && b->bLeggibile && !bInUso);
    cmdRinomina->setEnabled(b != nullptr);
    cmdTogli->setEnabled(b && !bInUso);
    cmdCopie->setEnabled(b != nullptr);
    cmdTolte->setEnabled(m_bTolte);
}

// sFile is copied before the dialog opens because Riempi replaces m_banche. Restoring a backup of
// the bank in use sets m_bInUsoCambiata, so ApriBanche reopens that bank.
void frmBanche::Copie() {
    const ModBanche::cBanca* b = Selezionata();
    if (!b)
        return;
    const std::string sFile = b->sFile;
    frmCopieSicurezza dlg(sFile, b->sNome, this);
    dlg.exec();
    if (!dlg.Ripristinata())
        return;
    if (sFile == g_sFileDati)
        m_bInUsoCambiata = true;
    Riempi(sFile);
}

// The files in table order; used to tell removed banks apart from listed ones.
std::vector<std::string> frmBanche::FileElencati() const {
    std::vector<std::string> file;
    for (const ModBanche::cBanca& b : m_banche)
        file.push_back(b.sFile);
    return file;
}

// Remembers the selected bank, or the one in use if nothing is selected, so the list comes back on
// it when nothing was restored.
void frmBanche::Tolte() {
    const ModBanche::cBanca* b = Selezionata();
    const std::string sSelezionata = b ? b->sFile : g_sFileDati;
    frmBancheTolte dlg(FileElencati(), this);
    dlg.exec();
    const std::string& sTornata = dlg.Ripristinata();
    if (!sTornata.empty() && sTornata == g_sFileDati)
        m_bInUsoCambiata = true;
    // Pruning there may have left no removed bank, a restore brings one back.
    Riempi(sTornata.empty() ? sSelezionata : sTornata);
}

// Stores the choice and accepts. The switch itself happens in ApriBanche after the dialog closes,
// never while it is open.
void frmBanche::Usa() {
    const ModBanche::cBanca* b = Selezionata();
    if (!b || !b->bLeggibile || b->sFile == g_sFileDati)
        return;
    m_scelta = b->sFile;
    accept();
}

// Installs a plain-text bank. The name offered is the file's base name in lower case; an empty or
// blank answer cancels the install.
void frmBanche::Installa() {
    cRichiestaFile r;
    r.sTitolo = QStringLiteral("Installa una banca in chiaro");
    r.sFiltro = QStringLiteral("Banche in chiaro (*.txt;*.uncomp)|*.txt;*.uncomp|Tutti i file|*.*|");
    const QString piano = DialogService().ApriFile(this, r);
    if (piano.isEmpty())
        return;
    const std::optional<QString> nome = DialogService().ChiediTesto(
        this, QStringLiteral("Installa una banca in chiaro"),
        QStringLiteral("Nome della nuova banca (lettere senza accenti, cifre, \"-\" e \"_\"):"),
        QFileInfo(piano).completeBaseName().toLower());
    if (!nome || nome->trimmed().isEmpty())
        return;
    const QString sNome = nome->trimmed();
    // If FileDaNome gives no file for the name, the replace check is skipped and InstallaDaFile
    // reports the outcome itself.
    const std::optional<std::string> sFile = ModBanche::FileDaNome(sNome.toStdString());
    if (sFile && !PuoInstallare(*sFile, sNome))
        return;
    ModBancaCorrente::cEsito esito;
    {
        cMousePointer attesa;
        esito = ModBancaCorrente::InstallaDaFile(piano, sNome);
    }
    DialogService().Avvisa(this, esito.sTesto,
                           esito.ok ? QStringLiteral("Banche dati") : QStringLiteral("Attenzione!"),
                           esito.ok ? Icona::Informazione : Icona::Avviso);
    // Selects the new bank's row; if its name maps to no file, the empty string makes Riempi fall
    // back to the first row.
    if (esito.ok)
        Riempi(ModBanche::FileDaNome(sNome.toStdString()).value_or(std::string()));
}

// A file not yet listed can be installed straight away. The bank in use cannot be replaced. Any
// other existing bank is replaced only on "Sì", and the default answer is No.
bool frmBanche::PuoInstallare(const std::string& sFile, const QString& sNome) {
    if (std::none_of(m_banche.begin(), m_banche.end(),
                     [&](const ModBanche::cBanca& b) { return b.sFile == sFile; }))
        return true;
    if (sFile == g_sFileDati) {
        DialogService().Avvisa(this,
                               QStringLiteral("La banca \"%1\" \u00e8 quella in uso: passare prima "
                                              "a un'altra banca per sostituirla.")
                                   .arg(sNome),
                               QStringLiteral("Attenzione!"));
        return false;
    }
    return DialogService().Chiedi(this,
                                  QStringLiteral("Esiste gi\u00e0 una banca \"%1\". Sostituirla? "
                                                 "La banca, le sue statistiche e il suo registro "
                                                 "diventano copie di sicurezza datate.")
                                      .arg(sNome),
                                  QStringLiteral("Attenzione!"), Icona::Domanda, Pulsanti::SiNo,
                                  Risposta::No) == Risposta::Si;
}

namespace {

// Runs `lavoro` on a thread of its own while the progress dialog stays
// responsive; `aggiorna` refreshes the dialog from the event loop.
template <typename T, typename F, typename A>
T AttendiConAvanzamento(F lavoro, A aggiorna) {
    std::future<T> futuro = std::async(std::launch::async, std::move(lavoro));
    // Polls every 40 ms; processEvents keeps the progress dialog painting and its cancel button
    // responding. lavoro runs off the GUI thread, and get() rethrows any exception it threw.
    while (futuro.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready) {
        aggiorna();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 40);
    }
    return futuro.get();
}

} // namespace

// Returns the path of the downloaded PDF, or an empty string on cancel, an invalid address or a
// failure; messages for the last two are shown here.
QString frmBanche::ScaricaPdf() {
    const QString sTitolo = QStringLiteral("Importa da PDF");
    const std::optional<QString> indirizzo =
        // A label as wide as an address usually is: the box takes its width.
        DialogService().ChiediTesto(this, sTitolo,
                                    QStringLiteral("Indirizzo web (https://\u2026) del file PDF dei quesiti, "
                                                   "copiato dalla barra degli indirizzi del browser:"),
                                    {});
    if (!indirizzo || indirizzo->trimmed().isEmpty())
        return {};
    // The address is checked before any connection is made.
    if (const QString m = ModImportaPdf::MotivoIndirizzo(*indirizzo); !m.isEmpty()) {
        DialogService().Avvisa(this, m + QStringLiteral("\n\nNessuna banca \u00e8 stata importata."),
                               QStringLiteral("Attenzione!"));
        return {};
    }
    QProgressDialog avanzamento(this);
    avanzamento.setObjectName(QStringLiteral("dlgAvanzamentoScarica"));
    avanzamento.setWindowTitle(sTitolo);
    avanzamento.setCancelButtonText(QStringLiteral("Annulla"));
    // A 0..0 range shows a busy bar until the total size is known. With autoClose and autoReset
    // off, reaching the maximum does not hide or reset the dialog before close().
    avanzamento.setRange(0, 0);
    avanzamento.setMinimumDuration(0);
    avanzamento.setWindowModality(Qt::WindowModal);
    avanzamento.setAutoClose(false);
    avanzamento.setAutoReset(false);
    avanzamento.setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    const QString sDa = QUrl(indirizzo->trimmed()).host();
    avanzamento.setLabelText(QStringLiteral("Collegamento a %1\u2026").arg(sDa));
    avanzamento.setValue(0);
    // Bytes to MiB with one decimal in Italian notation: 5242880 bytes gives "5,0".
    const auto mb = [](qint64 n) {
        return QLocale(QLocale::Italian).toString(static_cast<double>(n) / (1024.0 * 1024.0), 'f', 1);
    };
    const ModImportaPdf::cScaricamento e =
        ModImportaPdf::Scarica(*indirizzo, [&](qint64 nRicevuti, qint64 nTotale) {
            if (avanzamento.wasCanceled())
                return false;
            if (nTotale > 0) {
                avanzamento.setRange(0, 100);
                // Received bytes as a percent of the total, capped at 100: 3 MB of 12 MB gives 25.
                const int nPercento = static_cast<int>(std::min<qint64>(100, nRicevuti * 100 / nTotale));
                // The text first: setting the value of a modal progress
                // dialog runs the events, which showed the new bar with the
                // old text. The bar shows the percent.
                avanzamento.setLabelText(
                    QStringLiteral("Scaricamento da %1: %2 MB di %3 MB").arg(sDa, mb(nRicevuti), mb(nTotale)));
                avanzamento.setValue(nPercento);
            } else if (nRicevuti > 0) {
                avanzamento.setLabelText(QStringLiteral("Scaricamento da %1: %2 MB").arg(sDa, mb(nRicevuti)));
            }
            return true;
        });
    // Closed before any message so the warning is not left behind the progress dialog.
    avanzamento.close();
    if (e.bAnnullato)
        return {};
    if (!e.ok) {
        DialogService().Avvisa(this,
                               QStringLiteral("Impossibile scaricare il PDF da %1.\n\n%2\n\nNessuna banca \u00e8 "
                                              "stata importata.")
                                   .arg(indirizzo->trimmed(), e.sMotivo),
                               QStringLiteral("Attenzione!"), Icona::Errore);
        return {};
    }
    return e.sFile;
}

// Gathers the PDF files from the chosen source, reads them on a worker thread, recognises the
// questions, asks about "always A" when needed, and lets the preview install the result through
// the callback below.
void frmBanche::ImportaPdf(eOrigine origine) {
    const QString sTitolo = QStringLiteral("Importa da PDF");
    QStringList pdf;
    cRichiestaFile r;
    QString sScaricato;
    if (origine == eOrigine::Indirizzo) {
        sScaricato = ScaricaPdf();
        if (sScaricato.isEmpty())
            return;
        pdf << sScaricato;
    } else if (origine == eOrigine::Cartella) {
        r.sTitolo = QStringLiteral("Cartella con i PDF dei quesiti");
        const QString cartella = DialogService().ScegliCartella(this, r);
        if (cartella.isEmpty())
            return;
        pdf = ModImportaPdf::PdfDellaCartella(cartella);
        if (pdf.isEmpty()) {
            DialogService().Avvisa(this,
                                   QStringLiteral("Nessun file PDF nella cartella \"%1\".")
                                       .arg(QDir::toNativeSeparators(cartella)),
                                   QStringLiteral("Attenzione!"));
            return;
        }
    } else {
        r.sTitolo = QStringLiteral("File PDF dei quesiti");
        r.sFiltro = QStringLiteral("File PDF (*.pdf)|*.pdf|Tutti i file|*.*|");
        pdf = DialogService().ApriFileMultipli(this, r);
        if (pdf.isEmpty())
            return;
    }

    // Reading runs on a thread of its own: a bank of thousands of questions
    // takes seconds, and the list must show that it is working.
    QProgressDialog avanzamento(this);
    avanzamento.setObjectName(QStringLiteral("dlgAvanzamentoImport"));
    avanzamento.setWindowTitle(sTitolo);
    avanzamento.setCancelButtonText(QStringLiteral("Annulla"));
    // One file gives no steps to count: a moving bar says it is working.
    const int nPassi = pdf.size() > 1 ? static_cast<int>(pdf.size()) + 1 : 0;
    avanzamento.setRange(0, nPassi);
    avanzamento.setMinimumDuration(0);
    avanzamento.setWindowModality(Qt::WindowModal);
    avanzamento.setAutoClose(false);
    avanzamento.setAutoReset(false);
    avanzamento.setValue(0);
    ModImportaPdf::cAvanzamento stato;
    // A cancel sets stato.bAnnulla for Leggi to notice. The file index is clamped to the last file
    // because nFatti can reach the file count: with 3 files and nFatti 3 the label reads "3 di 3".
    const auto aggiorna = [&] {
        if (avanzamento.wasCanceled()) {
            stato.bAnnulla = true;
            avanzamento.setLabelText(QStringLiteral("Annullamento dopo il file in lettura\u2026"));
            return;
        }
        const int n = std::min<int>(stato.nFatti, static_cast<int>(pdf.size()) - 1);
        avanzamento.setLabelText(QStringLiteral("Lettura di %1 (%2 di %3)\u2026")
                                     .arg(QFileInfo(pdf[n]).fileName())
                                     .arg(n + 1)
                                     .arg(pdf.size()));
        avanzamento.setValue(nPassi > 0 ? n : 0);
    };
    // The first update happens before the thread starts, so the dialog names the first file at
    // once.
    aggiorna();
    ModImportaPdf::cLettura lettura = AttendiConAvanzamento<ModImportaPdf::cLettura>(
        [&pdf, &stato] { return ModImportaPdf::Leggi(pdf, &stato); }, aggiorna);
    // Either Leggi stopped on the cancel, or reading ended just as the user cancelled; in both
    // cases nothing is imported.
    if (lettura.bAnnullata || (lettura.ok && avanzamento.wasCanceled()))
        return;
    if (!lettura.ok) {
        avanzamento.close();
        // A fetched file that does not open is of no use to keep.
        if (!sScaricato.isEmpty()) {
            QFile::remove(sScaricato);
            QDir().rmdir(ModImportaPdf::CartellaScaricati()); // only when left empty
        }
        DialogService().Avvisa(this, lettura.sMotivo + QStringLiteral("\n\nNessuna banca \u00e8 stata importata."),
                               QStringLiteral("Attenzione!"), Icona::Errore);
        return;
    }
    const QString sNomeProposto = QFileInfo(pdf.constFirst()).completeBaseName();
    avanzamento.setLabelText(QStringLiteral("Riconoscimento dei quesiti\u2026"));
    avanzamento.setValue(nPassi > 0 ? static_cast<int>(pdf.size()) : 0);
    // Recognition cannot be interrupted, so the cancel button is removed and the update function
    // does nothing.
    avanzamento.setCancelButton(nullptr);
    ModImporta::cRisultato risultato = AttendiConAvanzamento<ModImporta::cRisultato>(
        [&] { return ModImportaPdf::Riconosci(lettura.pagine, sNomeProposto, 0, 0); }, [] {});
    avanzamento.close();
    // Some banks mark no right answer because the notice says elsewhere
    // that it is always the first: only the user can say so.
    bool bSempreA = false;
    // Asked only when the result calls for it, with No as the default. On "Sì" recognition runs
    // again with A as the right answer, and bSempreA carries that into the final recognition.
    if (ModImporta::SempreADaChiedere(risultato) &&
        DialogService().Chiedi(
            this,
            QStringLiteral("Sono stati riconosciuti %1 quesiti, ma in nessuno la risposta esatta \u00e8 "
                           "segnata (in grassetto, con \"*\", in una colonna, in una chiave o con "
                           "\"Risposta esatta:\").\n\nSe il bando del concorso dice che la risposta esatta "
                           "\u00e8 sempre la prima, i quesiti si possono importare con la A come esatta.\n\n"
                           "La risposta esatta \u00e8 sempre la A?")
                .arg(risultato.nSenzaEsatta),
            sTitolo, Icona::Domanda, Pulsanti::SiNo, Risposta::No) == Risposta::Si) {
        bSempreA = true;
        cMousePointer attesa;
        attesa.SetWait();
        risultato = ModImportaPdf::Riconosci(lettura.pagine, sNomeProposto, 0, 0, true);
    }
    // Nothing was recognised. The message gives the reason by nSenzaEsatta and appends the report.
    if (risultato.sBanco.empty()) {
        DialogService().Avvisa(this,
                               (risultato.nSenzaEsatta > 0
                                    ? QStringLiteral("Nessun quesito con la risposta esatta segnata: nessuna "
                                                     "banca \u00e8 stata importata.\n\n")
                                    : QStringLiteral("Nessun quesito riconosciuto: nessuna banca \u00e8 stata "
                                                     "importata.\n\n")) +
                                   ModImportaPdf::Rapporto(risultato),
                               QStringLiteral("Attenzione!"), Icona::Avviso);
        return;
    }

    // The callback sets sInstallata only on success and hands its result back to the preview.
    std::string sInstallata;
    frmAnteprimaImport anteprima(
        risultato, sNomeProposto,
        [&](const cSceltaImport& scelta) {
            // The file comes from the free-form name and goes through the same replace rules as
            // Installa.
            const std::string sFile = ModImportaPdf::FileDaNomeLibero(scelta.sNome);
            if (!PuoInstallare(sFile, scelta.sNome))
                return false;
            ModBancaCorrente::cEsito esito;
            {
                cMousePointer attesa;
                attesa.SetWait();
                // The bank again with the chosen name and exam: the parser
                // writes those lines itself.
                const ModImporta::cRisultato finale =
                    ModImportaPdf::Riconosci(lettura.pagine, scelta.sNome, scelta.nEsame, scelta.nMinuti,
                                             bSempreA);
                esito = ModBancaCorrente::InstallaTesto(finale.sBanco, sFile, scelta.sNome,
                                                        QFileInfo(pdf.constFirst()).fileName());
            }
            // The message is parented to the preview, which is the window on screen at that point.
            DialogService().Avvisa(&anteprima, esito.sTesto,
                                   esito.ok ? QStringLiteral("Banche dati") : QStringLiteral("Attenzione!"),
                                   esito.ok ? Icona::Informazione : Icona::Avviso);
            if (esito.ok)
                sInstallata = sFile;
            return esito.ok;
        },
        this);
    // A downloaded PDF is kept after a successful read; the note tells the user where it is.
    if (!sScaricato.isEmpty())
        anteprima.ImpostaNota(QStringLiteral("Il PDF scaricato resta in %1: per importarlo di nuovo basta "
                                             "sceglierlo con \"File PDF\u2026\", senza scaricarlo ancora.")
                                  .arg(QDir::toNativeSeparators(sScaricato)));
    anteprima.exec();
    // After the preview closes, the list is refreshed on the newly installed bank.
    if (!sInstallata.empty())
        Riempi(sInstallata);
}

// simplified() trims and collapses inner whitespace; the resulting name must be 1 to 200
// characters. Refilling with sFile keeps the renamed bank selected.
void frmBanche::Rinomina() {
    const ModBanche::cBanca* b = Selezionata();
    if (!b)
        return;
    const std::string sFile = b->sFile;
    const std::optional<QString> nome =
        DialogService().ChiediTesto(this, QStringLiteral("Rinomina la banca"),
                                    QStringLiteral("Nuovo nome della banca:"), Testo::Qs(b->sNome));
    if (!nome)
        return;
    const QString sNome = nome->simplified();
    if (sNome.isEmpty() || sNome.size() > 200) {
        DialogService().Avvisa(this, QStringLiteral("Il nome deve avere da 1 a 200 caratteri."),
                               QStringLiteral("Attenzione!"));
        return;
    }
    if (!ModBancaCorrente::Rinomina(sFile, Testo::Cp(sNome))) {
        DialogService().Avvisa(this,
                               QStringLiteral("Impossibile registrare il nuovo nome nella cartella "
                                              "dei dati."),
                               QStringLiteral("Attenzione!"), Icona::Errore);
        return;
    }
    Riempi(sFile);
}

// Asks first, with No as the default, naming the bank, statistics and log files that become
// backups. The list is refilled on the bank in use whether or not the removal succeeded, and
// m_bTolte is recomputed there.
void frmBanche::Togli() {
    const ModBanche::cBanca* b = Selezionata();
    if (!b)
        return;
    const std::string sFile = b->sFile;
    const QString nome = Testo::Qs(b->sNome);
    const QString file = QString::fromStdString(sFile);
    if (DialogService().Chiedi(
            this,
            QStringLiteral("Togliere la banca \"%1\"?\n\nIl banco %2, le statistiche %3 e il "
                           "registro %4 diventano copie di sicurezza datate nella cartella dei dati; "
                           "nulla viene cancellato.")
                .arg(nome, file, QString::fromStdString(ModBanche::FileStatistiche(sFile)),
                     QString::fromStdString(ModBanche::FileRegistro(sFile))),
            QStringLiteral("Attenzione!"), Icona::Domanda, Pulsanti::SiNo, Risposta::No) != Risposta::Si)
        return;
    const ModBancaCorrente::cEsito esito = ModBancaCorrente::Togli(sFile);
    DialogService().Avvisa(this, esito.sTesto,
                           esito.ok ? QStringLiteral("Banche dati") : QStringLiteral("Attenzione!"),
                           esito.ok ? Icona::Informazione : Icona::Avviso);
    Riempi(g_sFileDati);
}
