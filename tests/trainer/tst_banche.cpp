// Several banks side by side: an old data folder taken over untouched, the
// list "Banche dati" from the set-up screen (switch, install, rename,
// remove), the set-up screen of a bank with its own edition (topics,
// language buttons, exam), statistics and logs that never mix, and a saved
// test of another bank.

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "desktop/dialogservice.h"
#include "trainer/logic/statoutente.h"
#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/registro.h"
#include "trainer/logic/sessione.h"
#include "trainer/logic/testoqt.h"
#include "tests/trainer/support/finestre.h"
#include "tests/trainer/support/trainertest.h"
#include "trainer/ui/frmbanche.h"
#include "trainer/ui/frmbanchetolte.h"
#include "trainer/ui/frmcopiesicurezza.h"
#include "trainer/ui/frmstart.h"

using namespace ModGlobal;
using namespace zel7test;

namespace {

// Seven topics, no language block, an exam of 40 questions in 50 minutes,
// at least 10 of them from each of the first two topics; 30 questions a
// topic, official numbers 1..210.
std::string BancaSetteArgomenti() {
    std::vector<std::string> argomenti;
    for (int t = 1; t <= 7; ++t)
        argomenti.push_back("MATERIA " + std::to_string(t));
    std::vector<cDomandaProva> domande;
    for (int t = 1; t <= 7; ++t)
        for (int i = 1; i <= 30; ++i)
            domande.push_back({(t - 1) * 30 + i, t, 0, 1 + i % 4});
    std::string testo = TestoBanca(argomenti, domande);
    // The edition's lines go before the first question.
    const std::size_t q = testo.find("QI:");
    testo.insert(q, "ED:Concorso di prova\r\nES:40,50\r\nEQ:1,0,10\r\nEQ:2,0,10\r\n");
    return testo;
}

// Selects the row of the bank file `sFile` in the list.
void Seleziona(frmBanche* d, const QString& sFile) {
    auto* t = W<QTableWidget>(d, "tblBanche");
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->toolTip() == sFile) {
            t->selectRow(r);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row for ") + sFile));
}

// The mnemonic letters of the buttons and labelled fields of `finestra`,
// lower case, one per control that has one.
QStringList Mnemonici(QWidget* finestra) {
    QStringList lettere;
    const auto lettera = [&lettere](QString testo) {
        testo.replace(QStringLiteral("&&"), QString());
        const qsizetype i = testo.indexOf(QLatin1Char('&'));
        if (i >= 0 && i + 1 < testo.size())
            lettere << testo.mid(i + 1, 1).toLower();
    };
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (b->window() == finestra)
            lettera(b->text());
    for (QLabel* l : finestra->findChildren<QLabel*>())
        if (l->window() == finestra && l->buddy() != nullptr)
            lettera(l->text());
    return lettere;
}

void Immagine(QWidget* w, const QString& nome) {
    if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
        w->grab().save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(cartella), nome));
}

} // namespace

