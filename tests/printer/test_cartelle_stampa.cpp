// The printer finds the bank named in a session the way the trainer does:
// data folder, program folder, installed shared data. The print job is
// tested through the writability seam; carteo-print is copied into a
// private installed tree and run there.

#include "bank/cartelle.h"
#include "bank/edizione.h"
#include "platform/piattaforma.h"
#include "tests/printer/printsupport.h"
#include "bank/quesiti.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using printtest::BancaPiana;
using printtest::ScriviBanca;
using printtest::Sessione;

bool MaiScrivibile(const fs::path&) { return false; }

class CartelleStampa : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Programma());
        fs::create_directories(Condivisa());
        m_variabile = std::make_unique<zel7test::VariabileTemporanea>(
            zel7test::kVariabileDatiUtente, Piattaforma::Utf8DaPercorso(m_dir / "dati"));
        zel7test::ScriviFile(m_dir / "s.test", Sessione("1;2;3"));
    }
    void TearDown() override {
        Cartelle::ImpostaVerificaScrittura(nullptr);
        m_variabile.reset();
    }

    fs::path Programma() const { return m_dir / "usr" / "bin"; }
    fs::path Condivisa() const { return m_dir / "usr" / "share" / "quorvia-zel7"; }
    fs::path Utente() const { return m_dir / "dati" / "Quorvia" / "ZEL7"; }

    // Question 1's text in the bank the job loaded.
    std::string PrimaDomanda(CCarteo& job) {
        job.CartellaProgramma = Programma();
        const auto r = job.CaricaQuesitiDaSessione(m_dir / "s.test", false);
        if (r.Esito != EsitoCaricamento::Caricato)
            return "non caricato: " + r.Descrizione;
        return job.Quesiti().Item(1)->VisualDescrizione();
    }

    zel7test::TempDir m_dir;
    std::unique_ptr<zel7test::VariabileTemporanea> m_variabile;
};

TEST_F(CartelleStampa, JobTakesTheFirstBankOfTheLookupOrder) {
    Cartelle::ImpostaVerificaScrittura(MaiScrivibile);
    CCarteo job;
    ScriviBanca(Condivisa(), BancaPiana(Edizione::kNumeroArgomenti, 5));
    EXPECT_EQ(PrimaDomanda(job), "Domanda 1");

    // The program folder comes before the shared data...
    std::string altra = BancaPiana(Edizione::kNumeroArgomenti, 5);
    altra.replace(altra.find("Domanda 1"), 9, "Programma");
    ScriviBanca(Programma(), altra);
    EXPECT_EQ(PrimaDomanda(job), "Programma");

    // ...and the user's own bank before both.
    fs::create_directories(Utente());
    altra.replace(altra.find("Programma"), 9, "Utente");
    ScriviBanca(Utente(), altra);
    EXPECT_EQ(PrimaDomanda(job), "Utente");
}

TEST_F(CartelleStampa, InstalledCarteoPrintReadsTheSharedBank) {
    // A writable copy of the program with no bank beside it.
    const fs::path programma = Programma() / fs::path(ZEL7_CARTEO_PRINT).filename();
    fs::copy_file(ZEL7_CARTEO_PRINT, programma);
    ScriviBanca(Condivisa(), BancaPiana(Edizione::kNumeroArgomenti, 5));
    const auto r = zel7test::EseguiProgramma(
        programma.string(), {(m_dir / "s.test").string(), (m_dir / "out.docx").string()});
    EXPECT_EQ(r.codice, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(m_dir / "out.docx"));

    // Without any bank it says which one is missing.
    fs::remove(Condivisa() / "zel7.dat");
    const auto senza = zel7test::EseguiProgramma(
        programma.string(), {(m_dir / "s.test").string(), (m_dir / "out2.docx").string()});
    EXPECT_EQ(senza.codice, 1);
    EXPECT_NE(senza.err.find("zel7.dat"), std::string::npos) << senza.err;
}

TEST_F(CartelleStampa, CarteoPrintSaysAnEmptySessionIsEmpty) {
    zel7test::ScriviFile(m_dir / "vuota.test", "");
    const auto r = zel7test::EseguiProgramma(
        ZEL7_CARTEO_PRINT, {(m_dir / "vuota.test").string(), (m_dir / "out.docx").string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("è vuoto"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Impossibile leggere"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(m_dir / "out.docx"));
}

TEST_F(CartelleStampa, CarteoPrintAnswersHelpAndVersion) {
    const auto v = zel7test::EseguiProgramma(ZEL7_CARTEO_PRINT, {"--version"});
    EXPECT_EQ(v.codice, 0);
    // A Windows console writes its line ends as CR LF.
    std::string sVersione = v.out;
    std::erase(sVersione, '\r');
    EXPECT_EQ(sVersione, "carteo-print " ZEL7_VERSIONE "\n");
    const auto h = zel7test::EseguiProgramma(ZEL7_CARTEO_PRINT, {"--help"});
    EXPECT_EQ(h.codice, 0);
    EXPECT_NE(h.out.find("SESSIONE"), std::string::npos);
}

} // namespace
