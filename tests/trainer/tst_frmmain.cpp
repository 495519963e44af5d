// The test window driven as the user drives it: keys, clicks, the feedback
// dialog, the side buttons, the countdown and the pointer tracking, with the
// statistics file and the log read back from disk after each step.

#include "bank/encoding.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/orologio.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmmain.h"
#include "trainer/ui/frmmessage.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/navigatore.h"
#include "trainer/ui/runner_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

using namespace ModGlobal;

namespace {

// Records which windows would have been opened.
class cNavigatoreFinto : public INavigatore {
public:
    // The fake installs itself as the program's navigator while it lives and removes itself on
    // destruction, so each test's instance covers exactly that test, from init to cleanup.
    cNavigatoreFinto() { ImpostaNavigatore(this); }
    ~cNavigatoreFinto() override { ImpostaNavigatore(nullptr); }
    // Only returns to the set-up screen are counted; tests expect exactly one after a test ends or
    // the runner closes.
    void ApriStart() override { ++nStart; }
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
    // Set to zero at construction; since init builds a new fake for each test, the count starts
    // from zero every time.
    int nStart = 0;
};

// One question of the bank. nCorretta is 1-based, so 2 means B. nIDGazzetta is the code shown in
// the header, and the answers become slots 1, 2, ... in order.
struct cDomanda {
    int nIDGazzetta = 0;
    // The default correct answer is A.
    int nCorretta = 1;
    // In these tests 1, 2 and 3 show as facile, media and difficile, and 9 makes the question
    // cancelled.
    int nDifficolta = 0;
    std::string sTesto;
    std::vector<std::string> risposte;
};

// What the feedback dialog showed, and how the runner looked meanwhile.
struct cEsitoVisto {
    QString sTitolo;
    QString sRiga1;
    QString sRiga2;
    QColor banda;
    // Both corners come from frameGeometry, so window frames are included on both sides.
    QPoint scarto; // dialog's corner minus the runner's
    QRect cornice; // the dialog's frame, global
    QList<QRect> risposte; // the visible answer boxes, global
    // Stays true when no runner is set, since the timer is then never read.
    bool bTimUIAttivo = true;
    // One entry per answer slot, read from the runner while the dialog is open; the tests expect 2
    // in the slot that was just answered.
    std::array<int, 5> stati{};
};

// Answers every feedback dialog as soon as its modal loop runs, with the
// OK button, Enter or Esc.
class cChiudiEsiti : public QObject {
public:
    enum class Modo { Clic, Invio, Esc };
    Modo modo = Modo::Clic;
    QList<cEsitoVisto> visti;
    frmMain* runner = nullptr;

    // A zero-interval timer fires on every pass of the event loop, including the nested loop a
    // modal dialog runs while it is open; that is how a dialog is seen while its exec call is
    // still blocking the test.
    cChiudiEsiti() {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { Guarda(); });
        m_timer.start();
    }

private:
    void Guarda() {
        // Only a visible frmMessage is handled; any other modal window, or none, is left alone.
        auto* dlg = qobject_cast<frmMessage*>(QApplication::activeModalWidget());
        if (dlg == nullptr || !dlg->isVisible())
            return;
        cEsitoVisto v;
        v.sTitolo = dlg->windowTitle();
        v.sRiga1 = dlg->findChild<QLabel*>(QStringLiteral("lbRiga1"))->text();
        v.sRiga2 = dlg->findChild<QLabel*>(QStringLiteral("lbRiga2"))->text();
        v.banda =
            dlg->findChild<QWidget*>(QStringLiteral("picBand"))->palette().color(QPalette::Window);
        // The runner's state is captured only when a runner has been set; Apri and
        // percorsoCompleto set it.
        if (runner != nullptr) {
            v.scarto = dlg->frameGeometry().topLeft() - runner->frameGeometry().topLeft();
            v.cornice = dlg->frameGeometry();
            for (int i = 0; i < 5; ++i) {
                // Answer boxes are mapped to global coordinates so they can be compared with the
                // dialog's frame, which is global for a top-level window.
                auto* box = runner->findChild<QWidget*>(QStringLiteral("picBoxRisposta%1").arg(i));
                if (box != nullptr && box->isVisible())
                    v.risposte.append(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
            }
            // Read while the dialog is up; the tests expect pointer tracking to be paused then.
            v.bTimUIAttivo = runner->findChild<QTimer*>(QStringLiteral("timUI"))->isActive();
            for (int i = 0; i < 5; ++i)
                v.stati[static_cast<std::size_t>(i)] = runner->StatoRisposta(i);
        }
        visti.append(v);
        // The dialog is dismissed in the chosen way inside the same timer call, which returns
        // control to the code that opened it.
        switch (modo) {
        case Modo::Clic:
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
            break;
        case Modo::Invio:
            QTest::keyClick(dlg, Qt::Key_Return);
            break;
        case Modo::Esc:
            QTest::keyClick(dlg, Qt::Key_Escape);
            break;
        }
    }
    QTimer m_timer;
};

// Fires a timer once if it is running; false when it is not.
bool Scatta(QTimer* t) {
    // A null or stopped timer is not fired, so QVERIFY(Scatta(...)) also checks that the timer was
    // running.
    if (t == nullptr || !t->isActive())
        return false;
    zel7test::ScattaTimer(t);
    return true;
}

QString Testo(const QWidget* w, const char* nome) {
    auto* lb = w->findChild<QLabel*>(QString::fromLatin1(nome));
    // A missing label gives a placeholder text instead of a null dereference, so QCOMPARE fails
    // showing the missing name.
    return lb != nullptr ? lb->text() : QStringLiteral("<missing %1>").arg(QLatin1String(nome));
}

// The word "parola " (7 characters) is repeated until it is long enough and then cut to exactly n
// characters: n = 10 gives "parola par"; n = 0 gives an empty string.
QString Lungo(int n) {
    QString s;
    while (s.size() < n)
        s += QStringLiteral("parola ");
    return s.left(n);
}

} // namespace

class TstFrmMain : public QObject {
    Q_OBJECT

private:
    // The environment is created first in init and destroyed last in cleanup, after everything
    // that may still write into its folder.
    std::unique_ptr<zel7test::cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<cNavigatoreFinto> m_nav;
    std::unique_ptr<cChiudiEsiti> m_esiti;
    // A QPointer, so it turns null when the runner deletes itself at the end of a test; many tests
    // wait for that with QTRY_VERIFY(m_runner.isNull()).
    QPointer<frmMain> m_runner;

    QString PercorsoStatistiche() const {
        // The statistics file lives in the environment's folder, so each test starts with none.
        return QString::fromStdString((*m_amb / "zel7.dat.rec").string());
    }

    // A bank of the given questions (Codice 1, 2, ...) under one topic, its
    // statistics file open, and the whole bank as the test.
    void Prepara(const std::vector<cDomanda>& domande, int nNumRisposte = 4,
                 bool bStatistiche = true) {
        // Questions get codes 1, 2, ... in the order given, all under one topic, and every text
        // passes through CodificaTesto before it is stored.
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
        // A fresh record base replaces any earlier one. When bStatistiche is false it is never
        // opened and no file is created, which statisticheChiuse relies on.
        g_oRecordBase = std::make_unique<cRecordBase>();
        if (bStatistiche) {
            // The file is created first and then reopened. A QVERIFY failure here returns only
            // from this helper, but QtTest still marks the test as failed.
            doc->InitializeRecordBase(PercorsoStatistiche().toStdString());
            QVERIFY(g_oRecordBase->OpenExisting(PercorsoStatistiche().toStdString()));
        }
        // The question list is built from the document before the document is moved into the
        // global, since doc is null after the move.
        g_oQuesiti = std::make_unique<cQuesiti>(doc->Quesiti());
        g_oDocumento = std::move(doc);
    }

    // The correct answers are A, B and C in turn, and the difficulties are 1, 2 and 3, so every
    // position gives a different result and label.
    static std::vector<cDomanda> TreDomande() {
        return {
            {1201,
             1,
             1,
             "Chi nomina il sindaco?",
             {"Gli elettori", "Il prefetto", "Il consiglio", "Il governo"}},
            {1202,
             2,
             2,
             "Quale organo approva il bilancio?",
             {"La giunta", "Il consiglio", "Il sindaco", "Il segretario"}},
            {1203, 3, 3, "Quanti anni dura il mandato?", {"Tre", "Quattro", "Cinque", "Sei"}},
        };
    }

    // The runner is shown at a fixed size. Before it is shown, the dialog watcher is told which
    // runner to measure.
    frmMain* Apri() {
        m_runner = new frmMain;
        m_esiti->runner = m_runner;
        m_runner->resize(1280, 900);
        m_runner->show();
        return m_runner;
    }

    // Each call opens its own record base on the file, so it reads what is on disk and not the
    // runner's memory. If the file cannot be opened it returns an empty record.
    cRecordSpec Record(int nCodice) const {
        cRecordBase base;
        if (!base.OpenExisting(PercorsoStatistiche().toStdString()))
            return {};
        return base.ReadRecord(nCodice);
    }

