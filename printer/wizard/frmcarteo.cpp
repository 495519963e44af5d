#include "printer/wizard/frmcarteo.h"

#include "printer/wizard/aspetto.h"
#include "printer/wizard/campioni.h"
#include "desktop/dialogservice.h"
#include "printer/job/ccarteo.h"
#include "printer/wizard/modglobalqp.h"
#include "printer/wizard/rigacomando.h"
#include "printer/wizard/ucsconferma.h"
#include "printer/wizard/ucselab.h"
#include "printer/wizard/ucsfine.h"
#include "printer/wizard/ucsformato.h"
#include "printer/wizard/ucsintro.h"
#include "printer/wizard/ucsopzioni1.h"
#include "printer/wizard/ucsstartup.h"

#include "desktop/fuoco.h"
#include "desktop/scala.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <exception>
#include <iostream>

using namespace ModGlobalQP;
using Aspetto::Px;

namespace {
const QString kTitolo = QStringLiteral("CarteoZEL7");
const QString kAvanti = QStringLiteral("&Avanti  >");
const QString kFine = QStringLiteral("&Fine");
} // namespace

frmMain::frmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMain"));
    // The controls fill 7980 x 5580 twips exactly, so that is the client size.
    setFixedSize(Px(7980), Px(5580));
    Aspetto::Sfondo(this, QColor(0, 112, 208));
    setWindowIcon(IconaProgramma());

    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(0, 0, width(), Px(960));
    Aspetto::Sfondo(picture1, QColor(128, 128, 255));
    // No backdrop word behind the name: every text of the program is Italian.
    Aspetto::Etichetta(picture1, QStringLiteral("Carteo"), Aspetto::Arial(44.25, true),
                       QColor(192, 255, 255), 30, -60)
        ->setObjectName(QStringLiteral("Label1"));
    lbHeader =
        Aspetto::Etichetta(picture1, QString(), Aspetto::Arial(9, true), Qt::white, 4950, 90);
    lbHeader->setObjectName(QStringLiteral("lbHeader"));
    lbHeader->setGeometry(Px(4950), Px(90), width() - Px(4950), lbHeader->fontMetrics().height());
    lbDesc = Aspetto::Etichetta(picture1, QString(), Aspetto::Arial(9), Qt::white, 4950, 300, 2850);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setGeometry(Px(4950), Px(300), Px(2850), Px(555));
    lbDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    picContainer = new QWidget(this);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    picContainer->setGeometry(0, Px(960), width(), Px(4060));

    const QString sCaption[2] = {QStringLiteral("<  &Indietro"), kAvanti};
    const int xTwips[2] = {3780, 5100};
    for (int i = 0; i < 2; ++i) {
        cmdWalk[i] = new QPushButton(sCaption[i], this);
        cmdWalk[i]->setObjectName(QStringLiteral("cmdWalk%1").arg(i));
        cmdWalk[i]->setGeometry(Px(xTwips[i]), Px(5100), Px(1305), Px(435));
        cmdWalk[i]->setAutoDefault(false);
    }
    QFont grassetto = cmdWalk[1]->font();
    grassetto.setBold(true);
    cmdWalk[1]->setFont(grassetto);
    // Forward is the default button of every page: Enter presses it unless
    // the focused control takes Enter for itself (keyPressEvent).
    cmdWalk[1]->setDefault(true);
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setGeometry(Px(6630), Px(5100), Px(1305), Px(435));
    cmdEsci->setAutoDefault(false);

    // A visible focus on every control, the layout samples included, and
    // Enter pressing the button that has it: usable by keyboard alone.
    new cCorniceFuoco(this);
    InvioPremePulsanti(this);

    connect(cmdWalk[0], &QPushButton::clicked, this, &frmMain::MovePrevious);
    connect(cmdWalk[1], &QPushButton::clicked, this, &frmMain::MoveNext);
    connect(cmdEsci, &QPushButton::clicked, this, &frmMain::Esci);

    setAccessibleName(kTitolo);
    picContainer->setAccessibleName(QStringLiteral("Pagina della procedura"));
    cmdWalk[0]->setAccessibleName(QStringLiteral("Indietro"));
    cmdEsci->setAccessibleDescription(QStringLiteral("Esce dal programma (tasto Esc)"));
}

frmMain::~frmMain() {
    // Pages first, while the print job they may listen to is still there;
    // then the globals must not point at anything that goes with the window.
    qDeleteAll(m_colSteps);
    m_colSteps.clear();
    if (m_bAvviato)
        g_oPrinter.reset();
}

bool frmMain::Avvia(const QString& sRigaComando) {
    if (LeggiRigaComando(sRigaComando).bVuota)
        return false;
    try {
        m_bClosing = false;
        setWindowTitle(kTitolo);
        ReadCommandLine(sRigaComando);
        SetDefaults();
        CollectSteps();
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen() ? screen()->availableGeometry()
                                                 : QRect(QPoint(), size())));
        ShowStep(1);
    } catch (const std::exception& e) {
        DialogService().Messaggio(
            this, cMessaggio{QStringLiteral("Errore in avvio di CarteoZEL7: ") +
                                 QString::fromUtf8(e.what()),
                             QStringLiteral("Attenzione!"), Icona::Errore, Pulsanti::Ok,
                             Risposta::Ok, true});
        m_nCodiceUscita = 1;
        CloseWizard();
        return false;
    }
    return true;
}

