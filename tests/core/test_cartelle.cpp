// Where the programs keep their files: the data-folder rule, the user's data
// folder and the order in which the bank is looked for. A "read-only"
// program folder is simulated through the writability seam, since a test
// run by an administrator may write anywhere.

#include "bank/cartelle.h"
#include "platform/piattaforma.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using zel7test::ScriviFile;
using zel7test::TempDir;

// --- the user's data folder ---------------------------------------------------

struct CasoUtente {
    // Used as the test's name suffix.
    const char* nome;
    // These become the xdg and home arguments of CartellaUtente; nullptr passes as no value.
    const char* xdg;
    const char* home;
    // An empty expected string compares against an empty path.
    const char* atteso; // empty = no folder
};

class CartellaUtente : public testing::TestWithParam<CasoUtente> {};

TEST_P(CartellaUtente, FollowsTheDataHomeRules) {
#if defined(_WIN32)
    GTEST_SKIP() << "the data-home rule is the POSIX desktops' own; on Windows the folder comes "
                    "from APPDATA (fixture Installazione)";
#endif
    const auto& c = GetParam();
    // A set absolute data home gets Quorvia/ZEL7 appended. A null, empty or relative one falls
    // back to .local/share under home, and with neither value the result is an empty path.
    EXPECT_EQ(Cartelle::CartellaUtente(c.xdg, c.home), fs::path(c.atteso));
}

