// "Esercitati su questi quesiti" on Andamento's most-wrong page: a test of
// exactly the listed questions, started through the navigator after
// Andamento and the statistics screen have closed in order, with the
// set-up screen's language and options but no time limit; and the
// statistics screen opening Andamento through the navigator.

#include "bank/documento.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmandamento.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/frmstatistiche.h"
#include "trainer/ui/grafico.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <vector>

using namespace ModGlobal;
using namespace zel7test;

namespace {

cRecordSpec Rec(int vis, int ok, int err) {
    cRecordSpec r;
    r.nVisualizzate = vis;
    r.nEsatte = ok;
    r.nSbagliate = err;
    return r;
}

// Statistics with three questions answered wrong (101 three times, 1202 and
// 1201 once, 1201 also right twice) and one only right (1203): the list
// reads 101, 1202, 1201.
void ScriviStatistiche() {
    cDocumento doc;
    doc.LoadFromText(PercorsoBanco());
    cRecordBase base;
    QVERIFY(base.CreateNew(PercorsoDati(NomeFileStatistiche())));
    base.WriteRecord(CodiceDaID(doc, 1201), Rec(3, 2, 1));
    base.WriteRecord(CodiceDaID(doc, 1202), Rec(1, 0, 1));
    base.WriteRecord(CodiceDaID(doc, 1203), Rec(2, 2, 0));
    base.WriteRecord(CodiceDaID(doc, 101), Rec(4, 1, 3));
    base.CloseRecordBase();
}

template <class T>
T* Aperta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<T*>(w); f != nullptr && f->isVisible())
            return f;
    return nullptr;
}

template <class T>
bool Esiste() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<T*>(w) != nullptr)
            return true;
    return false;
}

} // namespace

