/*
 * The full-screen test window. It builds a fixed layout of panels, labels, answer boxes and side
 * buttons measured in twips, then runs a test through the cCorsaTest held in m_corsa. Presenta
 * turns each step from Inizia, Riprendi, Avanza or ConcludiRinvio into either a question on screen
 * or the final message. An answer, given by click or by the keys A-E, shows frmMessage and then
 * advances the test. Three timers drive the countdown, the colouring of the answer boxes that
 * follows the pointer, and the short flash of "Rispondi dopo". A filter on every child makes the
 * keys act wherever the focus is. Closing offers to save the session, then Scarica releases the
 * test and returns to the start screen.
 */
#include "trainer/ui/frmmain.h"

#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/informazioni.h"
#include "trainer/logic/orologio.h"
#include "trainer/logic/registro.h"
#include "trainer/logic/ripasso.h"
#include "trainer/logic/testoqt.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmmessage.h"
#include "trainer/ui/frmrevisione.h"
#include "desktop/fuoco.h"
#include "trainer/ui/navigatore.h"
#include "trainer/ui/runner_logic.h"
#include "trainer/ui/runner_widgets.h"
#include "desktop/scala.h"
#include "trainer/ui/sessione_ui.h"
#include "desktop/twips.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QGuiApplication>
#include <QScreen>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <exception>

using namespace ModGlobal;
using Twips::Px;

// Layout rectangles are computed in twips.
static QRect PxRect(const QRect& r) {
    // Converts a rectangle computed in twips into pixels, all four values through the same twips
    // scale.
    return Twips::Rett(r.x(), r.y(), r.width(), r.height());
}

namespace {

// Starts empty, so OnTimUI reads QCursor::pos; ImpostaPuntatore can supply another source of the
// pointer position.
std::function<QPoint()>& SorgentePuntatore() {
    static std::function<QPoint()> fn;
    return fn;
}

QFont Carattere(const QString& famiglia, double dPunti, bool bGrassetto,
                bool bSottolineato = false) {
    return Twips::Font(famiglia, dPunti, bGrassetto, false, bSottolineato);
}

// Every label is plain text, placed at a position in twips and sized to its text. A null name
// leaves it unnamed, which is used for the fixed captions.
QLabel* Etichetta(QWidget* parent, const char* nome, const QColor& colore, const QFont& font,
                  int nLeftTw, int nTopTw, const QString& testo = QString()) {
    auto* lb = new QLabel(parent);
    if (nome != nullptr)
        lb->setObjectName(QString::fromLatin1(nome));
    // Plain text, so a question or answer containing "<" or "&" shows literally rather than as
    // markup.
    lb->setTextFormat(Qt::PlainText);
    lb->setFont(font);
    QPalette pal = lb->palette();
    pal.setColor(QPalette::WindowText, colore);
    lb->setPalette(pal);
    lb->move(Px(nLeftTw), Px(nTopTw));
    lb->setText(testo);
    lb->adjustSize();
    return lb;
}

void ImpostaColoreTesto(QLabel* lb, const QColor& colore) {
    // Returns early when the colour is already set. ColoraRisposta runs this every 40 ms, and an
    // unchanged colour then writes no palette.
    if (lb->palette().color(QPalette::WindowText) == colore)
        return;
    QPalette pal = lb->palette();
    pal.setColor(QPalette::WindowText, colore);
    lb->setPalette(pal);
}

// Bank texts carry CR LF line breaks; a label breaks on LF alone.
QString PerEtichetta(const std::string& sCp1252) {
    // "riga1\r\nriga2" becomes "riga1\nriga2", so the label shows one line break rather than two.
    QString s = Testo::Qs(sCp1252);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QIcon IconaFinestra() {
    // A 32 x 32 navy square with a bold "Q" drawn in its centre.
    QPixmap pm(32, 32);
    pm.fill(QColor(0, 0, 128));
    QPainter p(&pm);
    p.setPen(QColor(255, 255, 192));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("Q"));
    return QIcon(pm);
}

} // namespace

void Finestre::ApriTest() {
    auto* runner = new frmMain;
    // Without a window manager (a bare X server) "maximised" means nothing;
    // starting from the available screen area keeps the layout right there too.
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        runner->setGeometry(schermo->availableGeometry());
    runner->showMaximized();
}

void frmMain::ImpostaPuntatore(std::function<QPoint()> fn) {
    SorgentePuntatore() = std::move(fn);
}

frmMain::frmMain(QWidget* parent)
    : QWidget(parent, Qt::Window), m_corsa(ModGlobal::cCorsaTest::DaGlobali()) {
    setObjectName(QStringLiteral("frmMain"));
    // Closing destroys the window; Finestre::ApriTest keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(IconaFinestra());
    // Controls without a font of their own use the classic dialog font.
    setFont(Twips::FontPredefinito());
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);
    // A starting size of 12000 x 9000 twips, replaced by the screen geometry when the window is
    // opened by ApriTest.
    resize(Px(12000), Px(9000));

    // The order matters: the controls must exist before Scala::Registra records their drawn
    // geometry, and AggiornaLayout scales from that record.
    CreaControlli();
    // Everything as drawn, before the layout scales it to the window.
    Scala::Registra(this);
    AggiornaLayout();

    // While this flag is set, MostraQuesito holds back the notice for an excluded question, and
    // MostraFinale queues its message rather than showing it before the window is up.
    m_bInCaricamento = true;
    InizializzaTest();
    m_bInCaricamento = false;
    setWindowTitle(QStringLiteral("Quorvia - ") + Testo::Qs(g_sTitoloConcorso));
}

frmMain::~frmMain() = default;