// The name lambda turns each case's nome into the test name.
INSTANTIATE_TEST_SUITE_P(
    Casi, CartellaUtente,
    testing::Values(CasoUtente{"DataHome", "/x/dati", "/home/a", "/x/dati/Quorvia/ZEL7"},
                    CasoUtente{"DefaultUnderHome", nullptr, "/home/a",
                               "/home/a/.local/share/Quorvia/ZEL7"},
                    CasoUtente{"EmptyDataHome", "", "/home/a", "/home/a/.local/share/Quorvia/ZEL7"},
                    // A relative value is invalid and ignored.
                    CasoUtente{"RelativeDataHome", "dati", "/home/a",
                               "/home/a/.local/share/Quorvia/ZEL7"},
                    CasoUtente{"Nothing", nullptr, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- the data-folder rule -----------------------------------------------------

bool SempreScrivibile(const fs::path&) { return true; }
bool MaiScrivibile(const fs::path&) { return false; }

// An installed tree (<prefix>/bin, <prefix>/share/quorvia-zel7) and a user
// data home, all in a private folder; the environment and the writability
// check come back when the fixture goes.
class Installazione : public testing::Test {
protected:
    // Only the program and shared folders are created. The data-home variable points at home-dati,
    // so Utente() is where the user folder would be, but it does not exist yet.
    void SetUp() override {
        fs::create_directories(Programma());
        fs::create_directories(Condivisa());
        // The variable is held by a heap object so TearDown can restore it at a chosen moment, by
        // reset.
        m_variabile = std::make_unique<zel7test::VariabileTemporanea>(
            zel7test::kVariabileDatiUtente, Piattaforma::Utf8DaPercorso(m_dir / "home-dati"));
    }
    void TearDown() override {
        Cartelle::ImpostaVerificaScrittura(nullptr);
        m_variabile.reset();
    }

    // An installed layout: the program sits in <prefix>/bin and the shared data in
    // <prefix>/share/quorvia-zel7.
    fs::path Programma() const { return m_dir / "prefisso" / "bin"; }
    fs::path Condivisa() const { return m_dir / "prefisso" / "share" / "quorvia-zel7"; }
    fs::path Utente() const { return m_dir / "home-dati" / "Quorvia" / "ZEL7"; }

    TempDir m_dir;
    // Declared after m_dir, so even without TearDown it is destroyed first and the variable is
    // restored before the folder goes.
    std::unique_ptr<zel7test::VariabileTemporanea> m_variabile;
};

TEST_F(Installazione, WritableProgramFolderKeepsEverything) {
    Cartelle::ImpostaVerificaScrittura(SempreScrivibile);
    // With no marker and a writable program folder, the data stay beside the program.
    EXPECT_EQ(Cartelle::CartellaDati(Programma()), Programma());
    // Data folder and program folder are one: two places to look, not three.
    EXPECT_EQ(Cartelle::CartelleBanco(Programma()),
              (std::vector<fs::path>{Programma(), Condivisa()}));
}

TEST_F(Installazione, ReadOnlyProgramFolderUsesTheUserFolder) {
    Cartelle::ImpostaVerificaScrittura(MaiScrivibile);
    EXPECT_EQ(Cartelle::CartellaDati(Programma()), Utente());
    // In a read-only copy the user folder is searched first, then the program folder, then the
    // shared folder.
    EXPECT_EQ(Cartelle::CartelleBanco(Programma()),
              (std::vector<fs::path>{Utente(), Programma(), Condivisa()}));
}

// Where the data go, by the copy's kind and its program folder's rights.
struct CasoCopia {
    const char* nome;
    // The folder that gets the marker file; empty means no marker, which is a portable copy.
    const char* marcatore; // "", "programma" or "condivisa"
    bool scrivibile;
    // Expected data folder: true means Utente(), false means Programma().
    bool utente; // expected: the user's folder, else the program folder
};

class TipoDiCopia : public Installazione, public testing::WithParamInterface<CasoCopia> {};

// From the cases: any marker sends the data to the user folder, even when the program folder is
// writable. Without a marker, the writability check alone decides.
TEST_P(TipoDiCopia, DataFolderFollowsTheMarker) {
    const auto& c = GetParam();
    const std::string m = c.marcatore;
    if (m == "programma")
        ScriviFile(Programma() / Cartelle::kMarcatoreInstallazione, "x");
    if (m == "condivisa")
        ScriviFile(Condivisa() / Cartelle::kMarcatoreInstallazione, "x");
    Cartelle::ImpostaVerificaScrittura(c.scrivibile ? SempreScrivibile : MaiScrivibile);
    // Installata is true exactly when a marker file was written, whether beside the program or in
    // the shared folder.
    EXPECT_EQ(Cartelle::Installata(Programma()), !m.empty());
    EXPECT_EQ(Cartelle::CartellaDati(Programma()), c.utente ? Utente() : Programma());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TipoDiCopia,
    testing::Values(CasoCopia{"PortableWritable", "", true, false},
                    CasoCopia{"PortableReadOnly", "", false, true},
                    // An administrator's, root's or Wine's writable Program Files.
                    CasoCopia{"WindowsSetupWritable", "programma", true, true},
                    CasoCopia{"WindowsSetupReadOnly", "programma", false, true},
                    CasoCopia{"DebianPackageAsRoot", "condivisa", true, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// A directory with the marker's name doesn't count as a marker, so this writable copy stays
// portable.
TEST_F(Installazione, AFolderNamedLikeTheMarkerMarksNothing) {
    fs::create_directories(Programma() / Cartelle::kMarcatoreInstallazione);
    Cartelle::ImpostaVerificaScrittura(SempreScrivibile);
    EXPECT_FALSE(Cartelle::Installata(Programma()));
    EXPECT_EQ(Cartelle::CartellaDati(Programma()), Programma());
}

TEST_F(Installazione, SharedFolderSitsBesideTheProgramFolder) {
    // The shared folder is derived from the program folder: prefisso/bin maps to
    // prefisso/share/quorvia-zel7.
    EXPECT_EQ(Cartelle::CartellaCondivisa(Programma()), Condivisa());
}

struct CasoBanco {
    const char* nome;
    // Which of the three folders get a zel7.dat file.
    bool utente, programma, condivisa; // where a bank is
    const char* atteso;                // "utente", "programma", "condivisa"
};

class OrdineBanco : public Installazione, public testing::WithParamInterface<CasoBanco> {};

TEST_P(OrdineBanco, FirstFoundWins) {
    // With a read-only program folder, the search order is user, program, shared, as shown in
    // ReadOnlyProgramFolderUsesTheUserFolder.
    Cartelle::ImpostaVerificaScrittura(MaiScrivibile);
    const auto& c = GetParam();
    // SetUp makes only the program and shared folders, so the user folder is made here before a
    // bank can be written into it.
    fs::create_directories(Utente());
    if (c.utente)
        ScriviFile(Utente() / "zel7.dat", "u");
    if (c.programma)
        ScriviFile(Programma() / "zel7.dat", "p");
    if (c.condivisa)
        ScriviFile(Condivisa() / "zel7.dat", "c");
    const std::string a = c.atteso;
    const fs::path atteso = a == "utente" ? Utente() : a == "programma" ? Programma() : Condivisa();
    // The first folder holding the file wins; when none holds it, the program folder's path is
    // returned anyway.
    EXPECT_EQ(Cartelle::TrovaBanco(Programma(), "zel7.dat"), atteso / "zel7.dat");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, OrdineBanco,
    testing::Values(CasoBanco{"Everywhere", true, true, true, "utente"},
                    CasoBanco{"ProgramAndShared", false, true, true, "programma"},
                    CasoBanco{"SharedOnly", false, false, true, "condivisa"},
                    CasoBanco{"UserAndShared", true, false, true, "utente"},
                    // Missing everywhere: named in the program folder.
                    CasoBanco{"Nowhere", false, false, false, "programma"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A directory named zel7.dat in the user folder is passed over, and the search goes on to the
// shared file.
TEST_F(Installazione, AFolderNamedLikeTheBankIsNoBank) {
    Cartelle::ImpostaVerificaScrittura(MaiScrivibile);
    fs::create_directories(Utente() / "zel7.dat");
    ScriviFile(Condivisa() / "zel7.dat", "c");
    EXPECT_EQ(Cartelle::TrovaBanco(Programma(), "zel7.dat"), Condivisa() / "zel7.dat");
}

TEST_F(Installazione, UserFolderIsCreatedForItsOwnerOnly) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no owner-only permission bits; the application data folder is "
                    "the user's own already";
#endif
    const fs::path dati = m_dir / "home-dati";
    fs::create_directories(dati);
    // The existing home-dati gets owner rwx plus read and exec for group and others (0755), so its
    // later check tells apart rights set here from rights set by PreparaCartella.
    fs::permissions(dati, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // PreparaCartella must create both Quorvia and ZEL7, since neither exists yet.
    ASSERT_TRUE(Cartelle::PreparaCartella(Utente()));
    constexpr auto kTutti = fs::perms::all;
    // Masking with perms::all drops everything but the permission bits; the new folders must be
    // exactly owner rwx.
    EXPECT_EQ(fs::status(Utente()).permissions() & kTutti, fs::perms::owner_all);
    EXPECT_EQ(fs::status(Utente().parent_path()).permissions() & kTutti, fs::perms::owner_all);
    // The existing parent keeps its own rights.
    EXPECT_NE(fs::status(dati).permissions() & fs::perms::others_read, fs::perms::none);
    // A second call finds it there.
    EXPECT_TRUE(Cartelle::PreparaCartella(Utente()));
}

// A path under a regular file can't be created, and an empty path is refused too.
TEST_F(Installazione, UnmakeableFolderIsReported) {
    ScriviFile(m_dir / "file", "x");
    EXPECT_FALSE(Cartelle::PreparaCartella(m_dir / "file" / "sotto"));
    EXPECT_FALSE(Cartelle::PreparaCartella({}));
}

TEST_F(Installazione, RealCheckSeesWritableAndReadOnlyFolders) {
    EXPECT_TRUE(Cartelle::Scrivibile(Programma()));
    EXPECT_FALSE(Cartelle::Scrivibile(m_dir / "manca"));
#if !defined(_WIN32)
    // Permission bits don't stop an administrator, so the read-only half would fail under one.
    if (zel7test::Amministratore())
        GTEST_SKIP() << "an administrator may write in a read-only folder";
    // EXPECT rather than ASSERT is used below, so the rights are always given back afterwards even
    // when a check fails.
    fs::permissions(Programma(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Cartelle::Scrivibile(Programma()));
    EXPECT_EQ(Cartelle::CartellaDati(Programma()), Utente());
    fs::permissions(Programma(), fs::perms::owner_all);
#endif
}

} // namespace