    QStringList RigheLog() const {
        // The log is read as Latin-1 and split on CRLF; the empty piece after the final CRLF is
        // dropped. A missing file gives an empty list.
        QFile f(QString::fromStdString(PercorsoProgramma(NomeFileLog()).string()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString s = QString::fromLatin1(f.readAll());
        QStringList righe = s.split(QStringLiteral("\r\n"));
        if (!righe.isEmpty() && righe.last().isEmpty())
            righe.removeLast();
        return righe;
    }

    // The font rules read the window's outer width, frame included.
    void LarghezzaEsterna(int nPx) {
        // The frame's width is the outer width minus the client width. With a 16 px frame, an
        // outer width of 1000 needs a client width of 984. The height is fixed at 800.
        const int nCornice = m_runner->frameGeometry().width() - m_runner->width();
        m_runner->resize(nPx - nCornice, 800);
        QCOMPARE(m_runner->frameGeometry().width(), nPx);
    }

    QTimer* Timer(const char* nome) const {
        return m_runner->findChild<QTimer*>(QString::fromLatin1(nome));
    }

    // Looks up a child of the current runner by object name, cast to T; null when no child of that
    // name and type exists.
    template <typename T = QWidget> T* W(const QString& nome) const {
        return m_runner->findChild<T*>(nome);
    }

    void ClicRisposta(int i, const char* parte) {
        QWidget* w = nullptr;
        const QString s = QString::fromLatin1(parte);
        // "box", "side" and "lettera" pick the box, the strip or the letter of answer i; any other
        // text picks the answer's label.
        if (s == QLatin1String("box"))
            w = W(QStringLiteral("picBoxRisposta%1").arg(i));
        else if (s == QLatin1String("side"))
            w = W(QStringLiteral("picRispSide%1").arg(i));
        else if (s == QLatin1String("lettera"))
            w = W(QStringLiteral("lbLetter%1").arg(i));
        else
            w = W(QStringLiteral("lbRisposta%1").arg(i));
        QVERIFY(w != nullptr);
        // The strip starts left of its box; click inside the part that shows.
        QPoint p = w->rect().center();
        // The widget's centre is mapped into the box. If it lands within 2 px of the box's left
        // edge, it is moved right: a centre at x = -10 in the box is shifted by 12 px to x = 2.
        const QPoint inBox = w->mapTo(W(QStringLiteral("picBoxRisposta%1").arg(i)), p);
        if (inBox.x() < 2)
            p.rx() += 2 - inBox.x();
        // The click goes to the chosen widget at the adjusted point, so the whole event path from
        // that part is exercised.
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_amb = std::make_unique<zel7test::cAmbienteProva>();
        // Position -1 and no right answers make each test start a fresh run; ripresa and the other
        // resume tests overwrite them before Apri.
        g_nPosizione = -1;
        g_nEsatte = 0;
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_nav = std::make_unique<cNavigatoreFinto>();
        m_esiti = std::make_unique<cChiudiEsiti>();
        // The pointer source is reset here and again in cleanup, because puntatore installs a
        // lambda that reads one of its own local variables.
        frmMain::ImpostaPuntatore({});
    }

    void cleanup() {
        // delete on a null QPointer does nothing, so this also covers runners that already deleted
        // themselves. It runs before the fakes the runner uses are destroyed.
        delete m_runner.data();
        // A test ended with wrong answers leaves the review open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmRevisione"))
                w->close();
        m_esiti.reset();
        m_nav.reset();
        m_dialoghi.reset();
        frmMain::ImpostaPuntatore({});
        m_amb.reset();
    }

    // A marked word shows underlined on screen, in the question and in an
    // answer; screen readers get the words without the marks.
    void parolaSottolineata() {
        // The markup goes into the bank as text, in the question and in the first answer only.
        Prepara({{1201,
                  1,
                  1,
                  "Quale affermazione <u>non</u> \xE8 corretta?",
                  {"Il sindaco <u>non</u> nomina", "Il prefetto", "Il consiglio", "Il governo"}}});
        Apri();
        auto* q = W<QLabel>(QStringLiteral("lbQuesito"));
        // The question label switches to rich text, so the underline mark is drawn and not shown
        // as literal tags.
        QVERIFY2(q->textFormat() == Qt::RichText, qPrintable(q->text()));
        QVERIFY2(q->text().contains(QStringLiteral("<u>non</u>")), qPrintable(q->text()));
        // The answers may be shuffled: the marked one is wherever it went.
        int nSottolineate = 0;
        for (int i = 0; i < 4; ++i) {
            auto* lb = W<QLabel>(QStringLiteral("lbRisposta%1").arg(i));
            if (lb->textFormat() == Qt::RichText) {
                ++nSottolineate;
                QVERIFY2(lb->text().contains(QStringLiteral("Il sindaco <u>non</u> nomina")),
                         qPrintable(lb->text()));
            } else {
                // Answers without a mark stay plain text with no tags.
                QVERIFY2(!lb->text().contains(QLatin1Char('<')), qPrintable(lb->text()));
            }
        }
        QCOMPARE(nSottolineate, 1);
        // Set ZEL7_IMMAGINI to a folder to save a screenshot; the name carries the device pixel
        // ratio in percent, so 1.5 gives sottolineata_150.png.
        if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
            m_runner->grab().save(QStringLiteral("%1/sottolineata_%2.png")
                                      .arg(QString::fromLocal8Bit(cartella))
                                      .arg(qRound(m_runner->devicePixelRatioF() * 100)));
        // The accessible name ends with the question text with its tags removed.
        QVERIFY(W<QLabel>(QStringLiteral("lbQuesito"))->accessibleName().endsWith(
            QStringLiteral("Quale affermazione non \u00E8 corretta?")));
    }

    void primoQuesito() {
        Prepara(TreDomande());
        Apri();
        // The header shows the question's IDGazzetta as its code, and "n.1 su 3" for the first of
        // three.
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.1 su 3 totali - (codice 1201)"));
        QCOMPARE(Testo(m_runner, "lbContaRisposte"), QStringLiteral("Risposte esatte: 0 su 0"));
        QCOMPARE(Testo(m_runner, "lbQuesito"), QStringLiteral("Chi nomina il sindaco?"));
        QCOMPARE(Testo(m_runner, "lbArgomento"), QStringLiteral("Diritto amministrativo"));
        // Labels are numbered from 0, so lbRisposta1 holds the second answer; lbRisposta4 stays
        // empty with four answers.
        QCOMPARE(Testo(m_runner, "lbRisposta1"), QStringLiteral("Il prefetto"));
        QCOMPARE(Testo(m_runner, "lbRisposta4"), QString());
        // Difficulty 1 shows as facile in green.
        QCOMPARE(Testo(m_runner, "lbDifficolta"), QStringLiteral("facile"));
        QCOMPARE(W<QLabel>(QStringLiteral("lbDifficolta"))->palette().color(QPalette::WindowText),
                 QColor(0, 192, 0));
        // The counters shown are those before this view; the file has it.
        QCOMPARE(Testo(m_runner, "lbnVisual"), QStringLiteral("0"));
        QCOMPARE(Record(1).nVisualizzate, 1);
        QCOMPARE(Record(2).nVisualizzate, 0);
        QCOMPARE(m_runner->windowTitle(), QStringLiteral("Quorvia - "));
        QVERIFY(Timer("timUI")->isActive());
        QVERIFY(W(QStringLiteral("picBoxRisposta3"))->isVisible());
        // With four answers the fifth box is hidden. The time labels are hidden because no time
        // limit was set.
        QVERIFY(!W(QStringLiteral("picBoxRisposta4"))->isVisible());
        QVERIFY(!W(QStringLiteral("lbTempo"))->isVisible());
        QVERIFY(!W(QStringLiteral("lbHdrTempo"))->isVisible());
        QVERIFY(!Timer("timCountDown")->isActive());
        QVERIFY(m_dialoghi->Messaggi().isEmpty());
    }

    void testCompleto_data() {
        // Each row pairs a way of answering with a way of closing the feedback dialog, so every
        // input and every close path is used at least once.
        QTest::addColumn<QString>("mezzo");
        QTest::addColumn<int>("modoEsito");
        QTest::newRow("tasti") << QStringLiteral("tasti") << int(cChiudiEsiti::Modo::Invio);
        QTest::newRow("clic sul riquadro")
            << QStringLiteral("box") << int(cChiudiEsiti::Modo::Clic);
        QTest::newRow("clic sulla striscia")
            << QStringLiteral("side") << int(cChiudiEsiti::Modo::Esc);
        QTest::newRow("clic sulla lettera")
            << QStringLiteral("lettera") << int(cChiudiEsiti::Modo::Clic);
        QTest::newRow("clic sul testo") << QStringLiteral("testo") << int(cChiudiEsiti::Modo::Clic);
    }

    // Right, wrong, right: score, feedback, records and log after each answer.
    void testCompleto() {
        QFETCH(QString, mezzo);
        QFETCH(int, modoEsito);
        m_esiti->modo = static_cast<cChiudiEsiti::Modo>(modoEsito);
        Prepara(TreDomande());
        cRecordSpec marcato;
        marcato.bnUltimoEsito = 2;
        // The record of code 3 is written as marked before the runner opens, so question 3 is
        // shown already marked.
        g_oRecordBase->WriteRecord(3, marcato); // right answer on a marked question
        Apri();

        const auto rispondi = [&](int i) {
            // With keys, slot i is the letter A + i, so 0 is A.
            if (mezzo == QLatin1String("tasti"))
                QTest::keyClick(m_runner, static_cast<Qt::Key>(Qt::Key_A + i));
            else
                ClicRisposta(i, mezzo.toLatin1().constData());
        };

        rispondi(0); // right
        QCOMPARE(m_esiti->visti.size(), 1);
        QCOMPARE(m_esiti->visti[0].sTitolo, QStringLiteral("Esito risposta"));
        QCOMPARE(m_esiti->visti[0].sRiga1, QStringLiteral("Risposta esatta!"));
        QCOMPARE(m_esiti->visti[0].sRiga2, QString());
        QCOMPARE(m_esiti->visti[0].banda, QColor(192, 255, 192));
        // Only the chosen slot is in state 2 while the feedback is open.
        QCOMPARE(m_esiti->visti[0].stati, (std::array<int, 5>{2, 0, 0, 0, 0}));
        QVERIFY(!m_esiti->visti[0].bTimUIAttivo);
        QCOMPARE(Record(1).nEsatte, 1);
        // The time in the log comes from the environment's clock. The line holds the code and 1
        // for right, 0 for wrong.
        QCOMPARE(RigheLog(), QStringList{QStringLiteral("DOM:05/03/2024 09:30:00|1|1")});
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.2 su 3 totali - (codice 1202)"));
        QCOMPARE(Testo(m_runner, "lbContaRisposte"),
                 QStringLiteral("Risposte esatte: 1 su 1  (100%)"));
        QCOMPARE(Testo(m_runner, "lbDifficolta"), QStringLiteral("media"));
        QVERIFY(Timer("timUI")->isActive());

        // Slot 2 is C, but question 2's answer is B, so this answer is wrong.
        rispondi(2); // wrong: the correct one is B
        QCOMPARE(m_esiti->visti.size(), 2);
        QCOMPARE(m_esiti->visti[1].sRiga1, QStringLiteral("Risposta errata!"));
        QCOMPARE(m_esiti->visti[1].sRiga2, QStringLiteral("La risposta corretta è la 'B'"));
        QCOMPARE(m_esiti->visti[1].banda, QColor(255, 32, 32));
        QCOMPARE(m_esiti->visti[1].stati, (std::array<int, 5>{0, 0, 2, 0, 0}));
        const cRecordSpec r2 = Record(2);
        QCOMPARE(r2.nSbagliate, 1);
        QCOMPARE(r2.nEsatte, 0);
        // A wrong answer sets the mark, 2, in the question's record.
        QCOMPARE(r2.bnUltimoEsito, 2);
        QCOMPARE(RigheLog().size(), 2);
        QCOMPARE(RigheLog().at(1), QStringLiteral("DOM:05/03/2024 09:30:00|2|0"));
        QCOMPARE(Testo(m_runner, "lbContaRisposte"),
                 QStringLiteral("Risposte esatte: 1 su 2  (50%)"));
        QCOMPARE(Testo(m_runner, "lbDifficolta"), QStringLiteral("difficile"));
        // The mark written by the wrong answer shows on the next display only.
        QCOMPARE(Testo(m_runner, "lbDaRipetere"),
                 QStringLiteral("Questa domanda è contrassegnata come \"ERRATA\"."));

        // C is right for question 3. The mark written beforehand stays in place: a right answer
        // does not clear it.
        rispondi(2); // right
        QCOMPARE(m_esiti->visti.size(), 3);
        QCOMPARE(Record(3).nEsatte, 1);
        QCOMPARE(Record(3).bnUltimoEsito, 2);
        QCOMPARE(RigheLog().at(2), QStringLiteral("DOM:05/03/2024 09:30:00|3|1"));

        // After the final message, the offer to review the wrong answer.
        const QList<cMessaggio> msg = m_dialoghi->Messaggi();
        // The feedback dialogs do not go through the dialog service, so only the final message and
        // the review offer are recorded.
        QCOMPARE(msg.size(), 2);
        QCOMPARE(msg[1].sTesto, QStringLiteral("Vuoi rivedere le risposte errate?"));
        // 2 of 3 shows as 66%: the percentage is cut to the whole number, not rounded up to 67.
        QCOMPARE(msg[0].sTesto, QStringLiteral("  TEST COMPLETATO!\r\n\r\nSono stati indovinati 2 "
                                               "quesiti, pari al 66% delle 3 domande totali."));
        QCOMPARE(msg[0].sTitolo, QStringLiteral("Quorvia"));
        QCOMPARE(msg[0].icona, Icona::Avviso);
        // At the end the runner deletes itself, the set-up screen opens once, and the three
        // globals are released.
        QTRY_VERIFY(m_runner.isNull());
        QCOMPARE(m_nav->nStart, 1);
        QVERIFY(!g_oQuesiti && !g_oDocumento && !g_oRecordBase);
        // Views: one each, counted when shown.
        QCOMPARE(Record(1).nVisualizzate, 1);
        QCOMPARE(Record(2).nVisualizzate, 1);
        QCOMPARE(Record(3).nVisualizzate, 1);
    }

    // The feedback comes up beside the answers, inside the runner, over no
    // answer box, and wide enough for its title: on a large screen and in
    // the client area of a maximised runner at 200 % on 1366 x 768.
    void finestraEsito_data() {
        // The client size the runner is given, and how many answer boxes the bank asks for.
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("nRisposte");
        QTest::newRow("1920x1080 al 100%") << QSize(1920, 1050) << 4;
        QTest::newRow("1366x768 al 200%") << QSize(683, 324) << 4;
        QTest::newRow("1366x768 al 200%, 5 risposte") << QSize(683, 324) << 5;
        QTest::newRow("1366x768 al 200%, senza cornice") << QSize(683, 384) << 4;
        QTest::newRow("1280x720 al 200%") << QSize(640, 300) << 4;
    }
    void finestraEsito() {
        QFETCH(QSize, client);
        QFETCH(int, nRisposte);
        std::vector<cDomanda> d = TreDomande();
        // Every question gets five answer texts; Prepara's count decides whether four or five are
        // shown.
        for (auto& x : d)
            x.risposte = {"uno", "due", "tre", "quattro", "cinque"};
        Prepara(d, nRisposte);
        Apri();
        // The runner is placed at the screen's corner with the row's client size before the
        // answer, so the dialog's position is computed for that size.
        m_runner->move(0, 0);
        m_runner->resize(client);
        // C is wrong for question 1, whose answer is A, so the feedback carries a second line.
        QTest::keyClick(m_runner, Qt::Key_C);
        QCOMPARE(m_esiti->visti.size(), 1);
        const cEsitoVisto& v = m_esiti->visti[0];
        QCOMPARE(v.sRiga2, QStringLiteral("La risposta corretta è la 'A'"));
        QCOMPARE(v.risposte.size(), nRisposte);
        // The dialog's frame must not cover any visible answer box; on failure the frame's
        // position and size are printed.
        for (const QRect& box : v.risposte)
            QVERIFY2(!v.cornice.intersects(box), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(v.cornice.x())
                                                                .arg(v.cornice.y())
                                                                .arg(v.cornice.width())
                                                                .arg(v.cornice.height())));
        QVERIFY(m_runner->frameGeometry().contains(v.cornice));
        // Beside them: level with the boxes, or just below or above them.
        QRect blocco;
        for (const QRect& box : v.risposte)
            blocco |= box;
        // The vertical test allows 20 px of slack above and below the block made of all the boxes.
        QVERIFY(v.cornice.bottom() >= blocco.top() - 20 && v.cornice.top() <= blocco.bottom() + 20);
        // "Esito risposta" in a bold title font, with an icon and a close button.
        QFont f = QApplication::font("QWorkspaceTitleBar");
        f.setBold(true);
        QVERIFY(v.cornice.width() >
                QFontMetrics(f).horizontalAdvance(QStringLiteral("Esito risposta")) + 40);
    }

    // Postponing question 2 of 3: it comes back after question 3, counted
    // again, and the figure after " su " becomes the test size.
    void rimanda_data() {
        QTest::addColumn<bool>("conF3");
        QTest::newRow("F3") << true;
        QTest::newRow("pulsante") << false;
    }
    void rimanda() {
        QFETCH(bool, conF3);
        Prepara(TreDomande());
        Apri();
        // Question 1 is answered right first, so the score before the postponement is 1 of 1.
        QTest::keyClick(m_runner, Qt::Key_A);
        auto* cmd = W<cPulsanteColorato>(QStringLiteral("cmdRispDopo"));
        const QColor prima = cmd->Faccia();
        if (conF3)
            QTest::keyClick(m_runner, Qt::Key_F3);
        else
            QTest::mouseClick(cmd, Qt::LeftButton);
        // The flash: green until the 250 ms timer ends it; no answer meanwhile.
        QCOMPARE(cmd->Faccia(), QColor(0, 255, 0));
        // This A arrives during the flash and must be ignored: the feedback count stays at one.
        QTest::keyClick(m_runner, Qt::Key_A);
        QCOMPARE(m_esiti->visti.size(), 1);
        // Firing the flash timer restores the face colour and moves on to question 3.
        QVERIFY(Scatta(Timer("timRispDopo")));
        QCOMPARE(cmd->Faccia(), prima);
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.3 su 3 totali - (codice 1203)"));
        QCOMPARE(Testo(m_runner, "lbContaRisposte"),
                 QStringLiteral("Risposte esatte: 1 su 2  (50%)"));
        // Postponed question 2 is still unanswered.
        QCOMPARE(g_oQuesiti->Item(2)->RispostaData, 0);

        // C is right for question 3; postponed question 2 is then shown again, and the score reads
        // 2 of 3, 66%.
        QTest::keyClick(m_runner, Qt::Key_C);
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.2 su 3 totali - (codice 1202)"));
        QCOMPARE(Testo(m_runner, "lbContaRisposte"),
                 QStringLiteral("Risposte esatte: 2 su 3  (66%)"));
        // The label shows the views before this display, while the file already counts both
        // displays.
        QCOMPARE(Testo(m_runner, "lbnVisual"), QStringLiteral("1"));
        QCOMPARE(Record(2).nVisualizzate, 2);
        // Postponing is not counted as skipping the question.
        QCOMPARE(Record(2).nTralasciate, 0);
    }

    void rimandaUltimo() {
        Prepara(TreDomande());
        // With questions 1 and 3 already answered, the runner opens on question 2, the only one
        // left.
        g_oQuesiti->Item(1)->RispostaData = 1;
        g_oQuesiti->Item(3)->RispostaData = 1;
        Apri();
        QCOMPARE(Record(2).nVisualizzate, 1);
        QTest::keyClick(m_runner, Qt::Key_F3);
        // Postponing the last remaining question shows it again at once, and the new display is
        // counted as a view.
        QVERIFY(Scatta(Timer("timRispDopo")));
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.2 su 3 totali - (codice 1202)"));
        QCOMPARE(Record(2).nVisualizzate, 2);
    }

    // The mark button: 0 -> 2 -> 1 -> 2, with the panel's texts and layout.
    void contrassegno() {
        Prepara(TreDomande());
        Apri();
        auto* cmd = W<QPushButton>(QStringLiteral("cmdAddRipetere"));
        QCOMPARE(Testo(m_runner, "lbDaRipetere"), QString());
        QCOMPARE(cmd->text(),
                 QStringLiteral("Clicca qui per contrassegnare questo quesito come \"ERRATO\""));
        // Unmarked, the button fills the panel's height; marked, the geometry in the loop puts it
        // in the lower half.
        QCOMPARE(cmd->geometry(), QRect(2, 2, 115, 101));

        const std::vector<int> attesi = {2, 1, 2};
        for (int nAtteso : attesi) {
            QTest::mouseClick(cmd, Qt::LeftButton);
            QCOMPARE(Record(1).bnUltimoEsito, nAtteso);
            const bool bMarcato = nAtteso == 2;
            QCOMPARE(Testo(m_runner, "lbDaRipetere"),
                     bMarcato ? QStringLiteral("Questa domanda è contrassegnata come \"ERRATA\".")
                              : QString());
            QCOMPARE(cmd->text(),
                     bMarcato
                         ? QStringLiteral("Clicca qui per rimuoverla dalla lista")
                         : QStringLiteral(
                               "Clicca qui per contrassegnare questo quesito come \"ERRATO\""));
            QCOMPARE(cmd->geometry(), bMarcato ? QRect(2, 50, 115, 53) : QRect(2, 2, 115, 101));
        }
        // Marking is not counted as a wrong answer, and pressing the button does not add a view.
        QCOMPARE(Record(1).nSbagliate, 0);
        QCOMPARE(Record(1).nVisualizzate, 1);
    }

    void tasti_data() {
        QTest::addColumn<int>("numRisposte");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        // A non-zero value is the 1-based slot the key must answer.
        QTest::addColumn<int>("rispostaAttesa"); // 0 = ignored
        QTest::addColumn<bool>("rimanda");
        // Shift with a letter still answers.
        QTest::newRow("Shift+A") << 4 << int(Qt::Key_A) << int(Qt::ShiftModifier) << 1 << false;
        QTest::newRow("Shift+E con 5")
            << 5 << int(Qt::Key_E) << int(Qt::ShiftModifier) << 5 << false;
        // Shortcuts of the focused control, never answers.
        QTest::newRow("Ctrl+C") << 4 << int(Qt::Key_C) << int(Qt::ControlModifier) << 0 << false;
        QTest::newRow("Ctrl+A") << 4 << int(Qt::Key_A) << int(Qt::ControlModifier) << 0 << false;
        QTest::newRow("Alt+A") << 4 << int(Qt::Key_A) << int(Qt::AltModifier) << 0 << false;
        QTest::newRow("Meta+B") << 4 << int(Qt::Key_B) << int(Qt::MetaModifier) << 0 << false;
        QTest::newRow("Ctrl+Shift+D")
            << 4 << int(Qt::Key_D) << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << false;
        QTest::newRow("D con 4") << 4 << int(Qt::Key_D) << 0 << 4 << false;
        // E answers only when a fifth answer exists; with three answers, D and E do nothing
        // either.
        QTest::newRow("E con 4") << 4 << int(Qt::Key_E) << 0 << 0 << false;
        QTest::newRow("E con 5") << 5 << int(Qt::Key_E) << 0 << 5 << false;
        QTest::newRow("D con 3") << 3 << int(Qt::Key_D) << 0 << 0 << false;
        QTest::newRow("E con 3") << 3 << int(Qt::Key_E) << 0 << 0 << false;
        QTest::newRow("F") << 4 << int(Qt::Key_F) << 0 << 0 << false;
        // Only a bare F3 starts a postponement; with any modifier it is ignored.
        QTest::newRow("F3") << 4 << int(Qt::Key_F3) << 0 << 0 << true;
        QTest::newRow("Shift+F3") << 4 << int(Qt::Key_F3) << int(Qt::ShiftModifier) << 0 << false;
        QTest::newRow("Ctrl+F3") << 4 << int(Qt::Key_F3) << int(Qt::ControlModifier) << 0 << false;
        QTest::newRow("Alt+F3") << 4 << int(Qt::Key_F3) << int(Qt::AltModifier) << 0 << false;
    }
    void tasti() {
        QFETCH(int, numRisposte);
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(int, rispostaAttesa);
        QFETCH(bool, rimanda);
        std::vector<cDomanda> d = TreDomande();
        for (auto& x : d)
            x.risposte = {"uno", "due", "tre", "quattro", "cinque"};
        Prepara(d, numRisposte);
        Apri();
        // Answer boxes beyond the bank's count are hidden.
        QCOMPARE(W(QStringLiteral("picBoxRisposta3"))->isVisible(), numRisposte >= 4);
        QCOMPARE(W(QStringLiteral("picBoxRisposta4"))->isVisible(), numRisposte >= 5);
        // Keys reach the window even when a side button has the focus.
        QWidget* bersaglio = W(QStringLiteral("cmdSalva"));
        bersaglio->setFocus();
        QTest::keyClick(bersaglio, static_cast<Qt::Key>(tasto),
                        static_cast<Qt::KeyboardModifiers>(modificatori));
        // The question's stored answer is the pressed slot, so D gives 4, and an ignored key
        // leaves 0.
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, rispostaAttesa);
        // The feedback dialog appears only when the key registers an answer.
        QCOMPARE(m_esiti->visti.size(), rispostaAttesa > 0 ? 1 : 0);
        QCOMPARE(Timer("timRispDopo")->isActive(), rimanda);
    }

