// The modal progress strip: titles and texts, the busy pointer and its
// restoration, "Annulla", and a task that fails.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <stdexcept>

#include "trainer/ui/frmmodal.h"

namespace {

// Task driven by the test: its fields set what the strip shows and whether it offers Annulla,
// corpo runs inside Execute, and Abort counts its calls and can be made to throw.
class cCompito : public IModalProcess {
public:
    bool bAbort = false;
    QString sTitolo;
    QString sTesto;
    std::function<void()> corpo;
    int nAbort = 0;
    bool bAbortFallisce = false;

    bool AbortAllowed() const override { return bAbort; }
    QString WindowCaption() const override { return sTitolo; }
    QString WindowText() const override { return sTesto; }
    void Execute() override {
        if (corpo)
            corpo();
    }
    void Abort() override {
        ++nAbort;
        if (bAbortFallisce)
            throw std::runtime_error("non posso fermarmi");
    }
};

// Snapshot of the strip taken from inside a running task. The defaults (not modal, close button
// visible and enabled) are what a failed lookup leaves, so the assertions on them fail when no
// strip was found.
struct cVisto {
    bool bModale = false;
    QString sTitolo;
    QString sTesto;
    bool bAnnullaVisibile = false;
    bool bChiudiVisibile = true;
    bool bChiudiAbilitato = true;
    int nPuntatore = -1;
};

// Only a modal widget named frmModal counts, and the child lookups expect it to hold lbText,
// cmdAnnulla and cmdChiudi. nPuntatore is the shape of the top override cursor, or -1 when none is
// set.
cVisto Guarda() {
    cVisto v;
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr || m->objectName() != QLatin1String("frmModal"))
        return v;
    v.bModale = true;
    v.sTitolo = m->windowTitle();
    v.sTesto = m->findChild<QLabel*>(QStringLiteral("lbText"))->text();
    v.bAnnullaVisibile = m->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->isVisible();
    auto* chiudi = m->findChild<QPushButton*>(QStringLiteral("cmdChiudi"));
    v.bChiudiVisibile = chiudi->isVisible();
    v.bChiudiAbilitato = chiudi->isEnabled();
    const QCursor* c = QGuiApplication::overrideCursor();
    v.nPuntatore = c ? c->shape() : -1;
    return v;
}

// Shape of the top override cursor, or -1 when the program has set none.
int PuntatoreAttuale() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : -1;
}

} // namespace

class tst_frmmodal : public QObject {
    Q_OBJECT

private slots:
    // Pops every override cursor, so a test that fails halfway leaves no pointer stacked for the
    // next one.
    void cleanup() {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void aspetto_data();
    void aspetto();
    void puntatoreRipristinato_data();
    void puntatoreRipristinato();
    void annullaChiedeDiFermarsi();
    void escNonChiudeDuranteIlCompito();
    void compitoCheFallisce();
    void mousePointerAnnidato();
};

void tst_frmmodal::aspetto_data() {
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("abort");
    QTest::addColumn<QString>("titoloAtteso");
    QTest::addColumn<QString>("testoAtteso");
    QTest::addColumn<int>("puntatore"); // -1 = left alone

    // Empty title and text fall back to the strip's defaults. A task that allows abort shows
    // Annulla and, as the last row expects, leaves the pointer alone (-1) instead of setting the
    // wait cursor.
    QTest::newRow("predefiniti") << ""
                                 << "" << false << "Attendere prego."
                                 << "Elaborazione in corso..." << int(Qt::WaitCursor);
    QTest::newRow("estrazione") << ""
                                << "Estrazione quesiti in corso..." << false << "Attendere prego."
                                << "Estrazione quesiti in corso..." << int(Qt::WaitCursor);
    QTest::newRow("titolo proprio, interrompibile") << "Titolo"
                                                    << "Testo" << true << "Titolo"
                                                    << "Testo" << -1;
}

void tst_frmmodal::aspetto() {
    QFETCH(QString, titolo);
    QFETCH(QString, testo);
    QFETCH(bool, abort);
    QFETCH(QString, titoloAtteso);
    QFETCH(QString, testoAtteso);
    QFETCH(int, puntatore);

    cCompito c;
    c.sTitolo = titolo;
    c.sTesto = testo;
    c.bAbort = abort;
    cVisto v;
    // The snapshot must be taken inside Execute, the only time the strip is up.
    c.corpo = [&] { v = Guarda(); };
    EseguiModale(c);

    QVERIFY(v.bModale);
    QCOMPARE(v.sTitolo, titoloAtteso);
    QCOMPARE(v.sTesto, testoAtteso);
    QCOMPARE(v.bAnnullaVisibile, abort);
    QVERIFY(!v.bChiudiVisibile);
    QVERIFY(!v.bChiudiAbilitato);
    QCOMPARE(v.nPuntatore, puntatore);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void tst_frmmodal::puntatoreRipristinato_data() {
    QTest::addColumn<int>("prima"); // -1 = no pointer set by the program
    QTest::newRow("nessuno") << -1;
    QTest::newRow("mano") << int(Qt::PointingHandCursor);
}

// The wait cursor is pushed for the task and popped afterwards, so whatever was current before is
// current again, whether that is nothing or a pointing hand.
void tst_frmmodal::puntatoreRipristinato() {
    QFETCH(int, prima);
    if (prima >= 0)
        QGuiApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(prima)));
    cCompito c;
    c.corpo = [] { QCOMPARE(PuntatoreAttuale(), int(Qt::WaitCursor)); };
    EseguiModale(c);
    QCOMPARE(PuntatoreAttuale(), prima);
}

