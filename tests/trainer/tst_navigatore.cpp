// Replacing one window by another must not end the program, which quits
// when its last window closes; closing the last window still ends it.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "ui/navigatore.h"

class tst_navigatore : public QObject {
    Q_OBJECT

private slots:
    void sostituireNonChiudeIlProgramma();
};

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