    void countdown() {
        Prepara(TreDomande());
        // One minute in total; the label and its header then appear at fixed positions.
        g_nOre = 0;
        g_nMinuti = 1;
        Apri();
        auto* lbTempo = W<QLabel>(QStringLiteral("lbTempo"));
        QVERIFY(lbTempo->isVisible());
        QCOMPARE(lbTempo->pos(), QPoint(0, 247));
        QCOMPARE(W(QStringLiteral("lbHdrTempo"))->pos(), QPoint(0, 233));
        QCOMPARE(lbTempo->text(), QStringLiteral("00:01:00"));
        QTimer* tim = Timer("timCountDown");
        QVERIFY(tim->isActive());
        QCOMPARE(tim->interval(), 1000);

        // Each of 59 ticks follows one second of the environment's clock, leaving one second.
        for (int i = 1; i <= 59; ++i) {
            m_amb->Orologio.Avanza(1000);
            QVERIFY(Scatta(tim));
        }
        QCOMPARE(lbTempo->text(), QStringLiteral("00:00:01"));
        QVERIFY(m_dialoghi->Messaggi().isEmpty());
        // The 60th second reaches zero, shows the one time-out message and stops the timer.
        m_amb->Orologio.Avanza(1000);
        QVERIFY(Scatta(tim));
        QCOMPARE(lbTempo->text(), QStringLiteral("00:00:00"));
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        QCOMPARE(m_dialoghi->Messaggi()[0].sTesto,
                 QStringLiteral("\r\n!!! TEMPO SCADUTO !!!\r\n \r\n"));
        QCOMPARE(m_dialoghi->Messaggi()[0].sTitolo, QStringLiteral("Attenzione!"));
        QCOMPARE(m_dialoghi->Messaggi()[0].icona, Icona::Errore);
        QVERIFY(!tim->isActive());
        // Time passing with no tick leaves the label at zero.
        m_amb->Orologio.Avanza(5000);
        QCOMPARE(lbTempo->text(), QStringLiteral("00:00:00"));
        // The test goes on.
        QTest::keyClick(m_runner, Qt::Key_A);
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.2 su 3 totali - (codice 1202)"));
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
    }

