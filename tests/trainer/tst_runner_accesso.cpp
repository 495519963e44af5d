// The test window for users without a mouse, with a screen reader or on a
// small screen: the keys of the side buttons, the names screen readers
// read, answers a screen reader can press, Tab and the focus frame, the
// alerts, the layout scaled down to the client area, and the
// notices that must wait for the window or report a statistics file that
// cannot be written.

#include "bank/encoding.h"
#include "trainer/logic/globals.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "desktop/fuoco.h"
#include "trainer/ui/frmmain.h"
#include "trainer/ui/frmmessage.h"
#include "trainer/ui/navigatore.h"
#include "trainer/ui/runner_logic.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace ModGlobal;

namespace {

class cNavigatoreFinto : public INavigatore {
public:
    cNavigatoreFinto() { ImpostaNavigatore(this); }
    ~cNavigatoreFinto() override { ImpostaNavigatore(nullptr); }
    void ApriStart() override {}
    void ApriTest() override {}
    void ApriStatistiche(QWidget*) override {}
    void CaricaSessione(frmStart&) override {}
    void ConsegnaStampa(frmStart&) override {}
    void LanciaStampaInSospeso(frmStart&) override {}
    // The review opens as in the program; the rest is not reached here.
    void ApriRevisione(const ModRevisione::cRevisione& r) override { Finestre::ApriRevisione(r); }
    void ApriAndamento(QWidget*) override {}
    void RipetiQuesiti(QWidget*, const std::vector<int>&, const cImpostazioniTest&) override {}
    void Esercita(QWidget*, const std::vector<int>&) override {}
};

struct cDomanda {
    int nIDGazzetta = 0;
    int nCorretta = 1;
    int nDifficolta = 0;
    std::string sTesto;
    std::vector<std::string> risposte;
};

// Closes every feedback dialog as soon as its modal loop runs.
class cChiudiEsiti : public QObject {
public:
    cChiudiEsiti() {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [] {
            if (auto* dlg = qobject_cast<frmMessage*>(QApplication::activeModalWidget()))
                dlg->accept();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

QString Nome(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i != nullptr ? i->text(QAccessible::Name) : QStringLiteral("<nessuna interfaccia>");
}

} // namespace

class TstRunnerAccesso : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<zel7test::cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<cNavigatoreFinto> m_nav;
    std::unique_ptr<cChiudiEsiti> m_esiti;
    QPointer<frmMain> m_runner;

    QString PercorsoStatistiche() const {
        return QString::fromStdString((*m_amb / "zel7.dat.rec").string());
    }

    void Prepara(const std::vector<cDomanda>& domande, int nNumRisposte = 4,
                 bool bStatistiche = true) {
        auto doc = std::make_unique<cDocumento>();
        auto arg = doc->Argomenti().Add("Diritto amministrativo");
        doc->SetNumRisposte(nNumRisposte);
        int nCodice = 0;
        for (const cDomanda& d : domande) {
            auto q = doc->Quesiti().Add(++nCodice);
            q->IDGazzetta = d.nIDGazzetta;
            q->RispostaCorretta = d.nCorretta;
            q->Difficolta = d.nDifficolta;
            q->Descrizione = ModEncoding::CodificaTesto(d.sTesto);
            for (std::size_t k = 0; k < d.risposte.size(); ++k)
                q->SetRisposta(static_cast<int>(k) + 1, ModEncoding::CodificaTesto(d.risposte[k]));
            q->SetArgomento(arg);
        }
        g_oRecordBase = std::make_unique<cRecordBase>();
        if (bStatistiche) {
            doc->InitializeRecordBase(PercorsoStatistiche().toStdString());
            QVERIFY(g_oRecordBase->OpenExisting(PercorsoStatistiche().toStdString()));
        }
        g_oQuesiti = std::make_unique<cQuesiti>(doc->Quesiti());
        g_oDocumento = std::move(doc);
    }

    static std::vector<cDomanda> Domande(int nRisposte = 4, int nDifficoltaPrima = 1) {
        std::vector<std::string> r = {"Gli elettori", "Il prefetto", "Il consiglio",
                                      "Il governo", "Nessuno"};
        r.resize(static_cast<std::size_t>(nRisposte));
        return {{1201, 2, nDifficoltaPrima, "Chi nomina il sindaco?", r},
                {1202, 3, 2, "Quale organo approva il bilancio?", r},
                {1203, 1, 3, "Quanti anni dura il mandato?", r}};
    }

    frmMain* Apri(QSize dimensione = QSize(1280, 900)) {
        m_runner = new frmMain;
        m_runner->resize(dimensione);
        m_runner->show();
        return m_runner;
    }

    template <typename T = QWidget> T* W(const QString& nome) const {
        return m_runner->findChild<T*>(nome);
    }

    cRecordSpec Record(int nCodice) const {
        cRecordBase base;
        if (!base.OpenExisting(PercorsoStatistiche().toStdString()))
            return {};
        return base.ReadRecord(nCodice);
    }

    // The elements the layout places, in client coordinates.
    QList<QPair<QString, QRect>> Elementi(int nBox) const {
        QList<QPair<QString, QRect>> l;
        const auto aggiungi = [&](const QString& nome) {
            QWidget* w = W(nome);
            l.append({nome, QRect(w->mapTo(m_runner, QPoint(0, 0)), w->size())});
        };
        for (const char* nome :
             {"picTop", "lbNumero", "lbContaRisposte", "lbArgomento", "lbQuesito", "cmdSalva",
              "cmdRispDopo", "cmdRispostaCorretta", "picErrata", "cmdAddRipetere",
              "picStatDomanda", "lbnVisual", "lbnErrate"})
            aggiungi(QString::fromLatin1(nome));
        for (int i = 0; i < nBox; ++i) {
            aggiungi(QStringLiteral("picBoxRisposta%1").arg(i));
            aggiungi(QStringLiteral("lbRisposta%1").arg(i));
        }
        return l;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_amb = std::make_unique<zel7test::cAmbienteProva>();
        g_nPosizione = -1;
        g_nEsatte = 0;
        g_nOre = 0;
        g_nMinuti = 0;
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_nav = std::make_unique<cNavigatoreFinto>();
        m_esiti = std::make_unique<cChiudiEsiti>();
    }

    void cleanup() {
        delete m_runner.data();
        m_esiti.reset();
        m_nav.reset();
        m_dialoghi.reset();
        m_amb.reset();
    }

    // Each side button has a key; the Part's keys keep their meaning and a
    // modifier turns the new keys off.
    void tastiDeiPulsanti_data() {
        QTest::addColumn<int>("nTasto");
        QTest::addColumn<int>("nModificatori");
        QTest::addColumn<QString>("sEffetto");
        QTest::newRow("F2 registra") << int(Qt::Key_F2) << 0 << QStringLiteral("salva");
        QTest::newRow("F4 contrassegna") << int(Qt::Key_F4) << 0 << QStringLiteral("contrassegno");
        QTest::newRow("F5 risposta corretta")
            << int(Qt::Key_F5) << 0 << QStringLiteral("corretta");
        QTest::newRow("Shift+F2 niente") << int(Qt::Key_F2) << int(Qt::ShiftModifier)
                                         << QStringLiteral("niente");
        QTest::newRow("Ctrl+F4 niente") << int(Qt::Key_F4) << int(Qt::ControlModifier)
                                        << QStringLiteral("niente");
        QTest::newRow("Alt+F5 niente") << int(Qt::Key_F5) << int(Qt::AltModifier)
                                       << QStringLiteral("niente");
    }

    // Found without a mouse: each side button's key on a cap right of it,
    // level with it, over nothing else, at full size and scaled down.
    void tastiAccantoAiPulsanti_data() {
        QTest::addColumn<QSize>("client");
        QTest::newRow("1280x900") << QSize(1280, 900);
        QTest::newRow("1366x768 al 200%") << QSize(683, 324);
    }
    void tastiAccantoAiPulsanti() {
        QFETCH(QSize, client);
        Prepara(Domande());
        g_nMinuti = 45;
        Apri(client);
        const std::pair<const char*, const char*> tasti[] = {
            {"lbTastoSalva", "cmdSalva"},
            {"lbTastoRispDopo", "cmdRispDopo"},
            {"lbTastoContrassegno", "cmdAddRipetere"},
            {"lbTastoRispostaCorretta", "cmdRispostaCorretta"},
        };
        const char* testi[] = {"F2", "F3", "F4", "F5"};
        const auto rett = [this](QWidget* w) {
            return QRect(w->mapTo(m_runner, QPoint(0, 0)), w->size());
        };
        const QList<QPair<QString, QRect>> elementi = Elementi(4);
        for (std::size_t k = 0; k < std::size(tasti); ++k) {
            auto* lb = W<QLabel>(QString::fromLatin1(tasti[k].first));
            QVERIFY2(lb != nullptr && lb->isVisible(), tasti[k].first);
            QCOMPARE(lb->text(), QString::fromLatin1(testi[k]));
            const QRect r = rett(lb);
            const QRect pulsante = rett(W(QString::fromLatin1(tasti[k].second)));
            QVERIFY2(r.left() > pulsante.right(), tasti[k].first);
            QVERIFY2(r.center().y() >= pulsante.top() && r.center().y() <= pulsante.bottom(),
                     tasti[k].first);
            // The whole text shows.
            QVERIFY2(lb->fontMetrics().horizontalAdvance(lb->text()) <= lb->contentsRect().width(),
                     tasti[k].first);
            for (const auto& e : elementi)
                if (e.first != QLatin1String("picErrata"))
                    QVERIFY2(!r.intersects(e.second), qPrintable(QLatin1String(tasti[k].first) +
                                                                 QStringLiteral(" / ") + e.first));
            QVERIFY(m_runner->rect().contains(r));
        }
    }

    void tastiDeiPulsanti() {
        QFETCH(int, nTasto);
        QFETCH(int, nModificatori);
        QFETCH(QString, sEffetto);
        Prepara(Domande());
        Apri();
        // The key reaches the runner whichever control has the focus.
        QTest::keyClick(W(QStringLiteral("cmdRispDopo")), Qt::Key(nTasto),
                        Qt::KeyboardModifiers(nModificatori));

        const auto& richieste = m_dialoghi->Richieste;
        if (sEffetto == QLatin1String("salva")) {
            QCOMPARE(richieste.size(), 1);
            QCOMPARE(richieste[0].tipo, cDialogServiceFinto::Tipo::SalvaFile);
            QCOMPARE(richieste[0].file.sTitolo, QStringLiteral("Registra sessione"));
        } else if (sEffetto == QLatin1String("contrassegno")) {
            QVERIFY(richieste.isEmpty());
            QCOMPARE(Record(1).bnUltimoEsito, 2);
            QCOMPARE(W<QPushButton>(QStringLiteral("cmdAddRipetere"))->text(),
                     QStringLiteral("Clicca qui per rimuoverla dalla lista"));
        } else if (sEffetto == QLatin1String("corretta")) {
            QCOMPARE(richieste.size(), 1);
            QCOMPARE(richieste[0].messaggio.sTesto,
                     QStringLiteral("La risposta corretta per questa domanda è la 'B'."));
        } else {
            QVERIFY(richieste.isEmpty());
            QCOMPARE(Record(1).bnUltimoEsito, 0);
        }
        // Nothing of it answers or moves on.
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 0);
        QVERIFY(W<QLabel>(QStringLiteral("lbNumero"))->text().startsWith(
            QStringLiteral("Quesito n.1 ")));
    }

