// The runner's rules that need no window: score and countdown figures and
// the geometry of the layout rules in twips.

#include "trainer/ui/runner_logic.h"

#include <QFile>
#include <QTest>

using namespace ModRunner;

class TstFrmMainLogica : public QObject {
    Q_OBJECT

private slots:
    // Each row gives correct answers, total and the expected line. The percentage is truncated, so
    // 2 of 3 shows 66%, and with a total of 0 no percentage is appended at all.
    void punteggio_data() {
        QTest::addColumn<int>("esatte");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("testo");
        QTest::newRow("nessuna") << 0 << 0 << QStringLiteral("Risposte esatte: 0 su 0");
        QTest::newRow("3 su 4") << 3 << 4 << QStringLiteral("Risposte esatte: 3 su 4  (75%)");
        QTest::newRow("2 su 3") << 2 << 3 << QStringLiteral("Risposte esatte: 2 su 3  (66%)");
        QTest::newRow("1 su 1") << 1 << 1 << QStringLiteral("Risposte esatte: 1 su 1  (100%)");
    }
    void punteggio() {
        QFETCH(int, esatte);
        QFETCH(int, max);
        QFETCH(QString, testo);
        QCOMPARE(TestoPunteggio(esatte, max), testo);
    }

    // Remaining time is the limit minus whole elapsed seconds, so 999 ms still shows 45:00. For 4
    // h 15 min less 3601 s: 15300 - 3601 = 11699 s, which is 03:14:59. Elapsed time past the limit
    // clamps to zero, and a negative elapsed time leaves the full limit. Hours are not capped at
    // two digits.
    void tempo_data() {
        QTest::addColumn<int>("ore");
        QTest::addColumn<int>("minuti");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("testo");
        QTest::newRow("inizio") << 0 << 45 << qint64(0) << QStringLiteral("00:45:00");
        QTest::newRow("meno di un secondo") << 0 << 45 << qint64(999) << QStringLiteral("00:45:00");
        QTest::newRow("un secondo") << 0 << 45 << qint64(1000) << QStringLiteral("00:44:59");
        QTest::newRow("ore e minuti")
            << 4 << 15 << qint64(3600 * 1000 + 1000) << QStringLiteral("03:14:59");
        QTest::newRow("scaduto") << 0 << 1 << qint64(60000) << QStringLiteral("00:00:00");
        QTest::newRow("oltre") << 0 << 1 << qint64(3600000) << QStringLiteral("00:00:00");
        QTest::newRow("orologio indietro") << 0 << 1 << qint64(-5000) << QStringLiteral("00:01:00");
        QTest::newRow("cento ore") << 100 << 0 << qint64(0) << QStringLiteral("100:00:00");
    }
    void tempo() {
        QFETCH(int, ore);
        QFETCH(int, minuti);
        QFETCH(qint64, ms);
        QFETCH(QString, testo);
        // TempoResiduo splits what is left into hours, minutes and seconds; TestoTempo only
        // formats the three numbers.
        const cTempo t = TempoResiduo(ore, minuti, ms);
        QCOMPARE(TestoTempo(t.nOre, t.nMinuti, t.nSecondi), testo);
    }

    // Figures are for a 12000 by 9000 twip area. At the default box height the boxes start 1365
    // twips apart, so box 3 is at 2850 + 3 x 1365 = 6945. With the height reduced by 4 pixels the
    // step is 1305, so box 1 is at 4155 and box 4 at 2850 + 4 x 1305 = 8070.
    void layoutTwips() {
        const cLayout l = CalcolaLayout(12000, 9000, kAltezzaBoxTw);
        QCOMPARE(l.lbQuesito, QRect(2400, 690, 9300, 2100));
        QCOMPARE(l.box[0], QRect(2700, 2850, 8700, 1335));
        QCOMPARE(l.box[3].y(), 6945);
        QCOMPARE(l.lbRisposta[0].width(), 7890);
        const cLayout cinque = CalcolaLayout(12000, 9000, kAltezzaBoxTw - 4 * kTwipsPerPixel);
        QCOMPARE(cinque.box[1].y(), 4155);
        QCOMPARE(cinque.box[4].y(), 8070);
        // A minimised window gives no negative sizes.
        const cLayout minimo = CalcolaLayout(0, 0, kAltezzaBoxTw);
        QCOMPARE(minimo.lbQuesito.width(), 0);
        QCOMPARE(minimo.box[0].width(), 0);
        QCOMPARE(minimo.lbRisposta[0].width(), 0);
    }
};

QTEST_GUILESS_MAIN(TstFrmMainLogica)
#include "tst_frmmain_logica.moc"