    // The score when the time ran out, kept while the test goes on, in the
    // final message and in the review.
    void punteggioAScadenza() {
        Prepara(TreDomande());
        g_nOre = 0;
        g_nMinuti = 1;
        Apri();
        // A is right for question 1, C is wrong for question 2; then the time runs out.
        QTest::keyClick(m_runner, Qt::Key_A); // right
        QTest::keyClick(m_runner, Qt::Key_C); // wrong
        m_amb->Orologio.Avanza(60 * 1000);
        QVERIFY(Scatta(Timer("timCountDown")));
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        // C is right for question 3 after the deadline, which ends the test.
        QTest::keyClick(m_runner, Qt::Key_C); // right, after the time
        const QList<cMessaggio> msg = m_dialoghi->Messaggi();
        // The three messages are the time-out, the final message and the review offer. The final
        // message adds the score at the deadline, 1 right of 2 answers.
        QCOMPARE(msg.size(), 3);
        QCOMPARE(msg[1].sTesto,
                 QStringLiteral("  TEST COMPLETATO!\r\n\r\nSono stati indovinati 2 quesiti, pari "
                                "al 66% delle 3 domande totali.\r\n\r\nAllo scadere del tempo: 1 "
                                "esatte su 2 risposte (3 quesiti)"));
        QTRY_VERIFY(m_runner.isNull());
        QWidget* revisione = nullptr;
        // The review opened by the navigator is found among the top-level windows; cleanup closes
        // it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmRevisione"))
                revisione = w;
        QVERIFY(revisione != nullptr);
        QVERIFY(revisione->findChild<QLabel*>(QStringLiteral("lbRiepilogo"))
                    ->text()
                    .contains(QStringLiteral("Allo scadere del tempo: 1 esatte su 2 risposte "
                                             "(3 quesiti)")));
    }

