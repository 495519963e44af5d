// Replacing one window by another must not end the program, which quits
// when its last window closes; closing the last window still ends it.
// Leaving the set-up screen for a repeat closes the windows above it top
// first and, when they are modal dialogs still running, replaces the screen
// only after the last of them has returned.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "trainer/logic/globals.h"
#include "tests/trainer/support/trainertest.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/navigatore.h"

using namespace zel7test;

class tst_navigatore : public QObject {
    Q_OBJECT

private slots:
    void sostituireNonChiudeIlProgramma();
    void lasciaStartDopoIModali();
    void lasciaStartSubitoSenzaModali();
    void startInUsoEQuelloMostrato();
};

// Set-up screen, a statistics-like dialog over it, another over that, both
// in their own loops; the top one asks to leave.
void tst_navigatore::lasciaStartDopoIModali() {
    cAmbienteProva ambiente;
    QApplication::setQuitOnLastWindowClosed(true);
    QPointer<frmStart> start = new frmStart;
    start->show();
    QCOMPARE(StartInUso(), start.data());
    QStringList eventi;
    bool bStartChiusoAllApertura = false;
    const auto apri = [&] {
        eventi << QStringLiteral("apri");
        bStartChiusoAllApertura = start.isNull() || !start->isVisible();
    };
    QTimer::singleShot(5000, [] {
        while (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    FinestraModale([&] {
        QDialog sotto(start);
        connect(&sotto, &QDialog::finished, [&] { eventi << QStringLiteral("sotto chiusa"); });
        QTimer::singleShot(0, &sotto, [&] {
            FinestraModale([&] {
                QDialog sopra(&sotto);
                connect(&sopra, &QDialog::finished,
                        [&] { eventi << QStringLiteral("sopra chiusa"); });
                QTimer::singleShot(0, &sopra, [&] {
                    LasciaStart(&sopra, apri);
                    eventi << QStringLiteral("chiesto");
                });
                sopra.exec();
                eventi << QStringLiteral("sopra tornata");
            });
        });
        sotto.exec();
        eventi << QStringLiteral("sotto tornata");
    });
    QCOMPARE(eventi, (QStringList{"sopra chiusa", "sotto chiusa", "chiesto", "sopra tornata",
                                  "sotto tornata", "apri"}));
    QVERIFY(bStartChiusoAllApertura);
    QVERIFY(ModGlobal::g_bSaltaSalvataggio);
    // Nothing is left waiting for a later dialog.
    eventi.clear();
    FinestraModale([] {});
    QVERIFY(eventi.isEmpty());
}

// A window shown without its own loop (the review) over the set-up screen:
// everything happens at once, top first.
void tst_navigatore::lasciaStartSubitoSenzaModali() {
    cAmbienteProva ambiente;
    QPointer<frmStart> start = new frmStart;
    start->show();
    auto* sopra = new QDialog(start);
    sopra->show();
    QStringList eventi;
    connect(sopra, &QDialog::finished, [&] { eventi << QStringLiteral("sopra chiusa"); });
    connect(start, &QObject::destroyed, [&] { eventi << QStringLiteral("start distrutto"); });
    LasciaStart(sopra, [&] {
        eventi << QStringLiteral("apri");
        QVERIFY(!start->isVisible());
    });
    QCOMPARE(eventi, (QStringList{"sopra chiusa", "apri"}));
    QVERIFY(ModGlobal::g_bSaltaSalvataggio);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(start.isNull());
}

// The set-up screen is the one shown last, while it is on screen.
void tst_navigatore::startInUsoEQuelloMostrato() {
    cAmbienteProva ambiente;
    frmStart primo;
    frmStart secondo;
    QVERIFY(StartInUso() == nullptr);
    primo.show();
    secondo.show();
    QCOMPARE(StartInUso(), &secondo);
    secondo.hide();
    QVERIFY(StartInUso() == nullptr);
    primo.hide();
    primo.show();
    QCOMPARE(StartInUso(), &primo);
    primo.hide();
}

void tst_navigatore::sostituireNonChiudeIlProgramma() {
    QApplication::setQuitOnLastWindowClosed(true);
    auto* vecchia = new QWidget;
    vecchia->setAttribute(Qt::WA_DeleteOnClose);
    vecchia->show();
    QWidget* nuova = nullptr;
    bool vivoDopoLoScambio = false;

    QTimer::singleShot(0, [&] {
        SostituisciFinestra(vecchia, [&] {
            nuova = new QWidget;
            nuova->setAttribute(Qt::WA_DeleteOnClose);
            nuova->show();
        });
        // Give a pending quit every chance to arrive before checking.
        QTimer::singleShot(50, [&] {
            vivoDopoLoScambio = true;
            nuova->close();
        });
    });
    // A watchdog, so that a program that never quits fails instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(2); });

    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(vivoDopoLoScambio);
}

QTEST_MAIN(tst_navigatore)
#include "tst_navigatore.moc"
