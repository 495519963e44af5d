// The review after a test: offered only when something was answered wrong,
// its rows (number in the test, official number, texts and letters as
// shown), its keys, and "Ripeti questi quesiti" starting a test of exactly
// the wrong questions with the ended test's settings.

#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/revisione.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmmain.h"
#include "trainer/ui/frmmessage.h"
#include "trainer/ui/frmrevisione.h"
#include "trainer/ui/frmstart.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace ModGlobal;
using namespace zel7test;

namespace {

// Closes every feedback dialog as soon as it is up.
class cChiudiEsiti : public QObject {
public:
    cChiudiEsiti() {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [] {
            auto* dlg = qobject_cast<frmMessage*>(QApplication::activeModalWidget());
            if (dlg != nullptr && dlg->isVisible())
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                                  Qt::LeftButton);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

frmRevisione* RevisioneAperta() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<frmRevisione*>(w); r != nullptr && r->isVisible())
            return r;
    return nullptr;
}

QString Lettera(int n) {
    return QString(QChar(u'A' + n - 1));
}

// A slot that is not the correct one.
int Sbagliata(int nCorretta) {
    return nCorretta == 1 ? 2 : 1;
}

} // namespace

class TestRevisione : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_ambiente;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<cNavigatoreFinto> m_navigatore;

    // Topic 2 in official order, three questions (101, 102, 103), answers
    // shuffled, a time limit: settings a repeat must keep.
    void Estrai() {
        g_sArea = "I";
        g_nArgomento = 2;
        g_sArgomento = "Argomento 2";
        g_nOrdine = OrdineGazzetta;
        g_nNumero = 3;
        g_nIDIniziale = 1;
        g_bDontMixAnswers = false;
        g_bRecordErrors = true;
        g_nOre = 0;
        g_nMinuti = 20;
        g_nPosizione = -1;
        g_nEsatte = 0;
        EstraiQuesiti(g_oImpostazioni);
        QVERIFY(g_oQuesiti);
        QCOMPARE(g_oQuesiti->Count(), 3);
    }

    // Runs the test in the real window with `giuste` saying which answers
    // are right.
    void Rispondi(const std::vector<bool>& giuste) {
        cChiudiEsiti chiudi;
        QPointer<frmMain> runner = new frmMain;
        runner->show();
        QVERIFY(QTest::qWaitForWindowExposed(runner));
        for (std::size_t i = 0; i < giuste.size(); ++i) {
            const cQuesito& q = *g_oQuesiti->Item(static_cast<int>(i) + 1);
            const int nSlot = giuste[i] ? q.RispostaCorretta : Sbagliata(q.RispostaCorretta);
            QTest::keyClick(runner, static_cast<Qt::Key>(Qt::Key_A + nSlot - 1));
        }
        QTRY_VERIFY(runner.isNull());
    }