    // Ticks that come late or not at all do not slow the clock down.
    void countdownTickInRitardo() {
        Prepara(TreDomande());
        g_nOre = 1;
        g_nMinuti = 0;
        Apri();
        auto* lbTempo = W<QLabel>(QStringLiteral("lbTempo"));
        QCOMPARE(lbTempo->text(), QStringLiteral("01:00:00"));
        // After 1.5 s the label shows 59:59.
        m_amb->Orologio.Avanza(1500);
        QVERIFY(Scatta(Timer("timCountDown")));
        QCOMPARE(lbTempo->text(), QStringLiteral("00:59:59"));
        // A late tick after 3 min 0.6 s more, 182.1 s in all, leaves 3417.9 s, shown as 56:58; the
        // label is worked out from the clock, not from a count of ticks.
        m_amb->Orologio.Avanza(3 * 60 * 1000 + 600);
        QVERIFY(Scatta(Timer("timCountDown")));
        QCOMPARE(lbTempo->text(), QStringLiteral("00:56:58"));
    }

    // Saved at position 5 with questions 1-4 answered, 3 right.
    void ripresa_data() {
        QTest::addColumn<bool>("secondoRimandato");
        QTest::newRow("1-4 risposti") << false;
        QTest::newRow("2 rimandato") << true;
    }
    void ripresa() {
        QFETCH(bool, secondoRimandato);
        std::vector<cDomanda> d;
        // Six questions, all with answer A, so the stored slots below mark right and wrong
        // answers.
        for (int i = 1; i <= 6; ++i)
            d.push_back(
                {1200 + i, 1, 0, "Domanda numero " + std::to_string(i), {"a", "b", "c", "d"}});
        Prepara(d);
        // The stored answer is the chosen slot, so 2 means B, a wrong answer to question 3: three
        // right out of four.
        const std::vector<int> date = {1, 1, 2, 1};
        for (int i = 1; i <= 4; ++i)
            g_oQuesiti->Item(i)->RispostaData = date[static_cast<std::size_t>(i - 1)];
        if (secondoRimandato)
            g_oQuesiti->Item(2)->RispostaData = 0;
        // With position 4 the runner resumes on question 5.
        g_nPosizione = 4;
        g_nEsatte = secondoRimandato ? 2 : 3;
        Apri();
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.5 su 6 totali - (codice 1205)"));
        QCOMPARE(Record(5).nVisualizzate, secondoRimandato ? 0 : 1);
        QCOMPARE(Record(2).nVisualizzate, secondoRimandato ? 1 : 0);
        QCOMPARE(Testo(m_runner, "lbContaRisposte"),
                 secondoRimandato ? QStringLiteral("Risposte esatte: 2 su 4  (50%)")
                                  : QStringLiteral("Risposte esatte: 3 su 4  (75%)"));
        if (secondoRimandato) {
            // Question 2 comes back once the end is reached.
            QTest::keyClick(m_runner, Qt::Key_A);
            QTest::keyClick(m_runner, Qt::Key_A);
            QCOMPARE(Testo(m_runner, "lbNumero"),
                     QStringLiteral("Quesito n.2 su 6 totali - (codice 1202)"));
        }
    }

    // A session whose codes left the bank can give an empty test or a
    // position beyond the end; neither may crash.
    void testVuoto() {
        // An empty bank goes straight to the final message with 0%, and the runner then closes.
        Prepara({});
        Apri();
        // The message comes after the window is on screen, hence the polling.
        QTRY_COMPARE(m_dialoghi->Messaggi().size(), 1);
        QCOMPARE(m_dialoghi->Messaggi()[0].sTesto,
                 QStringLiteral("  TEST COMPLETATO!\r\n\r\nSono stati indovinati 0 quesiti, pari "
                                "al 0% delle 0 domande totali."));
        QTRY_VERIFY(m_runner.isNull());
        QCOMPARE(m_nav->nStart, 1);
    }

    void posizioneOltreLaFine() {
        Prepara(TreDomande());
        g_oQuesiti->Item(1)->RispostaData = 1;
        // A position past the three questions resumes on question 2, the first one without an
        // answer.
        g_nPosizione = 7;
        g_nEsatte = 1;
        Apri();
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.2 su 3 totali - (codice 1202)"));
        // B and C are right for questions 2 and 3; together with the one right answer restored
        // from the session, that makes 3 of 3.
        QTest::keyClick(m_runner, Qt::Key_B);
        QTest::keyClick(m_runner, Qt::Key_C);
        QTRY_VERIFY(m_runner.isNull());
        QCOMPARE(m_dialoghi->Messaggi().last().sTesto,
                 QStringLiteral("  TEST COMPLETATO!\r\n\r\nSono stati indovinati 3 quesiti, pari "
                                "al 100% delle 3 domande totali."));
    }

    // A resumed test with nothing left to answer reports the saved score.
    void ripresaGiaCompleta() {
        Prepara(TreDomande());
        // Every question already has an answer, so the runner ends at once with the saved score, 1
        // of 3, 33%.
        for (int i = 1; i <= 3; ++i)
            g_oQuesiti->Item(i)->RispostaData = 1;
        g_nPosizione = 2;
        g_nEsatte = 1;
        Apri();
        QTRY_VERIFY(m_runner.isNull());
        QCOMPARE(m_dialoghi->Messaggi().size(), 2); // the final message, the review offer
        QVERIFY(m_dialoghi->Messaggi()[0].sTesto.contains(
            QStringLiteral("indovinati 1 quesiti, pari al 33%")));
    }

    void statisticheChiuse() {
        // The record base is never opened, so the statistics file must never appear.
        Prepara(TreDomande(), 4, false);
        Apri();
        QCOMPARE(Testo(m_runner, "lbnVisual"), QStringLiteral("0"));
        // Marking and answering still work with no file; the log still gets its line.
        QTest::mouseClick(W(QStringLiteral("cmdAddRipetere")), Qt::LeftButton);
        QTest::keyClick(m_runner, Qt::Key_B);
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.2 su 3 totali - (codice 1202)"));
        QCOMPARE(RigheLog().size(), 1);
        QVERIFY(!QFile::exists(PercorsoStatistiche()));
    }

