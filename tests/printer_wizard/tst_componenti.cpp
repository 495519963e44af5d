// The wizard's parts on their own: the command line, the progress bar, the
// name of a new document, and the program as a process.

#include "printer/wizard/desktop.h"
#include "printer/wizard/progressslider.h"
#include "printer/wizard/rigacomando.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestComponenti : public QObject {
    Q_OBJECT

private slots:
    void rigaComando_data();
    void rigaComando();
    void argomentiUnitiDaUnoSpazio();
    void argomentoNonUtf8SenzaPerdite_data();
    void argomentoNonUtf8SenzaPerdite();

    void larghezzaDellaBarra_data();
    void larghezzaDellaBarra();
    void barraLasciaGirareGliEventi();
    void barraMantieneLaSuaMisura();

    void nomeDelDocumento();
    void documentoMaiSovrascritto();
    void cartellaNonScrivibile();

    void programma_data();
    void programma();
};

void TestComponenti::rigaComando_data() {
    QTest::addColumn<QString>("sTesto");
    QTest::addColumn<bool>("bVuota");
    QTest::addColumn<QString>("sNomeFile");
    QTest::addColumn<bool>("bShuffle");
    QTest::newRow("empty") << "" << true << "" << false;
    QTest::newRow("blanks only") << "    " << true << "" << false;
    QTest::newRow("star alone") << "*" << false << "" << true;
    QTest::newRow("star and blanks") << "*   " << false << "" << true;
    QTest::newRow("path") << "/tmp/qvprint.tmp" << false << "/tmp/qvprint.tmp" << false;
    QTest::newRow("path trimmed") << "  /tmp/qvprint.tmp  " << false << "/tmp/qvprint.tmp" << false;
    QTest::newRow("star path") << "*/tmp/qvprint.tmp" << false << "/tmp/qvprint.tmp" << true;
    QTest::newRow("star, path with blanks")
        << "* /home/a b/qv print.tmp " << false << "/home/a b/qv print.tmp" << true;
    QTest::newRow("blank before the star") << " */tmp/x.tmp" << false << "*/tmp/x.tmp" << false;
    QTest::newRow("star inside") << "/tmp/a*b.tmp" << false << "/tmp/a*b.tmp" << false;
    QTest::newRow("two stars") << "**/tmp/x" << false << "*/tmp/x" << true;
}

void TestComponenti::rigaComando() {
    QFETCH(QString, sTesto);
    QFETCH(bool, bVuota);
    QFETCH(QString, sNomeFile);
    QFETCH(bool, bShuffle);

    const cRigaComando riga = LeggiRigaComando(sTesto);
    QCOMPARE(riga.bVuota, bVuota);
    QCOMPARE(riga.sNomeFile, sNomeFile);
    QCOMPARE(riga.bShuffle, bShuffle);
}

// A path with blanks split into several arguments comes back whole.
void TestComponenti::argomentiUnitiDaUnoSpazio() {
    const QString sTesto =
        TestoRigaComando({QStringLiteral("*/home/a"), QStringLiteral("b/qvprint.tmp")});
    QCOMPARE(sTesto, QStringLiteral("*/home/a b/qvprint.tmp"));
    QCOMPARE(LeggiRigaComando(sTesto).sNomeFile, QStringLiteral("/home/a b/qvprint.tmp"));
    QVERIFY(LeggiRigaComando(TestoRigaComando({})).bVuota);
}

// A file name is bytes: one that is not valid UTF-8 comes back byte for
// byte, valid text is read as text.
void TestComponenti::argomentoNonUtf8SenzaPerdite_data() {
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("testo"); // the text it reads as, when valid
    QTest::newRow("ascii") << QByteArray("/tmp/qvprint.tmp") << QStringLiteral("/tmp/qvprint.tmp");
    QTest::newRow("utf-8") << QByteArray("/tmp/perch\xc3\xa9.test")
                           << QStringLiteral("/tmp/perché.test");
    QTest::newRow("latin-1") << QByteArray("/tmp/perch\xe9.test") << QString();
    QTest::newRow("sequenza troncata") << QByteArray("/tmp/a\xe2\x82") << QString();
    QTest::newRow("forma troppo lunga") << QByteArray("/tmp/\xc0\xaf") << QString();
    QTest::newRow("surrogato codificato") << QByteArray("/tmp/\xed\xb2\x80") << QString();
    // U+FEFF is text like any other inside a name, and at its start too.
    QTest::newRow("U+FEFF nel nome") << QByteArray("/tmp/a\xef\xbb\xbf" "b.test")
                                     << QStringLiteral("/tmp/a\uFEFFb.test");
    QTest::newRow("U+FEFF in testa") << QByteArray("\xef\xbb\xbf" "qvprint.tmp")
                                     << QStringLiteral("\uFEFFqvprint.tmp");
    QTest::newRow("emoji e byte sciolto")
        << QByteArray("*/tmp/\xf0\x9f\x98\x80\xff") << QString();
}

