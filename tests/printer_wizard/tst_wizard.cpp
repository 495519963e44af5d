// The wizard walked through its real window: pages, buttons, messages, the
// print job it drives and the document it leaves behind.

#include "tests/printer_wizard/supporto.h"

#include "printer/wizard/campioni.h"
#include "printer/wizard/desktop.h"
#include "desktop/dialogservice.h"
#include "printer/docx/application.h"
#include "printer/wizard/frmcarteo.h"
#include "printer/job/ccarteo.h"
#include "printer/wizard/modglobalqp.h"
#include "printer/wizard/progressslider.h"
#include "bank/quesiti.h"
#include "printer/wizard/rigacomando.h"

#include <QApplication>
#include <QCheckBox>
#include <QSet>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace wiztest;
using namespace ModGlobalQP;

namespace {

struct StatoPulsanti {
    bool bIndietro;
    bool bAvanti;
    QString sAvanti;
    bool bEsci;
};

const QString kAvanti = QStringLiteral("&Avanti  >");
const QString kFine = QStringLiteral("&Fine");

StatoPulsanti pulsanti(const Guida& g) {
    return {g.Indietro()->isEnabled(), g.Avanti()->isEnabled(), g.Avanti()->text(),
            g.Esci()->isEnabled()};
}

bool operator==(const StatoPulsanti& a, const StatoPulsanti& b) {
    return a.bIndietro == b.bIndietro && a.bAvanti == b.bAvanti && a.sAvanti == b.sAvanti &&
           a.bEsci == b.bEsci;
}

char* descrivi(const StatoPulsanti& p) {
    return QTest::toString(QStringLiteral("back %1, forward %2 \"%3\", exit %4")
                               .arg(p.bIndietro)
                               .arg(p.bAvanti)
                               .arg(p.sAvanti)
                               .arg(p.bEsci));
}

#define VERIFICA_PULSANTI(g, atteso)                                                               \
    do {                                                                                           \
        const StatoPulsanti reali = pulsanti(g);                                                        \
        if (!(reali == (atteso)))                                                                  \
            QFAIL(qPrintable(QStringLiteral("page %1: got %2, expected %3")                        \
                                 .arg((g).Pagina())                                                \
                                 .arg(QString::fromLatin1(descrivi(reali)))                        \
                                 .arg(QString::fromLatin1(descrivi(atteso)))));                    \
    } while (false)

QString testo(QWidget* w, const char* sNome) {
    auto* label = w->findChild<QLabel*>(QLatin1String(sNome));
    return label ? label->text() : QString();
}

// A document layer that cannot be started, as a missing component would.
std::unique_ptr<CCarteo> printerSenzaLivello() {
    return std::make_unique<CCarteo>(
        []() -> std::unique_ptr<docx::IApplication> { return nullptr; });
}

} // namespace

class TestWizard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void statiDeiPulsantiLungoIlPercorso();
    void headerEDescrizioneDiOgniPagina_data();
    void headerEDescrizioneDiOgniPagina();
    void confermaDiceDelleTreRisposte();
    void sceltaDelFormato_data();
    void sceltaDelFormato();
    void formatoNonSceltoTieneAvantiSpento();
    void avvisoCinquecentoQuesiti_data();
    void avvisoCinquecentoQuesiti();
    void opzioniArrivanoAlPrinter_data();
    void opzioniArrivanoAlPrinter();
    void intestazioneDalleOpzioni_data();
    void intestazioneDalleOpzioni();
    void chiusuraDallaBarraDelTitolo_data();
    void chiusuraDallaBarraDelTitolo();
    void chiusuraRifiutataDuranteLaCreazione();
    void esciChiedeConferma_data();
    void esciChiedeConferma();
    void rigaComandoGuidaIlCaricamento_data();
    void rigaComandoGuidaIlCaricamento();
    void caricamentoImpossibileMostraIlMotivo_data();
    void caricamentoImpossibileMostraIlMotivo();
    void percorsoNonUtf8();
    void soloTestiItaliani();
    void fuocoSempreVisibile();
    void invioVaSempreAvanti();
    void testSenzaQuesitiRifiutatoConUnMessaggio_data();
    void testSenzaQuesitiRifiutatoConUnMessaggio();
    void documentoSalvatoEAperto();
    void erroriDiCreazioneArrivanoAllaFine_data();
    void erroriDiCreazioneArrivanoAllaFine();
#ifdef CARTEO_SCHERMATE
    void schermate();
#endif
};

void TestWizard::init() {
    g_nFormato = 0;
}

void TestWizard::cleanup() {
    Dialoghi().Azzera();
    cDesktop::Azzera();
}

