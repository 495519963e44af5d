#include "ui/frmandamento.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "documento.h"
#include "logic/andamento.h"
#include "logic/globals.h"
#include "logic/orologio.h"
#include "logic/testo.h"
#include "recordbase.h"
#include "ui/dialogservice.h"
#include "ui/fuoco.h"
#include "ui/grafico.h"
#include "ui/twips.h"

using namespace ModGlobal;

namespace {

QString DataBreve(int nGiorno) {
    int a = 0, m = 0, g = 0;
    ModLog::DataDaNumero(nGiorno, a, m, g);
    return QStringLiteral("%1/%2").arg(g, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

QString DataLunga(int nGiorno) {
    int a = 0, m = 0, g = 0;
    ModLog::DataDaNumero(nGiorno, a, m, g);
    return QStringLiteral("%1/%2/%3")
        .arg(g, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(a);
}

// Bank texts carry CR LF line breaks; message boxes want LF.
QString PerMessaggio(const std::string& sCp1252) {
    QString s = Testo::Qs(sCp1252);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QScrollArea* Scorrevole(QWidget* contenuto) {
    auto* area = new QScrollArea;
    area->setWidget(contenuto);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

QPushButton* frmAndamento::AggiungiPulsante(QWidget* statistiche) {
    // A strip of 510 twips below the screen's bottom row; the button sits
    // under "Chiudi", at the same left and width.
    constexpr int kStrisciaTw = 510;
    auto* cmd = new QPushButton(QStringLiteral("A&ndamento"), statistiche);
    cmd->setObjectName(QStringLiteral("cmdAndamento"));
    cmd->setAutoDefault(false);
    cmd->setToolTip(QStringLiteral("Mostra l'andamento per argomento e per giorno (Alt+N)"));
    cmd->setAccessibleName(QStringLiteral("Andamento"));
    cmd->setAccessibleDescription(
        QStringLiteral("Apre i grafici dell'andamento: argomenti, giorni e quesiti più sbagliati"));
    const int nAltezza = statistiche->height();
    Twips::Posiziona(cmd, 8280, 0, 1635, 435);
    cmd->move(cmd->x(), nAltezza + Twips::Px(30));
    statistiche->setFixedSize(statistiche->width(), nAltezza + Twips::Px(kStrisciaTw));
    QObject::connect(cmd, &QPushButton::clicked, statistiche, [statistiche] {
        frmAndamento dlg(statistiche);
        dlg.exec();
    });
    return cmd;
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

    m_grafArgomenti = new cGraficoArgomenti;
    m_tab->addTab(Scorrevole(m_grafArgomenti), QStringLiteral("Argomenti"));

    auto* paginaGiorni = new QWidget;
    auto* lGiorni = new QVBoxLayout(paginaGiorni);
    auto* riga = new QHBoxLayout;
    auto* lbPeriodo = new QLabel(QStringLiteral("&Periodo:"));
    m_cbPeriodo = new QComboBox;
    m_cbPeriodo->setObjectName(QStringLiteral("cbPeriodo"));
    m_cbPeriodo->addItems({QStringLiteral("Ultimi 7 giorni"), QStringLiteral("Ultimi 30 giorni"),
                           QStringLiteral("Ultimi 90 giorni"), QStringLiteral("Tutto")});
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
    m_tab->addTab(paginaGiorni, QStringLiteral("Giorni"));

    m_grafSbagliati = new cGraficoSbagliati;
    m_tab->addTab(Scorrevole(m_grafSbagliati), QStringLiteral("Quesiti più sbagliati"));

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

    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from any control, not only
    // from inside the page area as the tab widget does by itself.
    const auto pagina = [this](int nPasso) {
        const int n = m_tab->count();
        m_tab->setCurrentIndex((m_tab->currentIndex() + nPasso + n) % n);
    };
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                  QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [pagina] { pagina(1); });
    for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                  QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        connect(new QShortcut(k, this), &QShortcut::activated, this, [pagina] { pagina(-1); });
    InvioPremePulsanti(this);

    Carica();
    // No larger than the screen, whatever the scaling.
    QSize dimensione(860, 700);
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        dimensione = dimensione.boundedTo(schermo->availableGeometry().size() * 0.9);
    resize(dimensione);
}

frmAndamento::~frmAndamento() = default;

void frmAndamento::Carica() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_oDocumento = std::make_unique<cDocumento>();
    m_oDocumento->LoadFromText(PercorsoBanco());
    // Only opened, never created: without a file every counter reads zero.
    cRecordBase base;
    const bool bStatistiche = base.OpenExisting(PercorsoDati(NomeFileStatistiche()));
    const cRecordBase* pBase = bStatistiche ? &base : nullptr;

    std::vector<cVoceArgomento> argomenti;
    for (const ModAndamento::cFiguraArgomento& f :
         ModAndamento::FigureArgomenti(*m_oDocumento, pBase))
        argomenti.push_back({Testo::Qs(f.sTitolo), f.nQuesiti, f.nVisti, f.nEsatte, f.nSbagliate});
    m_grafArgomenti->ImpostaDati(std::move(argomenti));

    std::vector<cVoceSbagliata> sbagliate;
    for (const ModAndamento::cQuesitoSbagliato& q :
         ModAndamento::PiuSbagliati(*m_oDocumento, pBase, 20))
        sbagliate.push_back(
            {q.nCodice, q.nIDGazzetta, Testo::Qs(q.sArgomento), q.nSbagliate, q.nEsatte});
    m_grafSbagliati->ImpostaDati(std::move(sbagliate));

    m_log = ModLog::LeggiLog(PercorsoDati(NomeFileLog()));
    const QDate oggi = Orologio().Adesso().date();
    m_nOggi = ModLog::NumeroGiorno(oggi.year(), oggi.month(), oggi.day());
    OnPeriodo(m_cbPeriodo->currentIndex());
    QApplication::restoreOverrideCursor();
}

void frmAndamento::OnPeriodo(int indice) {
    if (indice < 0 || indice >= static_cast<int>(std::size(kPeriodi)))
        return;
    const int nGiorni = kPeriodi[indice];
    const std::vector<ModAndamento::cBarraGiorni> barre =
        ModAndamento::BarreGiorni(m_log, m_nOggi, nGiorni);
    std::vector<cVoceGiorno> voci;
    for (const ModAndamento::cBarraGiorni& b : barre) {
        const QString s =
            b.nDa == b.nA ? DataBreve(b.nA) : DataBreve(b.nDa) + QLatin1Char('-') + DataBreve(b.nA);
        voci.push_back({s, b.nRisposte, b.nEsatte});
    }
    QString sPeriodo = QStringLiteral("Dal %1 al %2")
                           .arg(DataLunga(barre.front().nDa), DataLunga(barre.back().nA));
    if (!barre.empty() && barre.front().nA != barre.front().nDa)
        sPeriodo +=
            QStringLiteral(" (%1 giorni per barra)").arg(barre.front().nA - barre.front().nDa + 1);
    m_grafGiorni->ImpostaDati(std::move(voci), sPeriodo);
}

cGrafico* frmAndamento::GraficoCorrente() const {
    switch (m_tab->currentIndex()) {
    case 0:
        return m_grafArgomenti;
    case 1:
        return m_grafGiorni;
    default:
        return m_grafSbagliati;
    }
}

void frmAndamento::OnSalvaImmagine() {
    cRichiestaFile r;
    r.sTitolo = QStringLiteral("Salva immagine");
    r.sFiltro = QStringLiteral("Immagine PNG (*.png)|*.png|");
    r.sNomeFile = QStringLiteral("andamento.png");
    const QString sPercorso = DialogService().SalvaFile(this, r);
    if (sPercorso.isEmpty())
        return;
    cGrafico* grafico = GraficoCorrente();
    // At the screen's own density, so that the file is as sharp as the window.
    const QImage img = grafico->Immagine(std::max<qreal>(1, grafico->devicePixelRatioF()));
    QSaveFile file(sPercorso);
    if (file.open(QIODevice::WriteOnly) && img.save(&file, "PNG") && file.commit())
        return;
    DialogService().Avvisa(this,
                           QStringLiteral("Impossibile salvare l'immagine nel file %1.")
                               .arg(QDir::toNativeSeparators(sPercorso)),
                           QStringLiteral("Attenzione!"), Icona::Avviso);
}

void frmAndamento::OnApriQuesito(int nCodice) {
    const QuesitoPtr q = m_oDocumento ? m_oDocumento->Quesiti().ItemByCodice(nCodice) : nullptr;
    if (!q)
        return;
    QString sTesto = PerMessaggio(q->VisualDescrizione(g_bLowerCase));
    if (q->RispostaCorretta >= 1 && q->RispostaCorretta <= cQuesito::kMaxRisposte)
        sTesto += QStringLiteral("\n\nRisposta corretta: ") +
                  PerMessaggio(q->VisualRisposta(q->RispostaCorretta));
    DialogService().Avvisa(this, sTesto, QStringLiteral("Quesito codice %1").arg(q->IDGazzetta),
                           Icona::Informazione);
}
