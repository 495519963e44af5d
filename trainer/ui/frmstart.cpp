/*
 * Builds and runs the trainer's set-up window. The constructor creates every control at fixed
 * positions and reads the current bank's header into the topic list. If that header reports an
 * error, it ends the program instead. Saved choices are applied only at the first showing; until
 * then m_impostazioniCaricate keeps AggiornaControlli idle, and afterwards that method ties the
 * number, topic and time controls to the chosen order. Starting a test copies the on-screen
 * choices into g_oImpostazioni and runs the extraction through the IModalProcess interface, then
 * either replaces this window with the test or hands the questions to printing. Restarts and bank
 * switches close this window through a short timer and open a fresh one; g_bSaltaSalvataggio and
 * m_impostazioniCaricate decide whether closing writes the choices back.
 */
#include "trainer/ui/frmstart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include "trainer/logic/estrazione.h"
#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/informazioni.h"
#include "trainer/logic/registro.h"
#include "trainer/logic/tempo.h"
#include "trainer/logic/testoqt.h"
#include "desktop/dialogservice.h"
#include "desktop/fuoco.h"
#include "trainer/ui/navigatore.h"
#include "trainer/ui/ripasso_ui.h"
#include "trainer/ui/titoli.h"
#include "desktop/scala.h"
#include "desktop/twips.h"

using namespace ModGlobal;
using namespace Twips;

namespace {

// Texts of this edition shown on the screen.
constexpr char kEnte[] = "Commissione esaminatrice per i concorsi pubblici";
constexpr char kConcorso[] = "Concorso pubblico per esami\nBanca dati ufficiale dei quesiti\n"
                             "della prova preselettiva";
constexpr char kAvviso[] =
    "Software libero: si pu\u00f2 ridistribuire e modificare secondo la GNU GPL, versione 3 o successiva.";

// Caption of every warning box this screen raises.
const QString kAttenzione = QStringLiteral("Attenzione!");
// Text of row 0 of the topic list when CaricaArgomenti is asked for it, so the bank's own titles
// start at row 1.
const QString kTuttiGliArgomenti = QStringLiteral("TUTTI GLI ARGOMENTI");

// Background shared by the window, the time panel and the check boxes, so they read as one
// surface.
const QColor kSfondo(32, 96, 96);
const QColor kBianco(255, 255, 255);

// Paired by index with kVociArea and with the button ids in grpArea: button i shows kVociArea[i]
// and, when chosen, puts kTagArea[i] into g_sArea.
const char* const kTagArea[4] = {"I", "F", "T", "S"};
const char* const kVociArea[4] = {"Inglese", "Francese", "Tedesco", "Spagnolo"};

// A check box that answers clicks over its whole area, caption space
// included, like the ones the layout was drawn with.
class cCasella : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Any point inside the widget's rectangle counts as a hit, so a click on the caption toggles
    // the box just as a click on the tick square does.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Fixed program name followed by the contest title from the globals, converted to a QString by
// Testo::Qs.
QString TitoloFinestra() {
    return QStringLiteral("Quorvia - ") + Testo::Qs(g_sTitoloConcorso);
}

} // namespace

// The controls must exist before the loading steps below, which fill and toggle them.
frmStart::frmStart(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmStart"));
    // Closing the window also deletes it, so MostraStart and restarts can create screens with new
    // and no owner.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(FontPredefinito());
    setFixedSize(Px(10890), Px(6720));
    Colori(this, kBianco, kSfondo);
    CreaControlli();

    // Loading the screen.
    m_primaAttivazione = true;
    // Cleared for this new screen so its closeEvent saves again; CambiaBanca set it on the screen
    // being replaced so that one would not save.
    g_bSaltaSalvataggio = false;
    // No language until ScegliArea runs from CaricaImpostazioni at the first showing.
    g_sArea.clear();
    setWindowTitle(TitoloFinestra());
    // Leaves both combo boxes at index -1; their change signals reach AggiornaControlli, which
    // still returns early because no settings are loaded yet.
    RiempiListe();
    lstArgomenti->clear();
    // The time button is still unchecked here, so the panel starts hidden; the toggled connection
    // keeps it in step from now on.
    picBack->setVisible(ckAbilitaTempo->isChecked());
    // On a header error this marks the screen invalid and ends the program; the early return then
    // skips the print timer, and MostraStart deletes the window unshown.
    CaricaArgomenti(g_sFileDati, true);
    if (!m_valido)
        return;

    // Fires once after every load: a print prepared before the reopening
    // starts the printer now that this screen is up.
    timLanciaStampa->start();
}

