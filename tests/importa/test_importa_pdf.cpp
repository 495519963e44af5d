// The import end to end on PDFs made with a word processor, one per layout
// family (tests/importa/genera_fixtures.py made them), and on PDFs of a
// second producer, Qt's writer (qt_*), of a third, an office suite's
// (lo_*) and of its spreadsheet (xl_*), of a TeX typesetting system (tx_*),
// and of a web browser's print (ch_*; all made in
// tests/importa/altro_produttore); NAME.atteso holds the
// questions each must give. The reader, the parser and the command.
#include "importa/importa.h"
#include "importa/pdf/lettorepdf.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace ModImporta;
using namespace zel7test;

namespace {

const fs::path kFixture = ZEL7_FIXTURE_DIR;

struct cAtteso {
    std::string sArgomento;
    int nDifficolta = 0, nEsatta = 0;
    std::string sTesto;
    std::vector<std::string> risposte;
    bool operator==(const cAtteso&) const = default;
};

std::string Leggi(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// NAME.atteso: "QI:number|topic|difficulty|slot", "QD:", "R1:"...
std::map<int, cAtteso> Attesi(const fs::path& p) {
    std::map<int, cAtteso> out;
    std::istringstream in(Leggi(p));
    std::string riga;
    cAtteso* q = nullptr;
    while (std::getline(in, riga)) {
        if (riga.rfind("QI:", 0) == 0) {
            std::vector<std::string> f;
            std::stringstream ss(riga.substr(3));
            for (std::string x; std::getline(ss, x, '|');)
                f.push_back(x);
            q = &out[std::stoi(f[0])];
            q->sArgomento = f[1];
            q->nDifficolta = std::stoi(f[2]);
            q->nEsatta = std::stoi(f[3]);
        } else if (q && riga.rfind("QD:", 0) == 0) {
            q->sTesto = riga.substr(3);
        } else if (q && riga.size() > 3 && riga[0] == 'R') {
            q->risposte.push_back(riga.substr(3));
        }
    }
    return out;
}

// The plain bank the import wrote, read back by its own lines.
std::map<int, cAtteso> DalBanco(const std::string& banco) {
    std::map<int, cAtteso> out;
    std::vector<std::string> argomenti;
    std::istringstream in(banco);
    std::string riga;
    cAtteso* q = nullptr;
    while (std::getline(in, riga)) {
        const std::string tag = riga.substr(0, 3), v = riga.size() > 3 ? riga.substr(3) : "";
        if (tag == "AM:") {
            argomenti.push_back(v);
        } else if (tag == "QI:") {
            int n = 0, a = 0, d = 0, e = 0;
            EXPECT_EQ(std::sscanf(v.c_str(), "%d,%d,%d,%d", &n, &a, &d, &e), 4) << riga;
            EXPECT_EQ(out.count(n), 0u) << "numero ripetuto " << n;
            q = &out[n];
            EXPECT_GE(a, 1);
            EXPECT_LE(a, static_cast<int>(argomenti.size()));
            q->sArgomento = a >= 1 && a <= static_cast<int>(argomenti.size()) ? argomenti[a - 1] : "";
            q->nDifficolta = d;
            q->nEsatta = e;
        } else if (q && tag == "QD:") {
            q->sTesto = v;
        } else if (q && riga.size() > 3 && riga[0] == 'R' && riga[2] == ':') {
            q->risposte.push_back(v);
        }
    }
    return out;
}

std::string Descrivi(const cAtteso& q) {
    std::string s = "  [" + q.sArgomento + "] difficolt\xC3\xA0 " + std::to_string(q.nDifficolta) + ", esatta " +
                    std::to_string(q.nEsatta) + "\n  " + q.sTesto + "\n";
    for (const auto& r : q.risposte)
        s += "  - " + r + "\n";
    return s;
}

class Famiglia : public ::testing::TestWithParam<const char*> {};

TEST_P(Famiglia, AlmenoIl99PerCentoEsattiENessunoInventato) {
    const std::string nome = GetParam();
    std::vector<cPagina> pagine;
    std::string motivo;
    ASSERT_EQ(ModPdf::LeggiPdf(kFixture / (nome + ".pdf"), nome + ".pdf", pagine, motivo), ModPdf::eEsito::Ok)
        << motivo;
    const auto r = Importa(pagine, {});
    const auto attesi = Attesi(kFixture / (nome + ".atteso"));
    const auto avuti = DalBanco(r.sBanco);
    ASSERT_FALSE(attesi.empty());
    std::size_t nEsatti = 0;
    std::string diverse;
    for (const auto& [n, q] : avuti) {
        const auto a = attesi.find(n);
        // a question not in the PDF is made up
        ASSERT_NE(a, attesi.end()) << "quesito " << n << " inventato\n" << Rapporto(r);
        if (a->second == q)
            ++nEsatti;
        else
            diverse += "quesito " + std::to_string(n) + ":\n" + Descrivi(q) + "atteso:\n" + Descrivi(a->second);
    }
    EXPECT_GE(nEsatti * 100, attesi.size() * 99)
        << nEsatti << " esatti su " << attesi.size() << "\n" << diverse << Rapporto(r);
    EXPECT_TRUE(diverse.empty()) << diverse;
}

INSTANTIATE_TEST_SUITE_P(Pdf, Famiglia,
                         ::testing::Values("sempre_a", "asterisco", "grassetto", "tabella", "tabella_centrata", "chiave",
                                           "qt_grassetto", "qt_chiave", "qt_tabella", "qt_affiancate",
                                           "qt_indicata", "lo_grassetto", "lo_chiave", "lo_tabella",
                                           "lo_affiancate", "lo_indicata", "lo_elenco", "lo_colonne",
                                           "lo_materie", "lo_corretta", "tx_tabella", "tx_chiave", "tx_grassetto",
                                           "tx_indicata", "tx_colonne", "tx_affiancate", "tx_bitmap", "ch_grassetto",
                                           "ch_chiave", "ch_tabella", "ch_affiancate", "ch_indicata", "ch_bordi",
                                           "ch_elenco", "ch_colonne", "ch_segni", "ch_schede",
                                           "ch_risposte", "xl_lettera", "ch_gruppo", "ch_griglia"));

// A sheet whose right answer is always the first column, which nothing in
// the PDF says: no bank, and the command names the option that gives it;
// with the option, every question exactly, A right.
TEST(ImportaPdf, SenzaSegnoLaBancaSoloConSempreA) {
    std::vector<cPagina> pagine;
    std::string motivo;
    ASSERT_EQ(ModPdf::LeggiPdf(kFixture / "xl_senza_segno.pdf", "xl_senza_segno.pdf", pagine, motivo),
              ModPdf::eEsito::Ok)
        << motivo;
    const auto attesi = Attesi(kFixture / "xl_senza_segno.atteso");
    const auto senza = Importa(pagine, {});
    EXPECT_TRUE(senza.sBanco.empty());
    EXPECT_EQ(senza.nSenzaEsatta, static_cast<int>(attesi.size())) << Rapporto(senza);

    TempDir dir;
    const fs::path piano = dir.Path() / "banco.txt";
    auto r = EseguiProgramma(ZEL7_TOOL, {"importa", (kFixture / "xl_senza_segno.pdf").string(), piano.string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("--sempre-a"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(piano));
    r = EseguiProgramma(ZEL7_TOOL,
                        {"importa", "--sempre-a", (kFixture / "xl_senza_segno.pdf").string(), piano.string()});
    EXPECT_EQ(r.codice, 0) << r.err;
    EXPECT_NE(r.out.find("come indicato all'importazione"), std::string::npos) << r.out;
    EXPECT_EQ(DalBanco(Leggi(piano)), attesi);
}

TEST(ImportaPdf, LaScansioneERifiutataENullaScritto) {
    std::vector<cPagina> pagine;
    std::string motivo;
    EXPECT_EQ(ModPdf::LeggiPdf(kFixture / "scansione.pdf", "scansione.pdf", pagine, motivo),
              ModPdf::eEsito::SenzaTesto);
    EXPECT_TRUE(pagine.empty());
    EXPECT_NE(motivo.find("scansione"), std::string::npos);
}

struct cRifiuto {
    const char* nome;
    std::string dati; // the file's bytes; empty: a damaged PDF made from a fixture
    ModPdf::eEsito esito;
};

TEST(ImportaPdf, FileNonPdfDanneggiatoOConPasswordRifiutati) {
    TempDir dir;
    const fs::path non = dir.Path() / "non.pdf";
    ScriviFile(non, "Solo testo, nessun PDF.\n");
    // a real PDF cut in half
    const std::string intero = Leggi(kFixture / "asterisco.pdf");
    const fs::path rotto = dir.Path() / "rotto.pdf";
    ScriviFile(rotto, intero.substr(0, 200));
    std::vector<cPagina> pagine;
    std::string motivo;
    EXPECT_EQ(ModPdf::LeggiPdf(non, "non.pdf", pagine, motivo), ModPdf::eEsito::NonPdf);
    EXPECT_EQ(ModPdf::LeggiPdf(rotto, "rotto.pdf", pagine, motivo), ModPdf::eEsito::Danneggiato);
    EXPECT_EQ(ModPdf::LeggiPdf(kFixture / "password.pdf", "password.pdf", pagine, motivo),
              ModPdf::eEsito::Password);
    EXPECT_TRUE(pagine.empty());
}

TEST(ImportaPdf, IlComandoScriveIlBancoORifiutaSenzaScrivere) {
    TempDir dir;
    const fs::path piano = dir.Path() / "banco.txt";
    auto r = EseguiProgramma(ZEL7_TOOL, {"importa", "--nome", "Prova", "--esame", "30", "--minuti", "40",
                                         (kFixture / "asterisco.pdf").string(), piano.string()});
    EXPECT_EQ(r.codice, 0) << r.err;
    const std::string banco = Leggi(piano);
    EXPECT_EQ(banco.rfind("ED:Prova\nES:30,40\nAM:", 0), 0u) << banco.substr(0, 80);
    EXPECT_NE(r.out.find("Quesiti per argomento"), std::string::npos);
    // the scan: refused, and the bank written before stays as it was
    r = EseguiProgramma(ZEL7_TOOL, {"importa", (kFixture / "scansione.pdf").string(), piano.string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("scansione"), std::string::npos) << r.err;
    EXPECT_EQ(Leggi(piano), banco);
    const fs::path nuovo = dir.Path() / "nuovo.txt";
    r = EseguiProgramma(ZEL7_TOOL, {"importa", (kFixture / "scansione.pdf").string(), nuovo.string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_FALSE(fs::exists(nuovo));
    // a folder: its PDFs in name order; the scan among them refuses the lot
    r = EseguiProgramma(ZEL7_TOOL, {"importa", kFixture.string(), nuovo.string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_FALSE(fs::exists(nuovo));
}

} // namespace