void frmMain::CreaControlli() {
    const QString tahoma = QStringLiteral("Tahoma");
    const QString arial = QStringLiteral("Arial");

    m_picSide = new cPannello(QColor(0, 0, 96), this);
    m_picSide->setObjectName(QStringLiteral("picSide"));

    m_picStatDomanda = new cPannello(QColor(0, 0, 96), this);
    m_picStatDomanda->setObjectName(QStringLiteral("picStatDomanda"));
    m_picStatDomanda->resize(Px(1650), Px(1005));
    // Captions and values in the statistics panel sit at twip offsets inside it: "Esatte" at (90,
    // 510) with its number at (90, 690), and "Errate" at (930, 510).
    Etichetta(m_picStatDomanda, nullptr, QColor(255, 255, 128), Carattere(arial, 9, false), 90, 30,
              QStringLiteral("Visualizzazioni:"));
    m_lbnVisual = Etichetta(m_picStatDomanda, "lbnVisual", Qt::white, Carattere(arial, 11.25, true),
                            90, 210, QStringLiteral("0"));
    Etichetta(m_picStatDomanda, nullptr, QColor(192, 255, 192), Carattere(arial, 9, false), 90, 510,
              QStringLiteral("Esatte:"));
    m_lbnEsatte = Etichetta(m_picStatDomanda, "lbnEsatte", QColor(192, 255, 192),
                            Carattere(arial, 11.25, true), 90, 690, QStringLiteral("0"));
    Etichetta(m_picStatDomanda, nullptr, QColor(255, 128, 128), Carattere(arial, 9, false), 930,
              510, QStringLiteral("Errate:"));
    m_lbnErrate = Etichetta(m_picStatDomanda, "lbnErrate", QColor(255, 128, 128),
                            Carattere(arial, 11.25, true), 930, 690, QStringLiteral("0"));

    m_lbHdrTempo = Etichetta(m_picSide, "lbHdrTempo", QColor(255, 240, 240),
                             Carattere(arial, 9.75, true, true), 0, 990, QStringLiteral("TEMPO"));
    m_lbTempo = Etichetta(m_picSide, "lbTempo", Qt::white, Carattere(arial, 18.75, true), 0, 1200,
                          QStringLiteral("00:00:00"));

    m_cmdSalva = new cPulsanteColorato(QStringLiteral("Registra sessione"), QColor(255, 192, 192),
                                       m_picSide);
    m_cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    m_cmdRispDopo = new cPulsanteColorato(QStringLiteral("F3 - Rispondi DOPO"),
                                          QColor(255, 224, 192), m_picSide);
    m_cmdRispDopo->setObjectName(QStringLiteral("cmdRispDopo"));
    m_cmdRispostaCorretta = new cPulsanteColorato(
        QStringLiteral("Spostare QUI il mouse per visualizzare la Risposta Corretta !"),
        QColor(255, 128, 255), m_picSide);
    m_cmdRispostaCorretta->setObjectName(QStringLiteral("cmdRispostaCorretta"));
    m_cmdRispostaCorretta->setFont(Carattere(QStringLiteral("MS Sans Serif"), 8.25, true));
    m_cmdRispostaCorretta->resize(Px(1800), Px(ModRunner::kAltezzaRispostaCorrettaTw));

    m_picErrata = new cPannello(QColor(0, 0, 128), this);
    m_picErrata->setObjectName(QStringLiteral("picErrata"));
    m_picErrata->resize(Px(1800), Px(ModRunner::kAltezzaErrataTw));
    m_lbDaRipetere = Etichetta(m_picErrata, "lbDaRipetere", QColor(255, 0, 0),
                               Carattere(arial, 9, false), 30, 30);
    m_lbDaRipetere->setWordWrap(true);
    m_lbDaRipetere->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lbDaRipetere->resize(Px(1725), Px(705));
    m_cmdAddRipetere = new cPulsanteColorato(QString(), QColor(192, 192, 255), m_picErrata);
    m_cmdAddRipetere->setObjectName(QStringLiteral("cmdAddRipetere"));
    m_cmdAddRipetere->setFont(Carattere(arial, 8.25, false));
    m_cmdAddRipetere->setGeometry(Px(30), Px(30), Px(1725), Px(1515));

    // The top bar takes the system's base colour, and its labels take the system's text colour, so
    // they stay readable under any palette.
    m_picTop = new cPannello(palette().color(QPalette::Base), this);
    m_picTop->setObjectName(QStringLiteral("picTop"));
    m_lbMarchio = Etichetta(
        m_picTop, "lbMarchio", QColor(160, 160, 160), Carattere(arial, 12.75, true), 330, 75,
        ModInformazioni::Marchio());
    const QColor testoSistema = palette().color(QPalette::Text);
    m_lbNumero =
        Etichetta(m_picTop, "lbNumero", testoSistema, Carattere(tahoma, 9.75, true), 2220, 90);
    m_lbDifficolta =
        Etichetta(m_picTop, "lbDifficolta", testoSistema, Carattere(tahoma, 8.25, true), 6840, 120);
    m_lbDifficolta->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lbDifficolta->resize(Px(660), Px(195));
    m_lbContaRisposte = Etichetta(m_picTop, "lbContaRisposte", QColor(0, 128, 128),
                                  Carattere(tahoma, 9.75, true), 7590, 90);

    m_lbArgomento = Etichetta(this, "lbArgomento", QColor(255, 255, 192),
                              Carattere(tahoma, 8.25, true), 2415, 495);
    m_lbQuesito = Etichetta(this, "lbQuesito", Qt::white,
                            Carattere(QStringLiteral("Verdana"), 12, true), 2400, 690);
    m_lbQuesito->setWordWrap(true);
    m_lbQuesito->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const ModRunner::cColoriBox normale = ModRunner::ColoriBox(ModRunner::kNormale);
    // Creates kMaxBox answer boxes; boxes 3 and 4 are later hidden when the bank has fewer
    // answers.
    for (int i = 0; i < ModRunner::kMaxBox; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* box = new cBoxRisposta(i, this);
        box->setObjectName(QStringLiteral("picBoxRisposta%1").arg(i));
        box->resize(Px(9000), Px(ModRunner::kAltezzaBoxTw));
        // A click answers only while m_corsa awaits an answer, so clicks during the message or the
        // "Rispondi dopo" flash are ignored.
        connect(box, &cBoxRisposta::cliccato, this, [this](int n) {
            if (m_corsa.AttendeRisposta())
                Rispondi(n);
        });
        // The coloured letter strip is a child of its box, so it moves and scales with it;
        // AggiornaLayout places it partly outside the box.
        auto* side = new cPannello(normale.side, box);
        side->setObjectName(QStringLiteral("picRispSide%1").arg(i));
        auto* lettera = Etichetta(side, nullptr, normale.lettera,
                                  Carattere(QStringLiteral("Arial Black"), 33.75, true), 390, 120,
                                  ModRunner::Lettera(i + 1));
        lettera->setObjectName(QStringLiteral("lbLetter%1").arg(i));
        auto* risposta =
            Etichetta(box, nullptr, QColor(0, 0, 128), Carattere(tahoma, 11, true), 720, 30);
        risposta->setObjectName(QStringLiteral("lbRisposta%1").arg(i));
        risposta->setWordWrap(true);
        risposta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_picBoxRisposta[k] = box;
        m_picRispSide[k] = side;
        m_lbLetter[k] = lettera;
        m_lbRisposta[k] = risposta;
    }

    // The side buttons' keys, each on a small key cap right of its button,
    // in the strip between the side column and the answers that the layout
    // leaves empty: found without a mouse, and nothing the layout places
    // moves.
    const std::pair<const char*, int> tasti[] = {{"lbTastoSalva", ModRunner::kTastoSalva},
                                                 {"lbTastoRispDopo", Qt::Key_F3},
                                                 {"lbTastoContrassegno",
                                                  ModRunner::kTastoContrassegno},
                                                 {"lbTastoRispostaCorretta",
                                                  ModRunner::kTastoRispostaCorretta}};
    for (std::size_t k = 0; k < m_lbTasti.size(); ++k) {
        auto* lb = Etichetta(this, tasti[k].first, QColor(255, 255, 192),
                             Carattere(arial, 8, true), 0, 0,
                             QKeySequence(tasti[k].second).toString(QKeySequence::NativeText));
        lb->setAlignment(Qt::AlignCenter);
        lb->setFrameShape(QFrame::Box);
        lb->setLineWidth(1);
        m_lbTasti[k] = lb;
    }

    ImpostaAccessibilitaFissa();

    // The top bar and the wrong-mark panel lie above the side panel.
    m_picTop->raise();
    m_picErrata->raise();

    m_timCountDown = new QTimer(this);
    m_timCountDown->setObjectName(QStringLiteral("timCountDown"));
    // One tick per second. AggiornaTempo reads the remaining time from the clock, so the interval
    // only sets how often the display refreshes.
    m_timCountDown->setInterval(1000);
    connect(m_timCountDown, &QTimer::timeout, this, &frmMain::OnCountDown);
    m_timUI = new QTimer(this);
    m_timUI->setObjectName(QStringLiteral("timUI"));
    // Every 40 ms the answer boxes are recoloured from the pointer position.
    m_timUI->setInterval(40);
    connect(m_timUI, &QTimer::timeout, this, &frmMain::OnTimUI);
    m_timRispDopo = new QTimer(this);
    m_timRispDopo->setObjectName(QStringLiteral("timRispDopo"));
    // The "Rispondi dopo" flash lasts 250 ms and fires once per start.
    m_timRispDopo->setSingleShot(true);
    m_timRispDopo->setInterval(250);
    connect(m_timRispDopo, &QTimer::timeout, this, &frmMain::OnFineRispDopo);

    connect(m_cmdRispDopo, &QPushButton::clicked, this, &frmMain::OnRispDopo);
    connect(m_cmdAddRipetere, &QPushButton::clicked, this, &frmMain::OnAddRipetere);
    connect(m_cmdRispostaCorretta, &QPushButton::clicked, this, &frmMain::OnRispostaCorretta);
    connect(m_cmdSalva, &QPushButton::clicked, this, &frmMain::OnSalva);

    // Without a mouse: Tab goes through the answers, then down the side
    // column; the control reached carries the yellow frame. The window
    // itself starts with the focus, so that it opens looking as drawn.
    QWidget* precedente = m_picBoxRisposta[0];
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_picBoxRisposta[1], m_picBoxRisposta[2], m_picBoxRisposta[3], m_picBoxRisposta[4],
             m_cmdSalva, m_cmdRispDopo, m_cmdAddRipetere, m_cmdRispostaCorretta}) {
        setTabOrder(precedente, w);
        precedente = w;
    }
    // The answers lie two pixels apart: the band lies on the control.
    new cCorniceFuoco(this, 2, 4);
    setFocus();

    // The window sees every key before the control that has the focus.
    const auto figli = findChildren<QWidget*>();
    for (QWidget* w : figli)
        w->installEventFilter(this);
    InvioPremePulsanti(this);
}

