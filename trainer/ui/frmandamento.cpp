/*
 * A dialog with four tabbed pages: the per-topic chart from the statistics, the daily bars from
 * the log summary, the most-wrong questions with a button to practise them, and mastery from the
 * memory model with the exam date. Carica takes everything from the user-state owner in one pass.
 * OnPeriodo rebuilds only the daily bars from the kept log summary and day, and CaricaPadronanza
 * runs again whenever the exam date changes. Saving an image draws the current page's chart under
 * a titled band and writes a PNG.
 */
#include "trainer/ui/frmandamento.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "trainer/logic/andamento.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/orologio.h"
#include "trainer/logic/ripasso.h"
#include "trainer/logic/statoutente.h"
#include "trainer/logic/testoqt.h"
#include "desktop/dialogservice.h"
#include "desktop/fuoco.h"
#include "trainer/ui/grafico.h"
#include "trainer/ui/grafico_padronanza.h"
#include "trainer/ui/navigatore.h"
#include "desktop/scala.h"
#include "desktop/twips.h"
#include "trainer/ui/testoschermo.h"

using namespace ModGlobal;

namespace {

// "05/03", or "05/03/2024" where the picture spans more than a year and the
// same day and month come back. The whole year: two digits cannot tell 2000
// from 1900 or year 1.
QString DataBreve(int nGiorno, bool bAnno = false) {
    int a = 0, m = 0, g = 0;
    ModLog::DataDaNumero(nGiorno, a, m, g);
    QString s =
        QStringLiteral("%1/%2").arg(g, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    if (bAnno)
        s += QStringLiteral("/%1").arg(a, 4, 10, QLatin1Char('0'));
    return s;
}

// Always the full date. The year is not zero-padded here, unlike DataBreve's four digits.
QString DataLunga(int nGiorno) {
    int a = 0, m = 0, g = 0;
    ModLog::DataDaNumero(nGiorno, a, m, g);
    return QStringLiteral("%1/%2/%3")
        .arg(g, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(a);
}

// setWidgetResizable lets the content stretch to the area's width and scroll once its own size no
// longer fits.
QScrollArea* Scorrevole(QWidget* contenuto) {
    auto* area = new QScrollArea;
    area->setWidget(contenuto);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

// The dialog lives in the lambda's frame and is destroyed as soon as exec returns.
void Finestre::ApriAndamento(QWidget* owner) {
    FinestraModale([owner] {
        frmAndamento dlg(owner);
        dlg.exec();
    });
}

frmAndamento::frmAndamento(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("frmAndamento"));
    setWindowTitle(QStringLiteral("Andamento"));
    setFont(Twips::Font(QStringLiteral("Arial"), 9));

    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("tbAndamento"));
    m_tab->setAccessibleName(QStringLiteral("Grafici dell'andamento"));
    m_tab->setToolTip(
        QStringLiteral("Ctrl+Tab: pagina seguente; Ctrl+Maiusc+Tab: pagina precedente"));

    auto* paginaArgomenti = new QWidget;
    auto* lArgomenti = new QVBoxLayout(paginaArgomenti);
    m_grafArgomenti = new cGraficoArgomenti;
    // Stretch 1 gives the chart all the height the note below does not need.
    lArgomenti->addWidget(Scorrevole(m_grafArgomenti), 1);
    // The statistics file counts every question; Padronanza counts the
    // chosen language's only. Each page says which.
    auto* lbLingueArgomenti = new QLabel(
        QStringLiteral("Lingua straniera: contati i quesiti di tutte le lingue (dalle statistiche)."));
    lbLingueArgomenti->setObjectName(QStringLiteral("lbLingueArgomenti"));
    lbLingueArgomenti->setWordWrap(true);
    lArgomenti->addWidget(lbLingueArgomenti);
    m_tab->addTab(paginaArgomenti, QStringLiteral("Argomenti"));

    auto* paginaGiorni = new QWidget;
    auto* lGiorni = new QVBoxLayout(paginaGiorni);
    auto* riga = new QHBoxLayout;
    auto* lbPeriodo = new QLabel(QStringLiteral("&Periodo:"));
    m_cbPeriodo = new QComboBox;
    m_cbPeriodo->setObjectName(QStringLiteral("cbPeriodo"));
    // The item order must match kPeriodi, because OnPeriodo indexes it by the combo's index.
    m_cbPeriodo->addItems({QStringLiteral("Ultimi 7 giorni"), QStringLiteral("Ultimi 30 giorni"),
                           QStringLiteral("Ultimi 90 giorni"), QStringLiteral("Tutto")});
    // Set before the signal is connected, so no OnPeriodo runs here; Carica calls it explicitly.
    m_cbPeriodo->setCurrentIndex(1);
    m_cbPeriodo->setAccessibleName(QStringLiteral("Periodo"));
    m_cbPeriodo->setToolTip(QStringLiteral("Giorni mostrati nel grafico (Alt+P)"));
    lbPeriodo->setBuddy(m_cbPeriodo);
    riga->addWidget(lbPeriodo);
    riga->addWidget(m_cbPeriodo);
    riga->addStretch(1);
    lGiorni->addLayout(riga);
    m_grafGiorni = new cGraficoGiorni;
    lGiorni->addWidget(m_grafGiorni, 1);
    m_lbFuoriData = new QLabel;
    m_lbFuoriData->setObjectName(QStringLiteral("lbFuoriData"));
    m_lbFuoriData->setWordWrap(true);
    // Hidden until OnPeriodo finds answers left out of the bars.
    m_lbFuoriData->hide();
    lGiorni->addWidget(m_lbFuoriData);
    m_tab->addTab(paginaGiorni, QStringLiteral("Giorni"));

    auto* paginaSbagliati = new QWidget;
    auto* lSbagliati = new QVBoxLayout(paginaSbagliati);
    m_lbSbagliati = new QLabel;
    m_lbSbagliati->setObjectName(QStringLiteral("lbSbagliati"));
    m_lbSbagliati->setWordWrap(true);
    lSbagliati->addWidget(m_lbSbagliati);
    m_grafSbagliati = new cGraficoSbagliati;
    lSbagliati->addWidget(Scorrevole(m_grafSbagliati), 1);
    m_cmdEsercita = new QPushButton(QStringLiteral("&Esercitati su questi quesiti"));
    m_cmdEsercita->setObjectName(QStringLiteral("cmdEsercita"));
    // Not auto-default, so the button does not become the dialog's default when it takes focus.
    m_cmdEsercita->setAutoDefault(false);
    m_cmdEsercita->setToolTip(
        QStringLiteral("Chiude le statistiche e inizia un test con i quesiti elencati (Alt+E)"));
    m_cmdEsercita->setAccessibleName(QStringLiteral("Esercitati su questi quesiti"));
    m_cmdEsercita->setAccessibleDescription(
        QStringLiteral("Inizia un test con i quesiti più sbagliati elencati, nello stesso ordine"));
    auto* rigaEsercita = new QHBoxLayout;
    rigaEsercita->addWidget(m_cmdEsercita);
    rigaEsercita->addStretch(1);
    lSbagliati->addLayout(rigaEsercita);
    m_tab->addTab(paginaSbagliati, QStringLiteral("Quesiti più sbagliati"));

    auto* paginaPadronanza = new QWidget;
    auto* lPadronanza = new QVBoxLayout(paginaPadronanza);
    // The exam date: "nessuna" (the lowest date) until the user picks one.
    auto* rigaData = new QHBoxLayout;
    auto* lbData = new QLabel(QStringLiteral("Data dell'&esame:"));
    m_deDataEsame = new QDateEdit;
    m_deDataEsame->setObjectName(QStringLiteral("deDataEsame"));
    m_deDataEsame->setCalendarPopup(true);
    m_deDataEsame->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The minimum date stands for no date: the edit shows "nessuna" there, and OnDataEsame treats
    // only later dates as an exam date, so 1 January 2000 itself cannot be chosen.
    m_deDataEsame->setMinimumDate(QDate(2000, 1, 1));
    m_deDataEsame->setSpecialValueText(QStringLiteral("nessuna"));
    m_deDataEsame->setAccessibleName(QStringLiteral("Data dell'esame"));
    m_deDataEsame->setToolTip(QStringLiteral(
        "Con una data, «Ripasso programmato» prepara quel giorno e la stima lo mostra (Alt+E)"));
    lbData->setBuddy(m_deDataEsame);
    m_cmdTogliData = new QPushButton(QStringLiteral("&Nessuna data"));
    m_cmdTogliData->setObjectName(QStringLiteral("cmdTogliData"));
    m_cmdTogliData->setAutoDefault(false);
    m_cmdTogliData->setToolTip(QStringLiteral("Toglie la data dell'esame (Alt+N)"));
    rigaData->addWidget(lbData);
    rigaData->addWidget(m_deDataEsame);
    rigaData->addWidget(m_cmdTogliData);
    rigaData->addStretch(1);
    lPadronanza->addLayout(rigaData);
    m_lbPadronanza = new QLabel;
    m_lbPadronanza->setObjectName(QStringLiteral("lbPadronanza"));
    m_lbPadronanza->setWordWrap(true);
    m_lbPadronanza->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lPadronanza->addWidget(m_lbPadronanza);
    m_grafPadronanza = new cGraficoPadronanza;
    lPadronanza->addWidget(Scorrevole(m_grafPadronanza), 1);
    m_tab->addTab(paginaPadronanza, QStringLiteral("Padronanza"));

    m_cmdSalvaImmagine = new QPushButton(QStringLiteral("&Salva immagine…"));
    m_cmdSalvaImmagine->setObjectName(QStringLiteral("cmdSalvaImmagine"));
    m_cmdSalvaImmagine->setAutoDefault(false);
    m_cmdSalvaImmagine->setToolTip(
        QStringLiteral("Salva il grafico mostrato come immagine PNG (Alt+S)"));
    m_cmdSalvaImmagine->setAccessibleName(QStringLiteral("Salva immagine"));
    m_cmdChiudi = new QPushButton(QStringLiteral("Chiudi"));
    m_cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    m_cmdChiudi->setAutoDefault(false);
    m_cmdChiudi->setToolTip(QStringLiteral("Chiude la finestra (Esc)"));
    m_cmdChiudi->setAccessibleName(QStringLiteral("Chiudi"));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_cmdSalvaImmagine);
    pulsanti->addWidget(m_cmdChiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tab, 1);
    layout->addLayout(pulsanti);

    connect(m_cbPeriodo, &QComboBox::currentIndexChanged, this, &frmAndamento::OnPeriodo);
    connect(m_cmdSalvaImmagine, &QPushButton::clicked, this, &frmAndamento::OnSalvaImmagine);
    connect(m_cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grafSbagliati, &cGraficoSbagliati::apriQuesito, this, &frmAndamento::OnApriQuesito);
    connect(m_cmdEsercita, &QPushButton::clicked, this, &frmAndamento::OnEsercita);
    connect(m_deDataEsame, &QDateEdit::dateChanged, this, &frmAndamento::OnDataEsame);
    connect(m_cmdTogliData, &QPushButton::clicked, this,
            [this] { m_deDataEsame->setDate(m_deDataEsame->minimumDate()); });

    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from any control, not only
    // from inside the page area as the tab widget does by itself.
    const auto pagina = [this](int nPasso) {
        const int n = m_tab->count();
        // Wraps around both ways. With four pages, one step back from page 0 gives (0 - 1 + 4) % 4
        // = 3.
        m_tab->setCurrentIndex((m_tab->currentIndex() + nPasso + n) % n);
    };
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                  QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [pagina] { pagina(1); });
    // Shift+Tab can arrive as Key_Backtab, so both forms are bound.
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                  QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [pagina] { pagina(-1); });
    InvioPremePulsanti(this);

    {
        const std::optional<QDate> data = ModRipasso::DataEsame();
        // The blocker stops this initial setDate from reaching OnDataEsame, which would write the
        // setting back and load the mastery page before Carica.
        const QSignalBlocker blocco(m_deDataEsame);
        m_deDataEsame->setDate(data ? *data : m_deDataEsame->minimumDate());
        m_cmdTogliData->setEnabled(data.has_value());
    }
    Carica();
    // No larger than the screen, whatever the scaling.
    QSize dimensione(860, 700);
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        dimensione = dimensione.boundedTo(schermo->availableGeometry().size() * 0.9);
    resize(dimensione);
}