class tst_banche : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<cNavigatoreFinto> m_nav;

    frmStart* ApriStart() {
        Finestre::ApriStart();
        return StartAperto();
    }

    // Installs the seven-topic bank as "prova" beside the standard one.
    void InstallaProva() {
        ScriviFile(*m_amb / "prova.txt", BancaSetteArgomenti());
        const ModBancaCorrente::cEsito e = ModBancaCorrente::InstallaDaFile(
            QString::fromStdString((*m_amb / "prova.txt").string()), QStringLiteral("prova"));
        QVERIFY2(e.ok, qPrintable(e.sTesto));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_amb = std::make_unique<cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_nav = std::make_unique<cNavigatoreFinto>();
    }

    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<frmStart*>(w)) {
                g_bSaltaSalvataggio = true;
                f->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_nav.reset();
        m_dialoghi.reset();
        m_amb.reset();
    }

    // An existing user's folder: bank, statistics and log become the first
    // bank of the list, and nothing is moved, renamed or changed.
    void vecchiaCartellaRestaComEra() {
        ScriviFile(*m_amb / "zel7.dat.rec", std::string(20 * 60, '\x01'));
        ScriviFile(*m_amb / "zel7.log", "DOM:01/01/2026 10:00:00|0|zel7.dat|0|0|False|True|False|0|\r\n");
        const auto file = {"zel7.dat", "zel7.dat.rec", "zel7.log"};
        QList<QByteArray> prima;
        for (const char* f : file)
            prima << Impronta(*m_amb / f);

        ModBancaCorrente::Usa(ModBancaCorrente::FileRicordato(), false);
        QCOMPARE(g_sFileDati, std::string("zel7.dat"));
        frmStart* f = ApriStart();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Quorvia - Banca dati ZEL7"));
        int nRighe = -1;
        AllaFinestra<frmBanche>([&](frmBanche* d) {
            nRighe = W<QTableWidget>(d, "tblBanche")->rowCount();
            QVERIFY(!W<QPushButton>(d, "cmdUsa")->isEnabled()); // already in use
            QVERIFY(!W<QPushButton>(d, "cmdTogli")->isEnabled());
            d->reject();
        });
        QTest::mouseClick(W<QPushButton>(f, "cmdBanche"), Qt::LeftButton);
        QCOMPARE(nRighe, 1);
        QList<QByteArray> dopo;
        for (const char* x : file)
            dopo << Impronta(*m_amb / x);
        QCOMPARE(dopo, prima);
        QCOMPARE(std::distance(std::filesystem::directory_iterator(m_amb->Cartella()),
                               std::filesystem::directory_iterator()),
                 3);
    }

    // Switching banks replaces the owner of the user's state whole: what a
    // window asks next is the new bank's, its log read afresh, never the
    // old bank's kept figures.
    void cambioBancaSostituisceLoStato() {
        InstallaProva();
        ModBancaCorrente::Usa("zel7.dat", false);
        ModGlobal::RegistraRisposta(1, false);
        {
            cStatoUtente& zel7 = ModStatoUtente::StatoUtente();
            QCOMPARE(zel7.Banco()->Argomenti().Count(), 10);
            QCOMPARE(zel7.Log().nRisposte, std::int64_t(1));
            QCOMPARE(zel7.UltimoErrore().size(), std::size_t(2));
        }
        ModBancaCorrente::Usa("prova.dat", false);
        cStatoUtente& prova = ModStatoUtente::StatoUtente();
        QCOMPARE(prova.Banco()->Argomenti().Count(), 7);
        QCOMPARE(prova.Log().nRisposte, std::int64_t(0));
        QVERIFY(prova.UltimoErrore().empty());
        QCOMPARE(prova.LettureLog(), 1);
        // Back to the first bank: its answer again, from its own log.
        ModBancaCorrente::Usa("zel7.dat", false);
        QCOMPARE(ModStatoUtente::StatoUtente().Log().nRisposte, std::int64_t(1));
    }

    // The list switches banks: the set-up screen reopens with the new bank's
    // topics, no language to choose, its exam, its name in the title, and
    // each bank keeps its own choices.
    void laListaCambiaBanca() {
        InstallaProva();
        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        W<QListWidget>(f, "lstArgomenti")->setCurrentRow(3);
        AllaFinestra<frmBanche>([](frmBanche* d) {
            Seleziona(d, QStringLiteral("prova.dat"));
            if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
                d->grab().save(QStringLiteral("%1/banche_elenco.png").arg(cartella));
            QTest::mouseClick(W<QPushButton>(d, "cmdUsa"), Qt::LeftButton);
        });
        QTest::mouseClick(W<QPushButton>(f, "cmdBanche"), Qt::LeftButton);
        QCOMPARE(g_sFileDati, std::string("prova.dat"));
        QCOMPARE(Impostazioni::Leggi(ModBancaCorrente::kBanca, {}), QStringLiteral("prova.dat"));
        ScattaTimer(f, QStringLiteral("timRestarter"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmStart* g = StartAperto();
        QVERIFY(g);
        QVERIFY(g != f);
        QCOMPARE(g->windowTitle(), QStringLiteral("Quorvia - prova"));
        QCOMPARE(W<QListWidget>(g, "lstArgomenti")->count(), 8);
        QCOMPARE(W<QListWidget>(g, "lstArgomenti")->item(1)->text(), QStringLiteral("MATERIA 1"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!W<QPushButton>(g, qPrintable(QStringLiteral("optArea%1").arg(i)))->isEnabled());
        QVERIFY(g_sArea.empty());
        // The exam: 40 questions in 50 minutes.
        W<QComboBox>(g, "cbOrdine")->setCurrentIndex(OrdineEsame);
        QCOMPARE(W<QComboBox>(g, "cbNumero")->currentText(), QStringLiteral("40"));
        QCOMPARE(W<QLineEdit>(g, "txtOre")->text(), QStringLiteral("0"));
        QCOMPARE(W<QLineEdit>(g, "txtMin")->text(), QStringLiteral("50"));
        if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
            g->grab().save(QStringLiteral("%1/banche_start_prova.png").arg(cartella));
        W<QComboBox>(g, "cbOrdine")->setCurrentIndex(OrdineCasuale);
        W<QListWidget>(g, "lstArgomenti")->setCurrentRow(5);

        // And back: the first bank's choice is still its own.
        AllaFinestra<frmBanche>([](frmBanche* d) {
            Seleziona(d, QStringLiteral("zel7.dat"));
            QTest::mouseClick(W<QPushButton>(d, "cmdUsa"), Qt::LeftButton);
        });
        QTest::mouseClick(W<QPushButton>(g, "cmdBanche"), Qt::LeftButton);
        ScattaTimer(g, QStringLiteral("timRestarter"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmStart* h = StartAperto();
        QVERIFY(h);
        QCOMPARE(W<QListWidget>(h, "lstArgomenti")->count(), 11);
        QCOMPARE(W<QListWidget>(h, "lstArgomenti")->currentRow(), 3);
        QVERIFY(W<QPushButton>(h, "optArea0")->isEnabled());
        QCOMPARE(Impostazioni::Leggi(ModBancaCorrente::kBanca, {}), QStringLiteral("zel7.dat"));
    }

    // The exam simulation of the bank's own edition draws 40 questions by
    // its quotas, and a bank without languages excludes none.
    void esameDellaBancaPropria() {
        InstallaProva();
        ModBancaCorrente::Usa("prova.dat", false);
        SemeFisso seme(5, true);
        cImpostazioniTest s;
        s.nOrdine = OrdineEsame;
        s.sArea = "F";
        QVERIFY(EstraiQuesiti(s).empty());
        QCOMPARE(g_oQuesiti->Count(), 40);
        int n1 = 0, n2 = 0;
        for (const QuesitoPtr& q : *g_oQuesiti) {
            n1 += q->Argomento()->Codice == 1;
            n2 += q->Argomento()->Codice == 2;
        }
        QVERIFY(n1 >= 10 && n2 >= 10);
        RilasciaTest();
        s.nOrdine = OrdineCasuale;
        QVERIFY(EstraiQuesiti(s).empty());
        QCOMPARE(g_oQuesiti->Count(), 210);
        RilasciaTest();
    }

    // Answers in one bank never touch the other's statistics or log.
    void statisticheELogNonSiMescolano() {
        InstallaProva();
        cImpostazioniTest s;
        s.nOrdine = OrdineCasuale;
        s.nNumero = 5;

        ModBancaCorrente::Usa("zel7.dat", false);
        QVERIFY(EstraiQuesiti(s).empty());
        RegistraEstrazione();
        for (const QuesitoPtr& q : *g_oQuesiti)
            RegistraRisposta(q->Codice, true);
        RilasciaTest();
        const QByteArray recA = Impronta(*m_amb / "zel7.dat.rec");
        const QByteArray logA = Impronta(*m_amb / "zel7.log");
        QVERIFY(!recA.isEmpty() && !logA.isEmpty());

        ModBancaCorrente::Usa("prova.dat", false);
        QVERIFY(EstraiQuesiti(s).empty());
        RegistraEstrazione();
        for (const QuesitoPtr& q : *g_oQuesiti)
            RegistraRisposta(q->Codice, false);
        RilasciaTest();

        QCOMPARE(Impronta(*m_amb / "zel7.dat.rec"), recA);
        QCOMPARE(Impronta(*m_amb / "zel7.log"), logA);
        QVERIFY(std::filesystem::is_regular_file(*m_amb / "prova.dat.rec"));
        const std::string logB = LeggiFile(*m_amb / "prova.log");
        QVERIFY(logB.find("|prova.dat|") != std::string::npos);
        QVERIFY(logB.find("|zel7.dat|") == std::string::npos);
        QCOMPARE(std::filesystem::file_size(*m_amb / "prova.dat.rec"), std::uintmax_t{210 * 20});
    }

    // Install, rename and remove from the list, with the dialogs answered.
    void installaRinominaTogli() {
        ScriviFile(*m_amb / "nuova.txt", BancaSetteArgomenti());
        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        m_dialoghi->AccodaFile(QString::fromStdString((*m_amb / "nuova.txt").string()));
        m_dialoghi->AccodaTesto(QStringLiteral("Nuova2025"));
        m_dialoghi->AccodaTesto(QStringLiteral("Concorso 2025"));
        m_dialoghi->AccodaRisposta(Risposta::Ok);  // installed
        m_dialoghi->AccodaRisposta(Risposta::Si);  // remove it
        m_dialoghi->AccodaRisposta(Risposta::Ok);  // removed
        QStringList nomi;
        AllaFinestra<frmBanche>([&nomi](frmBanche* d) {
            QTest::mouseClick(W<QPushButton>(d, "cmdInstalla"), Qt::LeftButton);
            auto* t = W<QTableWidget>(d, "tblBanche");
            QCOMPARE(t->rowCount(), 2);
            QCOMPARE(t->item(t->currentRow(), 0)->toolTip(), QStringLiteral("nuova2025.dat"));
            QTest::mouseClick(W<QPushButton>(d, "cmdRinomina"), Qt::LeftButton);
            for (int r = 0; r < t->rowCount(); ++r)
                nomi << t->item(r, 0)->text();
            Seleziona(d, QStringLiteral("nuova2025.dat"));
            QTest::mouseClick(W<QPushButton>(d, "cmdTogli"), Qt::LeftButton);
            QCOMPARE(t->rowCount(), 1);
            d->reject();
        });
        QTest::mouseClick(W<QPushButton>(f, "cmdBanche"), Qt::LeftButton);
        QVERIFY2(nomi.contains(QStringLiteral("Concorso 2025")), qPrintable(nomi.join(", ")));
        // Removal names the three files, and keeps them as backups.
        bool bNomina = false;
        for (const cMessaggio& m : m_dialoghi->Messaggi())
            bNomina = bNomina || (m.sTesto.contains(QStringLiteral("nuova2025.dat.rec")) &&
                                  m.sTesto.contains(QStringLiteral("nuova2025.log")));
        QVERIFY(bNomina);
        QVERIFY(!std::filesystem::exists(*m_amb / "nuova2025.dat"));
        int nCopie = 0;
        for (const auto& e : std::filesystem::directory_iterator(m_amb->Cartella()))
            nCopie += e.path().filename().string().starts_with("nuova2025.dat.") &&
                      e.path().extension() == ".bak";
        QCOMPARE(nCopie, 1);
        QCOMPARE(g_sFileDati, std::string("zel7.dat"));
    }

    // A bank taken out of the list comes back through "Banche tolte" and its
    // backups: bank, statistics and log byte for byte as they were, and the
    // bank in the list again, chosen.
    void bancaToltaTornaConLaSuaStoria() {
        InstallaProva();
        // A history of its own: a test answered on it.
        ModBancaCorrente::Usa("prova.dat", false);
        cImpostazioniTest s;
        s.nOrdine = OrdineCasuale;
        s.nNumero = 6;
        QVERIFY(EstraiQuesiti(s).empty());
        RegistraEstrazione();
        bool bGiusta = false;
        for (const QuesitoPtr& q : *g_oQuesiti)
            RegistraRisposta(q->Codice, bGiusta = !bGiusta);
        RilasciaTest();
        ModBancaCorrente::Usa("zel7.dat", false);
        QVERIFY(ModBancaCorrente::Rinomina("prova.dat", "Il mio concorso"));
        // Backups of a bank in the list are reached from its row, not as a
        // removed bank.
        ScriviFile(*m_amb / "zel7.dat.rec.20250101-000000.bak", std::string(20 * 60, '\x01'));
        const char* file[] = {"prova.dat", "prova.dat.rec", "prova.log"};
        QList<QByteArray> prima;
        for (const char* f : file) {
            prima << Impronta(*m_amb / f);
            QVERIFY2(!prima.back().isEmpty(), f);
        }

        frmStart* f = ApriStart();
        QVERIFY(f);
        m_dialoghi->AccodaRisposta(Risposta::Si); // remove it
        m_dialoghi->AccodaRisposta(Risposta::Ok); // removed
        m_dialoghi->AccodaRisposta(Risposta::Si); // restore the backup
        m_dialoghi->AccodaRisposta(Risposta::Ok); // restored
        QStringList riga;
        int nRigheDopo = -1;
        QString sNomeDopo;
        bool bTolteAllInizio = true, bTolteDopo = true;
        AllaFinestra<frmBanche>([&](frmBanche* d) {
            auto* t = W<QTableWidget>(d, "tblBanche");
            auto* tolte = W<QPushButton>(d, "cmdTolte");
            bTolteAllInizio = tolte->isEnabled();
            Seleziona(d, QStringLiteral("prova.dat"));
            QTest::mouseClick(W<QPushButton>(d, "cmdTogli"), Qt::LeftButton);
            QCOMPARE(t->rowCount(), 1);
            QVERIFY(tolte->isEnabled());
            Immagine(d, QStringLiteral("banche_con_tolte"));
            d->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), d);
            QuandoSiApre<frmBancheTolte>([&](frmBancheTolte* b) {
                auto* tbl = W<QTableWidget>(b, "tblTolte");
                QCOMPARE(tbl->rowCount(), 1);
                for (int c = 0; c < tbl->columnCount(); ++c)
                    riga << tbl->item(0, c)->text();
                Immagine(b, QStringLiteral("banche_tolte"));
                // The key goes to the window Qt takes as active.
                b->activateWindow();
                QTRY_COMPARE(QApplication::activeWindow(), b);
                QuandoSiApre<frmCopieSicurezza>([](frmCopieSicurezza* c) {
                    QCOMPARE(W<QTableWidget>(c, "tblCopie")->rowCount(), 1);
                    Immagine(c, QStringLiteral("banche_tolte_copie"));
                    QTest::mouseClick(W<QPushButton>(c, "cmdRipristina"), Qt::LeftButton);
                    c->reject();
                });
                // Alt+C, as a user without a mouse would.
                QTest::keyClick(b, Qt::Key_C, Qt::AltModifier);
                QTRY_COMPARE(tbl->rowCount(), 0);
                QVERIFY(W<QLabel>(b, "lbSpiega")->text().contains(QStringLiteral("Non ci sono banche tolte")));
                b->reject();
            });
            // Alt+O opens the removed banks.
            QTest::keyClick(d, Qt::Key_O, Qt::AltModifier);
            QTRY_COMPARE(t->rowCount(), 2);
            nRigheDopo = t->rowCount();
            QCOMPARE(t->item(t->currentRow(), 0)->toolTip(), QStringLiteral("prova.dat"));
            // back under the name the user gave it
            sNomeDopo = t->item(t->currentRow(), 0)->text();
            bTolteDopo = tolte->isEnabled();
            d->reject();
        });
        // Whatever fails, the dialogs close and the test goes on to report it.
        QTimer::singleShot(20000, [] {
            while (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        QTest::mouseClick(W<QPushButton>(f, "cmdBanche"), Qt::LeftButton);

        QVERIFY(!bTolteAllInizio);
        QCOMPARE(riga.size(), 3);
        // The name the user gave it (else its own title from the backup),
        // its file, the backup's date.
        QCOMPARE(riga[0], QStringLiteral("Il mio concorso"));
        QCOMPARE(riga[1], QStringLiteral("prova.dat"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                     .match(riga[2])
                     .hasMatch(),
                 qPrintable(riga[2]));
        QCOMPARE(nRigheDopo, 2);
        QCOMPARE(sNomeDopo, QStringLiteral("Il mio concorso"));
        QVERIFY(!bTolteDopo);
        QList<QByteArray> dopo;
        for (const char* x : file)
            dopo << Impronta(*m_amb / x);
        QCOMPARE(dopo, prima);
        // Nothing of it is left in backups, and the bank in use stayed.
        for (const auto& e : std::filesystem::directory_iterator(m_amb->Cartella())) {
            const std::string n = e.path().filename().string();
            QVERIFY2(!(n.starts_with("prova.") && n.ends_with(".bak")), n.c_str());
        }
        QCOMPARE(g_sFileDati, std::string("zel7.dat"));
    }

    // A long name in a narrow window wraps and its row grows: the whole
    // name shows, never cut short with "…".
    void nomeLungoInteroInFinestraStretta() {
        InstallaProva();
        const QString sNome =
            QStringLiteral("Concorso pubblico per cento posti di istruttore amministrativo contabile");
        QVERIFY(ModBancaCorrente::Rinomina("prova.dat", Testo::Cp(sNome)));
        frmBanche d;
        d.resize(520, 400);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* t = W<QTableWidget>(&d, "tblBanche");
        Seleziona(&d, QStringLiteral("prova.dat"));
        const int r = t->currentRow();
        QCOMPARE(t->item(r, 0)->text(), sNome);
        const QFontMetrics fm(t->item(r, 0)->font());
        const int nTesto = t->columnWidth(0) - 2 * t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
        const QRect testo = fm.boundingRect(QRect(0, 0, nTesto, 10000), Qt::TextWordWrap, sNome);
        QVERIFY2(testo.height() > fm.height(), "the name should need more than one line here");
        QTRY_VERIFY2(t->rowHeight(r) >= testo.height(),
                     qPrintable(QStringLiteral("%1 < %2").arg(t->rowHeight(r)).arg(testo.height())));
    }

    // Each key letter of "Banche dati" and of "Banche tolte" opens one
    // control only.
    void tastiSenzaDoppioni() {
        InstallaProva();
        ModBancaCorrente::Usa("zel7.dat", false);
        frmBanche banche;
        frmBancheTolte tolte({"zel7.dat", "prova.dat"});
        for (QWidget* w : {static_cast<QWidget*>(&banche), static_cast<QWidget*>(&tolte)}) {
            const QStringList lettere = Mnemonici(w);
            QVERIFY2(lettere.size() >= 1, qPrintable(w->objectName()));
            QCOMPARE(QSet<QString>(lettere.begin(), lettere.end()).size(), lettere.size());
        }
        QVERIFY(Mnemonici(&banche).contains(QStringLiteral("o")));
    }

    // A saved test of another installed bank offers to switch to it.
    void sessioneDiUnAltraBanca() {
        InstallaProva();
        ModBancaCorrente::Usa("prova.dat", false);
        cImpostazioniTest s;
        s.nOrdine = OrdineCasuale;
        s.nNumero = 3;
        g_oImpostazioni = s;
        QVERIFY(EstraiQuesiti(g_oImpostazioni).empty());
        const QString sessione = QString::fromStdString((*m_amb / "prova.test").string());
        QString err;
        QVERIFY2(ModSessione::ScriviSessione(sessione, 0, err), qPrintable(err));
        RilasciaTest();

        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        m_nav->AllaCaricaSessione = [](frmStart& start) { Finestre::CaricaSessione(start); };
        m_nav->AllApriTest = [] {};
        m_dialoghi->AccodaFile(sessione);
        m_dialoghi->AccodaRisposta(Risposta::Si);
        QTest::mouseClick(W<QPushButton>(f, "cmdCarica"), Qt::LeftButton);
        QCOMPARE(g_sFileDati, std::string("prova.dat"));
        QVERIFY(g_oQuesiti);
        QCOMPARE(g_oQuesiti->Count(), 3);
        QVERIFY(m_dialoghi->Messaggi().size() >= 1);
        QVERIFY(m_dialoghi->Messaggi().front().sTesto.contains(QStringLiteral("prova.dat")));
        RilasciaTest();
    }
};

QTEST_MAIN(tst_banche)
#include "tst_banche.moc"
