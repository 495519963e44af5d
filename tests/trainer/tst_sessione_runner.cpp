// A test saved from the real runner with "Registra sessione" and resumed in
// a new runner after the first one has gone: same question on screen, same
// score.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmmain.h"
#include "trainer/ui/sessione_ui.h"

using namespace ModGlobal;
using namespace zel7test;

class tst_sessione_runner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registraERiprendeNelRunner();

private:
    static QString Testo(QWidget* w, const char* nome) {
        auto* l = w->findChild<QLabel*>(QLatin1String(nome));
        return l != nullptr ? l->text() : QString();
    }

    std::unique_ptr<cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dlg;
    std::unique_ptr<cNavigatoreFinto> m_nav;
};

void tst_sessione_runner::init() {
    m_amb = std::make_unique<cAmbienteProva>();
    m_dlg = std::make_unique<cDialogServiceFinto>();
    m_nav = std::make_unique<cNavigatoreFinto>();
    m_nav->bApriStartVero = false;
}

void tst_sessione_runner::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmMain*>(w) != nullptr) {
            m_dlg->AccodaRisposta(Risposta::No); // no saving on the way out
            w->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_nav.reset();
    m_dlg.reset();
    m_amb.reset();
}

void tst_sessione_runner::registraERiprendeNelRunner() {
    // Topic 2 (official numbers 101-110) in bank order, answers shuffled;
    // the first question answered right, the second wrong.
    g_nArgomento = 2;
    g_sArgomento = "Diritto costituzionale";
    g_nOrdine = OrdineGazzetta;
    g_nIDIniziale = 1;
    EstraiQuesiti(g_oImpostazioni);
    g_nPosizione = -1;
    g_nEsatte = 0;
    QCOMPARE(g_oQuesiti->Count(), 10);
    cQuesito& q1 = *g_oQuesiti->Item(1);
    cQuesito& q2 = *g_oQuesiti->Item(2);
    q1.RispostaData = q1.RispostaCorretta;
    q2.RispostaData = q2.RispostaCorretta % 4 + 1;

    QPointer<frmMain> runner = new frmMain;
    runner->show();
    QCOMPARE(Testo(runner, "lbNumero"), QStringLiteral("Quesito n.3 su 10 totali - (codice 103)"));
    const QString file = QString::fromStdString((*m_amb / "a metà.test").string());
    m_dlg->AccodaFile(file);
    QTest::mouseClick(runner->findChild<QPushButton*>(QStringLiteral("cmdSalva")), Qt::LeftButton);
    QCOMPARE(m_dlg->Messaggi().size(), 1); // where it was saved
    QVERIFY(QFile::exists(file));

    // The runner goes, without saving again; what it held is released.
    m_dlg->AccodaRisposta(Risposta::No);
    runner->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(runner.isNull());
    QVERIFY(!g_oQuesiti);

    m_dlg->AccodaFile(file);
    QVERIFY(ModSessioneUi::ScegliECaricaSessione(nullptr, [](int n) {
        return n == 2 ? std::string("Diritto costituzionale") : std::string();
    }));
    QPointer<frmMain> ripreso = new frmMain;
    ripreso->show();
    QCOMPARE(Testo(ripreso, "lbNumero"), QStringLiteral("Quesito n.3 su 10 totali - (codice 103)"));
    QCOMPARE(Testo(ripreso, "lbContaRisposte"), QStringLiteral("Risposte esatte: 1 su 2  (50%)"));
}

QTEST_MAIN(tst_sessione_runner)
#include "tst_sessione_runner.moc"