// The button table of the seven pages, including the layout page on its
// first visit (forward off until a choice) and on a later one (forward on).
void TestWizard::statiDeiPulsantiLungoIlPercorso() {
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));

    QCOMPARE(g.Pagina(), 1);
    VERIFICA_PULSANTI(g, (StatoPulsanti{false, false, kAvanti, false}));
    // Loading and building start from one-shot timers, after the page paints.
    for (const auto& [sTimer, nMs] : {std::pair{"tmrAvvio", 150}, std::pair{"tmrElab", 100}}) {
        auto* timer = g.Finestra().findChild<QTimer*>(QLatin1String(sTimer));
        QVERIFY(timer);
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), nMs);
    }
    QVERIFY(g.Carica());
    VERIFICA_PULSANTI(g, (StatoPulsanti{false, true, kAvanti, true}));

    g.AvantiClic();
    QCOMPARE(g.Pagina(), 3);
    VERIFICA_PULSANTI(g, (StatoPulsanti{true, false, kAvanti, true}));
    g.AvantiClic(); // disabled: nothing happens
    QCOMPARE(g.Pagina(), 3);
    QTest::mouseClick(g.Finestra().findChild<QWidget*>(QStringLiteral("picFormat1")),
                      Qt::LeftButton);
    VERIFICA_PULSANTI(g, (StatoPulsanti{true, true, kAvanti, true}));

    g.AvantiClic();
    QCOMPARE(g.Pagina(), 4);
    VERIFICA_PULSANTI(g, (StatoPulsanti{true, true, kAvanti, true}));
    g.AvantiClic();
    QCOMPARE(g.Pagina(), 5);
    VERIFICA_PULSANTI(g, (StatoPulsanti{true, true, kAvanti, true}));

    // Back to the layout page: the choice is kept and forward stays on.
    g.IndietroClic();
    g.IndietroClic();
    QCOMPARE(g.Pagina(), 3);
    VERIFICA_PULSANTI(g, (StatoPulsanti{true, true, kAvanti, true}));
    QCOMPARE(g_nFormato, 2);
    // The welcome page has no way back.
    g.IndietroClic();
    QCOMPARE(g.Pagina(), 2);
    VERIFICA_PULSANTI(g, (StatoPulsanti{false, true, kAvanti, true}));

    g.AvantiClic();
    g.AvantiClic();
    g.AvantiClic();
    QCOMPARE(g.Pagina(), 5);
    g.AvantiClic();
    QCOMPARE(g.Pagina(), 6);
    VERIFICA_PULSANTI(g, (StatoPulsanti{false, false, kAvanti, false}));
    QVERIFY(g.Scatta("tmrElab"));
    QCOMPARE(g.Pagina(), 7);
    VERIFICA_PULSANTI(g, (StatoPulsanti{false, true, kFine, false}));
    QVERIFY(Dialoghi().Messaggi().isEmpty());

    g.AvantiClic();
    QVERIFY(!g.Finestra().isVisible());
    QCOMPARE(g.Finestra().CodiceUscita(), 0);
}

void TestWizard::headerEDescrizioneDiOgniPagina_data() {
    QTest::addColumn<int>("nPagina");
    QTest::addColumn<QString>("sHeader");
    QTest::addColumn<QString>("sDesc");
    QTest::addColumn<QString>("sTitolo");
    QTest::newRow("startup") << 1 << "Attendere!"
                             << "E' in corso l'avvio di CarteoZEL7..."
                             << "Attendere prego...";
    QTest::newRow("intro") << 2 << "Introduzione"
                           << "Benvenuto in CarteoZEL7!"
                           << "Benvenuto in Carteo!";
    QTest::newRow("formato") << 3 << "Formato di stampa"
                             << "Selezionare il formato di stampa dei quesiti"
                             << "In quale formato vuoi stampare i quiz?";
    QTest::newRow("opzioni") << 4 << "Opzioni"
                             << "Indicare le impostazioni del documento"
                             << "Personalizza il contenuto del documento:";
    QTest::newRow("conferma") << 5 << "Clicca su Avanti!"
                              << "Tutto è pronto per la generazione del documento"
                              << "Clicca su \"Avanti\" per creare il documento!";
    QTest::newRow("elab") << 6 << "Attendere!"
                          << "E' in corso l'elaborazione del documento"
                          << "Creazione del documento in corso...";
    QTest::newRow("fine") << 7 << "Fine operazione"
                          << "Arrivederci al prossimo documento!"
                          << "Operazione conclusa!";
}

void TestWizard::headerEDescrizioneDiOgniPagina() {
    QFETCH(int, nPagina);
    QFETCH(QString, sHeader);
    QFETCH(QString, sDesc);
    QFETCH(QString, sTitolo);

    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QCOMPARE(g.Finestra().windowTitle(), QStringLiteral("CarteoZEL7"));
    QVERIFY(g.VaiAPagina(nPagina, 0));

    QCOMPARE(testo(&g.Finestra(), "lbHeader"), sHeader);
    QCOMPARE(testo(&g.Finestra(), "lbDesc"), sDesc);
    QWidget* pagina = g.PaginaCorrente();
    QVERIFY(pagina);
    const QString sTitoloReale = nPagina == 3 ? testo(pagina, "lbTop") : testo(pagina, "lbTitolo");
    QCOMPARE(sTitoloReale, sTitolo);
    // The page fills the page area.
    QCOMPARE(pagina->size(), pagina->parentWidget()->size());
}

