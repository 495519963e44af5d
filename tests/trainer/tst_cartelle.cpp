// Where the trainer keeps its files: with a writable program folder
// everything stays there; with a read-only one the statistics file and the
// log go to the user's data folder, and the bank is looked for there first.
// "Read-only" comes from the writability seam (the tests may run as an
// administrator, who can write anywhere).

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <memory>

#include "bank/cartelle.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/registro.h"
#include "platform/piattaforma.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmstart.h"

using namespace ModGlobal;
using namespace zel7test;
namespace fs = std::filesystem;

namespace {

bool MaiScrivibile(const fs::path&) {
    return false;
}

// The user's data folder as the test sets it (XDG_DATA_HOME, or %APPDATA% on
// Windows, pointed at a private folder for each test).
fs::path CartellaUtente() {
    return Cartelle::CartellaUtente();
}

} // namespace

class tst_cartelle : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cartellaScrivibileTieneTutto();
    void cartellaDiSolaLetturaUsaQuellaDellUtente();
    void bancoDellUtentePrimaDiQuelloDelProgramma();
    void versioneNellaSchermata();

private:
    // A user data home of this test's own: on Windows %APPDATA% is the real
    // user's (and under Wine one prefix serves every test program).
    std::unique_ptr<TempDir> m_casa;
    std::unique_ptr<VariabileTemporanea> m_variabile;
};

void tst_cartelle::init() {
    m_casa = std::make_unique<TempDir>();
    m_variabile = std::make_unique<VariabileTemporanea>(
        kVariabileDatiUtente, Piattaforma::Utf8DaPercorso(m_casa->Path() / "dati"));
}

void tst_cartelle::cleanup() {
    Cartelle::ImpostaVerificaScrittura(nullptr);
    m_variabile.reset();
    m_casa.reset();
}

void tst_cartelle::cartellaScrivibileTieneTutto() {
    cAmbienteProva amb;
    QCOMPARE(CartellaDati(), amb.Cartella());
    QCOMPARE(PercorsoBanco(), amb / "zel7.dat");
    EstraiQuesiti(g_oImpostazioni);
    ScriviLog("riga");
    RilasciaTest();
    QVERIFY(fs::exists(amb / "zel7.dat.rec"));
    QVERIFY(fs::exists(amb / "zel7.log"));
    QVERIFY(!fs::exists(CartellaUtente()));
}

void tst_cartelle::cartellaDiSolaLetturaUsaQuellaDellUtente() {
    cAmbienteProva amb;
    Cartelle::ImpostaVerificaScrittura(MaiScrivibile);
    QVERIFY(!fs::exists(CartellaUtente()));
    QCOMPARE(CartellaDati(), CartellaUtente());
    // Created on demand, for its owner only. On Windows %APPDATA% is private
    // by the profile's access list, which the permission bits do not show.
    QVERIFY(fs::is_directory(CartellaUtente()));
#if !defined(_WIN32)
    QCOMPARE(fs::status(CartellaUtente()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    QCOMPARE(PercorsoBanco(), amb / "zel7.dat");

    EstraiQuesiti(g_oImpostazioni);
    QVERIFY(g_oRecordBase->Initialized());
    ScriviLog("riga");
    RilasciaTest();
    QVERIFY(fs::exists(CartellaUtente() / "zel7.dat.rec"));
    QVERIFY(fs::exists(CartellaUtente() / "zel7.log"));
    QVERIFY(!fs::exists(amb / "zel7.dat.rec"));
    QVERIFY(!fs::exists(amb / "zel7.log"));
}

void tst_cartelle::bancoDellUtentePrimaDiQuelloDelProgramma() {
    cAmbienteProva amb;
    Cartelle::ImpostaVerificaScrittura(MaiScrivibile);
    std::vector<std::string> argomenti = ArgomentiStandard();
    argomenti[0] = "Attualit\xE0";
    fs::create_directories(CartellaUtente());
    ScriviFile(CartellaUtente() / "zel7.dat", TestoBanca(argomenti, DomandeStandard()));

    QCOMPARE(PercorsoBanco(), CartellaUtente() / "zel7.dat");
    EstraiQuesiti(g_oImpostazioni);
    QCOMPARE(g_oDocumento->Argomenti().Item(1)->Descrizione, std::string("Attualit\xE0"));
    RilasciaTest();

    // Without either, the shipped bank next to the program is used again;
    // without any bank, the missing one is named in the program folder.
    fs::remove(CartellaUtente() / "zel7.dat");
    QCOMPARE(PercorsoBanco(), amb / "zel7.dat");
    fs::remove(amb / "zel7.dat");
    QVERIFY(!EsisteFileDati());
    QCOMPARE(PercorsoBanco(), amb / "zel7.dat");
}

void tst_cartelle::versioneNellaSchermata() {
    cAmbienteProva amb;
    cDialogServiceFinto dlg;
    cNavigatoreFinto nav;
    MostraStart();
    frmStart* f = StartAperto();
    QVERIFY(f);
    auto* etichetta = f->findChild<QLabel*>(QStringLiteral("Label14"));
    QVERIFY(etichetta);
    // The caption the set-up screen has always shown; the version number
    // must stay within it.
    QCOMPARE(etichetta->text(), QStringLiteral(" v3.17 "));
    g_bSaltaSalvataggio = true;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(tst_cartelle)
#include "tst_cartelle.moc"