// ----------------------------------------------------------------- loading

void frmMain::InizializzaTest() {
    // Each step stands alone: a failure abandons that step only, so that the
    // window always opens and can be closed.
    const auto passo = [](auto&& fn) {
        // Only std::exception is caught; each step that throws is skipped and the next one still
        // runs.
        try {
            fn();
        } catch (const std::exception&) {
        }
    };

    passo([this] {
        m_nLunghezzaTesto = 0;
        m_timUI->stop();
    });
    passo([this] {
        // The statistics panel moves into the side panel, 840 twips from its top.
        m_picStatDomanda->setParent(m_picSide);
        Scala::Sposta(m_picStatDomanda, QPoint(0, Px(840)));
        m_picStatDomanda->show();
    });
    // The first step of the test is shown first, so later steps see a current question.
    passo([this] { Presenta(m_corsa.Inizia()); });
    passo([this] {
        // With a time limit, the clock labels move to 3490 and 3700 twips and the countdown
        // starts. Without one, both labels are hidden.
        if (m_corsa.HaLimite()) {
            Scala::Sposta(m_lbHdrTempo, QPoint(0, Px(3490)));
            Scala::Sposta(m_lbTempo, QPoint(0, Px(3700)));
            m_corsa.AvviaTempo();
            AggiornaTempo();
            m_timCountDown->start();
        } else {
            m_lbHdrTempo->hide();
            m_lbTempo->hide();
        }
    });
    passo([this] {
        const int n = NumRisposte();
        // Box D shows only with four or more answers, and box E only with five.
        m_picBoxRisposta[3]->setVisible(n >= 4);
        m_picBoxRisposta[4]->setVisible(n >= 5);
        if (n >= 5) {
            // With five answers each box loses four pixels' worth of twips, so the extra box fits.
            // The layout is recomputed at once with the new height.
            m_nAltezzaBox0Tw -= 4 * ModRunner::kTwipsPerPixel;
            AggiornaLayout();
        }
    });
    passo([this] { Presenta(m_corsa.Riprendi()); });
}