    void tastiNeiSuggerimenti_data() {
        QTest::addColumn<QString>("sPulsante");
        QTest::addColumn<QString>("sTasto");
        QTest::newRow("registra") << QStringLiteral("cmdSalva") << QStringLiteral("(F2)");
        QTest::newRow("dopo") << QStringLiteral("cmdRispDopo") << QStringLiteral("(F3)");
        QTest::newRow("contrassegno") << QStringLiteral("cmdAddRipetere") << QStringLiteral("(F4)");
        QTest::newRow("corretta") << QStringLiteral("cmdRispostaCorretta")
                                  << QStringLiteral("(F5)");
        QTest::newRow("risposta A") << QStringLiteral("picBoxRisposta0")
                                    << QStringLiteral("(tasto A)");
    }

    void tastiNeiSuggerimenti() {
        QFETCH(QString, sPulsante);
        QFETCH(QString, sTasto);
        Prepara(Domande());
        Apri();
        QVERIFY2(W(sPulsante)->toolTip().endsWith(sTasto), qPrintable(W(sPulsante)->toolTip()));
    }

    // What a screen reader reads for the runner's elements.
    void nomiAccessibili() {
        g_nMinuti = 45;
        Prepara(Domande());
        Apri();
        QCOMPARE(Nome(W(QStringLiteral("picBoxRisposta0"))),
                 QStringLiteral("Risposta A: Gli elettori"));
        QCOMPARE(Nome(W(QStringLiteral("picBoxRisposta3"))), QStringLiteral("Risposta D: Il governo"));
        QCOMPARE(Nome(W(QStringLiteral("lbQuesito"))),
                 QStringLiteral("Quesito n.1 su 3: Chi nomina il sindaco?"));
        QCOMPARE(Nome(W(QStringLiteral("lbContaRisposte"))),
                 QStringLiteral("Punteggio: Risposte esatte: 0 su 0"));
        QCOMPARE(Nome(W(QStringLiteral("lbTempo"))), QStringLiteral("Tempo residuo: 00:45:00"));
        QCOMPARE(Nome(W(QStringLiteral("lbDifficolta"))), QStringLiteral("Difficoltà: facile"));
        QCOMPARE(Nome(W(QStringLiteral("lbnVisual"))), QStringLiteral("Visualizzazioni: 0"));
        QCOMPARE(Nome(W(QStringLiteral("cmdSalva"))), QStringLiteral("Registra sessione"));
        QCOMPARE(Nome(W(QStringLiteral("cmdRispostaCorretta"))),
                 QStringLiteral("Mostra la risposta corretta"));

        // They follow the question on screen.
        QTest::keyClick(m_runner, Qt::Key_B);
        QCOMPARE(Nome(W(QStringLiteral("picBoxRisposta2"))),
                 QStringLiteral("Risposta C: Il consiglio"));
        QCOMPARE(Nome(W(QStringLiteral("lbQuesito"))),
                 QStringLiteral("Quesito n.2 su 3: Quale organo approva il bilancio?"));
        QCOMPARE(Nome(W(QStringLiteral("lbContaRisposte"))),
                 QStringLiteral("Punteggio: Risposte esatte: 1 su 1  (100%)"));

        // No control without a name.
        for (QWidget* w : m_runner->findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) != nullptr ||
                w->objectName().startsWith(QLatin1String("picBoxRisposta")))
                QVERIFY2(!Nome(w).isEmpty(), qPrintable(w->objectName()));
        }
    }

    // Each answer is a push button for a screen reader: its name, its press
    // action first (the default one), and the action answers it like a
    // click. A hidden box offers nothing.
    void risposteDaPremere_data() {
        QTest::addColumn<int>("nRisposte");
        QTest::addColumn<int>("nPremuta");
        QTest::newRow("4 risposte, A") << 4 << 0;
        QTest::newRow("4 risposte, D") << 4 << 3;
        QTest::newRow("5 risposte, E") << 5 << 4;
    }
    void risposteDaPremere() {
        QFETCH(int, nRisposte);
        QFETCH(int, nPremuta);
        Prepara(Domande(nRisposte), nRisposte);
        Apri();
        const char* nomi[] = {"Risposta A: Gli elettori", "Risposta B: Il prefetto",
                              "Risposta C: Il consiglio", "Risposta D: Il governo",
                              "Risposta E: Nessuno"};
        for (int i = 0; i < 5; ++i) {
            QWidget* box = W(QStringLiteral("picBoxRisposta%1").arg(i));
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
            QVERIFY(a != nullptr);
            QAccessibleActionInterface* azioni = a->actionInterface();
            QVERIFY(azioni != nullptr);
            if (i >= nRisposte) {
                QVERIFY(!azioni->actionNames().contains(QAccessibleActionInterface::pressAction()));
                continue;
            }
            QCOMPARE(a->role(), QAccessible::Button);
            QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(nomi[i]));
            QVERIFY(a->state().focusable);
            // Read as one object: strip, letter and text are its drawing.
            QCOMPARE(a->childCount(), 0);
            QCOMPARE(azioni->actionNames().value(0), QAccessibleActionInterface::pressAction());
            QCOMPARE(azioni->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                     QStringList{QString(QChar(u'A' + i))});
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(
            W(QStringLiteral("picBoxRisposta%1").arg(nPremuta)));
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The reader's call returns before the feedback dialog's modal loop
        // starts; the answer follows from the event loop.
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 0);
        QTRY_COMPARE(g_oQuesiti->Item(1)->RispostaData, nPremuta + 1);
        // Right is B: recorded as a click records it, and the test moves on.
        QCOMPARE(Record(1).nEsatte, 0);
        QCOMPARE(Record(1).nSbagliate, 1);
        QVERIFY(W<QLabel>(QStringLiteral("lbNumero"))->text().startsWith(
            QStringLiteral("Quesito n.2 ")));
        // The names follow the next question; the hidden box stays out of reach.
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(nomi[nPremuta]));
        if (nRisposte == 4) {
            QAccessibleInterface* e =
                QAccessible::queryAccessibleInterface(W(QStringLiteral("picBoxRisposta4")));
            e->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QTest::qWait(20);
            QCOMPARE(g_oQuesiti->Item(2)->RispostaData, 0);
        }
    }

    // The side buttons too are push buttons whose press action presses
    // them, after the reader's call has returned.
    void pulsantiDaPremere_data() {
        QTest::addColumn<QString>("sPulsante");
        QTest::addColumn<QString>("sNome");
        QTest::newRow("registra") << QStringLiteral("cmdSalva") << QStringLiteral("Registra sessione");
        QTest::newRow("dopo") << QStringLiteral("cmdRispDopo") << QStringLiteral("Rispondi dopo");
        QTest::newRow("contrassegno") << QStringLiteral("cmdAddRipetere")
                                      << QStringLiteral("Clicca qui per contrassegnare questo "
                                                        "quesito come \"ERRATO\"");
        QTest::newRow("corretta") << QStringLiteral("cmdRispostaCorretta")
                                  << QStringLiteral("Mostra la risposta corretta");
    }
    void pulsantiDaPremere() {
        QFETCH(QString, sPulsante);
        QFETCH(QString, sNome);
        Prepara(Domande());
        Apri();
        auto* pulsante = W<QPushButton>(sPulsante);
        QSignalSpy premuto(pulsante, &QPushButton::clicked);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(pulsante);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), sNome);
        QVERIFY(a->state().focusable);
        QCOMPARE(a->actionInterface()->actionNames().value(0),
                 QAccessibleActionInterface::pressAction());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(premuto.count(), 0);
        QTRY_COMPARE(premuto.count(), 1);
    }

    // Tab goes through the visible answers, then down the side column, and
    // back with Shift+Tab; whatever has the focus has the frame. The window
    // opens with the focus on itself and no frame, as drawn, and a click on
    // an answer gives the focus back to the window, as before.
    void tabEFuoco_data() {
        QTest::addColumn<int>("nRisposte");
        QTest::newRow("4 risposte") << 4;
        QTest::newRow("5 risposte") << 5;
    }
    void tabEFuoco() {
        QFETCH(int, nRisposte);
        Prepara(Domande(nRisposte), nRisposte);
        Apri();
        m_runner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_runner));
        auto* cornice = m_runner->findChild<cCorniceFuoco*>(QStringLiteral("corniceFuoco"));
        QVERIFY(cornice != nullptr);
        QCOMPARE(QApplication::focusWidget(), m_runner.data());
        QVERIFY(!cornice->isVisible());

        QStringList attesi;
        for (int i = 0; i < nRisposte; ++i)
            attesi << QStringLiteral("picBoxRisposta%1").arg(i);
        attesi << QStringLiteral("cmdSalva") << QStringLiteral("cmdRispDopo")
               << QStringLiteral("cmdAddRipetere") << QStringLiteral("cmdRispostaCorretta");
        const auto controlla = [&](const QString& sAtteso) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f != nullptr);
            QCOMPARE(f->objectName(), sAtteso);
            QCOMPARE(cornice->Bersaglio(), f);
            QVERIFY(cornice->isVisible());
            const QRect r(f->mapTo(m_runner, QPoint(0, 0)), f->size());
            QVERIFY(cornice->geometry().contains(r));
            QVERIFY(cornice->geometry() != r);
        };
        for (const QString& sAtteso : attesi) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            controlla(sAtteso);
        }
        for (qsizetype k = attesi.size() - 2; k >= 0; --k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            controlla(attesi[k]);
        }
        // Nothing of it answered.
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 0);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // on B
        QWidget* c = W(QStringLiteral("picBoxRisposta2"));
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 3);
        // As a click anywhere in the window: the focus goes to the window
        // itself, and the frame goes with it.
        QCOMPARE(m_runner->focusWidget(), m_runner.data());
    }

    // Space or Enter on the answer with the focus answers it; with Ctrl,
    // Alt or Shift they do not. The letters keep answering their own
    // answer wherever the focus is, and Space and Enter press a side button.
    void tastiSullaRisposta_data() {
        QTest::addColumn<QString>("sFuoco");
        QTest::addColumn<int>("nTasto");
        QTest::addColumn<int>("nModificatori");
        QTest::addColumn<int>("nRispostaData");
        const QString c = QStringLiteral("picBoxRisposta2");
        QTest::newRow("Spazio") << c << int(Qt::Key_Space) << 0 << 3;
        QTest::newRow("Invio") << c << int(Qt::Key_Return) << 0 << 3;
        QTest::newRow("Invio del tastierino")
            << c << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 3;
        QTest::newRow("Ctrl+Spazio niente") << c << int(Qt::Key_Space) << int(Qt::ControlModifier)
                                           << 0;
        QTest::newRow("Alt+Invio niente") << c << int(Qt::Key_Return) << int(Qt::AltModifier) << 0;
        QTest::newRow("Maiuscolo+Spazio niente")
            << c << int(Qt::Key_Space) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("lettera A su C") << c << int(Qt::Key_A) << 0 << 1;
        QTest::newRow("Maiuscolo+D su C") << c << int(Qt::Key_D) << int(Qt::ShiftModifier) << 4;
        QTest::newRow("Ctrl+A su C niente") << c << int(Qt::Key_A) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Spazio sul contrassegno")
            << QStringLiteral("cmdAddRipetere") << int(Qt::Key_Space) << 0 << 0;
        QTest::newRow("Invio sul contrassegno")
            << QStringLiteral("cmdAddRipetere") << int(Qt::Key_Return) << 0 << 0;
    }
    void tastiSullaRisposta() {
        QFETCH(QString, sFuoco);
        QFETCH(int, nTasto);
        QFETCH(int, nModificatori);
        QFETCH(int, nRispostaData);
        Prepara(Domande());
        Apri();
        m_runner->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_runner));
        QWidget* fuoco = W(sFuoco);
        fuoco->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), fuoco);
        // Sent to the control with the focus, as the keyboard does; press
        // and release, as keys come.
        QTest::keyClick(fuoco, Qt::Key(nTasto), Qt::KeyboardModifiers(nModificatori));
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, nRispostaData);
        QCOMPARE(W<QLabel>(QStringLiteral("lbNumero"))->text().startsWith(
                     QStringLiteral("Quesito n.2 ")),
                 nRispostaData != 0);
        if (sFuoco == QLatin1String("cmdAddRipetere"))
            QCOMPARE(Record(1).bnUltimoEsito, 2);
        // The focus stays on its control for the next question.
        QCOMPARE(m_runner->focusWidget(), fuoco);
    }

    // A key held down answers one question, not the next ones as well.
    void spazioTenutoRispondeUnaVolta() {
        Prepara(Domande());
        Apri();
        QWidget* a = W(QStringLiteral("picBoxRisposta0"));
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(a, &premuto);
        QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                           true);
        QApplication::sendEvent(a, &ripetuto);
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 1);
        QCOMPARE(g_oQuesiti->Item(2)->RispostaData, 0);
    }

    // The feedback is an alert, read at once with its outcome.
    void esitoComeAvviso() {
        Prepara(Domande());
        Apri();
        m_esiti.reset(); // this test looks at the dialog itself
        QString sRuolo;
        QString sNome;
        QString sDescrizione;
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<frmMessage*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(dlg);
            QVERIFY(i);
            sRuolo = i->role() == QAccessible::AlertMessage ? QStringLiteral("avviso")
                                                            : QString::number(i->role());
            sNome = i->text(QAccessible::Name);
            sDescrizione = i->text(QAccessible::Description);
            dlg->accept();
        });
        QTest::keyClick(m_runner, Qt::Key_A); // wrong: B is right
        QCOMPARE(sRuolo, QStringLiteral("avviso"));
        QCOMPARE(sNome, QStringLiteral("Esito risposta"));
        QCOMPARE(sDescrizione, QStringLiteral("Risposta errata! La risposta corretta è la 'B'"));
    }

    // The final message is a message box, an alert for screen readers.
    void messaggioFinaleComeAvviso() {
        Prepara(Domande());
        Apri();
        m_dialoghi.reset(); // the real message box
        QString sRuolo;
        QString sTesto;
        QTimer chiudi;
        chiudi.setInterval(0);
        connect(&chiudi, &QTimer::timeout, this, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* dlg = qobject_cast<frmMessage*>(w)) {
                dlg->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                // Only the final message; any later question is declined.
                if (box->text().contains(QStringLiteral("TEST COMPLETATO"))) {
                    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(box);
                    sRuolo = i->role() == QAccessible::AlertMessage ? QStringLiteral("avviso")
                                                                    : QString::number(i->role());
                    sTesto = box->text();
                }
                box->reject();
            }
        });
        chiudi.start();
        for (Qt::Key k : {Qt::Key_B, Qt::Key_C, Qt::Key_A})
            QTest::keyClick(m_runner, k);
        QTRY_VERIFY(!sRuolo.isEmpty());
        QCOMPARE(sRuolo, QStringLiteral("avviso"));
        QVERIFY(sTesto.contains(QStringLiteral("TEST COMPLETATO")));
    }

    // Smaller than the drawn layout: scaled down, everything in the client
    // area, nothing overlapping that did not overlap at full size.
    void layoutScalato_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("nRisposte");
        // Client areas of a maximised window at 150 % and 200 % on the
        // usual screens, less a title bar and a panel.
        for (int nRisposte : {4, 5}) {
            const auto riga = [nRisposte](const char* nome, QSize s) {
                QTest::addRow("%s, %d risposte", nome, nRisposte) << s << nRisposte;
            };
            riga("1280x720 al 150%", QSize(853, 420));
            riga("1280x720 al 200%", QSize(640, 300));
            riga("1366x768 al 200%", QSize(683, 324));
            riga("1600x1000 al 200%", QSize(800, 440));
            riga("1920x1080 al 200%", QSize(960, 480));
            riga("minuscola", QSize(300, 200));
        }
    }

    void layoutScalato() {
        QFETCH(QSize, client);
        QFETCH(int, nRisposte);
        Prepara(Domande(nRisposte), nRisposte);
        Apri(QSize(1280, 1000));
        const auto pieno = Elementi(nRisposte);
        m_runner->resize(client);
        QCOMPARE(m_runner->size(), client);
        const auto scalato = Elementi(nRisposte);

        const QRect area = m_runner->rect();
        for (const auto& e : scalato)
            QVERIFY2(area.contains(e.second), qPrintable(e.first));
        for (qsizetype i = 0; i < scalato.size(); ++i) {
            for (qsizetype j = i + 1; j < scalato.size(); ++j) {
                // A label sized to its text may reach a pixel further.
                if (!pieno[i].second.intersects(pieno[j].second))
                    QVERIFY2(!scalato[i].second.adjusted(0, 0, -1, -1).intersects(
                                 scalato[j].second.adjusted(0, 0, -1, -1)),
                             qPrintable(scalato[i].first + QStringLiteral(" / ") +
                                        scalato[j].first));
            }
        }
        // Fonts shrink with the layout.
        const double dFont = W<QLabel>(QStringLiteral("lbRisposta0"))->font().pointSizeF();
        QVERIFY(dFont < 11);

        // Back at a size that fits, the drawn layout holds again.
        m_runner->resize(1280, 1000);
        QCOMPARE(Elementi(nRisposte), pieno);
        QCOMPARE(W<QLabel>(QStringLiteral("lbRisposta0"))->font().pointSizeF(), 11.0);
    }

    // The answer boxes stay reachable by pointer in a scaled window.
    void puntatoreInFinestraScalata() {
        Prepara(Domande());
        Apri(QSize(640, 300));
        QWidget* box = W(QStringLiteral("picBoxRisposta3"));
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 4);
    }

    // The cancelled-question notice waits for the window, and comes centred
    // on it (its parent).
    void annullatoSoloAFinestraAperta() {
        Prepara(Domande(4, 9));
        bool bVisibile = false;
        QWidget* genitore = nullptr;
        m_dialoghi->AllaDomanda = [&](const cMessaggio&) {
            bVisibile = m_runner && m_runner->isVisible();
            genitore = m_dialoghi->Richieste.last().parent;
        };
        m_runner = new frmMain;
        QCoreApplication::processEvents();
        QVERIFY(m_dialoghi->Messaggi().isEmpty());
        m_runner->resize(1280, 900);
        m_runner->show();
        QTRY_COMPARE(m_dialoghi->Messaggi().size(), 1);
        QCOMPARE(m_dialoghi->Messaggi()[0].sTitolo, QStringLiteral("Quesito annullato"));
        QVERIFY(m_dialoghi->Messaggi()[0].sTesto.endsWith(QStringLiteral("--B--")));
        QVERIFY(bVisibile);
        QCOMPARE(genitore, m_runner.data());
        // Once only.
        QTest::qWait(20);
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
    }

    // A resumed test whose first unanswered question is cancelled but whose
    // saved position shows another: no notice for a question not on screen.
    void annullatoNonMostratoSeSostituito() {
        Prepara(Domande(4, 9));
        g_nPosizione = 1; // resume on question 2
        Apri();
        QTest::qWait(20);
        QVERIFY(m_dialoghi->Messaggi().isEmpty());
        QVERIFY(W<QLabel>(QStringLiteral("lbNumero"))->text().startsWith(
            QStringLiteral("Quesito n.2 ")));
    }

    // Without a usable statistics file the mark button says so.
    void contrassegnoSenzaStatistiche() {
        Prepara(Domande(), 4, false);
        Apri();
        QTest::mouseClick(W(QStringLiteral("cmdAddRipetere")), Qt::LeftButton);
        const auto messaggi = m_dialoghi->Messaggi();
        QCOMPARE(messaggi.size(), 1);
        QCOMPARE(messaggi[0].sTitolo, QStringLiteral("Attenzione!"));
        QCOMPARE(messaggi[0].icona, Icona::Errore);
        QVERIFY2(messaggi[0].sTesto.startsWith(
                     QStringLiteral("Impossibile aggiornare il contrassegno del quesito")),
                 qPrintable(messaggi[0].sTesto));
        QVERIFY2(messaggi[0].sTesto.contains(QStringLiteral("zel7.dat.rec\": il file o la "
                                                            "cartella non esiste")),
                 qPrintable(messaggi[0].sTesto));
    }
};

QTEST_MAIN(TstRunnerAccesso)
#include "tst_runner_accesso.moc"
