// What a test records: the log's two kinds of line, written by the trainer
// and read back by the core's reader, and the statistics record updated by
// the same "record an answer" call; a statistics file that cannot be used
// costs the counters, never the log or the test.

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "stats/filelog.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/registro.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"

using namespace ModGlobal;
using namespace zel7test;

class tst_registro : public QObject {
    Q_OBJECT

private slots:
    void statistiche() {
        QTemporaryDir dir;
        const std::string percorso = dir.filePath(QStringLiteral("s.rec")).toStdString();
        cRecordBase base;
        QVERIFY(base.CreateNew(percorso));
        ContaVisualizzazione(&base, 3);
        ContaVisualizzazione(&base, 3);
        RegistraRisposta(&base, 3, true);
        cRecordSpec r = LeggiStatistiche(&base, 3);
        QCOMPARE(r.nVisualizzate, 2);
        QCOMPARE(r.nEsatte, 1);
        QCOMPARE(r.bnUltimoEsito, 0);
        RegistraRisposta(&base, 3, false);
        r = LeggiStatistiche(&base, 3);
        QCOMPARE(r.nSbagliate, 1);
        QCOMPARE(r.bnUltimoEsito, 2);
        QCOMPARE(InvertiContrassegno(&base, 3), 1);
        QCOMPARE(InvertiContrassegno(&base, 3), 2);
        QCOMPARE(LeggiStatistiche(&base, 2), cRecordSpec{});
    }

    // A file that is not open, or none at all: zeros, nothing written.
    void statisticheInutilizzabili() {
        cRecordBase chiusa;
        ContaVisualizzazione(&chiusa, 1);
        RegistraRisposta(&chiusa, 1, false);
        QCOMPARE(InvertiContrassegno(&chiusa, 1), 0);
        QCOMPARE(LeggiStatistiche(&chiusa, 1), cRecordSpec{});
        QCOMPARE(LeggiStatistiche(nullptr, 1), cRecordSpec{});
        ContaVisualizzazione(nullptr, 1);
        QVERIFY(chiusa.FileName().empty());
    }

    // Written by the trainer, read by the reader the progress window and
    // the bank tool use: one extraction line and answers on two days, each
    // answer with its code, outcome, day and time, and its record updated.
    void rispostaEdEstrazioneRilette() {
        cAmbienteProva amb;
        const auto percorsoStatistiche = PercorsoDati(NomeFileStatistiche());
        {
            cRecordBase nuova;
            QVERIFY(nuova.CreateNew(percorsoStatistiche));
        }
        g_oRecordBase = std::make_unique<cRecordBase>();
        QVERIFY(g_oRecordBase->OpenExisting(percorsoStatistiche));

        amb.Orologio.ImpostaAdesso(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
        g_nArgomento = 2;
        g_nOrdine = 3;
        g_nIDIniziale = 105;
        RegistraEstrazione();
        RegistraRisposta(3, true);
        amb.Orologio.Avanza(3000); // past midnight: a new year and day
        RegistraRisposta(12, false);
        RegistraRisposta(3, false);

        struct cLetta {
            int nGiorno, nSecondi, nCodice;
            bool bEsatta;
        };
        std::vector<cLetta> lette;
        const ModLog::cRiepilogoLog r =
            ModLog::LeggiLog(PercorsoDati(NomeFileLog()), [&lette](const ModLog::cRisposta& x) {
                lette.push_back({x.nGiorno, x.nSecondi, x.nCodice, x.bEsatta});
            });
        QVERIFY(r.bAperto);
        QCOMPARE(r.nEstrazioni, 1);
        QCOMPARE(r.nScartate, 0);
        QCOMPARE(r.nRisposte, 3);
        QCOMPARE(r.nEsatte, 1);
        const int nVigilia = ModLog::NumeroGiorno(2024, 12, 31);
        const int nCapodanno = ModLog::NumeroGiorno(2025, 1, 1);
        QCOMPARE(nCapodanno, nVigilia + 1);
        QCOMPARE(int(lette.size()), 3);
        const cLetta attese[] = {{nVigilia, 86398, 3, true},
                                 {nCapodanno, 1, 12, false},
                                 {nCapodanno, 1, 3, false}};
        for (std::size_t i = 0; i < lette.size(); ++i) {
            QCOMPARE(lette[i].nGiorno, attese[i].nGiorno);
            QCOMPARE(lette[i].nSecondi, attese[i].nSecondi);
            QCOMPARE(lette[i].nCodice, attese[i].nCodice);
            QCOMPARE(lette[i].bEsatta, attese[i].bEsatta);
        }
        QCOMPARE(r.giorni.at(nVigilia).nRisposte, 1);
        QCOMPARE(r.giorni.at(nCapodanno).nRisposte, 2);
        QCOMPARE(r.giorni.at(nCapodanno).nEsatte, 0);

        const cRecordSpec tre = LeggiStatistiche(g_oRecordBase.get(), 3);
        QCOMPARE(tre.nEsatte, 1);
        QCOMPARE(tre.nSbagliate, 1);
        QCOMPARE(tre.bnUltimoEsito, 2);
        const cRecordSpec dodici = LeggiStatistiche(g_oRecordBase.get(), 12);
        QCOMPARE(dodici.nSbagliate, 1);
        QCOMPARE(dodici.nEsatte, 0);
    }

    // No statistics file for this test: the answer still reaches the log.
    void rispostaSenzaStatistiche() {
        cAmbienteProva amb;
        g_oRecordBase.reset();
        RegistraRisposta(7, true);
        g_oRecordBase = std::make_unique<cRecordBase>(); // closed
        RegistraRisposta(8, false);
        const ModLog::cRiepilogoLog r = ModLog::LeggiLog(PercorsoDati(NomeFileLog()));
        QCOMPARE(r.nRisposte, 2);
        QCOMPARE(r.nEsatte, 1);
        QCOMPARE(r.nScartate, 0);
    }
};

QTEST_GUILESS_MAIN(tst_registro)
#include "tst_registro.moc"