// The confirmation page keeps its texts and adds a note: only answers A-C
// are printed, a correct D or E takes the place of C. The whole note shows,
// on the page, over none of the other texts.
void TestWizard::confermaDiceDelleTreRisposte() {
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.VaiAPagina(5, 0));
    QWidget* pagina = g.PaginaCorrente();
    QCOMPARE(pagina->objectName(), QStringLiteral("ucsConferma"));

    auto* nota = pagina->findChild<QLabel*>(QStringLiteral("lbNotaRisposte"));
    QVERIFY(nota != nullptr);
    QVERIFY(nota->isVisible());
    QCOMPARE(nota->text(),
             QStringLiteral("Nota: si stampano solo le risposte A, B e C; una risposta corretta "
                            "D\u00a0o\u00a0E prende il posto della C, che non viene stampata."));
    QVERIFY(nota->height() >= nota->heightForWidth(nota->width()));
    QVERIFY(pagina->rect().contains(nota->geometry()));

    QStringList testi;
    for (QLabel* l : pagina->findChildren<QLabel*>()) {
        testi << l->text();
        if (l != nota)
            QVERIFY2(!l->geometry().intersects(nota->geometry()), qPrintable(l->text()));
    }
    QVERIFY(testi.contains(QStringLiteral("Sono state raccolte tutte le informazioni necessarie "
                                          "per generare l'elenco dei quesiti.")));
    QVERIFY(testi.contains(QStringLiteral("Verrà creato un documento Word, che potrai stampare, "
                                          "inviare, registrare su disco, ecc...")));
}

void TestWizard::sceltaDelFormato_data() {
    QTest::addColumn<QString>("sCliccato");
    QTest::addColumn<int>("nFormato");
    QTest::newRow("picture rows") << "picFormat0" << 1;
    QTest::newRow("caption rows") << "lbHeaderFormato0" << 1;
    QTest::newRow("picture columns") << "picFormat1" << 2;
    QTest::newRow("caption columns") << "lbHeaderFormato1" << 2;
}

void TestWizard::sceltaDelFormato() {
    QFETCH(QString, sCliccato);
    QFETCH(int, nFormato);

    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    g.AvantiClic();
    QCOMPARE(g_nFormato, 0);

    QTest::mouseClick(g.Finestra().findChild<QWidget*>(sCliccato), Qt::LeftButton);
    QCOMPARE(g_nFormato, nFormato);
    QVERIFY(g.Avanti()->isEnabled());

    const int nScelto = nFormato - 1;
    for (int i = 0; i < 2; ++i) {
        const bool bScelto = i == nScelto;
        auto* picture =
            g.Finestra().findChild<cCampioneFormato*>(QStringLiteral("picFormat%1").arg(i));
        auto* caption = g.Finestra().findChild<QLabel*>(QStringLiteral("lbHeaderFormato%1").arg(i));
        QCOMPARE(picture->Sfondo(), bScelto ? QColor(128, 255, 160) : QColor(128, 128, 128));
        QCOMPARE(caption->font().bold(), bScelto);
        QCOMPARE(caption->palette().color(QPalette::WindowText),
                 bScelto ? QColor(160, 255, 160) : QColor(160, 160, 160));
    }
}

// Back to the welcome page and forward again before any choice: the layout
// page still has nothing chosen, so forward must stay off.
void TestWizard::formatoNonSceltoTieneAvantiSpento() {
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    g.AvantiClic();
    QCOMPARE(g.Pagina(), 3);
    g.IndietroClic();
    QCOMPARE(g.Pagina(), 2);
    g.AvantiClic();
    QCOMPARE(g.Pagina(), 3);
    VERIFICA_PULSANTI(g, (StatoPulsanti{true, false, kAvanti, true}));
    g.AvantiClic();
    QCOMPARE(g.Pagina(), 3);

    QTest::mouseClick(g.Finestra().findChild<QWidget*>(QStringLiteral("lbHeaderFormato0")),
                      Qt::LeftButton);
    VERIFICA_PULSANTI(g, (StatoPulsanti{true, true, kAvanti, true}));
}

void TestWizard::avvisoCinquecentoQuesiti_data() {
    QTest::addColumn<int>("nQuesiti");
    QTest::addColumn<int>("nIndiceFormato");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("bChiesto");
    QTest::addColumn<int>("nPaginaDopo");
    QTest::newRow("499 rows") << 499 << 0 << int(Risposta::No) << false << 4;
    QTest::newRow("500 rows, No stays") << 500 << 0 << int(Risposta::No) << true << 3;
    QTest::newRow("500 rows, Yes goes on") << 500 << 0 << int(Risposta::Si) << true << 4;
    QTest::newRow("500 columns") << 500 << 1 << int(Risposta::No) << false << 4;
}

void TestWizard::avvisoCinquecentoQuesiti() {
    QFETCH(int, nQuesiti);
    QFETCH(int, nIndiceFormato);
    QFETCH(int, risposta);
    QFETCH(bool, bChiesto);
    QFETCH(int, nPaginaDopo);

    Ambiente ambiente(nQuesiti);
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    QCOMPARE(g_oPrinter->Quesiti().Count(), nQuesiti);
    g.AvantiClic();
    QTest::mouseClick(
        g.Finestra().findChild<QWidget*>(QStringLiteral("picFormat%1").arg(nIndiceFormato)),
        Qt::LeftButton);
    Dialoghi().AccodaRisposta(static_cast<Risposta>(risposta));
    g.AvantiClic();

    QCOMPARE(g.Pagina(), nPaginaDopo);
    QCOMPARE(Dialoghi().Messaggi().size(), bChiesto ? 1 : 0);
    if (bChiesto) {
        const cMessaggio r = Dialoghi().Messaggi().first();
        QCOMPARE(r.sTesto,
                 QStringLiteral(
                     "Per il formato selezionato e il numero di quesiti da stampare, "
                     "l'operazione potrebbe richiedere alcuni minuti.\r\nSi vuole proseguire?"));
        QCOMPARE(r.sTitolo, QStringLiteral("Attenzione!"));
        QCOMPARE(r.icona, Icona::Avviso);
        QCOMPARE(r.pulsanti, Pulsanti::SiNo);
        QCOMPARE(r.predefinito, Risposta::No);
        QVERIFY(r.bTastiAccesso);
    }
}