frmAndamento::~frmAndamento() = default;

void frmAndamento::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // At 200 % on a small screen the pages' natural size runs past the
    // bottom; they scroll or shrink instead.
    Scala::EntroLoSchermo(this);
}

void frmAndamento::Carica() {
    // The wait cursor is restored at the end of Carica; nothing between returns early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Everything from the owner of the user's state: the bank, the
    // statistics (only read: without a file every counter reads zero) and
    // the log, read at most once for all the pages.
    cStatoUtente& utente = ModStatoUtente::StatoUtente();
    // An empty document lets every page draw empty when the bank cannot be read. m_oDocumento
    // stays null, so OnApriQuesito then does nothing.
    static const cDocumento kVuoto;
    m_oDocumento = utente.Banco();
    const cDocumento& doc = m_oDocumento != nullptr ? *m_oDocumento : kVuoto;
    const std::vector<cRecordSpec>& statistiche = utente.Statistiche();

    std::vector<cVoceArgomento> argomenti;
    for (const ModAndamento::cFiguraArgomento& f : ModAndamento::FigureArgomenti(doc, statistiche))
        argomenti.push_back({Testo::Qs(f.sTitolo), f.nQuesiti, f.nVisti, f.nEsatte, f.nSbagliate});
    m_grafArgomenti->ImpostaDati(std::move(argomenti));

    // The daily bars, and the day of each question's latest wrong answer
    // (ties of the most-wrong list go to the newest).
    m_log = utente.Log();
    std::vector<cVoceSbagliata> sbagliate;
    std::size_t nTotaleSbagliati = 0;
    // At most 20 questions are listed. nTotaleSbagliati receives how many questions have wrong
    // answers in all.
    constexpr int kMostrati = 20;
    for (const ModAndamento::cQuesitoSbagliato& q :
         ModAndamento::PiuSbagliati(doc, statistiche, kMostrati, utente.UltimoErrore(), &nTotaleSbagliati)) {
        // A Codice missing from the bank gets an empty description.
        const QuesitoPtr oq = doc.Quesiti().ItemByCodice(q.nCodice);
        sbagliate.push_back({q.nCodice, q.nIDGazzetta, Testo::Qs(q.sArgomento), q.nSbagliate,
                             q.nEsatte,
                             oq ? TestoSchermo::PerSchermo(oq->VisualDescrizione(g_bLowerCase)) : QString()});
    }
    m_cmdEsercita->setEnabled(!sbagliate.empty());
    // Three wordings: none clears the label; a list holding every wrong question says "all";
    // otherwise it says, for example, "I 20 quesiti più sbagliati su 35".
    if (sbagliate.empty())
        m_lbSbagliati->clear();
    else if (sbagliate.size() == nTotaleSbagliati)
        m_lbSbagliati->setText(nTotaleSbagliati == 1
                                   ? QStringLiteral("L'unico quesito con risposte errate.")
                                   : QStringLiteral("Tutti i %1 quesiti con risposte errate, i più "
                                                    "sbagliati prima (a pari errori, il più recente).")
                                         .arg(nTotaleSbagliati));
    else
        m_lbSbagliati->setText(QStringLiteral("I %1 quesiti più sbagliati su %2 con risposte errate "
                                              "(a pari errori, il più recente prima).")
                                   .arg(sbagliate.size())
                                   .arg(nTotaleSbagliati));
    m_grafSbagliati->ImpostaDati(std::move(sbagliate));

    // Today is fixed when the window loads, so changing the period keeps the same last day while
    // the window stays open.
    m_nOggi = cStatoUtente::Oggi();
    // Called by hand because setCurrentIndex ran before the connection was made.
    OnPeriodo(m_cbPeriodo->currentIndex());
    CaricaPadronanza();
    QApplication::restoreOverrideCursor();
}