frmStart::~frmStart() = default;

void frmStart::CreaControlli() {
    Label1 = new QLabel(QStringLiteral("Quorvia"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(Font(QStringLiteral("Arial"), 27.75));
    PosizionaAuto(Label1, 855, 30);

    Label6 = new QLabel(QStringLiteral("il software per la preparazione"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setFont(Font(QStringLiteral("Arial"), 11.25, true));
    PosizionaAuto(Label6, 1020, 600);

    Label8 = new QLabel(QStringLiteral("ai concorsi pubblici"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(Font(QStringLiteral("Arial"), 11.25, true));
    PosizionaAuto(Label8, 1650, 840);

    Label7 = new QLabel(ModInformazioni::Marchio(), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    PosizionaAuto(Label7, 1320, 1170);

    Label14 = new QLabel(QStringLiteral(" v%1 ").arg(ModInformazioni::VersioneBreve()), this);
    Label14->setObjectName(QStringLiteral("Label14"));
    PosizionaAuto(Label14, 4440, 390);

    Label9 = new QLabel(QString::fromUtf8(kEnte), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setFrameShape(QFrame::Box);
    Label9->setAlignment(Qt::AlignCenter);
    Posiziona(Label9, 90, 1560, 5160, 360);

    Label10 = new QLabel(QString::fromUtf8(kConcorso), this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setWordWrap(true);
    {
        QFont f = font();
        f.setItalic(true);
        Label10->setFont(f);
    }
    Posiziona(Label10, 330, 1950, 4680, 810);

    lbSelezioneArea = new QLabel(QStringLiteral("Selezionare la lingua:"), this);
    lbSelezioneArea->setObjectName(QStringLiteral("lbSelezioneArea"));
    lbSelezioneArea->setFont(Font(QStringLiteral("Tahoma"), 12, true));
    PosizionaAuto(lbSelezioneArea, 5370, 120);

    // Exclusive, so pressing one language releases the others; the ids 0 to 3 match indexes into
    // optArea and kTagArea.
    grpArea = new QButtonGroup(this);
    grpArea->setExclusive(true);
    // Two columns by two rows: the same x for buttons 0 and 2 and for 1 and 3, the same y for 0
    // and 1 and for 2 and 3.
    const int posArea[4][2] = {{8190, 60}, {9450, 60}, {8190, 480}, {9450, 480}};
    for (int i = 0; i < 4; ++i) {
        optArea[i] = new QPushButton(QString::fromLatin1(kVociArea[i]), this);
        optArea[i]->setObjectName(QStringLiteral("optArea%1").arg(i));
        optArea[i]->setCheckable(true);
        optArea[i]->setAutoDefault(false);
        optArea[i]->setProperty("tag", QString::fromLatin1(kTagArea[i]));
        Colori(optArea[i], Qt::black);
        Posiziona(optArea[i], posArea[i][0], posArea[i][1], 1245, 405);
        grpArea->addButton(optArea[i], i);
    }
    // Only user clicks emit idClicked; pressing a button in code does not, which is why
    // CaricaImpostazioni calls ScegliArea itself to set g_sArea.
    connect(grpArea, &QButtonGroup::idClicked, this, [this](int id) { ScegliArea(id); });
    // A bank without foreign languages turns these off: seen greyed.
    for (QPushButton* b : optArea) {
        QPalette p = b->palette();
        p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
        b->setPalette(p);
    }

    lbArgomenti = new QLabel(QStringLiteral("Selezionare l'argomento:"), this);
    lbArgomenti->setObjectName(QStringLiteral("lbArgomenti"));
    lbArgomenti->setFont(Font(QStringLiteral("Tahoma"), 12, true));
    PosizionaAuto(lbArgomenti, 5370, 990);

    lstArgomenti = new QListWidget(this);
    lstArgomenti->setObjectName(QStringLiteral("lstArgomenti"));
    lstArgomenti->setFont(Font(QStringLiteral("Tahoma"), 9, true));
    Colori(lstArgomenti, Qt::black);
    Posiziona(lstArgomenti, 5340, 1320, 5355, 3000);
    Titoli::Segui(lstArgomenti);
    // The start-number box depends on the topic row, so each row change re-runs the checks.
    connect(lstArgomenti, &QListWidget::currentRowChanged, this, [this] { AggiornaControlli(); });

    Label12 = new QLabel(QStringLiteral("Sequenza dei quesiti: "), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    PosizionaAuto(Label12, 180, 3030);
    cbOrdine = new QComboBox(this);
    cbOrdine->setObjectName(QStringLiteral("cbOrdine"));
    Colori(cbOrdine, Qt::black);
    // Only position and width go through Px; the height is the box's own size hint.
    cbOrdine->setGeometry(Px(2250), Px(2970), Px(2895), cbOrdine->sizeHint().height());
    connect(cbOrdine, &QComboBox::currentIndexChanged, this, [this] { AggiornaControlli(); });

    Label13 = new QLabel(QStringLiteral("Numero di quesiti: "), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    PosizionaAuto(Label13, 180, 3480);
    cbNumero = new QComboBox(this);
    cbNumero->setObjectName(QStringLiteral("cbNumero"));
    Colori(cbNumero, Qt::black);
    cbNumero->setGeometry(Px(2250), Px(3420), Px(1485), cbNumero->sizeHint().height());

    lbHdrNumeroIniziale = new QLabel(QStringLiteral("A partire dal quesito N.:"), this);
    lbHdrNumeroIniziale->setObjectName(QStringLiteral("lbHdrNumeroIniziale"));
    PosizionaAuto(lbHdrNumeroIniziale, 180, 3930);
    // Hidden until AggiornaControlli finds a published order with a single topic chosen.
    lbHdrNumeroIniziale->hide();
    txtNumeroIniziale = new QLineEdit(this);
    txtNumeroIniziale->setObjectName(QStringLiteral("txtNumeroIniziale"));
    txtNumeroIniziale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At most five characters; Scelte turns the text into a number and falls back to 1 when it is
    // not one.
    txtNumeroIniziale->setMaxLength(5);
    Colori(txtNumeroIniziale, Qt::black);
    Posiziona(txtNumeroIniziale, 2250, 3870, 1485, 345);
    txtNumeroIniziale->hide();

    // Every option box is built the same way: white text on the shared background, a black tick,
    // and a full-width row at height y.
    const auto casella = [this](const char* nome, const char* testo, int y) {
        auto* c = new cCasella(QString::fromUtf8(testo), this);
        c->setObjectName(QString::fromLatin1(nome));
        Colori(c, kBianco, kSfondo);
        // Buttons paint their background in the button colour by default.
        c->setBackgroundRole(QPalette::Window);
        // The tick is drawn in the text colour on the white box.
        QPalette p = c->palette();
        p.setColor(QPalette::Text, Qt::black);
        c->setPalette(p);
        Posiziona(c, 240, y, 4845, 240);
        return c;
    };
    ckDontMixAnswers =
        casella("ckDontMixAnswers", "Lascia le risposte nell'ordine originale (NON casuale)", 4380);
    ckRecordBad = casella("ckRecordBad", "Registra le risposte errate", 4680);
    ckLowerCase = casella("ckLowerCase", "Visualizza domande in lettere tutte minuscole", 4980);
    // Kept hidden until the first showing, like cmdStampa below.
    ckLowerCase->hide();

    // A checkable push button, not a check box: its toggled state alone decides whether LeggiTempo
    // reads the hour and minute boxes.
    ckAbilitaTempo = new QPushButton(this);
    ckAbilitaTempo->setObjectName(QStringLiteral("ckAbilitaTempo"));
    ckAbilitaTempo->setCheckable(true);
    ckAbilitaTempo->setAutoDefault(false);
    Posiziona(ckAbilitaTempo, 210, 5505, 375, 375);
    connect(ckAbilitaTempo, &QPushButton::toggled, this,
            [this](bool on) { picBack->setVisible(on); });

    Label2 = new QLabel(QStringLiteral("Tempo massimo:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(Font(QStringLiteral("Tahoma"), 14.25));
    PosizionaAuto(Label2, 690, 5490);

    picBack = new QFrame(this);
    picBack->setObjectName(QStringLiteral("picBack"));
    Colori(picBack, kBianco, kSfondo);
    Posiziona(picBack, 3030, 5370, 1875, 675);
    {
        // Inside the panel, in pixels: captions on top, the two boxes and
        // the ":" between them below.
        auto* lbOre = new QLabel(QStringLiteral("Ore"), picBack);
        lbOre->setObjectName(QStringLiteral("lbOre"));
        lbOre->setGeometry(4, 0, 52, 16);
        lbOre->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        auto* lbMin = new QLabel(QStringLiteral("Minuti"), picBack);
        lbMin->setObjectName(QStringLiteral("lbMinuti"));
        lbMin->setGeometry(69, 0, 52, 16);
        lbMin->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        const QFont fBox = Font(QStringLiteral("Tahoma"), 12, true);
        txtOre = new QLineEdit(picBack);
        txtOre->setObjectName(QStringLiteral("txtOre"));
        txtOre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtOre->setFont(fBox);
        Colori(txtOre, Qt::black);
        txtOre->setGeometry(4, 17, 52, 26);
        auto* lbDuePunti = new QLabel(QStringLiteral(":"), picBack);
        lbDuePunti->setObjectName(QStringLiteral("lbDuePunti"));
        lbDuePunti->setFont(fBox);
        lbDuePunti->setAlignment(Qt::AlignCenter);
        lbDuePunti->setGeometry(56, 17, 13, 26);
        // Minutes start at 50 and hours empty; both are read only when the time button is checked.
        txtMin = new QLineEdit(QStringLiteral("50"), picBack);
        txtMin->setObjectName(QStringLiteral("txtMin"));
        txtMin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtMin->setFont(fBox);
        Colori(txtMin, Qt::black);
        txtMin->setGeometry(69, 17, 52, 26);
    }

    const auto pulsante = [this](const char* nome, const char* testo, int x, int y, int w) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        Colori(b, Qt::black);
        Posiziona(b, x, y, w, 465);
        return b;
    };
    cmdInizia = pulsante("cmdInizia", "> INIZIA NUOVO TEST <", 5340, 4560, 2895);
    cmdStampa = pulsante("cmdStampa", "Stampa nuovo test", 5340, 5070, 2895);
    cmdStampa->hide();
    cmdCarica = pulsante("cmdCarica", "Carica un test in sospeso", 8280, 4560, 2445);
    cmdStatistiche = pulsante("cmdStatistiche", "Visualizza statistiche", 8280, 5070, 2445);
    cmdEsci = pulsante("cmdEsci", "Esci", 8280, 5580, 2445);
    cmdBanche = pulsante("cmdBanche", "&Banche dati\u2026", 5340, 5580, 2895);
    cmdBanche->setToolTip(QStringLiteral("Scegliere, installare, rinominare o togliere una banca "
                                         "dati (Alt+B)"));
    // The bank dialog gets this screen itself, so a switch can reach CambiaBanca on it.
    connect(cmdBanche, &QPushButton::clicked, this, [this] { Navigatore().ApriBanche(*this); });
    // "Informazioni e guida": a small key in the free corner right of the
    // version, so that nothing the screen places moves; F1 opens the guide.
    cmdInformazioni = pulsante("cmdInformazioni", "?", 4935, 45, 345);
    Posiziona(cmdInformazioni, 4935, 45, 345, 345); // square, lower than the others
    cmdInformazioni->setToolTip(QStringLiteral("Informazioni e guida (F1)"));
    connect(cmdInformazioni, &QPushButton::clicked, this,
            [this] { Navigatore().ApriInformazioni(this, false); });
    auto* guida = new QShortcut(QKeySequence(Qt::Key_F1), this);
    guida->setObjectName(QStringLiteral("scGuida"));
    // Same opener as the "?" button; only the second argument differs.
    connect(guida, &QShortcut::activated, this, [this] { Navigatore().ApriInformazioni(this, true); });
    connect(cmdInizia, &QPushButton::clicked, this, [this] { AvviaTest(false); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { AvviaTest(true); });
    connect(cmdCarica, &QPushButton::clicked, this, [this] { Navigatore().CaricaSessione(*this); });
    // The current topic is copied into g_nArgomento and g_sArgomento first, so the statistics
    // window sees the row chosen now.
    connect(cmdStatistiche, &QPushButton::clicked, this, [this] {
        LeggiArgomento();
        Navigatore().ApriStatistiche(this);
    });
    // Closing runs closeEvent, which may save the choices, and then deletes the window.
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::HLine);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setGeometry(0, Px(6150), Px(10890), 2);

    Label11 = new QLabel(QString::fromUtf8(kAvviso), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label11->setGeometry(0, Px(6210), Px(10890), Label11->sizeHint().height());

    // Only labels placed directly on the window turn white; the captions inside picBack have
    // picBack as parent and keep the panel's colours.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->parentWidget() == this)
            Colori(l, kBianco);
    {
        // Greyed caption used when showEvent disables the language choice for a bank without
        // languages.
        QPalette p = lbSelezioneArea->palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 170, 166));
        lbSelezioneArea->setPalette(p);
    }

    // Repeating every 10 ms but stopped inside its own handler, so it fires once per start; the
    // delay lets the calling method return before this window is replaced.
    timRestarter = new QTimer(this);
    timRestarter->setObjectName(QStringLiteral("timRestarter"));
    timRestarter->setInterval(10);
    connect(timRestarter, &QTimer::timeout, this, [this] {
        timRestarter->stop();
        SostituisciFinestra(this, [] { Navigatore().ApriStart(); });
    });

    // Single shot, 100 ms after construction, started only for a valid screen.
    timLanciaStampa = new QTimer(this);
    timLanciaStampa->setObjectName(QStringLiteral("timLanciaStampa"));
    timLanciaStampa->setInterval(100);
    timLanciaStampa->setSingleShot(true);
    connect(timLanciaStampa, &QTimer::timeout, this,
            [this] { Navigatore().LanciaStampaInSospeso(*this); });

    // Needs every control created above, since it chains all of them into the tab order.
    ImpostaTastiera();
}

void frmStart::ImpostaTastiera() {
    // Tab follows the screen: language, topic, the choices of the left
    // column from top to bottom, the time limit, then the buttons.
    QList<QWidget*> ordine;
    for (QPushButton* b : optArea)
        ordine << b;
    ordine << lstArgomenti << cbOrdine << cbNumero << txtNumeroIniziale << ckDontMixAnswers
           << ckRecordBad << ckLowerCase << ckAbilitaTempo << txtOre << txtMin << cmdInizia
           << cmdStampa << cmdBanche << cmdCarica << cmdStatistiche << cmdEsci << cmdInformazioni;
    // Pairwise chaining: 4 language buttons plus 17 other controls give 21 widgets and 20
    // setTabOrder calls, each linking a widget to the next.
    for (qsizetype i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);
    // Strong focus lets buttons and boxes take focus by both Tab and click, so the focus frame and
    // Enter handling apply to all of them.
    for (QWidget* w : ordine)
        w->setFocusPolicy(Qt::StrongFocus);
    new cCorniceFuoco(this);
    InvioPremePulsanti(this);

    setAccessibleName(QStringLiteral("Impostazione del test"));
    lstArgomenti->setAccessibleName(QStringLiteral("Argomento"));
    cbOrdine->setAccessibleName(QStringLiteral("Sequenza dei quesiti"));
    RipassoUi::InstallaSuggerimento(cbOrdine);
    cbNumero->setAccessibleName(QStringLiteral("Numero di quesiti"));
    txtNumeroIniziale->setAccessibleName(QStringLiteral("A partire dal quesito N."));
    ckAbilitaTempo->setAccessibleName(QStringLiteral("Tempo massimo"));
    ckAbilitaTempo->setAccessibleDescription(
        QStringLiteral("Attiva il limite di tempo indicato in ore e minuti"));
    ckAbilitaTempo->setToolTip(QStringLiteral("Attiva il limite di tempo"));
    txtOre->setAccessibleName(QStringLiteral("Ore"));
    txtMin->setAccessibleName(QStringLiteral("Minuti"));
    cmdInformazioni->setAccessibleName(QStringLiteral("Informazioni e guida"));
    cmdInformazioni->setAccessibleDescription(
        QStringLiteral("Versione, licenza, cartella dei dati e una breve guida; F1 apre la guida"));
    for (int i = 0; i < 4; ++i)
        optArea[i]->setAccessibleDescription(QStringLiteral("Lingua straniera del test"));
}

// Both boxes are left with no entry chosen; CaricaImpostazioni picks the entries afterwards.
void frmStart::RiempiListe() {
    cbOrdine->clear();
    for (std::string_view voce : kVociOrdine)
        cbOrdine->addItem(Testo::Qs(voce));
    cbOrdine->setCurrentIndex(-1);
    cbNumero->clear();
    for (std::string_view voce : kVociNumero)
        cbNumero->addItem(Testo::Qs(voce));
    cbNumero->setCurrentIndex(-1);
}

// bTutti puts "TUTTI GLI ARGOMENTI" first, shifting every bank title down one row; the edition's
// exam size and language flag are stored even when the header carries an error.
void frmStart::CaricaArgomenti(const std::string& sFileDati, bool bTutti) {
    lstArgomenti->clear();
    const ModBancaCorrente::cTestaBanca testa = ModBancaCorrente::LeggiTesta(sFileDati);
    if (bTutti)
        Titoli::Aggiungi(lstArgomenti, kTuttiGliArgomenti);
    for (const std::string& sTitolo : testa.titoli)
        Titoli::Aggiungi(lstArgomenti, Testo::Qs(sTitolo));
    m_nDomandeEsame = testa.nDomandeEsame;
    m_bLingue = testa.bLingue;
    // A non-empty error text makes the screen invalid and hands the text to TerminaProgramma.
    if (!testa.sErrore.empty()) {
        m_valido = false;
        TerminaProgramma(testa.sErrore);
    }
}

// Registers this screen as the one in use at every showing; the restore steps after the guard run
// only once.
void frmStart::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The windows opened over it (the review) and a repeat find it here.
    ImpostaStartInUso(this);
    if (!m_primaAttivazione)
        return;
    // First showing: restore the user's choices.
    m_primaAttivazione = false;
    // Smaller than drawn on a screen too small for it; centred either way.
    Scala::AdattaAlloSchermo(this);
    lbSelezioneArea->show();
    for (QPushButton* b : optArea) {
        b->show();
        // A bank without foreign languages has nothing to choose here.
        b->setEnabled(m_bLingue);
    }
    lbSelezioneArea->setEnabled(m_bLingue);
    // Without languages the disabled buttons and caption explain why through a tooltip.
    if (!m_bLingue) {
        const QString sPerche = QStringLiteral("Questa banca dati non ha lingue straniere");
        lbSelezioneArea->setToolTip(sPerche);
        for (QPushButton* b : optArea)
            b->setToolTip(sPerche);
    }
    ckLowerCase->show();
    CaricaImpostazioni();
    cmdStampa->show();
}

// Applies the stored choices one control at a time; each change signal reaches AggiornaControlli,
// which does nothing until the flag near the end is set.
void frmStart::CaricaImpostazioni() {
    const Impostazioni::cScelte scelte = Impostazioni::LeggiScelte();

    // Called directly because setChecked emits no click; an index outside 0 to 3, or a bank
    // without languages, leaves no button pressed.
    ScegliArea(scelte.nArea);

    // With at least two bank titles (three rows with "all") the saved row is restored if it is in
    // range, otherwise no row is chosen and AvviaTest will ask for one; with fewer rows, row 0 is
    // taken.
    if (lstArgomenti->count() >= 3)
        lstArgomenti->setCurrentRow(scelte.nArgomento >= 0 &&
                                            scelte.nArgomento < lstArgomenti->count()
                                        ? scelte.nArgomento
                                        : -1);
    else
        lstArgomenti->setCurrentRow(0);

    // Entry 0 is the fallback; a saved text such as "30" replaces it only when an entry reads
    // exactly "30".
    cbNumero->setCurrentIndex(0);
    const int nNumero =
        cbNumero->findText(scelte.sNumero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nNumero >= 0)
        cbNumero->setCurrentIndex(nNumero);

    // A saved index outside the list leaves no order chosen.
    cbOrdine->setCurrentIndex(scelte.nOrdine >= 0 && scelte.nOrdine < cbOrdine->count()
                                  ? scelte.nOrdine
                                  : -1);

    txtNumeroIniziale->setText(scelte.sIDIniziale);

    ckDontMixAnswers->setChecked(scelte.bDontMixAnswers);
    ckRecordBad->setChecked(scelte.bRecordErrors);
    ckLowerCase->setChecked(scelte.bLowerCase);

    // Set before the final call so AggiornaControlli applies the order rules once to the fully
    // restored controls.
    m_impostazioniCaricate = true;
    AggiornaControlli();
}

// Mirrors CaricaImpostazioni field by field; the number is stored as its text so findText can
// match it back.
void frmStart::SalvaImpostazioni() {
    Impostazioni::cScelte scelte;
    scelte.nArea = AreaSelezionata();
    scelte.nArgomento = lstArgomenti->currentRow();
    scelte.sNumero = cbNumero->currentText();
    scelte.nOrdine = cbOrdine->currentIndex();
    scelte.sIDIniziale = txtNumeroIniziale->text();
    scelte.bDontMixAnswers = ckDontMixAnswers->isChecked();
    scelte.bRecordErrors = ckRecordBad->isChecked();
    scelte.bLowerCase = ckLowerCase->isChecked();
    Impostazioni::ScriviScelte(scelte);
}

// With no button pressed the result is 0, the same as the first language, so a saved "none"
// restores as button 0 on a bank that has languages.
int frmStart::AreaSelezionata() const {
    for (int i = 0; i < 4; ++i)
        if (optArea[i]->isChecked())
            return i;
    return 0;
}

// Example: with languages, indice 2 presses optArea[2] and sets g_sArea to kTagArea[2]; indice 4
// or -1 releases all four buttons and empties g_sArea.
void frmStart::ScegliArea(int indice) {
    if (!m_bLingue || indice < 0 || indice >= 4) {
        // An exclusive group cannot show "none pressed" on its own.
        grpArea->setExclusive(false);
        for (QPushButton* b : optArea)
            b->setChecked(false);
        // Exclusivity comes back so later clicks again release the other buttons.
        grpArea->setExclusive(true);
        g_sArea.clear();
        return;
    }
    optArea[indice]->setChecked(true);
    g_sArea = kTagArea[indice];
}

// The exam order forces the number of questions to the edition's exam size and the topic to row 0,
// and locks the time limit on when the exam has one; other orders unlock these controls.
void frmStart::AggiornaControlli() {
    if (!m_impostazioniCaricate)
        return; // the lists are being filled
    if (cbOrdine->currentIndex() == OrdineEsame) {
        // The edition's number of exam questions, added to the list when it
        // is none of its entries.
        const QString sEsame = QString::number(m_nDomandeEsame);
        // Example: with 70 exam questions and no entry "70", "70" is appended and chosen; later
        // calls find it, so it is added only once.
        int nEsame = cbNumero->findText(sEsame, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (nEsame < 0) {
            cbNumero->addItem(sEsame);
            nEsame = cbNumero->count() - 1;
        }
        cbNumero->setCurrentIndex(nEsame);
        cbNumero->setEnabled(false);
        lstArgomenti->setCurrentRow(0);
        lstArgomenti->setEnabled(false);
        // The time is forced only when the exam hours and minutes add up to more than zero.
        if (g_nOreEsame + g_nMinutiEsame > 0) {
            ckAbilitaTempo->setChecked(true);
            ckAbilitaTempo->setEnabled(false);
            picBack->show();
            txtOre->setText(QString::number(g_nOreEsame));
            txtMin->setText(QString::number(g_nMinutiEsame));
        }
    } else {
        cbNumero->setEnabled(true);
        lstArgomenti->setEnabled(true);
        ckAbilitaTempo->setEnabled(true);
    }
    // A starting question number only applies to the published order on a single topic, never on
    // "all" at row 0 or with no row chosen.
    const bool bInizio =
        cbOrdine->currentIndex() == OrdineGazzetta && lstArgomenti->currentRow() > 0;
    lbHdrNumeroIniziale->setVisible(bInizio);
    txtNumeroIniziale->setVisible(bInizio);
}

void frmStart::LeggiArgomento() {
    // Row -1 when no topic is chosen.
    g_nArgomento = lstArgomenti->currentRow();
    g_sArgomento = TestoArgomento(g_nArgomento);
}

// Gathers the settings for the extraction; the time fields are left out because AvviaTest fills
// them from LeggiTempo.
cImpostazioniTest frmStart::Scelte() const {
    cImpostazioniTest s;
    s.sArea = g_sArea;
    s.bDontMixAnswers = ckDontMixAnswers->isChecked();
    s.bRecordErrors = ckRecordBad->isChecked();
    s.bLowerCase = ckLowerCase->isChecked();
    s.nOrdine = cbOrdine->currentIndex();
    s.nArgomento = lstArgomenti->currentRow();
    s.sArgomento = TestoArgomento(s.nArgomento);
    // An empty or non-numeric text, such as that of a box with no entry chosen, gives 0.
    s.nNumero = 0;
    if (const std::optional<int> n = Impostazioni::Intero(cbNumero->currentText()))
        s.nNumero = *n;
    // Read also while the box is hidden.
    s.nIDIniziale = 1;
    if (const std::optional<int> n = Impostazioni::Intero(txtNumeroIniziale->text()))
        s.nIDIniziale = *n;
    return s;
}

std::string frmStart::TestoArgomento(int n) const {
    // The whole title: the entry may show it cut short.
    return Testo::Cp(Titoli::Titolo(lstArgomenti, n));
}

// The texts are read only when the limit is on; otherwise empty texts go to LeggiTempoLimite. On a
// bad field it warns, returns false, and the caller does not start the test.
bool frmStart::LeggiTempo() {
    QString sOre;
    QString sMinuti;
    if (ckAbilitaTempo->isChecked()) {
        sOre = txtOre->text().trimmed();
        sMinuti = txtMin->text().trimmed();
    }
    switch (LeggiTempoLimite(sOre, sMinuti, g_nOre, g_nMinuti)) {
    case eErroreTempo::Ore:
        DialogService().Avvisa(this, QStringLiteral("Ore non indicate correttamente!"), kAttenzione,
                               Icona::Errore);
        return false;
    case eErroreTempo::Minuti:
        DialogService().Avvisa(this, QStringLiteral("Minuti non indicati correttamente!"),
                               kAttenzione, Icona::Errore);
        return false;
    case eErroreTempo::Nessuno:
        break;
    }
    return true;
}

// Order of steps: topic check, confirmation of reduced randomness, time limit (tests only),
// settings into g_oImpostazioni, extraction, then the test window or printing.
void frmStart::AvviaTest(bool bStampa) {
    // No topic entry chosen is refused like an empty list: the extraction
    // would otherwise run on a topic index of -1.
    if (lstArgomenti->count() == 0 || lstArgomenti->currentRow() < 0) {
        DialogService().Avvisa(this, QStringLiteral("Selezionare l'argomento."), kAttenzione);
        return;
    }
    if (ckDontMixAnswers->isChecked() || cbOrdine->currentIndex() == OrdineGazzetta) {
        const QString testo =
            QStringLiteral("Per via delle impostazioni selezionate, il livello di casualit\u00e0 "
                           "del test sar\u00e0 ridotto.\r\n\r\n"
                           "Si vuole iniziare il test con queste impostazioni?");
        // No is the default answer, and only an explicit Yes goes on.
        if (DialogService().Chiedi(this, testo, kAttenzione, Icona::Avviso, Pulsanti::SiNo,
                                   Risposta::No) != Risposta::Si)
            return;
    }
    if (!bStampa && !LeggiTempo())
        return;

    // The time limit was read above (or, for printing, stays as it was).
    cImpostazioniTest scelte = Scelte();
    scelte.nOre = g_nOre;
    scelte.nMinuti = g_nMinuti;
    // Set before the extraction, which reads it in Execute.
    g_oImpostazioni = scelte;

    // Passes this screen as the IModalProcess whose Execute performs the extraction.
    EseguiModale(*this, this);

    // Counters for the new test: no question shown yet and no correct answers.
    g_nPosizione = -1;
    g_nEsatte = 0;
    g_bSaltaSalvataggio = false;

    // No question list, or an empty one, ends in a warning and a fresh set-up screen.
    if (!g_oQuesiti || g_oQuesiti->Empty()) {
        DialogService().Avvisa(
            this, QStringLiteral("Nessun quesito trovato per i filtri impostati!"), kAttenzione);
        Riavvia();
        return;
    }
    if (!bStampa) {
        // The test window replaces this one; this screen's closeEvent may save the choices on the
        // way.
        SostituisciFinestra(this, [] { Navigatore().ApriTest(); });
        return;
    }
    // Printing hands the questions over, then reopens the set-up screen through the restart timer.
    Navigatore().ConsegnaStampa(*this);
    Riavvia();
}

// Each error text EstraiQuesiti returns gets its own OK box, shown one after another.
void frmStart::Execute() {
    RegistraEstrazione();
    for (const std::string& errore : EstraiQuesiti(g_oImpostazioni))
        DialogService().Messaggio(this, cMessaggio{Testo::Qs(MessaggioErroreEstrazione(errore)),
                                                   QStringLiteral("Quorvia"), Icona::Nessuna,
                                                   Pulsanti::Ok, Risposta::Ok});
}

// Deferred through the timer so the caller finishes before the window is replaced.
void frmStart::Riavvia() {
    timRestarter->start();
}

void frmStart::CambiaBanca(const std::string& sFile) {
    // The choices on screen belong to the bank shown: saved under its name
    // before the switch, never under the new one's.
    if (m_impostazioniCaricate)
        SalvaImpostazioni();
    // Stops this window's closeEvent from saving again; the constructor of the next screen clears
    // the flag.
    g_bSaltaSalvataggio = true;
    ModBancaCorrente::Usa(sFile);
    Riavvia();
}

void frmStart::closeEvent(QCloseEvent* e) {
    // Settings never applied are not the user's: writing the design values
    // back would wipe the stored choices.
    if (!g_bSaltaSalvataggio && m_impostazioniCaricate)
        SalvaImpostazioni();
    QWidget::closeEvent(e);
}

// Deletes the window at once if it is invalid; the constructor has already told the program to
// end.
void MostraStart() {
    auto* f = new frmStart;
    if (!f->Valido()) {
        delete f;
        return;
    }
    f->show();
}

void Finestre::ApriStart() {
    MostraStart();
}