int frmMain::NumRisposte() const {
    // With no document loaded, four answers are assumed.
    return g_oDocumento ? g_oDocumento->NumRisposte() : 4;
}

// -------------------------------------------------------------- the flow

void frmMain::Presenta(const cCorsaTest::cPasso& passo) {
    // A step that is neither finished nor at a positive position shows nothing and leaves the
    // hover timer stopped.
    if (passo.bFinito) {
        MostraFinale();
    } else if (passo.nPosizione > 0) {
        MostraQuesito(passo);
        // Hover colouring runs only while a question is on screen; Rispondi and MostraFinale stop
        // it.
        m_timUI->start();
    }
}

void frmMain::MostraQuesito(const cCorsaTest::cPasso& passo) {
    const int n = passo.nPosizione;
    const cQuesito& q = *m_corsa.QuesitoCorrente();
    // The figures before this view, as the question was last left.
    const cRecordSpec& rec = passo.statistiche;
    m_lbnVisual->setText(QString::number(rec.nVisualizzate));
    m_lbnEsatte->setText(QString::number(rec.nEsatte));
    m_lbnErrate->setText(QString::number(rec.nSbagliate));
    m_lbnVisual->adjustSize();
    m_lbnEsatte->adjustSize();
    m_lbnErrate->adjustSize();

    AggiornaPunteggio();

    m_lbNumero->setText(ModRunner::TestoNumero(n, m_corsa.Conteggio(), q.IDGazzetta));
    m_lbNumero->adjustSize();

    const ModRunner::cDifficolta diff = ModRunner::Difficolta(q.Difficolta);
    m_lbDifficolta->setText(diff.sTesto);
    // When bCambiaColore is false the label keeps whatever colour it last had.
    if (diff.bCambiaColore)
        ImpostaColoreTesto(m_lbDifficolta, diff.colore);

    const std::string sDescrizione = q.VisualDescrizione(g_bLowerCase);
    // The length in bytes of the Windows-1252 text, one byte per character. AdattaFontQuesito
    // sizes the font from it.
    m_nLunghezzaTesto = static_cast<int>(sDescrizione.size());
    m_lbArgomento->setText(q.Argomento() ? Testo::Qs(q.Argomento()->Descrizione) : QString());
    m_lbArgomento->adjustSize();
    m_lbQuesito->setText(PerEtichetta(sDescrizione));
    AdattaFontQuesito();

    // VisualRisposta is 1-based, so k runs 1..kMaxBox while the label index is k - 1. Hidden boxes
    // are filled too.
    for (int k = 1; k <= ModRunner::kMaxBox; ++k)
        m_lbRisposta[static_cast<std::size_t>(k - 1)]->setText(PerEtichetta(q.VisualRisposta(k)));
    ApplicaFontRisposte();

    AggiornaContrassegno();

    AggiornaAccessibilita(n);

    // The notice belongs to the question on screen; while the window is not
    // up yet it waits for it, so that it comes up centred on the window.
    m_nAnnullatoInSospeso = q.Escluso() ? q.RispostaCorretta : 0;
    // When the window is not yet visible or is still loading, showEvent picks up the pending
    // notice later.
    if (m_nAnnullatoInSospeso != 0 && isVisible() && !m_bInCaricamento)
        MostraAnnullato();
}

void frmMain::MostraAnnullato() {
    // The pending value is cleared before the dialog opens, so each notice appears at most once. A
    // released test shows nothing.
    const int nSlot = m_nAnnullatoInSospeso;
    m_nAnnullatoInSospeso = 0;
    if (nSlot == 0 || m_corsa.Rilasciata())
        return;
    DialogService().Avvisa(this, ModRunner::TestoAnnullato(nSlot),
                           QStringLiteral("Quesito annullato"), Icona::Informazione);
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the window has been mapped, not while it is being shown.
    if (m_nAnnullatoInSospeso != 0)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                MostraAnnullato();
        });
}

void frmMain::AggiornaPunteggio() {
    // The accessible name is rebuilt on each update, so a screen reader reads the current score.
    m_lbContaRisposte->setText(
        ModRunner::TestoPunteggio(m_corsa.RisposteEsatte(), m_corsa.MaxRisposte()));
    m_lbContaRisposte->setAccessibleName(QStringLiteral("Punteggio: ") +
                                         m_lbContaRisposte->text());
    m_lbContaRisposte->adjustSize();
}