void frmAndamento::CaricaPadronanza() {
    // The bank with the language marks (a copy of its own: the marks would
    // change the other pages' counts).
    const std::optional<ModRipasso::cStato> stato = ModRipasso::CaricaStato();
    // Without a state the chart and its text are cleared.
    if (!stato) {
        m_grafPadronanza->ImpostaDati({});
        m_lbPadronanza->clear();
        return;
    }
    const ModMemoria::cPadronanza p =
        ModMemoria::CalcolaPadronanza(*stato->documento, *stato->storico, stato->nOggi);
    std::vector<cVocePadronanza> voci;
    for (std::size_t i = 0; i < p.argomenti.size(); ++i) {
        const ModMemoria::cFiguraPadronanza& f = p.argomenti[i];
        // Weak topics stand out by their share right, beside the title; the
        // weakest is named.
        QString sTitolo = Testo::Qs(f.sTitolo);
        if (f.nRisposte > 0)
            sTitolo += QStringLiteral(" (%1 su %2 esatte)").arg(f.nEsatte).arg(f.nRisposte);
        // The weakest topic is found by index; a value that matches no index marks none.
        if (static_cast<int>(i) == p.nArgomentoDebole)
            sTitolo = QStringLiteral("▼ ") + sTitolo;
        voci.push_back({sTitolo, f.nNuove, f.nInApprendimento, f.nConsolidate, f.nDaRipassare});
    }
    m_grafPadronanza->ImpostaDati(std::move(voci));
    QString sTesto = QStringLiteral("Domande da ripassare oggi: %1\n").arg(p.nDaRipassare) +
                     ModRipasso::TestoStimaEsame(p.esame, p.evidenza);
    // With an exam date still to come, the estimate for that day too.
    if (const std::optional<QDate> data = ModRipasso::DataEsame()) {
        const int nGiorno = ModLog::NumeroGiorno(data->year(), data->month(), data->day());
        // An exam today or already past adds nothing. With too little evidence an empty estimate
        // is passed instead of a computed one.
        if (nGiorno > stato->nOggi)
            sTesto += QLatin1Char('\n') +
                      ModRipasso::TestoGiornoEsame(
                          *data,
                          p.evidenza.Sufficiente()
                              ? ModMemoria::StimaGiornoEsame(*stato->documento, *stato->storico,
                                                             stato->nOggi, nGiorno)
                              : ModMemoria::cStimaEsame{},
                          p.evidenza);
    }
    sTesto += QLatin1Char('\n') + ModRipasso::TestoProssimoPasso(p);
    sTesto += QLatin1Char('\n') + ModRipasso::TestoLinguaContata();
    const QString sFonte = ModRipasso::TestoFonte(*stato->storico);
    if (!sFonte.isEmpty())
        sTesto += QLatin1Char('\n') + sFonte;
    m_lbPadronanza->setText(sTesto);
    // The whole text doubles as the accessible name, so screen readers read the figures.
    m_lbPadronanza->setAccessibleName(sTesto);
}

