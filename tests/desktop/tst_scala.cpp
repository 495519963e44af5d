// Down-scaling of a drawn layout: a caption sized to its text must stay
// inside its drawn width, or it runs under the control beside it.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "desktop/scala.h"

class TstScala : public QObject {
    Q_OBJECT

private slots:
    // Fonts in whole pixels round up (13 px at 60 % is 8 px, not 7.8), and
    // so do letters measured in whole pixels: the text grows faster than
    // the layout around it.
    void didascaliaNelSuoSpazio_data() {
        QTest::addColumn<int>("pixel");
        QTest::addColumn<double>("scala");
        QTest::newRow("13 px al 60%") << 13 << 0.6;
        QTest::newRow("11 px al 75%") << 11 << 0.75;
        QTest::newRow("12 px al 95%") << 12 << 0.95;
    }

    void didascaliaNelSuoSpazio() {
        QFETCH(int, pixel);
        QFETCH(double, scala);
        QWidget finestra;
        finestra.setFixedSize(900, 120);
        auto* didascalia = new QLabel(QStringLiteral("Statistiche dell'argomento scelto nella lista:"), &finestra);
        QFont f = finestra.font();
        f.setPixelSize(pixel);
        didascalia->setFont(f);
        didascalia->adjustSize();
        didascalia->move(8, 14);
        auto* casella = new QLineEdit(&finestra);
        casella->setGeometry(didascalia->geometry().right() + 1, 10, 200, 24);

        Scala::Registra(&finestra);
        Scala::Applica(&finestra, scala);
        QVERIFY2(didascalia->geometry().right() < casella->geometry().left(),
                 qPrintable(QStringLiteral("didascalia fino a %1, casella da %2")
                                .arg(didascalia->geometry().right())
                                .arg(casella->geometry().left())));
        QVERIFY(!didascalia->text().isEmpty());
        QVERIFY(didascalia->font().pixelSize() >= 1);

        // Back at full size: exactly the drawn caption again.
        Scala::Applica(&finestra, 1.0);
        QCOMPARE(didascalia->font().pixelSize(), pixel);
        QCOMPARE(didascalia->geometry().right() + 1, casella->geometry().left());
    }
};

QTEST_MAIN(TstScala)
#include "tst_scala.moc"