void TestWizard::opzioniArrivanoAlPrinter_data() {
    QTest::addColumn<int>("nIndiceFormato");
    QTest::addColumn<bool>("bArgomenti");
    QTest::addColumn<bool>("bNumeri");
    QTest::newRow("rows, both") << 0 << true << true;
    QTest::newRow("rows, none") << 0 << false << false;
    QTest::newRow("columns, topic only") << 1 << true << false;
    QTest::newRow("columns, number only") << 1 << false << true;
}

// The options page starts from the defaults, never offers the difficulty,
// and its boxes are what the print job builds with.
void TestWizard::opzioniArrivanoAlPrinter() {
    QFETCH(int, nIndiceFormato);
    QFETCH(bool, bArgomenti);
    QFETCH(bool, bNumeri);

    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    QVERIFY(g.FinoAConferma(nIndiceFormato));
    g.IndietroClic();
    QCOMPARE(g.Pagina(), 4);

    auto* ckArgomenti = g.Finestra().findChild<QCheckBox*>(QStringLiteral("ckArgomenti"));
    auto* ckNumeri = g.Finestra().findChild<QCheckBox*>(QStringLiteral("ckNumeri"));
    auto* ckDifficolta = g.Finestra().findChild<QCheckBox*>(QStringLiteral("ckDifficolta"));
    QVERIFY(ckArgomenti->isVisible() && ckArgomenti->isChecked());
    QVERIFY(ckNumeri->isVisible() && ckNumeri->isChecked());
    QVERIFY(!ckDifficolta->isVisible());
    QVERIFY(!ckDifficolta->isChecked());

    if (!bArgomenti)
        QTest::mouseClick(ckArgomenti, Qt::LeftButton);
    if (!bNumeri)
        QTest::mouseClick(ckNumeri, Qt::LeftButton);
    g.AvantiClic();
    QVERIFY(g.Crea());

    QVERIFY(g_oPrinter);
    QCOMPARE(g_oPrinter->Formato, nIndiceFormato + 1);
    QCOMPARE(g_oPrinter->MostraArgomenti, bArgomenti);
    QCOMPARE(g_oPrinter->MostraCodici, bNumeri);
    QCOMPARE(g_oPrinter->MostraDifficolta, false);
    QVERIFY(Dialoghi().Messaggi().isEmpty());

    // The build's progress reached the bar, which ended full, and the page
    // let go of the job's events.
    QCOMPARE(g.Finestra().findChild<QWidget*>(QStringLiteral("barInner"))->width(), 395);
    QVERIFY(!g_oPrinter->OnSetMax);
    QVERIFY(!g_oPrinter->OnSetCurrent);

    // Going back to the options shows what was stored.
    QCOMPARE(g_bMostraArgomenti, bArgomenti);
    QCOMPARE(g_bMostraCodici, bNumeri);
}

void TestWizard::intestazioneDalleOpzioni_data() {
    QTest::addColumn<bool>("bTogli");
    QTest::newRow("on by default") << false;
    QTest::newRow("switched off") << true;
}

// The heading box is on at first and its state is what the print job
// builds with; the job names the session's bank.
void TestWizard::intestazioneDalleOpzioni() {
    QFETCH(bool, bTogli);
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    QVERIFY(g.FinoAConferma(0));
    g.IndietroClic();
    auto* ck = g.Finestra().findChild<QCheckBox*>(QStringLiteral("ckIntestazione"));
    QVERIFY(ck != nullptr && ck->isVisible() && ck->isChecked());
    if (bTogli)
        QTest::mouseClick(ck, Qt::LeftButton);
    g.AvantiClic();
    QVERIFY(g.Crea());
    QCOMPARE(g_oPrinter->Intestazione, !bTogli);
    QCOMPARE(g_oPrinter->NomeBanco, std::string("zel7"));
    QCOMPARE(g_bIntestazione, !bTogli);
}

void TestWizard::chiusuraDallaBarraDelTitolo_data() {
    QTest::addColumn<int>("nPagina");
    QTest::addColumn<bool>("bChiude");
    QTest::newRow("loading") << 1 << false;
    QTest::newRow("welcome") << 2 << true;
    QTest::newRow("layout") << 3 << true;
    QTest::newRow("options") << 4 << true;
    QTest::newRow("confirmation") << 5 << true;
    QTest::newRow("creation, before the build") << 6 << false;
    QTest::newRow("end") << 7 << false;
}

// Refused while the exit button is off; elsewhere at once, without asking.
void TestWizard::chiusuraDallaBarraDelTitolo() {
    QFETCH(int, nPagina);
    QFETCH(bool, bChiude);

    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.VaiAPagina(nPagina, 1));

    QCOMPARE(g.Finestra().close(), bChiude);
    QCOMPARE(g.Finestra().isVisible(), !bChiude);
    QVERIFY(Dialoghi().Messaggi().isEmpty());
    if (nPagina == 7) {
        g.AvantiClic();
        QVERIFY(!g.Finestra().isVisible());
    }
}