void frmAndamento::OnDataEsame(const QDate& data) {
    // An invalid date or the minimum ("nessuna") clears the stored date. The button stays enabled
    // only while a date is set, and the mastery page reloads because its estimate depends on the
    // date.
    const bool bData = data.isValid() && data > m_deDataEsame->minimumDate();
    ModRipasso::ImpostaDataEsame(bData ? std::optional<QDate>(data) : std::nullopt);
    m_cmdTogliData->setEnabled(bData);
    CaricaPadronanza();
}

void frmAndamento::OnPeriodo(int indice) {
    // An index outside kPeriodi, such as -1, is ignored.
    if (indice < 0 || indice >= static_cast<int>(std::size(kPeriodi)))
        return;
    const int nGiorni = kPeriodi[indice];
    const std::vector<ModAndamento::cBarraGiorni> barre =
        ModAndamento::BarreGiorni(m_log, m_nOggi, nGiorni);
    std::vector<cVoceGiorno> voci;
    // Labels carry the year when the first bar's start and the last bar's end are at least 365
    // days apart.
    const bool bAnni = !barre.empty() && barre.back().nA - barre.front().nDa >= 365;
    for (const ModAndamento::cBarraGiorni& b : barre) {
        // A span of days is labelled by its first day: the period line says
        // how many days a bar holds, the bar's details give the span.
        const QString s = DataBreve(b.nDa, bAnni);
        // A one-day bar shows its date; a wider bar shows "from – to".
        const QString sData = b.nDa == b.nA
                                  ? DataLunga(b.nA)
                                  : DataLunga(b.nDa) + QStringLiteral(" – ") + DataLunga(b.nA);
        voci.push_back({s, b.nRisposte, b.nEsatte, sData});
    }
    QString sPeriodo = QStringLiteral("Dal %1 al %2")
                           .arg(DataLunga(barre.front().nDa), DataLunga(barre.back().nA));
    // The bar width is counted on the first bar: nDa 100 and nA 106 give "7 giorni per barra".
    if (!barre.empty() && barre.front().nA != barre.front().nDa)
        sPeriodo +=
            QStringLiteral(" (%1 giorni per barra)").arg(barre.front().nA - barre.front().nDa + 1);
    m_grafGiorni->ImpostaDati(std::move(voci), sPeriodo);

    // Which answers the bars leave out, and why (see RisposteFuoriData).
    const ModAndamento::cFuoriData fuori = ModAndamento::RisposteFuoriData(m_log, m_nOggi);
    // The note shows only when some answers were left out.
    m_lbFuoriData->setVisible(fuori.nRisposte > 0);
    if (fuori.nRisposte > 0) {
        const QString sQuante = fuori.nRisposte == 1
                                    ? QStringLiteral("Non contata 1 risposta")
                                    : QStringLiteral("Non contate %1 risposte").arg(fuori.nRisposte);
        m_lbFuoriData->setText(
            sQuante + QStringLiteral(" con una data anteriore al primo test del registro (%1): "
                                     "l'orologio del PC era indietro. \"Tutto\" parte dal "
                                     "primo test.")
                          .arg(DataLunga(fuori.nPrimoGiorno)));
    }
}