void TestComponenti::argomentoNonUtf8SenzaPerdite() {
    QFETCH(QByteArray, byte);
    QFETCH(QString, testo);
    const QString s = DecodificaArgomento(byte);
    if (!testo.isEmpty())
        QCOMPARE(s, testo);
    QCOMPARE(CodificaPercorso(s), byte);
    // The command line keeps it: star and path apart, bytes intact.
    const cRigaComando riga = LeggiRigaComando(s);
    QCOMPARE(CodificaPercorso(riga.sNomeFile),
             byte.startsWith('*') ? byte.mid(1) : byte);
}

void TestComponenti::larghezzaDellaBarra_data() {
    // Inner width: 1 px at 0 %, 395 px at 100 % (15 and 5925 twips).
    QTest::addColumn<int>("nUpper");
    QTest::addColumn<int>("nValore");
    QTest::addColumn<int>("nLarghezza");
    QTest::newRow("0 of 100") << 100 << 0 << 1;
    QTest::newRow("50 of 100") << 100 << 50 << 198;
    QTest::newRow("100 of 100") << 100 << 100 << 395;
    QTest::newRow("3 of 10") << 10 << 3 << 119;
    QTest::newRow("1 of 500") << 500 << 1 << 2;
    QTest::newRow("499 of 500") << 500 << 499 << 394;
    QTest::newRow("upper 0: width kept") << 0 << 7 << 60;
    QTest::newRow("past the upper value") << 10 << 25 << 395;
    QTest::newRow("negative") << 10 << -3 << 1;
}

void TestComponenti::larghezzaDellaBarra() {
    QFETCH(int, nUpper);
    QFETCH(int, nValore);
    QFETCH(int, nLarghezza);

    ProgressSlider slider;
    auto* inner = slider.findChild<QWidget*>(QStringLiteral("barInner"));
    QCOMPARE(inner->width(), 1);
    QCOMPARE(slider.Upper(), 100);
    slider.SetBarValue(15); // 1 + 394 * 0.15 = 60
    QCOMPARE(inner->width(), 60);

    slider.SetBarUpper(nUpper);
    QCOMPARE(inner->width(), 60); // the upper value alone redraws nothing
    slider.SetBarValue(nValore);
    QCOMPARE(inner->width(), nLarghezza);
    QCOMPARE(inner->height(), 19);
    QCOMPARE(inner->pos(), QPoint(2, 2));
}

// Long work on the GUI thread keeps the window alive through the bar, also
// when the value cannot be shown.
void TestComponenti::barraLasciaGirareGliEventi() {
    ProgressSlider slider;
    for (int nUpper : {100, 0}) {
        slider.SetBarUpper(nUpper);
        bool bGirato = false;
        QTimer::singleShot(0, &slider, [&] { bGirato = true; });
        slider.SetBarValue(1);
        QVERIFY(bGirato);
    }
}

void TestComponenti::barraMantieneLaSuaMisura() {
    ProgressSlider slider;
    QCOMPARE(slider.size(), QSize(401, 25));
    slider.resize(600, 100);
    QCOMPARE(slider.size(), QSize(401, 25));
    QCOMPARE(slider.findChild<QWidget*>(QStringLiteral("barOuter"))->size(), QSize(401, 25));
}

void TestComponenti::nomeDelDocumento() {
    QTemporaryDir dir;
    const QString sCartella = dir.filePath(QStringLiteral("Documenti/nuova"));
    const QDateTime quando(QDate(2026, 3, 7), QTime(9, 5, 4));
    bool bRiservato = false;
    const QString sPercorso = RiservaDocumento(sCartella, quando, bRiservato);
    QVERIFY(bRiservato);
    // The missing folder is made.
    QCOMPARE(sPercorso, QDir(sCartella).absoluteFilePath(
                            QStringLiteral("Quiz Carteo 2026-03-07 09.05.04.docx")));
    QVERIFY(QFile::exists(sPercorso));
}

