// Without a graphical session both windowed programs explain in Italian
// what is missing and end with exit code 1, before Qt would abort with its
// English text; where a display or a chosen platform is at hand they go on.

#include "desktop/schermo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <vector>

namespace {

constexpr const char* kVariabili[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                      "QT_QPA_PLATFORM"};

// Sets the display variables for one case and puts the test's own back.
class cAmbiente {
public:
    explicit cAmbiente(const QMap<QString, QString>& valori) {
        for (const char* v : kVariabili) {
            m_prima[v] = qgetenv(v);
            m_cera[v] = qEnvironmentVariableIsSet(v);
            if (valori.contains(QString::fromLatin1(v)))
                qputenv(v, valori.value(QString::fromLatin1(v)).toUtf8());
            else
                qunsetenv(v);
        }
    }
    ~cAmbiente() {
        for (const char* v : kVariabili) {
            if (m_cera[v])
                qputenv(v, m_prima[v]);
            else
                qunsetenv(v);
        }
    }

private:
    std::map<const char*, QByteArray> m_prima;
    std::map<const char*, bool> m_cera;
};

// An environment without any display: only a language and a private home.
QProcessEnvironment AmbienteSenzaSchermo(const QString& sCasa) {
    QProcessEnvironment env; // empty: nothing is inherited
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), sCasa);
    return env;
}

using Variabili = QMap<QString, QString>;

} // namespace

class TstSchermo : public QObject {
    Q_OBJECT

private slots:
    void motivo_data();
    void motivo();
    void programmi_data();
    void programmi();
    void devRun();
};

void TstSchermo::motivo_data() {
    QTest::addColumn<Variabili>("variabili");
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<bool>("bManca");
    using M = Variabili;
    QTest::newRow("nulla") << M{} << QStringList{} << true;
    QTest::newRow("variabili vuote")
        << M{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}} << QStringList{}
        << true;
    QTest::newRow("X") << M{{"DISPLAY", ":0"}} << QStringList{} << false;
    QTest::newRow("Wayland") << M{{"WAYLAND_DISPLAY", "wayland-0"}} << QStringList{} << false;
    QTest::newRow("Wayland passato") << M{{"WAYLAND_SOCKET", "5"}} << QStringList{} << false;
    QTest::newRow("offscreen") << M{{"QT_QPA_PLATFORM", "offscreen"}} << QStringList{} << false;
    QTest::newRow("-platform") << M{} << QStringList{"-platform", "offscreen"} << false;
    QTest::newRow("--platform") << M{} << QStringList{"--platform", "vnc"} << false;
    // An option without its value is no choice; a session named so is none either.
    QTest::newRow("-platform senza valore") << M{} << QStringList{"-platform"} << true;
    QTest::newRow("sessione") << M{} << QStringList{"/tmp/-platform.test"} << true;
}

void TstSchermo::motivo() {
    QFETCH(Variabili, variabili);
    QFETCH(QStringList, argomenti);
    QFETCH(bool, bManca);

    argomenti.prepend(QStringLiteral("Quorvia_ZEL7"));
    std::vector<QByteArray> byte;
    std::vector<char*> argv;
    for (const QString& a : argomenti)
        byte.push_back(a.toUtf8());
    for (QByteArray& b : byte)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    QString sMotivo;
    {
        cAmbiente ambiente(variabili);
        sMotivo = Schermo::MotivoSenzaSchermo(QStringLiteral("CarteoZEL7 SESSIONE"),
                                              static_cast<int>(byte.size()), argv.data(),
                                              QStringLiteral("Oppure altro."));
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!bManca) {
        QCOMPARE(sMotivo, QString());
        return;
    }
    QCOMPARE(sMotivo, QStringLiteral("CarteoZEL7: serve una sessione grafica, ma non ce n'è "
                                     "nessuna (DISPLAY e WAYLAND_DISPLAY non sono impostate).\n"
                                     "Avviare il programma dal desktop, oppure, senza schermo, con "
                                     "xvfb-run: xvfb-run CarteoZEL7 SESSIONE\n"
                                     "Oppure altro.\n"));
#else
    // Windows always has its desktop.
    Q_UNUSED(bManca)
    QCOMPARE(sMotivo, QString());
#endif
}

void TstSchermo::programmi_data() {
    QTest::addColumn<QString>("sProgramma");
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<QString>("sPrimaRiga");
    QTest::addColumn<QString>("sAltro");
    QTest::newRow("trainer") << QStringLiteral(ZEL7_TRAINER_EXE) << QStringList{}
                             << QStringLiteral("Quorvia_ZEL7: serve una sessione grafica")
                             << QStringLiteral("xvfb-run Quorvia_ZEL7\n");
    QTest::newRow("stampa") << QStringLiteral(ZEL7_CARTEO_EXE)
                            << QStringList{QStringLiteral("*/tmp/qvprint.tmp")}
                            << QStringLiteral("CarteoZEL7: serve una sessione grafica")
                            << QStringLiteral("carteo-print SESSIONE DOCUMENTO.docx\n");
}

// The real programs, started as from a terminal without a display.
void TstSchermo::programmi() {
#if !defined(Q_OS_LINUX)
    QSKIP("only Linux can lack a display");
#endif
    QFETCH(QString, sProgramma);
    QFETCH(QStringList, argomenti);
    QFETCH(QString, sPrimaRiga);
    QFETCH(QString, sAltro);

    QTemporaryDir casa;
    QProcess p;
    p.setProcessEnvironment(AmbienteSenzaSchermo(casa.path()));
    p.start(sProgramma, argomenti);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    const QString sErrore = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(sErrore.startsWith(sPrimaRiga), qPrintable(sErrore));
    QVERIFY2(sErrore.endsWith(sAltro), qPrintable(sErrore));
    // Said before Qt is asked: none of its own English text.
    QVERIFY2(!sErrore.contains(QStringLiteral("qt.qpa")), qPrintable(sErrore));
    QVERIFY2(!sErrore.contains(QStringLiteral("reinstalling")), qPrintable(sErrore));
}

// "./dev run" says the same before it installs or builds anything. Its PATH
// holds only what the check needs, so that a check that let it through
// would fail at once rather than start installing.
void TstSchermo::devRun() {
#if !defined(Q_OS_LINUX)
    QSKIP("./dev is for Debian");
#endif
    QTemporaryDir casa;
    QDir bin(casa.filePath(QStringLiteral("bin")));
    QVERIFY(QDir().mkpath(bin.path()));
    for (const char* comando : {"bash", "dirname"}) {
        const QString sPercorso = QStandardPaths::findExecutable(QString::fromLatin1(comando));
        QVERIFY2(!sPercorso.isEmpty(), comando);
        QVERIFY(QFile::link(sPercorso, bin.filePath(QString::fromLatin1(comando))));
    }
    QProcessEnvironment env = AmbienteSenzaSchermo(casa.path());
    env.insert(QStringLiteral("PATH"), bin.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(bin.filePath(QStringLiteral("bash")),
            {QStringLiteral(ZEL7_SORGENTI "/dev"), QStringLiteral("run")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    const QString sErrore = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(sErrore, QStringLiteral("Quorvia_ZEL7: serve una sessione grafica, ma non ce n'è "
                                     "nessuna (DISPLAY e WAYLAND_DISPLAY non sono impostate).\n"
                                     "Avviare il programma dal desktop, oppure, senza schermo, con "
                                     "xvfb-run: xvfb-run ./dev run\n"));
}

QTEST_GUILESS_MAIN(TstSchermo)
#include "tst_schermo.moc"