void frmMain::Rispondi(int i) {
    // The question is read before the answer is recorded, so the message dialog gets the answered
    // question's correct and given answers.
    const cQuesito* q = m_corsa.QuesitoCorrente();
    // The test takes answers 1-based, so i = 0 (box A) is sent as 1. A refused answer changes
    // nothing on screen.
    if (!m_corsa.Rispondi(i + 1))
        return;
    // Hover colouring stops, so the chosen box stays marked while the message is open.
    m_timUI->stop();
    for (int k = 0; k < ModRunner::kMaxBox; ++k)
        ColoraRisposta(k, k == i ? ModRunner::kMarcato : ModRunner::kNormale);

    {
        frmMessage dlg(this);
        dlg.SetMainForm(this);
        dlg.SetRispostaCorretta(q->RispostaCorretta);
        dlg.SetRispostaData(q->RispostaData);
        // Screen rectangles of the visible boxes only: with four answers, four rectangles, in
        // order A-D.
        std::vector<QRect> riquadri;
        for (const cBoxRisposta* box : m_picBoxRisposta)
            if (!box->isHidden())
                riquadri.emplace_back(box->mapToGlobal(QPoint(0, 0)), box->size());
        dlg.SetRisposte(std::move(riquadri));
        dlg.exec();
    }
    // Moves on only after the modal message closes.
    Presenta(m_corsa.Avanza());
}

void frmMain::MostraFinale() {
    m_timUI->stop();
    // The header shows the final score behind the message.
    AggiornaPunteggio();
    const auto finale = [this] {
        // Score over the number of questions in the test; after an exam simulation the estimate is
        // appended.
        QString sFinale = ModRunner::TestoFinale(m_corsa.RisposteEsatte(), m_corsa.Conteggio());
        // After an exam simulation, the estimate beside the score just got.
        if (g_nOrdine == OrdineEsame)
            sFinale += ModRipasso::TestoDopoEsame();
        const QString sScadenza = TestoScadenza();
        if (!sScadenza.isEmpty())
            sFinale += QStringLiteral("\r\n\r\n") + sScadenza;
        DialogService().Avvisa(this, sFinale, QStringLiteral("Quorvia"), Icona::Avviso);
        // Asked and collected before close() releases the test; shown after,
        // over the set-up screen.
        std::optional<ModRevisione::cRevisione> revisione = frmRevisione::Chiedi(this);
        if (revisione)
            revisione->sScadenza = sScadenza;
        // close() goes through closeEvent. OffriSalvataggio there asks nothing once the test is
        // finished or no question is left unanswered, and Scarica then opens the start screen.
        close();
        if (revisione)
            Navigatore().ApriRevisione(*revisione);
    };
    // Reached while loading (an empty or fully answered test): the window is
    // not up yet, so the message waits for the event loop.
    if (m_bInCaricamento)
        QTimer::singleShot(0, this, finale);
    else
        finale();
}

QString frmMain::TestoScadenza() const {
    // Empty unless the time ran out; the message then adds the score as it stood at the deadline.
    if (!m_corsa.Scaduto())
        return {};
    return ModRunner::TestoScadenza(m_corsa.EsatteAScadenza(), m_corsa.RisposteAScadenza(),
                                    m_corsa.Conteggio());
}

// ----------------------------------------------------------- side buttons

void frmMain::OnRispDopo() {
    // When m_corsa refuses the postponement, nothing flashes and nothing moves.
    if (!m_corsa.IniziaRinvio())
        return;
    // The button's colour is saved, so the flash can restore it.
    m_coloreRispDopo = m_cmdRispDopo->Faccia();
    m_cmdRispDopo->ImpostaFaccia(QColor(0, 255, 0));
    // repaint, not update: the green face is drawn at once, before the timer starts.
    m_cmdRispDopo->repaint();
    // The flash runs from a timer rather than a sleep so that the countdown
    // keeps going; answers are held back until it ends.
    m_timRispDopo->start();
}

void frmMain::OnFineRispDopo() {
    // One flash moves on once, however the timer came to fire.
    m_timRispDopo->stop();
    // If the postponement is no longer in progress, the flash has already ended and nothing is
    // restored or presented.
    if (!m_corsa.InRinvio())
        return;
    m_cmdRispDopo->ImpostaFaccia(m_coloreRispDopo);
    m_cmdRispDopo->repaint();
    cCorsaTest::cPasso passo;
    // ConcludiRinvio fills `passo`; only a true result shows the next step.
    if (m_corsa.ConcludiRinvio(passo))
        Presenta(passo);
}

void frmMain::AggiornaContrassegno() {
    const ModRunner::cContrassegno c = ModRunner::Contrassegno(m_corsa.Contrassegno());
    m_lbDaRipetere->setText(c.sAvviso);
    m_cmdAddRipetere->setText(c.sPulsante);
    m_cmdAddRipetere->setAccessibleName(c.sPulsante);
    // The button's top and height come from the mark state in twips, so its size changes with the
    // mark.
    Scala::ImpostaGeometria(m_cmdAddRipetere, QRect(Px(30), Px(c.nTop), Px(1725), Px(c.nAltezza)));
}

void frmMain::OnAddRipetere() {
    // No question, or a finished test: F4 and the button do nothing.
    if (m_corsa.QuesitoCorrente() == nullptr || m_corsa.Finito())
        return;
    // When the mark cannot be stored, the user is told why and the display keeps its previous
    // state.
    if (!m_corsa.InvertiContrassegno()) {
        DialogService().Avvisa(this, ModRunner::TestoContrassegnoNonRegistrato(
                                         ProblemaFileStatistiche()),
                               QStringLiteral("Attenzione!"), Icona::Errore);
        return;
    }
    AggiornaContrassegno();
}