cGrafico* frmAndamento::GraficoCorrente() const {
    // Each page holds one picture, directly or inside a scroll area.
    QWidget* pagina = m_tab->currentWidget();
    // findChild searches the whole page, so it finds the chart inside a scroll area too; it gives
    // null when there is no page.
    return pagina != nullptr ? pagina->findChild<cGrafico*>() : nullptr;
}

QImage frmAndamento::ImmagineDaSalvare() const {
    cGrafico* grafico = GraficoCorrente();
    // Returns an empty image when there is no chart.
    if (grafico == nullptr)
        return {};
    // At the screen's own density, so that the file is as sharp as the window.
    const qreal dDpr = std::max<qreal>(1, grafico->devicePixelRatioF());
    const QImage figura = grafico->Immagine(dDpr);
    // A band above the picture says what it is and when it was taken, so
    // that a printout or a file found later explains itself.
    const QString sTitolo =
        QStringLiteral("Andamento – ") + m_tab->tabText(m_tab->currentIndex()).remove(QLatin1Char('&'));
    const QDateTime adesso = Orologio().Adesso();
    const QString sData = QStringLiteral("Quorvia, %1").arg(
        QLocale(QLocale::Italian).toString(adesso, QStringLiteral("d MMMM yyyy, HH:mm")));
    constexpr int kBanda = 52;
    const QSize dim(grafico->width(), grafico->height() + kBanda);
    // Sized in device pixels, the logical size times the ratio rounded up: an 800 × 600 chart at
    // 1.5 gives 1200 × 978, band included. setDevicePixelRatio then lets drawing use logical
    // coordinates.
    QImage img(QSize(static_cast<int>(std::ceil(dim.width() * dDpr)),
                     static_cast<int>(std::ceil(dim.height() * dDpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dDpr);
    // A fresh QImage holds undefined pixels, so it is filled white before drawing.
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f = grafico->font();
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(20, 20, 20));
    // Title at y 6–30 and date at 29–47. The separator lies at 51.5, half a pixel in, so a
    // one-pixel line falls on a single row above the chart at 52.
    p.drawText(QRectF(12, 6, dim.width() - 24, 24), Qt::AlignLeft | Qt::AlignVCenter, sTitolo);
    f.setPixelSize(12);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(12, 29, dim.width() - 24, 18), Qt::AlignLeft | Qt::AlignVCenter, sData);
    p.setPen(QColor(200, 200, 200));
    p.drawLine(QPointF(0, kBanda - 0.5), QPointF(dim.width(), kBanda - 0.5));
    p.drawImage(QPointF(0, kBanda), figura);
    // The painter must end before the image is tagged and returned.
    p.end();
    // Standard PNG text keywords, which image viewers show as the file's details.
    img.setText(QStringLiteral("Title"), sTitolo);
    img.setText(QStringLiteral("Creation Time"), adesso.toString(Qt::ISODate));
    img.setText(QStringLiteral("Software"), QStringLiteral("Quorvia"));
    return img;
}

void frmAndamento::OnSalvaImmagine() {
    cRichiestaFile r;
    r.sTitolo = QStringLiteral("Salva immagine");
    r.sFiltro = QStringLiteral("Immagine PNG (*.png)|*.png|");
    const QString sDocumenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The Documents folder when it exists, otherwise the home folder. The proposed name carries
    // today's date.
    r.sCartella = QFileInfo(sDocumenti).isDir() ? sDocumenti : QDir::homePath();
    r.sNomeFile = QStringLiteral("andamento_%1.png")
                      .arg(Orologio().Adesso().toString(QStringLiteral("yyyy-MM-dd")));
    QString sPercorso = DialogService().SalvaFile(this, r);
    if (sPercorso.isEmpty())
        return;
    // ".png" is added only when the name has no suffix; a name with another suffix is kept as it
    // is.
    if (QFileInfo(sPercorso).suffix().isEmpty())
        sPercorso += QStringLiteral(".png");
    const QImage img = ImmagineDaSalvare();
    QSaveFile file(sPercorso);
    // QSaveFile replaces the target only on commit, so a failure at any step leaves an existing
    // file as it was and shows the warning.
    if (file.open(QIODevice::WriteOnly) && img.save(&file, "PNG") && file.commit())
        return;
    DialogService().Avvisa(this,
                           QStringLiteral("Impossibile salvare l'immagine nel file %1.")
                               .arg(QDir::toNativeSeparators(sPercorso)),
                           QStringLiteral("Attenzione!"), Icona::Avviso);
}

std::vector<int> frmAndamento::CodiciSbagliati() const {
    std::vector<int> codici;
    // Codes come in the chart's order, so the test keeps the list's order.
    for (const cVoceSbagliata& v : m_grafSbagliati->Dati())
        codici.push_back(v.nCodice);
    return codici;
}

void frmAndamento::OnEsercita() {
    const std::vector<int> codici = CodiciSbagliati();
    if (!codici.empty())
        Navigatore().Esercita(this, codici);
}

void frmAndamento::OnApriQuesito(int nCodice) {
    // A null bank or an unknown Codice does nothing.
    const QuesitoPtr q = m_oDocumento ? m_oDocumento->Quesiti().ItemByCodice(nCodice) : nullptr;
    if (!q)
        return;
    QString sTesto = TestoSchermo::PerSchermo(q->VisualDescrizione(g_bLowerCase));
    // The correct answer is added only when its number is between 1 and kMaxRisposte. The title
    // shows IDGazzetta, not Codice.
    if (q->RispostaCorretta >= 1 && q->RispostaCorretta <= cQuesito::kMaxRisposte)
        sTesto += QStringLiteral("\n\nRisposta corretta: ") +
                  TestoSchermo::PerSchermo(q->VisualRisposta(q->RispostaCorretta));
    DialogService().Avvisa(this, sTesto, QStringLiteral("Quesito codice %1").arg(q->IDGazzetta),
                           Icona::Informazione);
}
