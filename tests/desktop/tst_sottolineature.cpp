// Underlined words: "<<word>>" in stored texts, drawn underlined in the
// windows, while a text without marks shows exactly as before.
#include "desktop/sottolineature.h"

#include <QLabel>
#include <QTextDocument>
#include <QTextBlock>
#include <QtTest>

class tst_sottolineature : public QObject {
    Q_OBJECT

private slots:
    void html_data() {
        QTest::addColumn<QString>("piano");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("senzaSegni");
        QTest::newRow("una parola") << QStringLiteral("Quale NON è <<non>> vero?")
                                    << QStringLiteral("Quale NON è <u>non</u> vero?")
                                    << QStringLiteral("Quale NON è non vero?");
        QTest::newRow("due parole") << QStringLiteral("<<a>> e <<b>>") << QStringLiteral("<u>a</u> e <u>b</u>")
                                    << QStringLiteral("a e b");
        QTest::newRow("segni del testo protetti")
            << QStringLiteral("x < y & <<z>> > 0") << QStringLiteral("x &lt; y &amp; <u>z</u> &gt; 0")
            << QStringLiteral("x < y & z > 0");
        QTest::newRow("solo apertura") << QStringLiteral("a << b") << QStringLiteral("a &lt;&lt; b")
                                       << QStringLiteral("a << b");
        QTest::newRow("righe") << QStringLiteral("<<a>>\r\nb\nc") << QStringLiteral("<u>a</u><br>b<br>c")
                               << QStringLiteral("a\r\nb\nc");
    }
    void html() {
        QFETCH(QString, piano);
        QFETCH(QString, html);
        QFETCH(QString, senzaSegni);
        QCOMPARE(Sottolineature::Html(piano), html);
        QCOMPARE(Sottolineature::SenzaSegni(piano), senzaSegni);
    }

    // The label draws the marked word underlined and nothing else.
    void etichettaSottolinea() {
        QLabel lb;
        Sottolineature::ImpostaTesto(&lb, QStringLiteral("Indicare la parola <<errata>>: <b>"));
        QCOMPARE(lb.textFormat(), Qt::RichText);
        QCOMPARE(Sottolineature::TestoPiano(&lb), QStringLiteral("Indicare la parola <<errata>>: <b>"));
        QTextDocument doc;
        doc.setHtml(lb.text());
        QCOMPARE(doc.toPlainText(), QStringLiteral("Indicare la parola errata: <b>"));
        QStringList sottolineati;
        for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontUnderline())
                sottolineati << it.fragment().text();
        QCOMPARE(sottolineati, QStringList{QStringLiteral("errata")});
    }

    // Without marks, the label is plain text, as it always was; a label
    // reused for the next question loses the rich text of the previous one.
    void senzaSegniTestoSemplice() {
        QLabel lb;
        Sottolineature::ImpostaTesto(&lb, QStringLiteral("<<a>>"));
        Sottolineature::ImpostaTesto(&lb, QStringLiteral("Chi nomina il <b>sindaco</b>?"));
        QCOMPARE(lb.textFormat(), Qt::PlainText);
        QCOMPARE(lb.text(), QStringLiteral("Chi nomina il <b>sindaco</b>?"));
    }
};

QTEST_MAIN(tst_sottolineature)
#include "tst_sottolineature.moc"