void frmMain::ReadCommandLine(const QString& sRigaComando) {
    m_bAvviato = true;
    const cRigaComando riga = LeggiRigaComando(sRigaComando);
    g_sNomeFile = riga.sNomeFile;
    g_bShuffle = riga.bShuffle;
}

void frmMain::SetDefaults() {
    g_nFormato = 0;
    g_bMostraArgomenti = true;
    g_bMostraCodici = true;
    g_bMostraDifficolta = true;
    g_bIntestazione = true;
    g_sDocumento.clear();
}

void frmMain::CollectSteps() {
    m_colSteps = {new ucsStartup(picContainer),  new ucsIntro(picContainer),
                  new ucsFormato(picContainer),  new ucsOpzioni1(picContainer),
                  new ucsConferma(picContainer), new ucsElab(picContainer),
                  new ucsFine(picContainer)};
    for (cPagina* pagina : m_colSteps) {
        pagina->hide();
        connect(pagina, &cPagina::PulsantiRichiesti, this, &frmMain::EnableButtons);
        connect(pagina, &cPagina::AvantiRichiesto, this, &frmMain::MoveNext);
        connect(pagina, &cPagina::TerminaRichiesto, this, &frmMain::Termina);
        connect(pagina, &cPagina::FuocoAllaFinestraRichiesto, this,
                [this] { setFocus(); });
    }
    m_bInitialised.assign(m_colSteps.size(), false);
}

IStep* frmMain::CurrentInterface() const {
    if (m_nCurrent < 1 || m_nCurrent > NumeroPagine())
        return nullptr;
    return m_colSteps[m_nCurrent - 1];
}

void frmMain::ShowStep(int n) {
    if (n < 1 || n > NumeroPagine())
        return;
    for (cPagina* pagina : m_colSteps)
        pagina->hide();
    cPagina* pagina = m_colSteps[n - 1];
    pagina->setGeometry(0, 0, picContainer->width(), picContainer->height());
    pagina->show();

    lbHeader->setText(pagina->AHeader());
    lbDesc->setText(pagina->ADescription());

    m_nCurrent = n;
    UpdateButtons();

    // After UpdateButtons, so that a page may switch the buttons its way.
    if (!m_bInitialised[n - 1]) {
        pagina->Initialize();
        m_bInitialised[n - 1] = true;
    }
    pagina->Enter();
    FuocoAlPrimoCampo(pagina);
}

void frmMain::FuocoAlPrimoCampo(QWidget* pagina) {
    // The page's first field, else forward, else the window: never a button
    // left over from the page before, where Enter would go back or quit.
    if (!pagina->isVisible())
        return; // the page already moved on, or the window closed
    for (QWidget* w = pagina->nextInFocusChain(); w != pagina; w = w->nextInFocusChain()) {
        if (pagina->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        if (w == this)
            break;
    }
    if (cmdWalk[1]->isEnabled())
        cmdWalk[1]->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void frmMain::UpdateButtons() {
    const bool bUltima = m_nCurrent == NumeroPagine();
    IStep* step = CurrentInterface();
    cmdWalk[0]->setEnabled(m_nCurrent > 1 && step && !step->ForwardOnly());
    cmdWalk[1]->setEnabled(true);
    cmdWalk[1]->setText(bUltima ? kFine : kAvanti);
    cmdEsci->setEnabled(!bUltima);
}

void frmMain::EnableButtons(bool bBack, bool bForward, bool bExit) {
    cmdWalk[0]->setEnabled(bBack);
    cmdWalk[1]->setEnabled(bForward);
    cmdEsci->setEnabled(bExit);
}

void frmMain::MoveNext() {
    IStep* step = CurrentInterface();
    if (!step || !step->Validate())
        return;
    if (m_nCurrent < NumeroPagine())
        ShowStep(m_nCurrent + 1);
    else
        CloseWizard();
}

void frmMain::MovePrevious() {
    // Never validated: going back loses nothing.
    if (m_nCurrent > 1)
        ShowStep(m_nCurrent - 1);
}

void frmMain::CloseWizard() {
    m_bClosing = true;
    close();
}

void frmMain::Esci() {
    const Risposta risposta = DialogService().Messaggio(
        this, cMessaggio{QStringLiteral("Vuoi uscire da CarteoZEL7?"), kTitolo, Icona::Domanda,
                         Pulsanti::SiNo, Risposta::No, true});
    if (risposta == Risposta::Si)
        CloseWizard();
}

void frmMain::Termina(const QString& sMotivo) {
    const QString sRiga =
        sMotivo.isEmpty() ? QStringLiteral("lavoro di stampa non caricabile") : sMotivo;
    // Standard error first, for scripts and for a reader of the log while
    // the box waits; then the box, since a user who opened the session from
    // the file manager has no terminal.
    std::cerr << "CarteoZEL7: " << sRiga.toStdString() << std::endl;
    DialogService().Messaggio(this, cMessaggio{sRiga, QStringLiteral("Attenzione!"),
                                               Icona::Avviso, Pulsanti::Ok, Risposta::Ok, true});
    m_nCodiceUscita = 1;
    CloseWizard();
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Esc presses the exit button, as in a dialog; keys the focused control
    // leaves alone arrive here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cmdEsci->isEnabled())
            cmdEsci->click();
        return;
    }
    // Enter that no control took: the default button, forward.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (cmdWalk[1]->isEnabled())
            cmdWalk[1]->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Smaller than drawn on a screen too small for it; centred either way.
    Scala::AdattaAlloSchermo(this);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!m_bClosing && !cmdEsci->isEnabled())
        event->ignore();
    else
        event->accept();
}