// A close asked for while the document is being built (the progress bar lets
// events run) is refused, and the build goes on to the end page.
void TestWizard::chiusuraRifiutataDuranteLaCreazione() {
    Ambiente ambiente(40);
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    QVERIFY(g.FinoAConferma(0));
    g.AvantiClic();

    int nTentativi = 0;
    bool bChiusa = false;
    QTimer::singleShot(0, &g.Finestra(), [&] {
        ++nTentativi;
        bChiusa = g.Finestra().close();
    });
    QVERIFY(g.Scatta("tmrElab"));
    QCOMPARE(nTentativi, 1);
    QVERIFY(!bChiusa);
    QCOMPARE(g.Pagina(), 7);
    QVERIFY(g.Finestra().isVisible());
}

void TestWizard::esciChiedeConferma_data() {
    QTest::addColumn<int>("nPagina");
    QTest::addColumn<bool>("bTasto");
    QTest::addColumn<int>("risposta");
    QTest::newRow("welcome, button, No") << 2 << false << int(Risposta::No);
    QTest::newRow("welcome, Esc, Yes") << 2 << true << int(Risposta::Si);
    QTest::newRow("layout, button, Yes") << 3 << false << int(Risposta::Si);
    QTest::newRow("options, Esc, No") << 4 << true << int(Risposta::No);
}

void TestWizard::esciChiedeConferma() {
    QFETCH(int, nPagina);
    QFETCH(bool, bTasto);
    QFETCH(int, risposta);

    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.VaiAPagina(nPagina));
    Dialoghi().AccodaRisposta(static_cast<Risposta>(risposta));
    if (bTasto)
        QTest::keyClick(&g.Finestra(), Qt::Key_Escape);
    else
        QTest::mouseClick(g.Esci(), Qt::LeftButton);

    QCOMPARE(Dialoghi().Messaggi().size(), 1);
    const cMessaggio r = Dialoghi().Messaggi().first();
    QCOMPARE(r.sTesto, QStringLiteral("Vuoi uscire da CarteoZEL7?"));
    QCOMPARE(r.sTitolo, QStringLiteral("CarteoZEL7"));
    QCOMPARE(r.icona, Icona::Domanda);
    QCOMPARE(r.pulsanti, Pulsanti::SiNo);
    QCOMPARE(r.predefinito, Risposta::No);
    QVERIFY(r.bTastiAccesso);
    QCOMPARE(g.Finestra().isVisible(), risposta == int(Risposta::No));
    QCOMPARE(g.Pagina(), nPagina);
}

void TestWizard::rigaComandoGuidaIlCaricamento_data() {
    QTest::addColumn<QString>("sRiga");
    QTest::addColumn<bool>("bShuffle");
    QTest::addColumn<int>("nQuesiti");
    // %1 is the session's full path. The session is in the program folder,
    // so a bare name finds it there.
    QTest::newRow("path") << "%1" << false << 25;
    QTest::newRow("star") << "*%1" << true << 25;
    QTest::newRow("star, blanks around the path") << "*   %1   " << true << 25;
    QTest::newRow("bare name in the program folder") << "qvprint.tmp" << false << 25;
    QTest::newRow("star and bare name") << "*qvprint.tmp" << true << 25;
}

void TestWizard::rigaComandoGuidaIlCaricamento() {
    QFETCH(QString, sRiga);
    QFETCH(bool, bShuffle);
    QFETCH(int, nQuesiti);

    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(sRiga.contains(QStringLiteral("%1")) ? sRiga.arg(ambiente.Sessione()) : sRiga));
    QCOMPARE(g_bShuffle, bShuffle);
    QVERIFY(g.Carica());
    QCOMPARE(g_oPrinter->Quesiti().Count(), nQuesiti);
}

// A session that cannot be loaded ends the wizard with exit status 1, but
// never silently: the job's reason in one box "Attenzione!" first, since a
// user who opened the file from the file manager has no terminal.
void TestWizard::caricamentoImpossibileMostraIlMotivo_data() {
    QTest::addColumn<QString>("sRiga");
    QTest::addColumn<QString>("sMessaggio"); // how the message starts
    // %1 is the program folder.
    // The empty name joined to the program folder by the system's separator.
    QTest::newRow("star alone: empty path")
        << "*" << QStringLiteral("\"%1") + QDir::separator() + QStringLiteral("\" è una cartella, non una sessione.");
    QTest::newRow("missing file")
        << "%1/manca.tmp" << "Impossibile leggere la sessione \"%1/manca.tmp\": ";
    QTest::newRow("blank then star: the star is part of the path")
        << " *%1/qvprint.tmp" << "Impossibile leggere la sessione \"*%1/qvprint.tmp\": ";
    QTest::newRow("bank of another edition")
        << "%1/altra.tmp"
        << "Il file dei quesiti \"altra.dat\" manca, è illeggibile o non è quello di questa "
           "edizione.";
    QTest::newRow("code missing from the bank")
        << "%1/codice.tmp" << "Il quesito 99 non è nel file dei quesiti.";
    QTest::newRow("bank name with ..")
        << "%1/punti.tmp" << "Nome del file dei quesiti non valido: \"..\".";
    QTest::newRow("empty file")
        << "%1/vuota.tmp"
        << "Il file della sessione \"%1/vuota.tmp\" è vuoto: non c'è nessun test da stampare.";
}

