// "Copie di sicurezza", reached from "Banche dati": the backups of the chosen
// bank as the bank tool lists them, restoring one (the question names what
// becomes a backup; the bank in use comes back on a fresh set-up screen),
// pruning to the newest N, and a folder held by a running install (while the
// trainer's own shared hold is no obstacle).

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "bank/bloccodati.h"
#include "bank/cartelle.h"
#include "platform/piattaforma.h"
#include "desktop/dialogservice.h"
#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/copiesicurezza.h"
#include "trainer/logic/globals.h"
#include "tests/trainer/support/finestre.h"
#include "tests/trainer/support/trainertest.h"
#include "trainer/ui/frmbanche.h"
#include "trainer/ui/frmcopiesicurezza.h"
#include "trainer/ui/frmstart.h"

using namespace ModGlobal;
using namespace zel7test;
namespace fs = std::filesystem;

namespace {

// A bank of an edition of its own with `nArgomenti` topics, three questions
// each: told apart from the standard fixture by its topic count.
std::string BancaDi(int nArgomenti) {
    std::vector<std::string> argomenti;
    std::vector<cDomandaProva> domande;
    for (int t = 1; t <= nArgomenti; ++t) {
        argomenti.push_back("MATERIA " + std::to_string(t));
        for (int i = 1; i <= 3; ++i)
            domande.push_back({t * 100 + i, t, 0, 1 + i % 4});
    }
    std::string testo = TestoBanca(argomenti, domande);
    testo.insert(testo.find("QI:"), "ED:Concorso di prova\r\n");
    return testo;
}

// Every file of `cartella` by name, with its fingerprint.
std::map<std::string, QByteArray> Fotografia(const fs::path& cartella) {
    std::map<std::string, QByteArray> m;
    for (const auto& e : fs::directory_iterator(cartella))
        if (e.is_regular_file())
            m[e.path().filename().string()] = Impronta(e.path());
    return m;
}

// The stamps of the backups of `sFile` in `cartella`, newest first.
QStringList Timbri(const std::string& sFile) {
    QStringList t;
    for (const ModCopieSicurezza::cCopia& c : ModCopieSicurezza::Elenco(sFile))
        t << QString::fromStdString(c.sTimbro);
    return t;
}

void Seleziona(frmBanche* d, const QString& sFile) {
    auto* t = W<QTableWidget>(d, "tblBanche");
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->toolTip() == sFile) {
            t->selectRow(r);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row for ") + sFile));
}

bool MaiScrivibile(const fs::path&) {
    return false;
}

void Immagine(QWidget* w, const QString& nome) {
    if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
        w->grab().save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(cartella), nome));
}

} // namespace

