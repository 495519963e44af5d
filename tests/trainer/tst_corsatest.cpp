// The runner's rules on the running test alone, without a window: which
// question comes next, postponing, the score and its figure after " su ",
// resuming, the time limit and the score when it ran out, the mark, and
// whether anything is left unsaved.

#include <QFile>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "trainer/logic/corsatest.h"
#include "trainer/logic/globals.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"

using namespace ModGlobal;
using namespace zel7test;

class TstCorsaTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<cAmbienteProva> m_amb;

    std::string PercorsoStatistiche() const { return (*m_amb / "zel7.dat.rec").string(); }

    // `n` questions (Codice 1..n) with correct slot 1, the whole bank as a
    // new test (as the set-up screen leaves it), the statistics file open
    // unless `bStatistiche` is false.
    void Prepara(int n, bool bStatistiche = true) {
        g_nPosizione = -1;
        auto doc = std::make_unique<cDocumento>();
        auto arg = doc->Argomenti().Add("Diritto");
        for (int k = 1; k <= n; ++k) {
            auto q = doc->Quesiti().Add(k);
            q->IDGazzetta = 1200 + k;
            q->RispostaCorretta = 1;
            q->SetArgomento(arg);
        }
        g_oRecordBase = std::make_unique<cRecordBase>();
        if (bStatistiche) {
            doc->InitializeRecordBase(PercorsoStatistiche());
            QVERIFY(g_oRecordBase->OpenExisting(PercorsoStatistiche()));
        }
        g_oQuesiti = std::make_unique<cQuesiti>(doc->Quesiti());
        g_oDocumento = std::move(doc);
    }

    cRecordSpec Record(int nCodice) const {
        cRecordBase base;
        if (!base.OpenExisting(PercorsoStatistiche()))
            return {};
        return base.ReadRecord(nCodice);
    }

    QStringList RigheLog() const {
        QFile f(QString::fromStdString((*m_amb / "zel7.log").string()));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Runs `sMosse` on `corsa`, one letter a step: "g" answers right, "w"
    // wrong, "p" postpones. Returns the positions shown, the first one
    // included, and "F" where the test ended.
    static QString Esegui(cCorsaTest& corsa, const QString& sMosse) {
        QStringList mostrate;
        const auto nota = [&](const cCorsaTest::cPasso& p) {
            if (p.bFinito)
                mostrate << QStringLiteral("F");
            else if (p.nPosizione > 0)
                mostrate << QString::number(p.nPosizione);
        };
        nota(corsa.Inizia());
        nota(corsa.Riprendi());
        for (const QChar c : sMosse) {
            if (c == QLatin1Char('p')) {
                if (!corsa.IniziaRinvio())
                    return mostrate.join(QLatin1Char(' ')) + QStringLiteral(" rinvio rifiutato");
                // No answer while the button flashes.
                if (corsa.Rispondi(1))
                    return QStringLiteral("risposta durante il rinvio");
                cCorsaTest::cPasso p;
                if (!corsa.ConcludiRinvio(p))
                    return QStringLiteral("rinvio non concluso");
                nota(p);
            } else {
                if (!corsa.Rispondi(c == QLatin1Char('g') ? 1 : 2))
                    return mostrate.join(QLatin1Char(' ')) + QStringLiteral(" risposta rifiutata");
                nota(corsa.Avanza());
            }
        }
        return mostrate.join(QLatin1Char(' '));
    }

private slots:
    void init() { m_amb = std::make_unique<cAmbienteProva>(); }
    void cleanup() {
        RilasciaTest();
        m_amb.reset();
    }

    void flusso_data() {
        QTest::addColumn<int>("nQuesiti");
        QTest::addColumn<QString>("sMosse");
        QTest::addColumn<QString>("sMostrate");
        QTest::addColumn<int>("nEsatte");
        QTest::addColumn<int>("nMax");
        QTest::addColumn<QString>("sVisualizzazioni"); // per code, after the moves

        QTest::newRow("esatta, errata, esatta") << 3 << "gwg" << "1 2 3 F" << 2 << 3 << "1 1 1";
        QTest::newRow("a metà") << 3 << "gw" << "1 2 3" << 1 << 2 << "1 1 1";
        QTest::newRow("rinvio del secondo") << 3 << "gpgg" << "1 2 3 2 F" << 3 << 3 << "1 2 1";
        QTest::newRow("rinvio dell'unico rimasto") << 2 << "gpg" << "1 2 2 F" << 2 << 2 << "1 2";
        QTest::newRow("rinvio del primo due volte")
            << 3 << "pggpg" << "1 2 3 1 1 F" << 3 << 3 << "3 1 1";
        QTest::newRow("test vuoto") << 0 << "" << "F" << 0 << 0 << "";
    }
    void flusso() {
        QFETCH(int, nQuesiti);
        QFETCH(QString, sMosse);
        QFETCH(QString, sMostrate);
        QFETCH(int, nEsatte);
        QFETCH(int, nMax);
        QFETCH(QString, sVisualizzazioni);
        Prepara(nQuesiti);
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        QCOMPARE(Esegui(corsa, sMosse), sMostrate);
        QCOMPARE(corsa.RisposteEsatte(), nEsatte);
        QCOMPARE(corsa.MaxRisposte(), nMax);
        QCOMPARE(corsa.Finito(), sMostrate.endsWith(QLatin1Char('F')));
        QStringList visualizzazioni;
        for (int k = 1; k <= nQuesiti; ++k)
            visualizzazioni << QString::number(Record(k).nVisualizzate);
        QCOMPARE(visualizzazioni.join(QLatin1Char(' ')), sVisualizzazioni);
        // Every answer is in the log, in order, and in the statistics.
        QCOMPARE(RigheLog().size(), sMosse.count(QLatin1Char('g')) + sMosse.count(QLatin1Char('w')));
        int nSbagliate = 0;
        for (int k = 1; k <= nQuesiti; ++k)
            nSbagliate += Record(k).nSbagliate;
        QCOMPARE(nSbagliate, int(sMosse.count(QLatin1Char('w'))));
        // Once over, nothing more happens.
        if (corsa.Finito()) {
            QVERIFY(!corsa.AttendeRisposta());
            QVERIFY(!corsa.IniziaRinvio());
            const cCorsaTest::cPasso p = corsa.Avanza();
            QVERIFY(!p.bFinito);
            QCOMPARE(p.nPosizione, 0);
        }
    }

    // The figure after " su " counts the positions left behind, and the
    // whole test from the moment it goes back for postponed questions; at
    // the end it is the test's size, so the score behind the final message
    // agrees with it.
    void figuraDelPunteggio() {
        Prepara(3);
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        QCOMPARE(corsa.Inizia().nPosizione, 1);
        QCOMPARE(corsa.MaxRisposte(), 0);
        QVERIFY(corsa.IniziaRinvio());
        cCorsaTest::cPasso p;
        QVERIFY(corsa.ConcludiRinvio(p));
        QCOMPARE(p.nPosizione, 2);
        QCOMPARE(corsa.MaxRisposte(), 1);
        QVERIFY(corsa.Rispondi(2));
        QCOMPARE(corsa.Avanza().nPosizione, 3);
        QCOMPARE(corsa.MaxRisposte(), 2);
        QVERIFY(corsa.Rispondi(1));
        QCOMPARE(corsa.Avanza().nPosizione, 1);
        QCOMPARE(corsa.MaxRisposte(), 3);
        QVERIFY(corsa.Rispondi(1));
        QVERIFY(corsa.Avanza().bFinito);
        QCOMPARE(corsa.MaxRisposte(), 3);
        QCOMPARE(corsa.RisposteEsatte(), 2);
    }

    // The statistics shown with a question are those before its view.
    void statisticheMostratePrimaDellaVista() {
        Prepara(1);
        {
            cRecordBase base;
            QVERIFY(base.OpenExisting(PercorsoStatistiche()));
            cRecordSpec r;
            r.nVisualizzate = 4;
            r.nEsatte = 3;
            r.nSbagliate = 1;
            base.WriteRecord(1, r);
        }
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        const cCorsaTest::cPasso p = corsa.Inizia();
        QCOMPARE(p.statistiche.nVisualizzate, 4);
        QCOMPARE(p.statistiche.nEsatte, 3);
        QCOMPARE(Record(1).nVisualizzate, 5);
    }

    // A resumed test: the saved position (minus one), the answers already
    // given, the right ones among them. `sRisposte` gives each question's
    // state: "g" right, "w" wrong, "0" none.
    void ripresa_data() {
        QTest::addColumn<QString>("sRisposte");
        QTest::addColumn<int>("nPosizione");
        QTest::addColumn<QString>("sMostrate");
        QTest::addColumn<QString>("sVisualizzazioni");
        QTest::addColumn<int>("nMax");
        // Saved at 5 with 1-4 answered (3 right): 5 is counted once only.
        QTest::newRow("dalla quinta") << "gwgg00" << 4 << "5 5" << "0 0 0 0 1 0" << 4;
        // Question 2 was postponed: it is shown and counted first, then 5.
        QTest::newRow("con un rinvio") << "g0gg00" << 4 << "2 5" << "0 1 0 0 0 0" << 4;
        QTest::newRow("oltre la fine") << "gg0" << 7 << "3 3" << "0 0 1" << 3;
        QTest::newRow("tutto risposto") << "gwg" << 2 << "F" << "0 0 0" << 3;
        QTest::newRow("posizione negativa") << "g00" << -5 << "2 2" << "0 1 0" << 1;
    }
    void ripresa() {
        QFETCH(QString, sRisposte);
        QFETCH(int, nPosizione);
        QFETCH(QString, sMostrate);
        QFETCH(QString, sVisualizzazioni);
        QFETCH(int, nMax);
        Prepara(static_cast<int>(sRisposte.size()));
        int nEsatte = 0;
        for (int k = 1; k <= g_oQuesiti->Count(); ++k) {
            const QChar c = sRisposte[k - 1];
            g_oQuesiti->Item(k)->RispostaData = c == QLatin1Char('g') ? 1 : c == QLatin1Char('w') ? 2 : 0;
            nEsatte += c == QLatin1Char('g') ? 1 : 0;
        }
        g_nPosizione = nPosizione;
        g_nEsatte = nEsatte;
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        QCOMPARE(Esegui(corsa, QString()), sMostrate);
        QCOMPARE(corsa.RisposteEsatte(), nEsatte);
        QCOMPARE(corsa.MaxRisposte(), nMax);
        QStringList visualizzazioni;
        for (int k = 1; k <= g_oQuesiti->Count(); ++k)
            visualizzazioni << QString::number(Record(k).nVisualizzate);
        QCOMPARE(visualizzazioni.join(QLatin1Char(' ')), sVisualizzazioni);
    }

    // A limit of one minute: the time-up is told once, with the score of
    // that moment, and the test goes on.
    void scadenza() {
        Prepara(3);
        g_nMinuti = 1;
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        QVERIFY(corsa.HaLimite());
        corsa.Inizia();
        QCOMPARE(corsa.Residuo().nMinuti, 1);
        QVERIFY(!corsa.Scadenza()); // not started yet
        corsa.AvviaTempo();
        QVERIFY(corsa.Rispondi(1));
        corsa.Avanza();
        QVERIFY(corsa.Rispondi(2));
        corsa.Avanza();
        m_amb->Orologio.Avanza(59'999);
        QCOMPARE(corsa.Residuo().nSecondi, 1);
        QVERIFY(!corsa.Scadenza());
        QVERIFY(!corsa.Scaduto());
        m_amb->Orologio.Avanza(1);
        QVERIFY(corsa.Residuo().Zero());
        QVERIFY(corsa.Scadenza());
        QVERIFY(!corsa.Scadenza());
        QCOMPARE(corsa.EsatteAScadenza(), 1);
        QCOMPARE(corsa.RisposteAScadenza(), 2);
        // Answers after the time is up count in the test, not at time-out.
        QVERIFY(corsa.Rispondi(1));
        QVERIFY(corsa.Avanza().bFinito);
        QCOMPARE(corsa.RisposteEsatte(), 2);
        QCOMPARE(corsa.EsatteAScadenza(), 1);
        m_amb->Orologio.Avanza(3'600'000);
        QVERIFY(corsa.Residuo().Zero());
    }

    void senzaLimite() {
        Prepara(1);
        g_nOre = -2; // a damaged value counts as none
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        QVERIFY(!corsa.HaLimite());
        corsa.AvviaTempo();
        m_amb->Orologio.Avanza(10'000'000);
        QVERIFY(!corsa.Scadenza());
        QVERIFY(!corsa.Scaduto());
    }

    // The mark turns 2 into 1 and anything else into 2, on the question on
    // screen; a closed statistics file or a finished test writes nothing.
    void contrassegno() {
        Prepara(2);
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        corsa.Inizia();
        QCOMPARE(corsa.Contrassegno(), 0);
        QVERIFY(corsa.InvertiContrassegno());
        QCOMPARE(Record(1).bnUltimoEsito, 2);
        QCOMPARE(corsa.Contrassegno(), 2);
        QVERIFY(corsa.InvertiContrassegno());
        QCOMPARE(Record(1).bnUltimoEsito, 1);
        QVERIFY(corsa.Rispondi(2)); // wrong: marked in the file at once
        QCOMPARE(Record(1).bnUltimoEsito, 2);
        corsa.Avanza();
        QVERIFY(corsa.Rispondi(1));
        QVERIFY(corsa.Avanza().bFinito);
        QVERIFY(!corsa.InvertiContrassegno());
        QCOMPARE(Record(2).bnUltimoEsito, 0);
    }

    void contrassegnoSenzaStatistiche() {
        Prepara(1, false);
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        QCOMPARE(corsa.Inizia().statistiche.nVisualizzate, 0);
        QVERIFY(!corsa.InvertiContrassegno());
        QVERIFY(!ProblemaFileStatistiche().isEmpty());
        // The test goes on all the same.
        QVERIFY(corsa.Rispondi(1));
        QVERIFY(corsa.Avanza().bFinito);
    }

    // Unsaved means: the position or an answer differs from the last save.
    // The mark lives in the statistics, not in the session.
    void nonSalvata() {
        Prepara(3);
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        corsa.Inizia();
        QVERIFY(corsa.NonSalvata());
        corsa.Salvata();
        QVERIFY(!corsa.NonSalvata());
        QVERIFY(corsa.InvertiContrassegno());
        QVERIFY(!corsa.NonSalvata());
        QVERIFY(corsa.IniziaRinvio());
        QVERIFY(!corsa.NonSalvata()); // still on the same question
        cCorsaTest::cPasso p;
        QVERIFY(corsa.ConcludiRinvio(p));
        QVERIFY(corsa.NonSalvata());
        corsa.Salvata();
        QVERIFY(corsa.Rispondi(1));
        QVERIFY(corsa.NonSalvata());
        corsa.Salvata();
        corsa.Avanza();
        QVERIFY(corsa.NonSalvata());
    }

    // Released, the test reads and writes nothing more.
    void rilasciata() {
        Prepara(2);
        cCorsaTest corsa = cCorsaTest::DaGlobali();
        corsa.Inizia();
        QVERIFY(corsa.IniziaRinvio());
        corsa.Rilascia();
        QVERIFY(!g_oQuesiti);
        QVERIFY(!g_oRecordBase);
        QVERIFY(corsa.Rilasciata());
        QCOMPARE(corsa.Conteggio(), 0);
        QVERIFY(corsa.QuesitoCorrente() == nullptr);
        QVERIFY(!corsa.Rispondi(1));
        cCorsaTest::cPasso p;
        QVERIFY(!corsa.ConcludiRinvio(p));
        QCOMPARE(corsa.Avanza().nPosizione, 0);
        QVERIFY(!corsa.InvertiContrassegno());
        QVERIFY(RigheLog().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCorsaTest)
#include "tst_corsatest.moc"