class TestEsercizio : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_ambiente;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<cNavigatoreFinto> m_navigatore;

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

    // The button is there only to be used: disabled with nothing listed.
    void pulsanteSoloConQuesiti_data() {
        QTest::addColumn<bool>("statistiche");
        QTest::addColumn<bool>("attivo");
        QTest::newRow("nessun file di statistiche") << false << false;
        QTest::newRow("quesiti sbagliati") << true << true;
    }

    void pulsanteSoloConQuesiti() {
        QFETCH(bool, statistiche);
        QFETCH(bool, attivo);
        if (statistiche)
            ScriviStatistiche();
        frmAndamento dlg;
        auto* cmd = dlg.findChild<QPushButton*>(QStringLiteral("cmdEsercita"));
        QVERIFY(cmd != nullptr);
        QCOMPARE(cmd->text(), QStringLiteral("&Esercitati su questi quesiti"));
        QCOMPARE(cmd->isEnabled(), attivo);
        QVERIFY(cmd->focusPolicy() & Qt::TabFocus);
        QVERIFY(!cmd->accessibleName().isEmpty());
        // On the most-wrong page, under its list.
        auto* tab = dlg.findChild<QTabWidget*>(QStringLiteral("tbAndamento"));
        QVERIFY(tab->widget(2)->isAncestorOf(cmd));
        QCOMPARE(tab->tabText(2), QStringLiteral("Quesiti più sbagliati"));
        const std::vector<int> codici = dlg.CodiciSbagliati();
        QCOMPARE(codici.empty(), !attivo);
        // A click on a disabled button asks nothing.
        if (!attivo) {
            dlg.show();
            tab->setCurrentIndex(2);
            QTest::mouseClick(cmd, Qt::LeftButton);
            QVERIFY(m_navigatore->Ripetizioni.empty());
        }
    }

    // "Andamento" on the statistics screen asks the navigator, with the
    // screen as the owner; the screen does not open the window itself.
    void statisticheApronoAndamentoDalNavigatore() {
        QWidget* owner = nullptr;
        m_navigatore->AllApriAndamento = [&](QWidget* o) { owner = o; };
        frmStatistiche stat;
        auto* cmd = stat.findChild<QPushButton*>(QStringLiteral("cmdAndamento"));
        QVERIFY(cmd != nullptr);
        QTest::mouseClick(cmd, Qt::LeftButton);
        QCOMPARE(m_navigatore->Chiamate, QStringList{QStringLiteral("ApriAndamento")});
        QCOMPARE(owner, static_cast<QWidget*>(&stat));
        QVERIFY(!Esiste<frmAndamento>());
    }

    // The whole way, as a candidate goes: set-up screen, statistics,
    // Andamento, most-wrong page, Alt+E. Andamento closes, then the
    // statistics screen, both return from their loops, and only then the
    // set-up screen gives way to the runner, whose test is exactly the
    // listed questions in the listed order.
    void esercizioDallElenco() {
        ScriviStatistiche();
        m_navigatore->ApriStart();
        QPointer<frmStart> start = StartAperto();
        QVERIFY(start);
        // Choices on screen: French, wrong answers recorded, lower case, an
        // hour's limit and the official order. The drill takes the first
        // three and none of the others.
        QTest::mouseClick(start->findChild<QPushButton*>(QStringLiteral("optArea1")),
                          Qt::LeftButton);
        QCOMPARE(g_sArea, std::string("F"));
        start->findChild<QCheckBox*>(QStringLiteral("ckRecordBad"))->setChecked(true);
        start->findChild<QCheckBox*>(QStringLiteral("ckLowerCase"))->setChecked(true);
        start->findChild<QComboBox*>(QStringLiteral("cbOrdine"))->setCurrentIndex(OrdineGazzetta);
        start->findChild<QPushButton*>(QStringLiteral("ckAbilitaTempo"))->click();
        start->findChild<QLineEdit*>(QStringLiteral("txtOre"))->setText(QStringLiteral("1"));
        const Impostazioni::cScelte salvate = Impostazioni::LeggiScelte();

        m_navigatore->AllApriStatistiche = [](QWidget* o) { Finestre::ApriStatistiche(o); };
        QStringList chiusure;
        std::vector<int> elencati;
        bool bSoloStartAlTest = false;
        m_navigatore->AllApriTest = [&] {
            // Nothing of the chain is left, the set-up screen included.
            bSoloStartAlTest = !Esiste<frmAndamento>() && !Esiste<frmStatistiche>() &&
                               (start.isNull() || !start->isVisible());
        };
        bool bStatisticheCliccate = false;
        QPointer<frmAndamento> andamento;
        quintptr pAndamento = 0;
        QTimer guida;
        guida.setInterval(10);
        connect(&guida, &QTimer::timeout, this, [&] {
            QWidget* modale = QApplication::activeModalWidget();
            // The statistics screen once its list is filled.
            if (auto* stat = qobject_cast<frmStatistiche*>(modale);
                stat != nullptr && !bStatisticheCliccate &&
                stat->findChild<QTreeWidget*>(QStringLiteral("lvDomande"))->topLevelItemCount() >
                    0) {
                bStatisticheCliccate = true;
                connect(stat, &QDialog::finished, this,
                        [&] { chiusure << QStringLiteral("frmStatistiche"); });
                // Later, from the loop: the click runs Andamento's own loop,
                // and this timer does not fire again while its slot runs.
                auto* cmd = stat->findChild<QPushButton*>(QStringLiteral("cmdAndamento"));
                QTimer::singleShot(0, cmd, [cmd] { QTest::mouseClick(cmd, Qt::LeftButton); });
            } else if (auto* a = qobject_cast<frmAndamento*>(modale);
                       a != nullptr && andamento.isNull()) {
                andamento = a;
                pAndamento = reinterpret_cast<quintptr>(static_cast<QWidget*>(a));
                connect(a, &QDialog::finished, this,
                        [&] { chiusure << QStringLiteral("frmAndamento"); });
                auto* tab = a->findChild<QTabWidget*>(QStringLiteral("tbAndamento"));
                tab->setCurrentIndex(2);
                for (const cVoceSbagliata& v :
                     a->findChild<cGraficoSbagliati*>(QStringLiteral("grafSbagliati"))->Dati())
                    elencati.push_back(v.nCodice);
                a->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(a));
                QTest::keyClick(a, Qt::Key_E, Qt::AltModifier);
            }
        });
        guida.start();
        // Whatever happens, the loops end.
        QTimer::singleShot(20000, [] {
            while (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        m_navigatore->Chiamate.clear();
        QTest::mouseClick(start->findChild<QPushButton*>(QStringLiteral("cmdStatistiche")),
                          Qt::LeftButton);
        guida.stop();
        // The set-up screen's printer tick is no window.
        m_navigatore->Chiamate.removeAll(QStringLiteral("LanciaStampaInSospeso"));

        QCOMPARE(m_navigatore->Chiamate,
                 (QStringList{QStringLiteral("ApriStatistiche"), QStringLiteral("ApriAndamento"),
                              QStringLiteral("ApriTest")}));
        QCOMPARE(chiusure,
                 (QStringList{QStringLiteral("frmAndamento"), QStringLiteral("frmStatistiche")}));
        QVERIFY(bSoloStartAlTest);
        QVERIFY(StartAperto() == nullptr);
        QVERIFY(m_dialoghi->Messaggi().isEmpty());

        // The listed questions, in the list's order.
        cDocumento doc;
        doc.LoadFromText(PercorsoBanco());
        QCOMPARE(elencati, (std::vector<int>{CodiceDaID(doc, 101), CodiceDaID(doc, 1202),
                                             CodiceDaID(doc, 1201)}));
        QVERIFY(g_oQuesiti);
        std::vector<int> test;
        for (const QuesitoPtr& q : *g_oQuesiti) {
            test.push_back(q->Codice);
            QCOMPARE(q->RispostaData, 0);
        }
        QCOMPARE(test, elencati);
        QCOMPARE(g_nPosizione, -1);
        QCOMPARE(g_nEsatte, 0);
        QVERIFY(g_oRecordBase && g_oRecordBase->Initialized());

        // Asked for by Andamento, made by the shared repeat path.
        QCOMPARE(m_navigatore->Ripetizioni.size(), std::size_t(2));
        QCOMPARE(m_navigatore->Ripetizioni[0].sVoce, QStringLiteral("Esercita"));
        // Andamento is gone by now: compare addresses only.
        QVERIFY(andamento.isNull());
        QCOMPARE(reinterpret_cast<quintptr>(m_navigatore->Ripetizioni[0].da), pAndamento);
        QCOMPARE(m_navigatore->Ripetizioni[0].codici, elencati);
        QCOMPARE(m_navigatore->Ripetizioni[1].sVoce, QStringLiteral("RipetiQuesiti"));
        QCOMPARE(m_navigatore->Ripetizioni[1].codici, elencati);

        // The screen's language and options, every topic, no time limit.
        QCOMPARE(g_sArea, std::string("F"));
        QVERIFY(g_bRecordErrors);
        QVERIFY(g_bLowerCase);
        QVERIFY(!g_bDontMixAnswers);
        QCOMPARE(g_nArgomento, 0);
        QCOMPARE(g_sArgomento, std::string("TUTTI GLI ARGOMENTI"));
        QCOMPARE(g_nOrdine, static_cast<int>(OrdineSoloErrate));
        QCOMPARE(g_nNumero, 3);
        QCOMPARE(g_nOre, 0);
        QCOMPARE(g_nMinuti, 0);
        QCOMPARE(m_navigatore->Ripetizioni[1].impostazioni, g_oImpostazioni);

        // Like a repeat of the review: the screen's choices are not stored.
        QVERIFY(g_bSaltaSalvataggio);
        QCOMPARE(Impostazioni::LeggiScelte().nArea, salvate.nArea);
        QCOMPARE(Impostazioni::LeggiScelte().nOrdine, salvate.nOrdine);
    }

    // A drill that cannot be made says why over the window that asked and
    // leaves every window and setting as it was.
    void esercizioImpossibile() {
        ScriviStatistiche();
        frmAndamento dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        g_nMinuti = 7;
        Navigatore().Esercita(&dlg, {99999});
        QCOMPARE(m_dialoghi->Richieste.size(), 1);
        QCOMPARE(m_dialoghi->Richieste[0].parent, static_cast<QWidget*>(&dlg));
        QVERIFY(m_dialoghi->Messaggi()[0].sTesto.startsWith(
            QStringLiteral("Impossibile ripetere i quesiti: ")));
        QVERIFY(dlg.isVisible());
        QVERIFY(!g_oQuesiti);
        QCOMPARE(g_nMinuti, 7);
        QVERIFY(!m_navigatore->Chiamate.contains(QStringLiteral("ApriTest")));
    }
};

QTEST_MAIN(TestEsercizio)
#include "tst_esercizio.moc"