// Pressing Annulla calls Abort. Here Abort throws, and the strip must swallow that and stay up
// while the task keeps running.
void tst_frmmodal::annullaChiedeDiFermarsi() {
    cCompito c;
    c.bAbort = true;
    c.bAbortFallisce = true; // swallowed: the task goes on
    int giri = 0;
    c.corpo = [&] {
        auto* annulla = QApplication::activeModalWidget()->findChild<QPushButton*>(
            QStringLiteral("cmdAnnulla"));
        // The button can only be pressed while the task yields.
        QTest::mouseClick(annulla, Qt::LeftButton);
        // Events are processed until Abort has been called, for at most 100 rounds, so a strip
        // that never calls it fails on the count below instead of hanging.
        while (c.nAbort == 0 && giri < 100) {
            QCoreApplication::processEvents();
            ++giri;
        }
        QVERIFY(QApplication::activeModalWidget() != nullptr);
    };
    EseguiModale(c);
    // Exactly one call: a single press must reach Abort once.
    QCOMPARE(c.nAbort, 1);
}

// Neither Escape nor an explicit close() hides the strip while Execute is running.
void tst_frmmodal::escNonChiudeDuranteIlCompito() {
    cCompito c;
    bool ancoraAperta = false;
    c.corpo = [&] {
        QWidget* m = QApplication::activeModalWidget();
        QTest::keyClick(m, Qt::Key_Escape);
        m->close();
        QCoreApplication::processEvents();
        ancoraAperta = m->isVisible();
    };
    EseguiModale(c);
    QVERIFY(ancoraAperta);
}

// An exception from the task passes out of EseguiModale with its message intact.
void tst_frmmodal::compitoCheFallisce() {
    cCompito c;
    c.corpo = [] { throw std::runtime_error("guasto"); };
    bool preso = false;
    try {
        EseguiModale(c);
    } catch (const std::runtime_error& e) {
        preso = QString::fromLatin1(e.what()) == "guasto";
    }
    QVERIFY(preso);
    // Raised after the strip was gone and the pointer put back.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(PuntatoreAttuale(), -1);
}

// cMousePointer restores on destruction only what it saved. The inner one sees the IBeam set by
// the outer one, and SetWait then SetPointer change the shape without saving again. So leaving
// each scope goes back one level: cross to IBeam, then IBeam to none.
void tst_frmmodal::mousePointerAnnidato() {
    {
        cMousePointer esterno;
        esterno.SetPointer(Qt::IBeamCursor);
        {
            cMousePointer interno;
            QCOMPARE(interno.Pointer(), int(Qt::IBeamCursor));
            interno.SetWait();
            interno.SetPointer(Qt::CrossCursor); // changes, saves nothing new
            QCOMPARE(PuntatoreAttuale(), int(Qt::CrossCursor));
        }
        QCOMPARE(PuntatoreAttuale(), int(Qt::IBeamCursor));
    }
    QCOMPARE(PuntatoreAttuale(), -1);
    {
        cMousePointer inutile; // nothing saved, nothing restored
    }
    QCOMPARE(PuntatoreAttuale(), -1);
}

QTEST_MAIN(tst_frmmodal)
#include "tst_frmmodal.moc"