void TestComponenti::documentoMaiSovrascritto() {
    QTemporaryDir dir;
    const QDateTime quando(QDate(2026, 3, 7), QTime(9, 5, 4));
    const QString sPrimo = dir.filePath(QStringLiteral("Quiz Carteo 2026-03-07 09.05.04.docx"));
    const QString sSecondo =
        dir.filePath(QStringLiteral("Quiz Carteo 2026-03-07 09.05.04 (2).docx"));
    {
        QFile file(sPrimo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("esistente");
    }
    // A dangling link takes its name too: writing through it would land elsewhere.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("altrove.docx")), sSecondo));

    bool bRiservato = false;
    const QString sPercorso = RiservaDocumento(dir.path(), quando, bRiservato);
    QVERIFY(bRiservato);
    QCOMPARE(sPercorso, dir.filePath(QStringLiteral("Quiz Carteo 2026-03-07 09.05.04 (3).docx")));

    QFile file(sPrimo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("esistente"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("altrove.docx"))));

    // The next document of the same second takes the next name.
    QCOMPARE(RiservaDocumento(dir.path(), quando, bRiservato),
             dir.filePath(QStringLiteral("Quiz Carteo 2026-03-07 09.05.04 (4).docx")));
}

// No file can be made below a plain file, not even by root: the name comes
// back unreserved and the write reports the failure.
void TestComponenti::cartellaNonScrivibile() {
    QTemporaryDir dir;
    QFile ostacolo(dir.filePath(QStringLiteral("file")));
    QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();

    bool bRiservato = true;
    const QString sPercorso = RiservaDocumento(dir.filePath(QStringLiteral("file/Documenti")),
                                               QDateTime::currentDateTime(), bRiservato);
    QVERIFY(!bRiservato);
    QVERIFY(sPercorso.startsWith(dir.filePath(QStringLiteral("file/Documenti/Quiz Carteo "))));
}

void TestComponenti::programma_data() {
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<bool>("bMessaggio"); // the load fails and a box says why
    QTest::newRow("no arguments") << QStringList{} << false;
    QTest::newRow("blank argument") << QStringList{QStringLiteral("   ")} << false;
    QTest::newRow("star alone") << QStringList{QStringLiteral("*")} << true;
    QTest::newRow("missing session")
        << QStringList{QStringLiteral("*/nessuna/cartella/qvprint.tmp")} << true;
}

// The real program: a blank line ends it at once and silently. A print job
// that cannot be loaded is never silent: one line on standard error, then a
// box that waits for the user (whose answer ends the program with status 1,
// as the in-process tests show); here nobody answers, so it is stopped.
void TestComponenti::programma() {
    QFETCH(QStringList, argomenti);
    QFETCH(bool, bMessaggio);

    // A runtime folder of its own keeps Qt from warning on standard error.
    QTemporaryDir runtime;
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(CARTEO_EXE), argomenti);
    if (!bMessaggio) {
        QVERIFY(processo.waitForFinished(30000));
        QCOMPARE(processo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(processo.exitCode(), 0);
        QCOMPARE(processo.readAllStandardOutput(), QByteArray());
        QCOMPARE(processo.readAllStandardError(), QByteArray());
        return;
    }
    QVERIFY(processo.waitForStarted(30000));
    QByteArray errore;
    QDeadlineTimer scadenza(30000);
    while (!errore.contains('\n') && !scadenza.hasExpired() &&
           processo.state() == QProcess::Running) {
        processo.waitForReadyRead(200);
        errore += processo.readAllStandardError();
    }
    // (The offscreen platform may add its own notes after the line.)
    QVERIFY2(errore.startsWith("CarteoZEL7: ") && errore.contains('\n'), errore.constData());
    // Still there: the box waits for its answer instead of the program
    // vanishing.
    QVERIFY(!processo.waitForFinished(500));
    QCOMPARE(processo.state(), QProcess::Running);
    processo.kill();
    QVERIFY(processo.waitForFinished(30000));
    QCOMPARE(processo.readAllStandardOutput(), QByteArray());
}

QTEST_MAIN(TestComponenti)
#include "tst_componenti.moc"
