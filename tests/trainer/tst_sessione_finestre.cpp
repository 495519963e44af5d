// Sessions and printing reached from the real set-up screen: "Carica un test
// in sospeso" hands the test to the runner without saving the screen's
// settings, a refused session leaves the screen open, and "Stampa nuovo
// test" writes the hand-off file, reopens the screen and starts the printer
// from the reopened screen's timer.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/sessione.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/navigatore.h"

using namespace ModGlobal;
using namespace zel7test;

namespace {

// The program's own entry points for sessions and printing, the rest
// recorded.
class cNavigatoreSessioni : public cNavigatoreFinto {
public:
    // Both hooks run the program's real Finestre handlers, so loading a session and handing off a
    // print go through real code while every other navigation step stays recorded by the base
    // class.
    cNavigatoreSessioni() {
        AllaCaricaSessione = [](frmStart& s) { Finestre::CaricaSessione(s); };
        AllaConsegnaStampa = [](frmStart& s) { Finestre::ConsegnaStampa(s); };
    }
    // Records the call through the base class first, then runs the real launch, so Chiamate lists
    // it even though the real work also happens.
    void LanciaStampaInSospeso(frmStart& start) override {
        cNavigatoreFinto::LanciaStampaInSospeso(start);
        Finestre::LanciaStampaInSospeso(start);
    }
};

QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Finds the button by object name and clicks it, putting the name in the failure message if it is
// absent.
void Clicca(QWidget* f, const char* nome) {
    auto* b = f->findChild<QPushButton*>(QLatin1String(nome));
    QVERIFY2(b != nullptr, nome);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class tst_sessione_finestre : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void caricaSessioneApreIlTestSenzaSalvareLeScelte();
    void sessioneRifiutataLasciaLaSchermata();
    void stampaNuovoTestAvviaLaStampante();

private:
    // Joins the name onto the test environment's folder, so every file a test writes stays inside
    // that environment.
    QString Percorso(const char* nome) const {
        return QString::fromStdString((*m_amb / nome).string());
    }
    // A session of topic 2 in bank order, first question answered.
    QString SalvaSessioneDiProva();

    std::unique_ptr<cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dlg;
    std::unique_ptr<cNavigatoreSessioni> m_nav;
};

// Each test gets a fresh environment, dialog fake and navigator, so queued files, shown messages
// and recorded calls never carry over.
void tst_sessione_finestre::init() {
    m_amb = std::make_unique<cAmbienteProva>();
    m_dlg = std::make_unique<cDialogServiceFinto>();
    m_nav = std::make_unique<cNavigatoreSessioni>();
}

// Any start screen still open is closed with g_bSaltaSalvataggio set, so closing skips saving;
// deferred deletes are flushed so those windows are destroyed before the fakes and the environment
// are released in reverse order of creation.
void tst_sessione_finestre::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<frmStart*>(w)) {
            g_bSaltaSalvataggio = true;
            f->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_nav.reset();
    m_dlg.reset();
    m_amb.reset();
}

// Topic 2 in bank order from question 1 with unmixed answers; question 1 gets its correct answer,
// and Reset clears the globals so anything seen later must come from the file. An empty string
// means the write failed.
QString tst_sessione_finestre::SalvaSessioneDiProva() {
    g_nArgomento = 2;
    g_nOrdine = OrdineGazzetta;
    g_nIDIniziale = 1;
    g_bDontMixAnswers = true;
    EstraiQuesiti(g_oImpostazioni);
    g_oQuesiti->Item(1)->RispostaData = g_oQuesiti->Item(1)->RispostaCorretta;
    const QString file = Percorso("sospeso.test");
    QString errore;
    if (!ModSessione::ScriviSessione(file, 2, errore))
        return {};
    Reset();
    return file;
}