void frmMain::OnRispostaCorretta() {
    const cQuesito* q = m_corsa.QuesitoCorrente();
    if (q == nullptr)
        return;
    DialogService().Avvisa(this, ModRunner::TestoRispostaCorretta(q->RispostaCorretta),
                           QStringLiteral("Quorvia"), Icona::Informazione);
}

void frmMain::OnSalva() {
    // The session module owns the dialog, the file and its messages.
    if (!m_corsa.Rilasciata())
        (void)ModSessioneUi::RegistraSessione(this, m_corsa);
}

// ---------------------------------------------------------------- timers

void frmMain::OnCountDown() {
    AggiornaTempo();
    // The time is up once: the score is kept and the test goes on behind
    // the message.
    if (m_corsa.Scadenza()) {
        m_timCountDown->stop();
        DialogService().Avvisa(this, ModRunner::TestoTempoScaduto(), QStringLiteral("Attenzione!"),
                               Icona::Errore);
    }
}

void frmMain::AggiornaTempo() {
    // The remaining time comes from the clock, not from counting ticks, so
    // that late ticks never make the display fall behind.
    const ModRunner::cTempo t = m_corsa.Residuo();
    m_lbTempo->setText(ModRunner::TestoTempo(t.nOre, t.nMinuti, t.nSecondi));
    m_lbTempo->setAccessibleName(QStringLiteral("Tempo residuo: ") + m_lbTempo->text());
    m_lbTempo->adjustSize();
}

void frmMain::OnTimUI() {
    const cQuesito* q = m_corsa.QuesitoCorrente();
    if (q == nullptr)
        return;
    const auto& sorgente = SorgentePuntatore();
    // The position comes in screen coordinates and is mapped into the window, where the box
    // geometries live.
    const QPoint globale = sorgente ? sorgente() : QCursor::pos();
    const QPoint punto = mapFromGlobal(globale);

    // The "Risposta corretta" button is a child of the side panel, so its position is offset by
    // the panel's position to reach window coordinates.
    const QRect corretta(m_picSide->pos() + m_cmdRispostaCorretta->pos(),
                         m_cmdRispostaCorretta->size());
    std::array<QRect, ModRunner::kMaxBox> box;
    std::array<bool, ModRunner::kMaxBox> visibile{};
    for (std::size_t k = 0; k < box.size(); ++k) {
        box[k] = m_picBoxRisposta[k]->geometry();
        visibile[k] = !m_picBoxRisposta[k]->isHidden();
    }
    // StatiBox decides each box's state from the pointer, the button area, the visible boxes and
    // the correct answer; hidden boxes are passed as not visible.
    const auto stati = ModRunner::StatiBox(punto, corretta, box, visibile, q->RispostaCorretta);
    for (int i = 0; i < ModRunner::kMaxBox; ++i)
        ColoraRisposta(i, stati[static_cast<std::size_t>(i)]);
}

void frmMain::ColoraRisposta(int i, int nStato) {
    // Indices outside 0..kMaxBox-1 are ignored.
    if (i < 0 || i >= ModRunner::kMaxBox)
        return;
    const auto k = static_cast<std::size_t>(i);
    const ModRunner::cColoriBox c = ModRunner::ColoriBox(nStato);
    // Each write happens only on a change, so a resting pointer repaints
    // nothing.
    m_picRispSide[k]->ImpostaSfondo(c.side);
    ImpostaColoreTesto(m_lbLetter[k], c.lettera);
    m_picBoxRisposta[k]->ImpostaSfondo(c.box);
    // The state is remembered per box.
    m_statoBox[k] = nStato;
}

// --------------------------------------------------------- screen readers

void frmMain::ImpostaAccessibilitaFissa() {
    setAccessibleName(QStringLiteral("Test in corso"));
    // Each side button gets a name, a description with its key ("... (tasto F2)") and a matching
    // tooltip ("... (F2)").
    const auto pulsante = [](QWidget* w, const QString& nome, const QString& descrizione,
                             const QString& tasto) {
        w->setAccessibleName(nome);
        w->setAccessibleDescription(descrizione + QStringLiteral(" (tasto ") + tasto +
                                    QLatin1Char(')'));
        w->setToolTip(descrizione + QStringLiteral(" (") + tasto + QLatin1Char(')'));
    };
    pulsante(m_cmdSalva, QStringLiteral("Registra sessione"),
             QStringLiteral("Registra il test su file per riprenderlo più tardi"),
             QStringLiteral("F2"));
    pulsante(m_cmdRispDopo, QStringLiteral("Rispondi dopo"),
             QStringLiteral("Rimanda il quesito alla fine del test"), QStringLiteral("F3"));
    pulsante(m_cmdRispostaCorretta, QStringLiteral("Mostra la risposta corretta"),
             QStringLiteral("Mostra la lettera della risposta corretta"), QStringLiteral("F5"));
    pulsante(m_cmdAddRipetere, QStringLiteral("Contrassegno di quesito errato"),
             QStringLiteral("Aggiunge o toglie il quesito dalla lista delle risposte errate"),
             QStringLiteral("F4"));
    m_picTop->setAccessibleName(QStringLiteral("Intestazione del quesito"));
    m_picSide->setAccessibleName(QStringLiteral("Comandi e statistiche"));
    m_picStatDomanda->setAccessibleName(QStringLiteral("Statistiche del quesito"));
    m_picErrata->setAccessibleName(QStringLiteral("Contrassegno di quesito errato"));
    m_lbMarchio->setAccessibleName(m_lbMarchio->text());
    m_lbHdrTempo->setAccessibleName(QStringLiteral("Tempo"));
    // Box tooltips name the letter twice, for example "Risposta C (tasto C)".
    for (int i = 0; i < ModRunner::kMaxBox; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString sLettera = ModRunner::Lettera(i + 1);
        m_picBoxRisposta[k]->setToolTip(QStringLiteral("Risposta %1 (tasto %1)").arg(sLettera));
        m_picBoxRisposta[k]->setAccessibleDescription(
            QStringLiteral("Premere %1 per scegliere questa risposta").arg(sLettera));
        m_picRispSide[k]->setAccessibleName(QStringLiteral("Lettera ") + sLettera);
        m_lbLetter[k]->setAccessibleName(QStringLiteral("Lettera ") + sLettera);
    }
}