class tst_copiesicurezza : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<cNavigatoreFinto> m_nav;

    // A backup of `sFile` stamped `timbro` holding the given parts.
    void Copia(const std::string& sFile, const std::string& timbro, const std::string& banca,
               bool bStatistiche, bool bRegistro) {
        const std::string base = fs::path(sFile).stem().string();
        if (!banca.empty())
            ScriviFile(*m_amb / (sFile + "." + timbro + ".bak"), banca);
        if (bStatistiche)
            ScriviFile(*m_amb / (sFile + ".rec." + timbro + ".bak"), std::string(20 * 33, '\x02'));
        if (bRegistro)
            ScriviFile(*m_amb / (base + ".log." + timbro + ".bak"),
                       "DOM:01/01/2024 10:00:00|0|" + sFile + "|0|0|False|True|False|0|\r\n");
    }

    // Opens "Banche dati" on `start`, chooses `sFile`, opens its backups and
    // runs `azione` there; then closes the list.
    void NelleCopie(frmStart* start, const QString& sFile,
                    const std::function<void(frmCopieSicurezza*)>& azione) {
        AllaFinestra<frmBanche>([sFile, azione](frmBanche* d) {
            Seleziona(d, sFile);
            AllaFinestra<frmCopieSicurezza>([azione](frmCopieSicurezza* c) {
                azione(c);
                c->reject();
            });
            QTest::mouseClick(W<QPushButton>(d, "cmdCopie"), Qt::LeftButton);
            d->reject();
        });
        QTest::mouseClick(W<QPushButton>(start, "cmdBanche"), Qt::LeftButton);
    }

    frmStart* ApriStart() {
        Finestre::ApriStart();
        return StartAperto();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_amb = std::make_unique<cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_nav = std::make_unique<cNavigatoreFinto>();
    }

    void cleanup() {
        Cartelle::ImpostaVerificaScrittura(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<frmStart*>(w)) {
                g_bSaltaSalvataggio = true;
                f->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_nav.reset();
        m_dialoghi.reset();
        m_amb.reset();
    }

    // The list is the bank tool's: newest first, what each backup holds, and
    // only the chosen bank's backups.
    void elenco() {
        Copia("zel7.dat", "20240305-093000", BancaDi(7), true, true);
        Copia("zel7.dat", "20250101-120000", "", true, false);
        Copia("zel7.dat", "20230710-080910", BancaDi(3), false, true);
        Copia("prova.dat", "20250202-020202", BancaDi(2), true, true);
        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        QStringList righe;
        QString spiega;
        NelleCopie(f, QStringLiteral("zel7.dat"), [&](frmCopieSicurezza* c) {
            auto* t = W<QTableWidget>(c, "tblCopie");
            for (int r = 0; r < t->rowCount(); ++r)
                righe << t->item(r, 0)->text() + QStringLiteral(" | ") + t->item(r, 1)->text();
            spiega = W<QLabel>(c, "lbSpiega")->text();
            QVERIFY(W<QPushButton>(c, "cmdRipristina")->isEnabled());
            Immagine(c, QStringLiteral("copie_elenco"));
        });
        QCOMPARE(righe, (QStringList{QStringLiteral("01/01/2025 12:00:00 | senza banco, statistiche"),
                                     QStringLiteral("05/03/2024 09:30:00 | banco proprio, statistiche, registro"),
                                     QStringLiteral("10/07/2023 08:09:10 | banco proprio, registro")}));
        QVERIFY2(spiega.contains(QStringLiteral("Banca dati ZEL7")) && spiega.contains(QStringLiteral("zel7.dat")),
                 qPrintable(spiega));
    }

    // Restoring asks first, naming every file in use that becomes a
    // backup; then the backup's files are in use and what was in use is a
    // backup, byte for byte. The bank in use comes back on a fresh set-up
    // screen (its topics); another bank's restore leaves the screen alone.
    void ripristina_data() {
        QTest::addColumn<QString>("sFile");
        QTest::addColumn<bool>("bInUso");
        QTest::newRow("banca in uso") << QStringLiteral("zel7.dat") << true;
        QTest::newRow("altra banca") << QStringLiteral("prova.dat") << false;
    }
    void ripristina() {
        QFETCH(QString, sFile);
        QFETCH(bool, bInUso);
        const std::string file = sFile.toStdString();
        const std::string base = fs::path(file).stem().string();
        ScriviFile(*m_amb / "prova.dat", BancaDi(4));
        ScriviFile(*m_amb / (file + ".rec"), std::string(20 * 40, '\x01'));
        ScriviFile(*m_amb / (base + ".log"), "DOM:02/02/2026 10:00:00|0|" + file + "|0|0|False|True|False|0|\r\n");
        Copia(file, "20240305-093000", BancaDi(7), true, true);
        const auto prima = Fotografia(m_amb->Cartella());

        // The trainer holds its data folder shared while it runs, as main
        // does: its own hold does not stand in the way.
        QVERIFY(BloccaDati());
        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        m_dialoghi->AccodaRisposta(Risposta::Si);
        m_dialoghi->AccodaRisposta(Risposta::Ok);
        bool bRicaricata = false;
        AllaFinestra<frmBanche>([&](frmBanche* d) {
            Seleziona(d, sFile);
            AllaFinestra<frmCopieSicurezza>([](frmCopieSicurezza* c) {
                QTest::mouseClick(W<QPushButton>(c, "cmdRipristina"), Qt::LeftButton);
                Immagine(c, QStringLiteral("copie_dopo_ripristino"));
                c->reject();
            });
            QTest::mouseClick(W<QPushButton>(d, "cmdCopie"), Qt::LeftButton);
            bRicaricata = d->BancaInUsoCambiata();
            d->reject();
        });
        QTest::mouseClick(W<QPushButton>(f, "cmdBanche"), Qt::LeftButton);

        const QList<cMessaggio> messaggi = m_dialoghi->Messaggi();
        QCOMPARE(messaggi.size(), 2);
        const QString domanda = messaggi[0].sTesto;
        for (const std::string& n : {file, file + ".rec", base + ".log"})
            QVERIFY2(domanda.contains(QString::fromStdString(n)), qPrintable(domanda));
        QVERIFY2(domanda.contains(QStringLiteral("05/03/2024 09:30:00")), qPrintable(domanda));
        QCOMPARE(messaggi[0].predefinito, Risposta::No);

        // The backup's files are in use; what was in use is now a backup.
        const auto dopo = Fotografia(m_amb->Cartella());
        QCOMPARE(dopo.at(file), prima.at(file + ".20240305-093000.bak"));
        QCOMPARE(dopo.at(file + ".rec"), prima.at(file + ".rec.20240305-093000.bak"));
        QCOMPARE(dopo.at(base + ".log"), prima.at(base + ".log.20240305-093000.bak"));
        std::multiset<QByteArray> copie, vecchi{prima.at(file), prima.at(file + ".rec"), prima.at(base + ".log")};
        for (const auto& [n, h] : dopo)
            if (n.ends_with(".bak") && n.find("20240305-093000") == std::string::npos)
                copie.insert(h);
        QCOMPARE(copie, vecchi);

        QVERIFY(DatiBloccati()); // and holds it again afterwards
        QCOMPARE(bRicaricata, bInUso);
        QCOMPARE(g_sFileDati, std::string("zel7.dat"));
        auto* riavvio = f->findChild<QTimer*>(QStringLiteral("timRestarter"));
        QCOMPARE(riavvio->isActive(), bInUso);
        if (bInUso) {
            ScattaTimer(riavvio);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            frmStart* g = StartAperto();
            QVERIFY(g);
            QVERIFY(g != f);
            QCOMPARE(W<QListWidget>(g, "lstArgomenti")->count(), 8); // seven topics and "TUTTI"
        }
    }

    // "No" changes nothing.
    void ripristinoRifiutato() {
        ScriviFile(*m_amb / "zel7.dat.rec", std::string(20 * 40, '\x01'));
        Copia("zel7.dat", "20240305-093000", BancaDi(7), true, true);
        const auto prima = Fotografia(m_amb->Cartella());
        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        m_dialoghi->AccodaRisposta(Risposta::No);
        NelleCopie(f, QStringLiteral("zel7.dat"), [](frmCopieSicurezza* c) {
            QTest::mouseClick(W<QPushButton>(c, "cmdRipristina"), Qt::LeftButton);
            QVERIFY(!c->Ripristinata());
        });
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        QCOMPARE(Fotografia(m_amb->Cartella()), prima);
        QVERIFY(!f->findChild<QTimer*>(QStringLiteral("timRestarter"))->isActive());
    }

    // Pruning keeps the newest N, after a question that says how many go;
    // with nothing to remove it asks nothing and says so.
    void pota_data() {
        QTest::addColumn<int>("nTenute");
        QTest::addColumn<QStringList>("restano");
        const QStringList tutte{"20250505-050505", "20250404-040404", "20240303-030303",
                                "20230202-020202", "20220101-010101"};
        QTest::newRow("nessuna") << 0 << QStringList{};
        QTest::newRow("una") << 1 << tutte.mid(0, 1);
        QTest::newRow("tre") << 3 << tutte.mid(0, 3);
        QTest::newRow("quattro, ne va una") << 4 << tutte.mid(0, 4);
        QTest::newRow("tutte") << 5 << tutte;
        QTest::newRow("più di quante sono") << 9 << tutte;
    }
    void pota() {
        QFETCH(int, nTenute);
        QFETCH(QStringList, restano);
        // Out of order on the disk: the list sorts them.
        for (const char* t : {"20230202-020202", "20250505-050505", "20220101-010101", "20250404-040404",
                              "20240303-030303"})
            Copia("zel7.dat", t, BancaDi(2), true, true);
        // Another bank's backups are never touched.
        Copia("prova.dat", "20200101-000000", BancaDi(2), true, true);
        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        m_dialoghi->AccodaRisposta(Risposta::Si);
        int nRighe = -1;
        NelleCopie(f, QStringLiteral("zel7.dat"), [&](frmCopieSicurezza* c) {
            W<QSpinBox>(c, "spnTenute")->setValue(nTenute);
            QTest::mouseClick(W<QPushButton>(c, "cmdPota"), Qt::LeftButton);
            nRighe = W<QTableWidget>(c, "tblCopie")->rowCount();
        });
        QCOMPARE(Timbri("zel7.dat"), restano);
        QCOMPARE(nRighe, restano.size());
        QCOMPARE(Timbri("prova.dat"), QStringList{QStringLiteral("20200101-000000")});
        const QList<cMessaggio> messaggi = m_dialoghi->Messaggi();
        QCOMPARE(messaggi.size(), 1);
        if (nTenute >= 5) {
            QVERIFY2(messaggi[0].sTesto.contains(QStringLiteral("nulla da eliminare")),
                     qPrintable(messaggi[0].sTesto));
        } else {
            const int nVia = 5 - nTenute;
            QVERIFY2(messaggi[0].sTesto.contains(nVia == 1 ? QStringLiteral("la copia di sicurezza del")
                                                           : QStringLiteral("le %1 copie").arg(nVia)),
                     qPrintable(messaggi[0].sTesto));
            QCOMPARE(messaggi[0].predefinito, Risposta::No);
        }
    }

    // An installed copy: the shipped bank lives with the program, the data
    // in the user's folder. A backup holding a copy of the shipped bank is
    // told apart, and restoring it leaves the folder without a bank of its
    // own, so that the shipped one is used again, as the bank tool does.
    void bancoDistribuito() {
        TempDir casa;
        VariabileTemporanea variabile(kVariabileDatiUtente, Piattaforma::Utf8DaPercorso(casa.Path() / "dati"));
        Cartelle::ImpostaVerificaScrittura(MaiScrivibile);
        const fs::path dati = CartellaDati();
        QVERIFY(dati != m_amb->Cartella());
        ScriviFile(dati / "zel7.dat", BancaDi(7));
        fs::copy_file(*m_amb / "zel7.dat", dati / "zel7.dat.20240305-093000.bak");
        ScriviFile(dati / "zel7.dat.rec.20240305-093000.bak", std::string(20 * 48, '\x03'));
        const std::vector<ModCopieSicurezza::cCopia> elenco = ModCopieSicurezza::Elenco("zel7.dat");
        QCOMPARE(elenco.size(), std::size_t{1});
        QCOMPARE(elenco[0].sContenuto, QStringLiteral("banco distribuito, statistiche"));
        const QString domanda = ModCopieSicurezza::DomandaRipristino("zel7.dat", elenco[0]);
        QVERIFY2(domanda.contains(QStringLiteral("distribuito con il programma")), qPrintable(domanda));
        QVERIFY2(domanda.contains(QStringLiteral("il banco zel7.dat")), qPrintable(domanda));
        const ModCopieSicurezza::cEsito e = ModCopieSicurezza::Ripristina("zel7.dat", "20240305-093000");
        QVERIFY2(e.ok, qPrintable(e.sTesto));
        QVERIFY(!fs::exists(dati / "zel7.dat"));
        QCOMPARE(Impronta(dati / "zel7.dat.rec"),
                 QCryptographicHash::hash(QByteArray(20 * 48, '\x03'), QCryptographicHash::Sha256));
    }

    // While another program holds the folder (an install running), a
    // restore is refused with who holds it, and nothing moves.
    void cartellaOccupata() {
        Copia("zel7.dat", "20240305-093000", BancaDi(7), true, true);
        const auto prima = Fotografia(m_amb->Cartella());
        Cartelle::cBloccoDati altro;
        QVERIFY(altro.Prendi(m_amb->Cartella(), Cartelle::ModoBlocco::Esclusivo, "quorvia-bank",
                             std::chrono::milliseconds(0)));
        const ModCopieSicurezza::cEsito e = ModCopieSicurezza::Ripristina("zel7.dat", "20240305-093000");
        QVERIFY(!e.ok);
        QVERIFY2(e.sTesto.contains(QStringLiteral("quorvia-bank")), qPrintable(e.sTesto));
        const ModCopieSicurezza::cEsito p = ModCopieSicurezza::Pota("zel7.dat", 0);
        QVERIFY(!p.ok);
        altro.Rilascia();
        auto dopo = Fotografia(m_amb->Cartella());
        for (auto it = dopo.begin(); it != dopo.end();)
            it = it->first.starts_with(".quorvia-uso") ? dopo.erase(it) : std::next(it);
        QCOMPARE(dopo, prima);
    }
};

QTEST_MAIN(tst_copiesicurezza)
#include "tst_copiesicurezza.moc"