void TestWizard::caricamentoImpossibileMostraIlMotivo() {
    QFETCH(QString, sRiga);
    QFETCH(QString, sMessaggio);

    Ambiente ambiente;
    const QString sProgramma = ambiente.Programma();
    // A session naming a bank with one topic too many.
    ScriviBanca(sProgramma + QStringLiteral("/altra.dat"), 5, 11);
    ScriviSessione(sProgramma + QStringLiteral("/altra.tmp"), 5, QStringLiteral("altra.dat"));
    ScriviSessione(sProgramma + QStringLiteral("/punti.tmp"), 5, QStringLiteral(".."));
    const auto scrivi = [&](const QString& sNome, const QByteArray& contenuto) {
        QFile f(sProgramma + u'/' + sNome);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contenuto), contenuto.size());
    };
    scrivi(QStringLiteral("codice.tmp"),
           "Quorvia ZEL7 SaveFile\r\n0|1|zel7.dat|0|0|False|True|0|0|False\r\n0\r\n3;99;\r\n");
    scrivi(QStringLiteral("vuota.tmp"), QByteArray());

    Guida g;
    QVERIFY(g.Avvia(sRiga.contains(QStringLiteral("%1")) ? sRiga.arg(sProgramma) : sRiga));
    QVERIFY(g.Finestra().isVisible());
    QVERIFY(g.Scatta("tmrAvvio"));
    QVERIFY(!g.Finestra().isVisible());
    QCOMPARE(g.Finestra().CodiceUscita(), 1);
    QCOMPARE(g.Pagina(), 1);
    QCOMPARE(Dialoghi().Messaggi().size(), 1);
    const cMessaggio m = Dialoghi().Messaggi().first();
    QVERIFY2(m.sTesto.startsWith(sMessaggio.arg(sProgramma)), qPrintable(m.sTesto));
    // A reason, not a bare prefix: the system's cause follows the colon.
    QVERIFY2(!m.sTesto.endsWith(QStringLiteral(": ")), qPrintable(m.sTesto));
    QCOMPARE(m.sTitolo, QStringLiteral("Attenzione!"));
    QCOMPARE(m.icona, Icona::Avviso);
    QVERIFY(QDir(ambiente.Documenti()).entryList(QDir::Files).isEmpty());
}

// A session whose name is not valid UTF-8 (made under another encoding)
// still loads.
// Every text the window shows is Italian: no English backdrop word in the
// header band, on any page.
void TestWizard::soloTestiItaliani() {
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.VaiAPagina(3));
    for (const QLabel* l : g.Finestra().findChildren<QLabel*>())
        QVERIFY2(!l->text().contains(QLatin1String("Printer"), Qt::CaseInsensitive),
                 qPrintable(l->objectName()));
}

// On the layout page Tab visits the samples and the buttons; whichever has
// the focus has a visible frame round it, and Enter presses a button.
void TestWizard::fuocoSempreVisibile() {
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.VaiAPagina(3));
    QApplication::setActiveWindow(&g.Finestra());
    QVERIFY(QTest::qWaitForWindowActive(&g.Finestra()));
    auto* cornice = g.Finestra().findChild<QWidget*>(QStringLiteral("corniceFuoco"));
    QVERIFY(cornice != nullptr);
    QSet<QWidget*> visti;
    for (int i = 0; i < 6; ++i) {
        QWidget* prima = QApplication::focusWidget();
        QTest::keyClick(prima != nullptr ? prima : &g.Finestra(), Qt::Key_Tab);
        QWidget* fuoco = QApplication::focusWidget();
        QVERIFY(fuoco != nullptr && fuoco->window() == &g.Finestra());
        visti.insert(fuoco);
        QTRY_VERIFY(cornice->isVisible());
        const QRect r(fuoco->mapTo(&g.Finestra(), QPoint(0, 0)), fuoco->size());
        const QRect c(cornice->mapTo(&g.Finestra(), QPoint(0, 0)), cornice->size());
        QVERIFY2(c.contains(r) && c != r, qPrintable(fuoco->objectName()));
    }
    // Both samples were among them.
    int nCampioni = 0;
    for (QWidget* w : visti)
        nCampioni += qobject_cast<cCampioneFormato*>(w) != nullptr ? 1 : 0;
    QCOMPARE(nCampioni, 2);

    // Enter on a focused button presses it: "Indietro" goes back.
    g.Indietro()->setFocus();
    QTest::keyClick(g.Indietro(), Qt::Key_Return);
    QCOMPARE(g.Pagina(), 2);
}