void frmMain::AggiornaAccessibilita(int n) {
    // Rebuilt for each question, for example "Quesito n.3 su 20: " followed by the question text.
    m_lbQuesito->setAccessibleName(
        QStringLiteral("Quesito n.%1 su %2: %3").arg(n).arg(m_corsa.Conteggio()).arg(m_lbQuesito->text()));
    m_lbNumero->setAccessibleName(m_lbNumero->text());
    m_lbArgomento->setAccessibleName(QStringLiteral("Argomento: ") + m_lbArgomento->text());
    m_lbDifficolta->setAccessibleName(
        m_lbDifficolta->text().isEmpty()
            ? QStringLiteral("Difficoltà non indicata")
            : QStringLiteral("Difficoltà: ") + m_lbDifficolta->text());
    m_lbnVisual->setAccessibleName(QStringLiteral("Visualizzazioni: ") + m_lbnVisual->text());
    m_lbnEsatte->setAccessibleName(QStringLiteral("Esatte: ") + m_lbnEsatte->text());
    m_lbnErrate->setAccessibleName(QStringLiteral("Errate: ") + m_lbnErrate->text());
    // An empty wrong-mark notice is read as "Quesito non contrassegnato" rather than as nothing.
    m_lbDaRipetere->setAccessibleName(m_lbDaRipetere->text().isEmpty()
                                          ? QStringLiteral("Quesito non contrassegnato")
                                          : m_lbDaRipetere->text());
    for (int i = 0; i < ModRunner::kMaxBox; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString sTesto = m_lbRisposta[k]->text();
        // The box and its text label share one name, for example "Risposta B: " followed by the
        // answer.
        const QString sNome =
            QStringLiteral("Risposta %1: %2").arg(ModRunner::Lettera(i + 1), sTesto);
        m_picBoxRisposta[k]->setAccessibleName(sNome);
        m_lbRisposta[k]->setAccessibleName(sNome);
    }
}

// ------------------------------------------------------------------ keys