void tst_sessione_finestre::caricaSessioneApreIlTestSenzaSalvareLeScelte() {
    const QString file = SalvaSessioneDiProva();
    QVERIFY(!file.isEmpty());
    // Stored order "1" differs from the screen choice set below; the check that "1" survives
    // proves loading did not save the screen's settings.
    Impostazioni::Scrivi(Impostazioni::kOrdine, QStringLiteral("1"));

    MostraStart();
    QPointer<frmStart> f = StartAperto();
    QVERIFY(f);
    // A choice made on screen but not used for the resumed test.
    f->findChild<QComboBox*>(QStringLiteral("cbOrdine"))->setCurrentIndex(4);
    bool bStartChiuso = false;
    // Runs when ApriTest is recorded and notes whether the start screen was already gone at that
    // moment.
    m_nav->AllApriTest = [&] { bStartChiuso = StartAperto() == nullptr; };
    // The fake dialog hands this file back when the screen asks which file to load.
    m_dlg->AccodaFile(file);
    Clicca(f, "cmdCarica");

    QCOMPARE(m_nav->Chiamate, (QStringList{"CaricaSessione", "ApriTest"}));
    QVERIFY(bStartChiuso);
    QVERIFY(m_dlg->Messaggi().isEmpty());
    QCOMPARE(Impostazioni::Leggi(Impostazioni::kOrdine, QString()), QStringLiteral("1"));
    // The loaded session brings back 10 questions at position 1 with one correct answer, matching
    // the saved state.
    QVERIFY(g_oQuesiti);
    QCOMPARE(g_oQuesiti->Count(), 10);
    QCOMPARE(g_nPosizione, 1);
    QCOMPARE(g_nEsatte, 1);
    QCOMPARE(g_nArgomento, 2);
    QCOMPARE(g_sArgomento, std::string("Diritto costituzionale"));
}

void tst_sessione_finestre::sessioneRifiutataLasciaLaSchermata() {
    // A file without the session header, so loading refuses it.
    const QString file = Percorso("altro.test");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("Non una sessione\r\n");
    out.close();

    MostraStart();
    QPointer<frmStart> f = StartAperto();
    QVERIFY(f);
    m_dlg->AccodaFile(file);
    Clicca(f, "cmdCarica");

    // Only CaricaSessione is recorded and one message is shown; the same screen stays open, so the
    // skip-saving flag is never set.
    QCOMPARE(m_nav->Chiamate, QStringList{"CaricaSessione"});
    QCOMPARE(m_dlg->Messaggi().size(), 1);
    QCOMPARE(StartAperto(), f.data());
    QVERIFY(!g_bSaltaSalvataggio);
}

void tst_sessione_finestre::stampaNuovoTestAvviaLaStampante() {
    // A printer stand-in that writes its arguments, one a line.
    CreaStampanteFinta(QString::fromStdString(m_amb->Cartella().string()));

    MostraStart();
    QPointer<frmStart> f = StartAperto();
    QVERIFY(f);
    Clicca(f, "cmdStampa"); // first run: all topics, random order, shuffled

    // The hand-off flag is set and the file starts with the session header, but the printer has
    // not run yet, so argomenti.txt does not exist.
    QVERIFY(g_bStampaInSospeso);
    QString errore;
    const QString file = ModSessione::PercorsoFileStampa(errore);
    QVERIFY(Leggi(file).startsWith("Quorvia ZEL7 SaveFile\r\n"));
    QVERIFY(!QFile::exists(Percorso("argomenti.txt")));

    // The restarter replaces the screen: the QPointer to the old one becomes null and a new screen
    // is open.
    ScattaTimer(f, QStringLiteral("timRestarter"));
    frmStart* nuovo = StartAperto();
    QVERIFY(nuovo != nullptr);
    QVERIFY(f.isNull());
    // The new screen's timer clears the hand-off flag and starts the printer asynchronously, so
    // the check polls up to 10 seconds for its trailing newline.
    ScattaTimer(nuovo, QStringLiteral("timLanciaStampa"));
    QVERIFY(!g_bStampaInSospeso);
    QTRY_VERIFY_WITH_TIMEOUT(Leggi(Percorso("argomenti.txt")).endsWith('\n'), 10000);
    // The printer gets a single argument: '*' followed by the hand-off file's path.
    QCOMPARE(QString::fromUtf8(Leggi(Percorso("argomenti.txt"))),
             QLatin1Char('*') + file + QLatin1Char('\n'));
    QVERIFY(m_dlg->Messaggi().isEmpty());
}

QTEST_MAIN(tst_sessione_finestre)
#include "tst_sessione_finestre.moc"