    void quesitoAnnullato() {
        std::vector<cDomanda> d = TreDomande();
        // Difficulty 9 cancels question 1; the notice names its correct letter, C.
        d[0].nDifficolta = 9;
        d[0].nCorretta = 3;
        Prepara(d);
        Apri();
        // Once the window is on screen.
        QTRY_COMPARE(m_dialoghi->Messaggi().size(), 1);
        const cMessaggio m = m_dialoghi->Messaggi()[0];
        QCOMPARE(
            m.sTesto,
            QStringLiteral("Il quesito attualmente visualizzato è stato ufficialmente "
                           "annullato.\r\nEsso NON verrà proposto in sede d'esame, e quindi NON "
                           "è necessario memorizzarlo.\r\n\r\nIn questo test la risposta esatta è "
                           "la lettera  --C--"));
        QCOMPARE(m.sTitolo, QStringLiteral("Quesito annullato"));
        QCOMPARE(m.icona, Icona::Informazione);
        // A cancelled question shows no difficulty text.
        QCOMPARE(Testo(m_runner, "lbDifficolta"), QString());
        // Shown again after a postponement: the notice comes again.
        QTest::keyClick(m_runner, Qt::Key_F3);
        QVERIFY(Scatta(Timer("timRispDopo")));
        QTest::keyClick(m_runner, Qt::Key_A);
        QTest::keyClick(m_runner, Qt::Key_A);
        QCOMPARE(Testo(m_runner, "lbNumero"),
                 QStringLiteral("Quesito n.1 su 3 totali - (codice 1201)"));
        QCOMPARE(m_dialoghi->Messaggi().size(), 2);
    }

    void mostraCorretta() {
        Prepara(TreDomande());
        Apri();
        // The button only reports the letter: no statistics are written and the question stays
        // unanswered.
        QTest::mouseClick(W(QStringLiteral("cmdRispostaCorretta")), Qt::LeftButton);
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        QCOMPARE(m_dialoghi->Messaggi()[0].sTesto,
                 QStringLiteral("La risposta corretta per questa domanda è la 'A'."));
        QCOMPARE(m_dialoghi->Messaggi()[0].sTitolo, QStringLiteral("Quorvia"));
        QCOMPARE(m_dialoghi->Messaggi()[0].icona, Icona::Informazione);
        QCOMPARE(Record(1).nEsatte + Record(1).nSbagliate, 0);
        QCOMPARE(g_oQuesiti->Item(1)->RispostaData, 0);
    }

    // Closing with questions still unanswered asks whether to save first:
    // Yes saves through "Registra sessione" and closes, No closes, Cancel
    // (or a save given up) keeps the test open.
    void chiusuraAMeta_data() {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("conFile");
        QTest::addColumn<bool>("chiusa");
        // A Yes with no file queued stands for a save dialog that was given up.
        QTest::newRow("Sì") << int(Risposta::Si) << true << true;
        QTest::newRow("Sì, poi annullato") << int(Risposta::Si) << false << false;
        QTest::newRow("No") << int(Risposta::No) << false << true;
        QTest::newRow("Annulla") << int(Risposta::Annulla) << false << false;
    }
    void chiusuraAMeta() {
        QFETCH(int, risposta);
        QFETCH(bool, conFile);
        QFETCH(bool, chiusa);
        Prepara(TreDomande());
        Apri();
        // B is wrong for question 1, so its record is already written when the close is asked for.
        QTest::keyClick(m_runner, Qt::Key_B);
        // The queued reply answers the save question, and the queued path answers the save dialog.
        m_dialoghi->AccodaRisposta(static_cast<Risposta>(risposta));
        const QString percorso = QString::fromStdString((*m_amb / "in sospeso").string());
        if (conFile)
            m_dialoghi->AccodaFile(percorso);
        m_runner->close();

        const QList<cMessaggio> msg = m_dialoghi->Messaggi();
        QVERIFY(!msg.isEmpty());
        QCOMPARE(msg[0].sTesto, QStringLiteral("Registrare la sessione prima di chiudere?"));
        QCOMPARE(msg[0].pulsanti, Pulsanti::SiNoAnnulla);
        // A bare name gets ".test" added.
        QCOMPARE(QFile::exists(percorso + QStringLiteral(".test")), conFile);
        if (chiusa) {
            QTRY_VERIFY(m_runner.isNull());
            QCOMPARE(m_nav->nStart, 1);
            QVERIFY(!g_oQuesiti && !g_oDocumento && !g_oRecordBase);
        } else {
            // Deferred deletions are flushed first, so a runner that had scheduled its own
            // deletion would already be gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!m_runner.isNull());
            QVERIFY(m_runner->isVisible());
            QCOMPARE(m_nav->nStart, 0);
            // The test goes on where it was.
            QCOMPARE(Testo(m_runner, "lbNumero"),
                     QStringLiteral("Quesito n.2 su 3 totali - (codice 1202)"));
        }
        // In every row, the wrong answer and the view of question 2 are on disk already.
        QCOMPARE(Record(1).nSbagliate, 1);
        QCOMPARE(Record(2).nVisualizzate, 1);
    }

    // The header shows the final score while the final message is open.
    void punteggioDietroIlFinale() {
        Prepara(TreDomande());
        Apri();
        QString sPunteggio;
        // The hook runs when a message is asked, while the runner still exists, so the header is
        // read at the time of the final message.
        m_dialoghi->AllaDomanda = [&](const cMessaggio& m) {
            if (m.sTesto.contains(QStringLiteral("TEST COMPLETATO")) && m_runner)
                sPunteggio = Testo(m_runner, "lbContaRisposte");
        };
        // A is right only for question 1, so the score is 1 of 3, 33%.
        QTest::keyClick(m_runner, Qt::Key_A); // right
        QTest::keyClick(m_runner, Qt::Key_A); // wrong
        QTest::keyClick(m_runner, Qt::Key_A); // wrong
        QCOMPARE(sPunteggio, QStringLiteral("Risposte esatte: 1 su 3  (33%)"));
    }