// Enter alone walks the wizard forward: forward is the default button of
// every page, and each page change puts the focus on the page's first field
// (or on forward), never on "Indietro" or "Esci" left over from the page
// before.
void TestWizard::invioVaSempreAvanti() {
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QApplication::setActiveWindow(&g.Finestra());
    QVERIFY(QTest::qWaitForWindowActive(&g.Finestra()));
    QVERIFY(g.Carica());
    QVERIFY(g.Avanti()->isDefault());
    const auto invio = [] {
        QWidget* fuoco = QApplication::focusWidget();
        QVERIFY(fuoco != nullptr);
        QTest::keyClick(fuoco, Qt::Key_Return);
    };
    // Where the focus lands on each page, by object name ("" for forward).
    const QList<QPair<int, QString>> attesi = {{2, QString()},
                                               {3, QStringLiteral("picFormat0")},
                                               {4, QStringLiteral("ckArgomenti")},
                                               {5, QString()}};
    for (const auto& [nPagina, sCampo] : attesi) {
        QCOMPARE(g.Pagina(), nPagina);
        QWidget* fuoco = QApplication::focusWidget();
        QVERIFY2(fuoco != g.Indietro() && fuoco != g.Esci(),
                 qPrintable(QStringLiteral("page %1").arg(nPagina)));
        if (sCampo.isEmpty())
            QCOMPARE(fuoco, g.Avanti());
        else
            QCOMPARE(fuoco->objectName(), sCampo);
        if (nPagina == 3) {
            // The first Enter chooses the sample that has the focus, the
            // second goes on.
            invio();
            QCOMPARE(g.Pagina(), 3);
            QCOMPARE(g_nFormato, 1);
        }
        invio();
    }
    QCOMPARE(g.Pagina(), 6);
    QVERIFY(Dialoghi().Messaggi().isEmpty());
}

void TestWizard::percorsoNonUtf8() {
#if defined(_WIN32)
    QSKIP("Windows names files in UTF-16: every name decodes");
#endif
    Ambiente ambiente;
    const QByteArray nome = QFile::encodeName(ambiente.Programma()) + "/sessione-\xe8.tmp";
    QVERIFY(::rename(QFile::encodeName(ambiente.Sessione()).constData(), nome.constData()) == 0);
    Guida g;
    QVERIFY(g.Avvia(DecodificaArgomento("*" + nome)));
    QVERIFY(g.Carica());
    QCOMPARE(g_oPrinter->Quesiti().Count(), 25);
}

// A test with nothing to print, be it a file that is not a session or a
// session without questions, gets the same refusal as from carteo-print:
// one message, no document, exit status 1.
void TestWizard::testSenzaQuesitiRifiutatoConUnMessaggio_data() {
    QTest::addColumn<QString>("sIntestazione");
    QTest::addColumn<int>("nQuesiti");
    QTest::addColumn<QString>("sMessaggio");
    QTest::newRow("first line differs in letter case")
        << "quorvia zel7 savefile" << 25
        << "Il file \"%1\" non è un test registrato da Quorvia: non c'è nessun quesito da "
           "stampare e nessun documento è stato creato.";
    QTest::newRow("session without codes")
        << "Quorvia ZEL7 SaveFile" << 0
        << "Il test da stampare non contiene nessun quesito: nessun documento è stato creato.";
}

void TestWizard::testSenzaQuesitiRifiutatoConUnMessaggio() {
    QFETCH(QString, sIntestazione);
    QFETCH(int, nQuesiti);
    QFETCH(QString, sMessaggio);

    Ambiente ambiente;
    ScriviSessione(ambiente.Sessione(), nQuesiti, QStringLiteral("zel7.dat"), sIntestazione);
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Scatta("tmrAvvio"));
    QVERIFY(!g.Finestra().isVisible());
    QCOMPARE(g.Finestra().CodiceUscita(), 1);
    QCOMPARE(Dialoghi().Messaggi().size(), 1);
    const cMessaggio r = Dialoghi().Messaggi().first();
    QCOMPARE(r.sTesto, sMessaggio.contains(QStringLiteral("%1"))
                           ? sMessaggio.arg(ambiente.Sessione())
                           : sMessaggio);
    QCOMPARE(r.sTitolo, QStringLiteral("Attenzione!"));
    QCOMPARE(r.icona, Icona::Avviso);
    QVERIFY(cDesktop::Aperti().isEmpty());
    QVERIFY(QDir(ambiente.Documenti()).entryList(QDir::Files).isEmpty());
}

void TestWizard::documentoSalvatoEAperto() {
    Ambiente ambiente;
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    QCOMPARE(g_oPrinter->Quesiti().Count(), 25);
    QVERIFY(g.FinoAConferma(1));
    QVERIFY(g.Crea());

    QVERIFY(Dialoghi().Messaggi().isEmpty());
    QCOMPARE(cDesktop::Aperti().size(), 1);
    const QString sDocumento = cDesktop::Aperti().first();
    const QFileInfo info(sDocumento);
    QCOMPARE(info.absolutePath(), QDir(ambiente.Documenti()).absolutePath());
    QVERIFY(info.fileName().startsWith(QStringLiteral("Quiz Carteo ")));
    QVERIFY(info.fileName().endsWith(QStringLiteral(".docx")));
    QVERIFY(info.size() > 0);
    // A .docx is a zip file.
    QFile file(sDocumento);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(2), QByteArray("PK"));

    const QString sRiga = testo(g.PaginaCorrente(), "lbDocumento");
    QVERIFY(sRiga.startsWith(QStringLiteral("Il documento è stato salvato in:")));
    QString sSenzaInterruzioni = sRiga;
    sSenzaInterruzioni.remove(QChar(0x200B));
    QVERIFY(sSenzaInterruzioni.endsWith(QDir::toNativeSeparators(sDocumento)));

    // The same document, byte for byte, as the print job gives carteo-print
    // for this session and these choices (columns, topics and codes).
    CCarteo job(
        [] { return docx::MakeDesktopApplication(std::make_unique<docx::NullOpener>()); });
    job.CartellaProgramma = QFile::encodeName(ambiente.Programma()).toStdString();
    QCOMPARE(job.CaricaQuesitiDaSessione(QFile::encodeName(ambiente.Sessione()).toStdString(), false)
                 .Esito,
             EsitoCaricamento::Caricato);
    job.Formato = 2;
    job.ApriDocumento = false;
    const QString sRiga2 = ambiente.Percorso(QStringLiteral("riga.docx"));
    job.PercorsoDocumento = QFile::encodeName(sRiga2).toStdString();
    QVERIFY(job.Build().Ok());
    QFile riga(sRiga2);
    QVERIFY(riga.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(0));
    QVERIFY(file.readAll() == riga.readAll());
}