private slots:
    void init() {
        m_ambiente = std::make_unique<cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_navigatore = std::make_unique<cNavigatoreFinto>();
    }

    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_navigatore.reset();
        m_dialoghi.reset();
        m_ambiente.reset();
    }

    // Right, wrong, wrong: the question after the final message, Yes by
    // default, and two rows as the test showed them.
    void testRighe() {
        Estrai();
        std::vector<std::array<int, 2>> attese; // given, correct
        for (int i = 2; i <= 3; ++i) {
            const cQuesito& q = *g_oQuesiti->Item(i);
            attese.push_back({Sbagliata(q.RispostaCorretta), q.RispostaCorretta});
        }
        // Texts as shown: the answers are shuffled, so each slot's text is
        // read from the test's own questions.
        std::vector<std::array<QString, 2>> testi;
        for (int i = 2; i <= 3; ++i) {
            const cQuesito& q = *g_oQuesiti->Item(i);
            testi.push_back(
                {QString::fromStdString(q.VisualRisposta(Sbagliata(q.RispostaCorretta))),
                 QString::fromStdString(q.VisualRisposta(q.RispostaCorretta))});
        }
        Rispondi({true, false, false});

        const QList<cMessaggio> m = m_dialoghi->Messaggi();
        QCOMPARE(m.size(), 2);
        QVERIFY(m[0].sTesto.contains(QStringLiteral("TEST COMPLETATO")));
        QCOMPARE(m[1].sTesto, QStringLiteral("Vuoi rivedere le risposte errate?"));
        QCOMPARE(m[1].pulsanti, Pulsanti::SiNo);
        QCOMPARE(m[1].predefinito, Risposta::Si);

        // The runner went as always; the review stands over the set-up screen.
        QVERIFY(m_navigatore->Chiamate.contains(QStringLiteral("ApriStart")));
        // Both through the navigator: first the set-up screen, then the
        // review over it.
        QVERIFY(m_navigatore->Chiamate.indexOf(QStringLiteral("ApriStart")) <
                m_navigatore->Chiamate.indexOf(QStringLiteral("ApriRevisione")));
        frmRevisione* rev = RevisioneAperta();
        QVERIFY(rev != nullptr);
        QCOMPARE(rev->windowTitle(), QStringLiteral("Revisione degli errori"));
        QCOMPARE(rev->parentWidget(), static_cast<QWidget*>(StartAperto()));
        QVERIFY(rev->isModal());

        auto* lista = rev->findChild<QListView*>(QStringLiteral("lvErrori"));
        const QAbstractItemModel* mod = lista->model();
        QCOMPARE(mod->rowCount(), 2);
        for (int r = 0; r < 2; ++r) {
            const QModelIndex i = mod->index(r, 0);
            const auto k = static_cast<std::size_t>(r);
            QCOMPARE(i.data(frmRevisione::RuoloPosizione).toInt(), r + 2);
            QCOMPARE(i.data(frmRevisione::RuoloIDGazzetta).toInt(), 102 + r);
            QCOMPARE(i.data(frmRevisione::RuoloDomanda).toString(),
                     QStringLiteral("Domanda %1").arg(102 + r));
            QCOMPARE(i.data(frmRevisione::RuoloLetteraData).toString(), Lettera(attese[k][0]));
            QCOMPARE(i.data(frmRevisione::RuoloLetteraCorretta).toString(), Lettera(attese[k][1]));
            QCOMPARE(i.data(frmRevisione::RuoloData).toString(), testi[k][0]);
            QCOMPARE(i.data(frmRevisione::RuoloCorretta).toString(), testi[k][1]);
            // One sentence for screen readers, with both answers.
            const QString frase = i.data(Qt::AccessibleTextRole).toString();
            QVERIFY(frase.contains(
                QStringLiteral("La tua risposta: %1) %2").arg(Lettera(attese[k][0]), testi[k][0])));
            QVERIFY(frase.contains(QStringLiteral("Risposta corretta: %1) %2")
                                       .arg(Lettera(attese[k][1]), testi[k][1])));
        }

        // Keys: arrows and pages move, also from a button; Esc closes.
        QCOMPARE(lista->currentIndex().row(), 0);
        QTest::keyClick(rev, Qt::Key_Down);
        QCOMPARE(lista->currentIndex().row(), 1);
        rev->findChild<QPushButton*>(QStringLiteral("cmdChiudi"))->setFocus();
        QTest::keyClick(rev, Qt::Key_PageUp);
        QCOMPARE(lista->currentIndex().row(), 0);
        QTest::keyClick(rev, Qt::Key_PageDown);
        QCOMPARE(lista->currentIndex().row(), 1);
        QTest::keyClick(rev, Qt::Key_Up);
        QCOMPARE(lista->currentIndex().row(), 0);
        QTest::keyClick(lista, Qt::Key_Escape);
        QVERIFY(RevisioneAperta() == nullptr);
        QVERIFY(StartAperto() != nullptr);
    }

    void testNientePerTutteGiusteONo_data() {
        QTest::addColumn<bool>("tutteGiuste");
        QTest::addColumn<bool>("rispostaNo");
        QTest::newRow("tutte giuste: nessuna domanda") << true << false;
        QTest::newRow("errori, risposta No") << false << true;
    }

    void testNientePerTutteGiusteONo() {
        QFETCH(bool, tutteGiuste);
        QFETCH(bool, rispostaNo);
        Estrai();
        m_dialoghi->AccodaRisposta(Risposta::Ok); // the final message
        if (rispostaNo)
            m_dialoghi->AccodaRisposta(Risposta::No);
        Rispondi({true, tutteGiuste, true});
        QCOMPARE(m_dialoghi->Messaggi().size(), tutteGiuste ? 1 : 2);
        QVERIFY(RevisioneAperta() == nullptr);
        QVERIFY(StartAperto() != nullptr);
    }

    // "Ripeti questi quesiti": the set-up screen goes without saving its
    // choices, the runner opens on exactly the two wrong questions, in test
    // order, unanswered, with the ended test's settings.
    void testRipeti() {
        Estrai();
        const int nCodice2 = g_oQuesiti->Item(2)->Codice;
        const int nCodice3 = g_oQuesiti->Item(3)->Codice;
        Rispondi({true, false, false});
        frmRevisione* rev = RevisioneAperta();
        QVERIFY(rev != nullptr);
        // The set-up screen's first showing changed a global the test used.
        g_nMinuti = 0;
        g_sArea = "F";
        m_navigatore->Chiamate.clear();
        const auto pRevisione = reinterpret_cast<quintptr>(static_cast<QWidget*>(rev));
        const ModGlobal::cImpostazioniTest impostazioniTest = rev->Revisione().impostazioni;

        QTest::mouseClick(rev->findChild<QPushButton*>(QStringLiteral("cmdRipeti")),
                          Qt::LeftButton);
        QCOMPARE(m_navigatore->Chiamate, QStringList{QStringLiteral("ApriTest")});
        // Asked of the navigator by the review, with the wrong questions and
        // the ended test's settings.
        QCOMPARE(m_navigatore->Ripetizioni.size(), std::size_t(1));
        QCOMPARE(m_navigatore->Ripetizioni[0].sVoce, QStringLiteral("RipetiQuesiti"));
        QCOMPARE(reinterpret_cast<quintptr>(m_navigatore->Ripetizioni[0].da), pRevisione);
        QCOMPARE(m_navigatore->Ripetizioni[0].codici, (std::vector<int>{nCodice2, nCodice3}));
        QCOMPARE(m_navigatore->Ripetizioni[0].impostazioni, impostazioniTest);
        QVERIFY(StartAperto() == nullptr);
        QVERIFY(RevisioneAperta() == nullptr);
        QVERIFY(g_bSaltaSalvataggio);

        QVERIFY(g_oQuesiti);
        QCOMPARE(g_oQuesiti->Count(), 2);
        QCOMPARE(g_oQuesiti->Item(1)->Codice, nCodice2);
        QCOMPARE(g_oQuesiti->Item(2)->Codice, nCodice3);
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 0);
        QCOMPARE(g_oQuesiti->Item(2)->RispostaData, 0);
        QVERIFY(g_oDocumento);
        QVERIFY(g_oRecordBase && g_oRecordBase->Initialized());
        QCOMPARE(g_nPosizione, -1);
        QCOMPARE(g_nEsatte, 0);
        QCOMPARE(g_nMinuti, 20);
        QCOMPARE(g_sArea, std::string("I"));
        QCOMPARE(g_nArgomento, 2);
        QCOMPARE(g_nOrdine, static_cast<int>(OrdineGazzetta));
    }

    // The review itself only asks: with a navigator that does nothing, no
    // window closes and no test is made.
    void testRipetiChiedeAlNavigatore() {
        Estrai();
        Rispondi({false, true, false});
        frmRevisione* rev = RevisioneAperta();
        QVERIFY(rev != nullptr);
        m_navigatore->bRipetizioniVere = false;
        m_navigatore->Chiamate.clear();
        QTest::mouseClick(rev->findChild<QPushButton*>(QStringLiteral("cmdRipeti")),
                          Qt::LeftButton);
        QCOMPARE(m_navigatore->Ripetizioni.size(), std::size_t(1));
        QCOMPARE(m_navigatore->Ripetizioni[0].codici.size(), std::size_t(2));
        QVERIFY(m_navigatore->Chiamate.isEmpty());
        QCOMPARE(RevisioneAperta(), rev);
        QVERIFY(StartAperto() != nullptr);
        QVERIFY(!g_oQuesiti);
    }

    // Questions that left the bank are skipped; with none left the repeat is
    // refused and nothing changes.
    void testRipetiSenzaQuesiti() {
        Estrai();
        ModRevisione::cRevisione r = ModRevisione::Raccogli(*g_oQuesiti, false);
        QVERIFY(r.voci.empty()); // nothing answered yet: nothing wrong
        ModRevisione::cVoce v;
        v.nCodice = 99999;
        r.voci.push_back(v);
        RilasciaTest();
        g_nMinuti = 7;
        QString sErrore;
        QVERIFY(!ModRevisione::PreparaRipetizione(r, sErrore));
        QVERIFY(!sErrore.isEmpty());
        QVERIFY(!g_oQuesiti);
        QCOMPARE(g_nMinuti, 7);

        frmRevisione dlg(r);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdRipeti")), Qt::LeftButton);
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        QVERIFY(m_dialoghi->Messaggi()[0].sTesto.startsWith(
            QStringLiteral("Impossibile ripetere i quesiti: ")));
        QVERIFY(m_navigatore->Chiamate.isEmpty());
    }
};

QTEST_MAIN(TestRevisione)
#include "tst_revisione.moc"