    // Esc leaves the test as closing does: with something unsaved still to
    // answer it offers to save; with nothing to lose it asks whether to end.
    void esc_data() {
        QTest::addColumn<bool>("bSalvata");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("sDomanda");
        QTest::addColumn<bool>("bChiusa");
        const QString registrare = QStringLiteral("Registrare la sessione prima di chiudere?");
        const QString terminare =
            QStringLiteral("Terminare il test e tornare alla schermata iniziale?");
        QTest::newRow("da salvare, No") << false << int(Risposta::No) << registrare << true;
        QTest::newRow("da salvare, Annulla")
            << false << int(Risposta::Annulla) << registrare << false;
        QTest::newRow("salvata, Sì") << true << int(Risposta::Si) << terminare << true;
        QTest::newRow("salvata, No") << true << int(Risposta::No) << terminare << false;
    }
    void esc() {
        QFETCH(bool, bSalvata);
        QFETCH(int, risposta);
        QFETCH(QString, sDomanda);
        QFETCH(bool, bChiusa);
        Prepara(TreDomande());
        Apri();
        QTest::keyClick(m_runner, Qt::Key_A);
        if (bSalvata) {
            // A queued file and F2 save the session, so the test has nothing to lose when Esc is
            // pressed.
            m_dialoghi->AccodaFile(QString::fromStdString((*m_amb / "esc.test").string()));
            QTest::keyClick(m_runner, Qt::Key_F2);
        }
        // Messages from the save are counted beforehand, so exactly one new question is expected
        // after Esc.
        const qsizetype nPrima = m_dialoghi->Messaggi().size();
        m_dialoghi->AccodaRisposta(static_cast<Risposta>(risposta));
        // From a control with the focus too: the window sees every key first.
        QWidget* b = W(QStringLiteral("picBoxRisposta1"));
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Escape);
        const QList<cMessaggio> msg = m_dialoghi->Messaggi();
        QCOMPARE(msg.size(), nPrima + 1);
        QCOMPARE(msg.last().sTesto, sDomanda);
        if (bChiusa) {
            QTRY_VERIFY(m_runner.isNull());
            QCOMPARE(m_nav->nStart, 1);
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!m_runner.isNull());
            QVERIFY(m_runner->isVisible());
            // Kept open, the test still waits on question 2.
            QCOMPARE(g_oQuesiti->Item(2)->RispostaData, 0);
        }
    }

    // Right after "Registra sessione", closing asks nothing: the file holds
    // all there is. One more answer, and it asks again.
    void chiusuraDopoIlSalvataggio_data() {
        QTest::addColumn<bool>("bAltraRisposta");
        QTest::newRow("nulla di nuovo") << false;
        QTest::newRow("una risposta dopo") << true;
    }
    void chiusuraDopoIlSalvataggio() {
        QFETCH(bool, bAltraRisposta);
        Prepara(TreDomande());
        Apri();
        QTest::keyClick(m_runner, Qt::Key_A);
        // Saving through F2 with a queued file leaves nothing unsaved.
        m_dialoghi->AccodaFile(QString::fromStdString((*m_amb / "salvata.test").string()));
        QTest::keyClick(m_runner, Qt::Key_F2);
        if (bAltraRisposta)
            QTest::keyClick(m_runner, Qt::Key_B);
        const qsizetype nPrima = m_dialoghi->Messaggi().size();
        // The queued No is used only when the extra answer makes the close ask again.
        m_dialoghi->AccodaRisposta(Risposta::No);
        m_runner->close();
        QTRY_VERIFY(m_runner.isNull());
        const QList<cMessaggio> msg = m_dialoghi->Messaggi();
        QCOMPARE(msg.size(), nPrima + (bAltraRisposta ? 1 : 0));
        if (bAltraRisposta)
            QCOMPARE(msg.last().sTesto, QStringLiteral("Registrare la sessione prima di chiudere?"));
    }

    // "Registra sessione" saves the test at the position on screen, adding
    // ".test" to a bare name, and says where; the dialog proposes a dated
    // name in the documents folder.
    void registraSessione() {
        Prepara(TreDomande());
        Apri();
        QTest::keyClick(m_runner, Qt::Key_A);
        // A name without an extension; the file must appear with ".test" added.
        const QString percorso = QString::fromStdString((*m_amb / "prova").string());
        m_dialoghi->AccodaFile(percorso);
        QTest::mouseClick(W(QStringLiteral("cmdSalva")), Qt::LeftButton);
        QCOMPARE(m_dialoghi->Richieste.size(), 2);
        // The first request is the save dialog, with its title, a proposed name and a non-empty
        // folder.
        const cRichiestaFile& r = m_dialoghi->Richieste[0].file;
        QCOMPARE(r.sTitolo, QStringLiteral("Registra sessione"));
        QCOMPARE(r.sNomeFile, QStringLiteral("sessione_2024-03-05_0930.test"));
        QVERIFY(!r.sCartella.isEmpty());
        QVERIFY(!QFile::exists(percorso));
        QFile f(percorso + QStringLiteral(".test"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = f.readAll().split('\n');
        QVERIFY(righe.size() >= 6);
        // After one answer the saved file has 2 on its third line, matching question 2 on screen,
        // and the question order on its fourth.
        QCOMPARE(righe[2].trimmed(), QByteArray("2"));
        QCOMPARE(righe[3].trimmed(), QByteArray("1;2;3;"));
        QCOMPARE(righe[4].trimmed(), QByteArray("100"));
        const cMessaggio fatto = m_dialoghi->Messaggi().last();
        QCOMPARE(fatto.icona, Icona::Informazione);
        QVERIFY(fatto.sTesto.startsWith(QStringLiteral("Sessione registrata")));
        // The confirmation quotes the path with the platform's separators.
        QVERIFY(fatto.sTesto.contains(QDir::toNativeSeparators(f.fileName())));
    }

    // An existing file is replaced only after a Yes; No goes back to the
    // dialog, where another name can be given.
    void registraSessioneSuFileEsistente_data() {
        QTest::addColumn<bool>("sostituisci");
        QTest::newRow("Sì") << true;
        QTest::newRow("No, poi un altro nome") << false;
    }
    void registraSessioneSuFileEsistente() {
        QFETCH(bool, sostituisci);
        Prepara(TreDomande());
        Apri();
        const QString esistente = QString::fromStdString((*m_amb / "vecchia.test").string());
        const QString altro = QString::fromStdString((*m_amb / "nuova.test").string());
        {
            QFile f(esistente);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is filled with known bytes, so the check below can tell whether it was
            // replaced.
            f.write("da non perdere");
        }
        m_dialoghi->AccodaFile(esistente);
        m_dialoghi->AccodaRisposta(sostituisci ? Risposta::Si : Risposta::No);
        if (!sostituisci)
            m_dialoghi->AccodaFile(altro);
        QTest::keyClick(m_runner, Qt::Key_F2);
        const cMessaggio domanda = m_dialoghi->Messaggi().first();
        QVERIFY(domanda.sTesto.contains(QStringLiteral("esiste già")));
        QCOMPARE(domanda.pulsanti, Pulsanti::SiNo);
        // The question defaults to No, so only an explicit Yes replaces the file.
        QCOMPARE(domanda.predefinito, Risposta::No);
        QFile f(esistente);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().startsWith("da non perdere"), !sostituisci);
        QCOMPARE(QFile::exists(altro), !sostituisci);
        if (!sostituisci) {
            // After a No a second save dialog opens, proposing the name that was refused.
            QCOMPARE(m_dialoghi->Richieste.size(), 4);
            QCOMPARE(m_dialoghi->Richieste[2].tipo, cDialogServiceFinto::Tipo::SalvaFile);
            QCOMPARE(m_dialoghi->Richieste[2].file.sNomeFile, QStringLiteral("vecchia.test"));
        }
    }

    // From the set-up screen through a whole test by keyboard alone and
    // back, with the program's own navigator: the extraction line and one
    // line per answer in the log, the statistics on disk after each answer.
    void percorsoCompleto() {
        // Without the fake navigator, the program's own navigator opens every window.
        m_nav.reset();
        Navigatore().ApriStart();
        // Returns the first visible top-level window of the given class, or null.
        const auto cerca = [](const char* classe) -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits(classe) && w->isVisible())
                    return w;
            return nullptr;
        };
        QPointer<QWidget> start = cerca("frmStart");
        QVERIFY(!start.isNull());
        // The topic list fills after the screen appears, so the slot waits for a second row before
        // picking row 1.
        QTRY_VERIFY(start->findChild<QListWidget*>(QStringLiteral("lstArgomenti"))->count() > 1);
        start->findChild<QListWidget*>(QStringLiteral("lstArgomenti"))->setCurrentRow(1);
        start->findChild<QComboBox*>(QStringLiteral("cbOrdine"))->setCurrentIndex(3);
        start->findChild<QComboBox*>(QStringLiteral("cbNumero"))->setCurrentIndex(0);
        start->findChild<QCheckBox*>(QStringLiteral("ckDontMixAnswers"))->setChecked(true);
        m_dialoghi->AccodaRisposta(Risposta::Si); // "il livello di casualità ... ridotto"
        QTest::mouseClick(start->findChild<QPushButton*>(QStringLiteral("cmdInizia")),
                          Qt::LeftButton);

        QTRY_VERIFY(cerca("frmMain") != nullptr);
        m_runner = qobject_cast<frmMain*>(cerca("frmMain"));
        m_esiti->runner = m_runner;
        QVERIFY(m_runner->isMaximized());
        // The first log line records the extraction: time, topic 1, bank file, question count and
        // more.
        QCOMPARE(RigheLog().size(), 1);
        QVERIFY(
            RigheLog().at(0).startsWith(QStringLiteral("DOM:05/03/2024 09:30:00|1|zel7.dat|3|")));

        // Topic 1 holds 1201-1212 with 1207 cancelled: eleven questions.
        const int nTotale = g_oQuesiti->Count();
        QCOMPARE(nTotale, 11);
        for (int n = 1; n <= nTotale; ++n) {
            QCOMPARE(Testo(m_runner, "lbNumero").section(QLatin1Char(' '), 0, 3),
                     QStringLiteral("Quesito n.%1 su %2").arg(n).arg(nTotale));
            const cQuesito& q = *g_oQuesiti->Item(n);
            const int nCodice = q.Codice;
            // The last answer is wrong, all others right.
            const int nSlot = n < nTotale ? q.RispostaCorretta : q.RispostaCorretta % 4 + 1;
            QTest::keyClick(m_runner, static_cast<Qt::Key>(Qt::Key_A + nSlot - 1));
            QCOMPARE(RigheLog().size(), n + 1);
            // Dropping the first field removes the time; the rest is the code and 1 or 0.
            QCOMPARE(RigheLog().at(n).section(QLatin1Char('|'), 1),
                     QStringLiteral("%1|%2").arg(nCodice).arg(n < nTotale ? 1 : 0));
            const cRecordSpec r = Record(nCodice);
            QCOMPARE(r.nVisualizzate, 1);
            QCOMPARE(r.nEsatte + r.nSbagliate, 1);
        }
        QTRY_VERIFY(m_runner.isNull());
        // The last message offers the review of the wrong answer.
        const QList<cMessaggio> messaggi = m_dialoghi->Messaggi();
        QCOMPARE(messaggi.last().sTesto, QStringLiteral("Vuoi rivedere le risposte errate?"));
        QCOMPARE(messaggi.at(messaggi.size() - 2).sTesto,
                 QStringLiteral("  TEST COMPLETATO!\r\n\r\nSono stati indovinati 10 quesiti, pari "
                                "al 90% delle 11 domande totali."));
        // The set-up screen was closed when the test began, and a new one opens after the end.
        QVERIFY(start.isNull());
        QTRY_VERIFY(cerca("frmStart") != nullptr);
        QVERIFY(!g_oQuesiti && !g_oRecordBase);
        // The remaining top-level windows are collected through QPointer, so any window deleted
        // along with another is skipped, since delete on a null pointer does nothing.
        QList<QPointer<QWidget>> finestre;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->parent() == nullptr)
                finestre.append(w);
        for (const QPointer<QWidget>& w : finestre)
            delete w.data();
    }

    // The layout rules at a client area 12000 twips (800 px) wide.
    void layout_data() {
        QTest::addColumn<int>("numRisposte");
        QTest::addColumn<QList<int>>("top");
        QTest::addColumn<int>("altezza");
        QTest::newRow("quattro") << 4 << QList<int>{2850, 4215, 5580, 6945, 8310} << 1335;
        QTest::newRow("cinque") << 5 << QList<int>{2850, 4155, 5460, 6765, 8070} << 1275;
    }
    void layout() {
        QFETCH(int, numRisposte);
        QFETCH(QList<int>, top);
        QFETCH(int, altezza);
        Prepara(TreDomande(), numRisposte);
        Apri();
        m_runner->resize(800, 700);
        // 15 twips per pixel, as at 96 dpi: 800 px is 12000 twips.
        const auto tw = [](int px) { return px * 15; };
        auto* q = W(QStringLiteral("lbQuesito"));
        QCOMPARE(QRect(tw(q->x()), tw(q->y()), tw(q->width()), tw(q->height())),
                 QRect(2400, 690, 9300, 2100));
        for (int i = 0; i < 5; ++i) {
            auto* box = W(QStringLiteral("picBoxRisposta%1").arg(i));
            QCOMPARE(tw(box->x()), 2700);
            // With four answers the boxes start 1365 twips (91 px) apart, with five 1305 (87 px);
            // the heights are 1335 and 1275 twips.
            QCOMPARE(tw(box->y()), top[i]);
            QCOMPARE(tw(box->width()), 8700);
            QCOMPARE(tw(box->height()), altezza);
            auto* lb = W(QStringLiteral("lbRisposta%1").arg(i));
            QCOMPARE(tw(lb->x()), 720);
            QCOMPARE(tw(lb->width()), 7890);
            // A label is 120 twips (8 px) shorter than its box.
            QCOMPARE(tw(lb->height()), altezza - 120);
            auto* side = W(QStringLiteral("picRispSide%1").arg(i));
            QCOMPARE(side->x() + side->width(), 43); // 645 twips show
            // The strip covers the box's whole height, starting at or above its top.
            QVERIFY(side->y() <= 0 && side->y() + side->height() >= box->height());
        }
        QCOMPARE(W(QStringLiteral("picSide"))->geometry(), QRect(20, 0, 120, 700));
        QCOMPARE(W(QStringLiteral("picTop"))->geometry(), QRect(0, 2, 800, 29));
        QCOMPARE(W(QStringLiteral("picErrata"))->geometry(), QRect(20, 333, 120, 107));
        QCOMPARE(W(QStringLiteral("picStatDomanda"))->geometry(), QRect(0, 56, 110, 67));
        QCOMPARE(W(QStringLiteral("cmdSalva"))->geometry(), QRect(0, 151, 120, 26));
        QCOMPARE(W(QStringLiteral("cmdRispDopo"))->geometry(), QRect(0, 189, 120, 26));
        QCOMPARE(W(QStringLiteral("cmdRispostaCorretta"))->geometry(), QRect(0, 467, 120, 69));
        QCOMPARE(W(QStringLiteral("lbArgomento"))->pos(), QPoint(161, 33));
        // Minimised to nothing and restored: no error, same layout.
        m_runner->resize(1, 1);
        m_runner->resize(800, 700);
        QCOMPARE(tw(W(QStringLiteral("picBoxRisposta1"))->y()), top[1]);
        QCOMPARE(tw(W(QStringLiteral("picBoxRisposta0"))->height()), altezza);
    }

    void fontQuesito_data() {
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<int>("punti");
        // The question font depends on the outer width and the text length: at 1100 and 1101 px
        // with 400 characters it jumps from 9 to 11 points.
        QTest::newRow("1280, 250") << 1280 << 250 << 12;
        QTest::newRow("1280, 300") << 1280 << 300 << 12;
        QTest::newRow("1280, 600") << 1280 << 600 << 10;
        QTest::newRow("1280, 800") << 1280 << 800 << 9;
        QTest::newRow("1000, 250") << 1000 << 250 << 10;
        QTest::newRow("1000, 600") << 1000 << 600 << 8;
        QTest::newRow("1000, 800") << 1000 << 800 << 8;
        QTest::newRow("1100, 400") << 1100 << 400 << 9;
        QTest::newRow("1101, 400") << 1101 << 400 << 11;
    }
    void fontQuesito() {
        QFETCH(int, larghezza);
        QFETCH(int, lunghezza);
        QFETCH(int, punti);
        std::vector<cDomanda> d = TreDomande();
        d[0].sTesto = Lungo(lunghezza).toStdString();
        Prepara(d);
        Apri();
        LarghezzaEsterna(larghezza);
        // The point size is read after the resize, so the rule must run again on each resize.
        QCOMPARE(W<QLabel>(QStringLiteral("lbQuesito"))->font().pointSize(), punti);
    }

    void fontRisposte_data() {
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<int>("lunghezzaLunga");
        QTest::addColumn<int>("punti");
        // The longest answer sets one size for all five labels: 200 and 201 characters fall on
        // either side of a threshold, and so do 1000 and 1001 px.
        QTest::newRow("larga, 200") << 1001 << 200 << 11;
        QTest::newRow("larga, 201") << 1280 << 201 << 9;
        QTest::newRow("stretta, 200") << 1000 << 200 << 10;
        QTest::newRow("stretta, 201") << 1000 << 201 << 8;
    }
    void fontRisposte() {
        QFETCH(int, larghezza);
        QFETCH(int, lunghezzaLunga);
        QFETCH(int, punti);
        std::vector<cDomanda> d = TreDomande();
        d[0].risposte[2] = Lungo(lunghezzaLunga).toStdString();
        Prepara(d);
        Apri();
        LarghezzaEsterna(larghezza);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(W<QLabel>(QStringLiteral("lbRisposta%1").arg(i))->font().pointSize(), punti);
    }

    // Colours from pointer positions, one tick of the 40 ms timer each.
    void puntatore() {
        std::vector<cDomanda> d = TreDomande();
        // The correct answer is C, so the show-correct button must reveal slot 2.
        d[0].nCorretta = 3;
        Prepara(d);
        Apri();
        QTimer* tim = Timer("timUI");
        QCOMPARE(tim->interval(), 40);
        QPoint globale;
        // The pointer position comes from the lambda, so each placement is exact and no real mouse
        // is needed.
        frmMain::ImpostaPuntatore([&globale] { return globale; });
        const auto punta = [&](const char* nome, QPoint dentro = {}) {
            QWidget* w = W(QString::fromLatin1(nome));
            // With no point given, the widget's centre is used; a given point is in the widget's
            // own coordinates.
            globale = w->mapToGlobal(dentro.isNull() ? w->rect().center() : dentro);
            QVERIFY(Scatta(tim));
        };
        const auto colori = [&](int i) {
            return std::make_tuple(
                W(QStringLiteral("picRispSide%1").arg(i))->palette().color(QPalette::Window),
                W(QStringLiteral("lbLetter%1").arg(i))->palette().color(QPalette::WindowText),
                W(QStringLiteral("picBoxRisposta%1").arg(i))->palette().color(QPalette::Window));
        };
        const auto normale =
            std::make_tuple(QColor(255, 255, 192), QColor(192, 192, 192), QColor(255, 224, 192));
        const auto sotto =
            std::make_tuple(QColor(0, 255, 0), QColor(255, 255, 255), QColor(160, 255, 160));
        const auto marcato =
            std::make_tuple(QColor(96, 255, 255), QColor(255, 0, 0), QColor(192, 255, 255));

        punta("picBoxRisposta1");
        QVERIFY(colori(1) == sotto);
        QVERIFY(colori(0) == normale && colori(2) == normale);
        // Bounds count as inside: the box's right edge plus one pixel.
        auto* b1 = W(QStringLiteral("picBoxRisposta1"));
        // The point at width and height is one pixel past the last one, yet still counts as over
        // the box; width + 1 no longer does.
        punta("picBoxRisposta1", QPoint(b1->width(), b1->height()));
        QVERIFY(colori(1) == sotto);
        punta("picBoxRisposta1", QPoint(b1->width() + 1, 5));
        QVERIFY(colori(1) == normale);

        // Resting on the show-correct button reveals C.
        punta("cmdRispostaCorretta");
        QVERIFY(colori(2) == marcato);
        QVERIFY(colori(0) == normale && colori(1) == normale && colori(3) == normale);
        // A resting pointer writes no colour.
        int nCambi = 0;
        // Counts palette changes on the fifteen answer widgets. It returns false, so every event
        // still reaches its widget.
        struct cConta : QObject {
            int* n;
            explicit cConta(int* p) : n(p) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::PaletteChange)
                    ++*n;
                return false;
            }
        } conta(&nCambi);
        for (int i = 0; i < 5; ++i) {
            W(QStringLiteral("picBoxRisposta%1").arg(i))->installEventFilter(&conta);
            W(QStringLiteral("picRispSide%1").arg(i))->installEventFilter(&conta);
            W(QStringLiteral("lbLetter%1").arg(i))->installEventFilter(&conta);
        }
        // Two idle ticks with the pointer resting must change no palette.
        QVERIFY(Scatta(tim));
        QVERIFY(Scatta(tim));
        QCOMPARE(nCambi, 0);

        // Moving off the button restores C, and that does repaint.
        punta("lbQuesito");
        QVERIFY(colori(2) == normale);
        QVERIFY(nCambi > 0);

        // While the feedback is open nothing tracks the pointer.
        punta("picBoxRisposta0");
        // With the pointer resting on box A, the key D answers the fourth slot; pointer tracking
        // is paused while the feedback is open and running again afterwards.
        QTest::keyClick(m_runner, Qt::Key_D);
        QCOMPARE(m_esiti->visti.size(), 1);
        QVERIFY(!m_esiti->visti[0].bTimUIAttivo);
        QCOMPARE(m_esiti->visti[0].stati, (std::array<int, 5>{0, 0, 0, 2, 0}));
        QVERIFY(tim->isActive());
    }
};

QTEST_MAIN(TstFrmMain)
#include "tst_frmmain.moc"