void TestWizard::erroriDiCreazioneArrivanoAllaFine_data() {
    QTest::addColumn<bool>("bLivelloAssente");
    QTest::addColumn<QString>("sInizio");
    QTest::newRow("document layer cannot start")
        << true
        << "Errore in fase di creazione del documento: non è stato possibile avviare il modulo di "
           "scrittura";
    QTest::newRow("documents folder cannot be written")
        << false
        << QStringLiteral("Errore inaspettato in fase di creazione del documento: %1 - ")
               .arg(CCarteo::ErrScrittura);
}

// Every failure is reported once, and the end page follows with exit alone
// enabled before it and "Fine" closing the program after it.
void TestWizard::erroriDiCreazioneArrivanoAllaFine() {
    QFETCH(bool, bLivelloAssente);
    QFETCH(QString, sInizio);

    Ambiente ambiente;
    if (bLivelloAssente) {
        g_fabbricaPrinter = printerSenzaLivello;
    } else {
        // Below a plain file no folder can be made, not even by root.
        QFile ostacolo(ambiente.Percorso(QStringLiteral("file")));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        cDesktop::AttivaProva(ambiente.Percorso(QStringLiteral("file/Documenti")));
    }

    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    QVERIFY(g.Carica());
    QVERIFY(g.FinoAConferma(0));
    g.AvantiClic();
    QVERIFY(g.Scatta("tmrElab"));

    QCOMPARE(g.Pagina(), 7);
    QCOMPARE(Dialoghi().Messaggi().size(), 1);
    const cMessaggio r = Dialoghi().Messaggi().first();
    QVERIFY2(r.sTesto.startsWith(sInizio), qPrintable(r.sTesto));
    QVERIFY(r.sTesto.size() > sInizio.size());
    QCOMPARE(r.sTitolo, QStringLiteral("Attenzione!"));
    QCOMPARE(r.icona, Icona::Errore);
    QVERIFY(cDesktop::Aperti().isEmpty());
    QVERIFY(testo(g.PaginaCorrente(), "lbDocumento").isEmpty());
    if (bLivelloAssente) {
        // The name taken for the document is given back.
        QVERIFY(QDir(ambiente.Documenti()).entryList(QDir::Files).isEmpty());
    }

    g.AvantiClic();
    QVERIFY(!g.Finestra().isVisible());
}

#ifdef CARTEO_SCHERMATE
// Not a check, and built only into its own program (target
// schermate_wizard): saves every page into the folder ZEL7_SCREENSHOTS
// ("schermate" when unset) for a person to look at; run it under a real
// display server to see the fonts.
void TestWizard::schermate() {
    const QString sCartella =
        qEnvironmentVariable("ZEL7_SCREENSHOTS", QStringLiteral("schermate"));
    QDir().mkpath(sCartella);

    Ambiente ambiente(25);
    Guida g;
    QVERIFY(g.Avvia(ambiente.Sessione()));
    const auto salva = [&](const QString& sNome) {
        QVERIFY(QTest::qWaitForWindowExposed(&g.Finestra()));
        g.Finestra().grab().save(sCartella + u'/' + sNome + QStringLiteral(".png"));
    };
    salva(QStringLiteral("1-startup"));
    QVERIFY(g.Carica());
    salva(QStringLiteral("2-intro"));
    g.AvantiClic();
    salva(QStringLiteral("3-formato"));
    QTest::mouseClick(g.Finestra().findChild<QWidget*>(QStringLiteral("lbHeaderFormato0")),
                      Qt::LeftButton);
    salva(QStringLiteral("3-formato-scelto"));
    g.AvantiClic();
    salva(QStringLiteral("4-opzioni"));
    g.AvantiClic();
    salva(QStringLiteral("5-conferma"));
    g.AvantiClic();
    salva(QStringLiteral("6-elab"));
    auto* slider = g.Finestra().findChild<ProgressSlider*>(QStringLiteral("slider"));
    slider->SetBarUpper(100);
    slider->SetBarValue(40);
    salva(QStringLiteral("6-elab-40"));
    QVERIFY(g.Scatta("tmrElab"));
    salva(QStringLiteral("7-fine"));

    // The exit question as the user sees it (the tests answer it unseen).
    const auto box = cDialogServiceQt::CreaBox(
        &g.Finestra(), cMessaggio{QStringLiteral("Vuoi uscire da CarteoZEL7?"),
                                  QStringLiteral("CarteoZEL7"), Icona::Domanda, Pulsanti::SiNo,
                                  Risposta::No, true});
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    box->grab().save(sCartella + QStringLiteral("/8-esci.png"));
}
#endif

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