bool frmMain::GestisciTasto(QKeyEvent* event) {
    const int nTasto = event->key();
    // A letter answers alone or with Shift (caps lock); with Ctrl, Alt or
    // Meta it is a shortcut of the control with the focus (Ctrl+C copies),
    // and an answer nobody meant would go into the statistics.
    const Qt::KeyboardModifiers scorciatoia =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (nTasto >= Qt::Key_A && nTasto <= Qt::Key_E && scorciatoia == Qt::NoModifier) {
        // The key's offset from A gives a 0-based answer: Key_C gives 2.
        const int i = nTasto - Qt::Key_A;
        // D and E are passed on when the bank has fewer answers: with four answers, E gives i = 4,
        // and 4 < 5, so the key is not taken.
        if (i >= 3 && NumRisposte() < i + 1)
            return false;
        // A key that acts is consumed even while an answer cannot be given.
        if (m_corsa.AttendeRisposta())
            Rispondi(i);
        return true;
    }
    // Any other key with Shift, Ctrl or Alt is left to the focused control, so Shift+F3 does not
    // postpone the question.
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    switch (nTasto) {
    case Qt::Key_F3:
        OnRispDopo();
        return true;
    case Qt::Key_Escape:
        OnEsc();
        return true;
    // The side buttons, so that a whole test needs no mouse.
    case ModRunner::kTastoSalva:
        OnSalva();
        return true;
    case ModRunner::kTastoContrassegno:
        OnAddRipetere();
        return true;
    case ModRunner::kTastoRispostaCorretta:
        OnRispostaCorretta();
        return true;
    default:
        return false;
    }
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Keys not taken go to QWidget, which passes them to the parent as usual.
    if (GestisciTasto(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Key presses of children go through GestisciTasto, and a taken key never reaches the child.
    // The window's own keys arrive through keyPressEvent instead, so no key is handled twice.
    if (event->type() == QEvent::KeyPress && watched != this)
        return GestisciTasto(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- layout

// The window's outer width as the font rules see it: at its drawn size,
// before any down-scaling.
int frmMain::LarghezzaProgetto() const {
    // The frame width is divided by the current scale factor: 800 px at a factor of 0.5 counts as
    // 1600.
    return static_cast<int>(frameGeometry().width() / Scala::Fattore(this));
}

void frmMain::AdattaFontQuesito() {
    // The font size depends on the window's drawn width and the question's length. The font is
    // rewritten only when the size changes.
    const int nSize = ModRunner::FontQuesito(LarghezzaProgetto(), m_nLunghezzaTesto);
    QFont f = Scala::FontProgetto(m_lbQuesito);
    if (f.pointSize() != nSize) {
        f.setPointSize(nSize);
        Scala::ImpostaFont(m_lbQuesito, f);
    }
}

void frmMain::ApplicaFontRisposte() {
    // The character count of each answer label, hidden ones included, feeds one common size, so
    // all answers share a font.
    std::array<int, ModRunner::kMaxBox> lunghezze{};
    for (std::size_t k = 0; k < lunghezze.size(); ++k)
        lunghezze[k] = static_cast<int>(m_lbRisposta[k]->text().size());
    const int nSize = ModRunner::FontComuneRisposte(LarghezzaProgetto(), lunghezze);
    for (QLabel* lb : m_lbRisposta) {
        QFont f = Scala::FontProgetto(lb);
        if (f.pointSize() != nSize) {
            f.setPointSize(nSize);
            Scala::ImpostaFont(lb, f);
        }
    }
}

void frmMain::AggiornaLayout() {
    // A client area smaller than the drawn layout needs scales all of it
    // down by one factor; at the drawn size or larger nothing changes.
    const QSize necessario = ModRunner::SpazioNecessario(m_nAltezzaBox0Tw, NumRisposte());
    // The factor is computed from the space the drawn layout needs for this box height and answer
    // count, against the current client size. It is applied only when it changes.
    const double s = Scala::FattorePer(
        QSize(Px(necessario.width()), Px(necessario.height())), size());
    if (s != Scala::Fattore(this))
        Scala::Applica(this, s);

    AdattaFontQuesito();
    // The layout rules work on the client area as it would be at full size.
    const ModRunner::cLayout l = ModRunner::CalcolaLayout(
        static_cast<int>(width() * ModRunner::kTwipsPerPixel / s),
        static_cast<int>(height() * ModRunner::kTwipsPerPixel / s), m_nAltezzaBox0Tw);
    Scala::ImpostaGeometria(m_picSide, PxRect(l.picSide));
    Scala::ImpostaGeometria(m_picErrata, PxRect(l.picErrata));
    Scala::ImpostaGeometria(m_picTop, PxRect(l.picTop));
    Scala::Sposta(m_lbArgomento, QPoint(Px(l.lbArgomentoPos.x()), Px(l.lbArgomentoPos.y())));
    Scala::ImpostaGeometria(m_lbQuesito, PxRect(l.lbQuesito));
    Scala::ImpostaGeometria(m_cmdSalva, PxRect(l.cmdSalva));
    Scala::ImpostaGeometria(m_cmdRispDopo, PxRect(l.cmdRispDopo));
    Scala::ImpostaGeometria(m_cmdRispostaCorretta, PxRect(l.cmdRispostaCorretta));
    // The side buttons' rectangles are relative to the side panel, so they are shifted into window
    // coordinates; picErrata is already in them.
    const std::array<QRect, 4> presso = {l.cmdSalva.translated(l.picSide.topLeft()),
                                         l.cmdRispDopo.translated(l.picSide.topLeft()),
                                         l.picErrata,
                                         l.cmdRispostaCorretta.translated(l.picSide.topLeft())};
    for (std::size_t k = 0; k < m_lbTasti.size(); ++k)
        Scala::ImpostaGeometria(m_lbTasti[k], PxRect(ModRunner::PostoTasto(presso[k])));
    for (std::size_t k = 0; k < m_picBoxRisposta.size(); ++k) {
        const QRect box = PxRect(l.box[k]);
        Scala::ImpostaGeometria(m_picBoxRisposta[k], box);
        // The strip starts left of and above the box and is taller than it,
        // so that only its right part shows, from top to bottom.
        Scala::ImpostaGeometria(m_picRispSide[k],
                                QRect(-Px(360), -Px(30), Px(1005), box.height() + Px(60)));
        Scala::ImpostaGeometria(m_lbRisposta[k], PxRect(l.lbRisposta[k]));
        // The letters are set again on each layout.
        m_lbLetter[k]->setText(ModRunner::Lettera(static_cast<int>(k) + 1));
    }
    ApplicaFontRisposte();
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AggiornaLayout();
}

// ---------------------------------------------------------------- unload

void frmMain::closeEvent(QCloseEvent* event) {
    // A refused or failed save keeps the window open and the test running.
    if (!OffriSalvataggio()) {
        event->ignore();
        return;
    }
    Scarica();
    event->accept();
}

// The answers given are on disk already, but the place in the test and the
// questions still to answer live only here: offer to keep them, unless the
// last save holds them. False when the test is to stay open.
bool frmMain::OffriSalvataggio() {
    // Nothing is asked when the test is finished, already released, has no unanswered question, or
    // is already saved.
    if (m_corsa.Finito() || m_corsa.Rilasciata() || !m_corsa.HaQuesitiSenzaRisposta() ||
        !m_corsa.NonSalvata())
        return true;
    const Risposta r = DialogService().Chiedi(
        this, QStringLiteral("Registrare la sessione prima di chiudere?"),
        QStringLiteral("Quorvia"), Icona::Domanda, Pulsanti::SiNoAnnulla, Risposta::Si);
    // "No" closes without saving. "Si" closes only when the save succeeds. "Annulla" or a failed
    // save keeps the test open.
    return r == Risposta::No ||
           (r == Risposta::Si && ModSessioneUi::RegistraSessione(this, m_corsa));
}

// Esc leaves the test as closing the window does; with nothing to lose it
// still asks, since a key is pressed by mistake more easily than a window
// is closed.
void frmMain::OnEsc() {
    if (m_corsa.Rilasciata())
        return;
    // With unsaved, unanswered questions, close() asks through OffriSalvataggio, so Esc asks only
    // one question.
    if (!m_corsa.Finito() && m_corsa.HaQuesitiSenzaRisposta() && m_corsa.NonSalvata()) {
        close();
        return;
    }
    const Risposta r = DialogService().Chiedi(
        this, QStringLiteral("Terminare il test e tornare alla schermata iniziale?"),
        QStringLiteral("Quorvia"), Icona::Domanda, Pulsanti::SiNo, Risposta::No);
    if (r == Risposta::Si)
        close();
}

void frmMain::Scarica() {
    // A test that is already released returns at once, so a second call neither stops anything nor
    // opens the start screen again.
    if (m_corsa.Rilasciata())
        return;
    // The timers stop before the release, so no tick, flash or hover update runs against a
    // released test.
    m_timUI->stop();
    m_timCountDown->stop();
    m_timRispDopo->stop();
    m_corsa.Rilascia();
    // The start screen opens as this window goes away on close.
    Navigatore().ApriStart();
}
