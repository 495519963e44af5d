// quorvia-bank with several banks: install under a name, list the banks,
// check a bank's edition lines, and extract a test as the trainer would.

#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zel7test::TempDir;

// Runs the tool binary whose path the build supplies as ZEL7_TOOL; the tests read the exit code
// from codice and the captured streams from out and err.
zel7test::Risultato Esegui(const std::vector<std::string>& argomenti) {
    return zel7test::EseguiProgramma(ZEL7_TOOL, argomenti);
}

// A plain bank of 7 topics, 30 questions each (official numbers 1..210), no
// language block, an exam of 40 questions in 50 minutes with two quotas.
std::string BancoSetteArgomenti(const std::vector<std::string>& righe = {"ED:Concorso di prova",
                                                                         "ES:40,50", "EQ:1,0,10",
                                                                         "EQ:2,0,10"}) {
    std::string b;
    for (int t = 1; t <= 7; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\n";
    for (const std::string& r : righe)
        b += r + "\n";
    // n runs across all topics, so topic t holds official numbers 30(t-1)+1 to 30t: topic 1 holds
    // 1..30 and topic 2 holds 31..60. Each question's fourth QI field is 1 + n % 4, so n=1 gives
    // 2, n=30 gives 3, n=31 gives 4 and n=32 gives 1.
    int n = 0;
    for (int t = 1; t <= 7; ++t)
        for (int i = 0; i < 30; ++i) {
            ++n;
            b += "QI:" + std::to_string(n) + "," + std::to_string(t) + ",0," +
                 std::to_string(1 + n % 4) + "\nQD:Domanda " + std::to_string(n) +
                 "\nR1:Uno\nR2:Due\nR3:Tre\nR4:Quattro\n";
        }
    return b;
}

// One line of estrai output: a question code followed by its official number.
struct Riga {
    int codice;
    int numero;
};

// Reads whitespace-separated integer pairs until a read fails. Empty output gives an empty vector,
// and an odd trailing number or a non-numeric token ends the list without adding a pair.
std::vector<Riga> Righe(const std::string& out) {
    std::vector<Riga> righe;
    std::istringstream in(out);
    Riga r{};
    while (in >> r.codice >> r.numero)
        righe.push_back(r);
    return righe;
}

// Lists only the entry names directly inside the folder, without recursion. The extraction test
// uses it to show that estrai left no new file behind.
std::set<std::string> Contenuto(const fs::path& cartella) {
    std::set<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella))
        nomi.insert(e.path().filename().string());
    return nomi;
}

// Each test starts from one named bank already installed into an empty data folder.
class BancheTool : public testing::Test {
protected:
    void SetUp() override {
        zel7test::ScriviFile(piano, BancoSetteArgomenti());
        // The argument order is the source text, then --nome and the name, then the target folder.
        const auto r = Esegui({"install", piano.string(), "--nome", "Prova2024", dati.Path().string()});
        ASSERT_EQ(r.codice, 0) << r.err;
        // The name Prova2024 becomes the file prova2024.dat.
        banco = dati / "prova2024.dat";
        ASSERT_TRUE(fs::is_regular_file(banco));
    }

    TempDir dati;
    TempDir sorgenti;
    // piano is declared after sorgenti, so sorgenti is already constructed when this initializer
    // uses it. Reordering these members would read an unconstructed TempDir.
    fs::path piano = sorgenti / "prova.txt";
    // Set only by SetUp, after install has succeeded.
    fs::path banco;
};

TEST_F(BancheTool, InstallConNomeMetteLaBancaAccantoEBancheLeElenca) {
    EXPECT_FALSE(fs::exists(dati / "zel7.dat")) << "the shipped bank is left alone";
    // The expected line follows from the bank: 210 questions (7 topics × 30), an exam of 40 in 50
    // minutes from ES:40,50, and "mai" because nothing has used the bank yet.
    const auto r = Esegui({"banche", dati.Path().string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_NE(r.out.find("Prova2024 (prova2024.dat): 210 quesiti, 7 argomenti, esame di 40 domande "
                         "in 50 minuti, ultimo uso: mai"),
              std::string::npos)
        << r.out;
    // The shipped bank beside the tool is a bank of the list too.
    EXPECT_NE(r.out.find("(zel7.dat): "), std::string::npos) << r.out;

    // A second bank under another name: both stay.
    ASSERT_EQ(Esegui({"install", piano.string(), "--nome", "altra", dati.Path().string()}).codice, 0);
    // The second install with another name leaves the first bank in place.
    EXPECT_TRUE(fs::is_regular_file(banco));
    EXPECT_TRUE(fs::is_regular_file(dati / "altra.dat"));
    // A name that climbs out of the target folder is refused with exit code 2, the same code the
    // bad-option test expects.
    EXPECT_EQ(Esegui({"install", piano.string(), "--nome", "../fuori", dati.Path().string()}).codice, 2);
}

TEST_F(BancheTool, EstraiLEsameSecondoLeQuoteETuttoConOrdineZero) {
    // The log and statistics files are named inside the data folder, so the final listing would
    // reveal them if estrai created them.
    const std::vector<std::string> base = {"estrai", "--log", (dati / "nessuno.log").string(),
                                           "--statistiche", (dati / "nessuno.rec").string()};
    auto args = base;
    // Order 5 with seed 7 draws an exam; a fixed seed makes the draw repeatable below.
    args.insert(args.end(), {"--ordine", "5", "--seme", "7", banco.string()});
    const auto esame = Esegui(args);
    ASSERT_EQ(esame.codice, 0) << esame.err;
    const auto righe = Righe(esame.out);
    // 40 comes from ES:40,50.
    ASSERT_EQ(righe.size(), 40u);
    int nPrimo = 0, nSecondo = 0;
    std::set<int> codici;
    for (const Riga& r : righe) {
        codici.insert(r.codice);
        EXPECT_EQ(r.codice, r.numero); // official numbers follow the positions here
        // The bool adds 0 or 1. Numbers 1..30 are topic 1 and 31..60 are topic 2, the two topics
        // with quotas EQ:1,0,10 and EQ:2,0,10.
        nPrimo += r.numero <= 30;
        nSecondo += r.numero > 30 && r.numero <= 60;
    }
    // 40 distinct codes among 40 lines means no question was drawn twice.
    EXPECT_EQ(codici.size(), 40u);
    EXPECT_GE(nPrimo, 10);
    EXPECT_GE(nSecondo, 10);
    // The same seed, the same test.
    EXPECT_EQ(Esegui(args).out, esame.out);

    // Restarting from base drops the previous --ordine and --seme.
    args = base;
    // French is accepted even though the bank has no LG lines.
    args.insert(args.end(), {"--ordine", "0", "--lingua", "francese", banco.string()});
    const auto tutti = Esegui(args);
    ASSERT_EQ(tutti.codice, 0) << tutti.err;
    EXPECT_EQ(Righe(tutti.out).size(), 210u) << "no language block: nothing excluded";

    // It writes nothing.
    EXPECT_EQ(Contenuto(dati.Path()), (std::set<std::string>{"banche.txt", "prova2024.dat"}));
}

// Each bad pair goes between "estrai" and the bank path. It must give exit code 2 and print
// nothing on standard output.
TEST_F(BancheTool, EstraiRifiutaLeScelteSbagliate) {
    for (const std::vector<std::string>& sbagliati :
         {std::vector<std::string>{"--ordine", "7"}, {"--ordine", "x"}, {"--oggi", "2026-02-29"},
          {"--oggi", "13/12/2026"}, {"--lingua", "russo"}, {"--numero", "-1"}}) {
        std::vector<std::string> args = {"estrai"};
        args.insert(args.end(), sbagliati.begin(), sbagliati.end());
        args.push_back(banco.string());
        const auto r = Esegui(args);
        // Every case has exactly two entries, so indexing 0 and 1 is always in range.
        EXPECT_EQ(r.codice, 2) << sbagliati[0] << ' ' << sbagliati[1];
        EXPECT_TRUE(r.out.empty());
    }
}

// The log and statistics names here are relative, so they resolve against the tool's working
// directory.
TEST(BancheToolIncorporata, LaBancaDistribuitaEstraeComePrima) {
    // The built-in edition: 70 questions of any topic, the other languages
    // excluded.
    const auto r = Esegui({"estrai", "--ordine", "5", "--lingua", "inglese", "--seme", "3", "--log",
                           "nessuno.log", "--statistiche", "nessuno.rec", ZEL7_SHIPPED_BANK});
    ASSERT_EQ(r.codice, 0) << r.err;
    const auto righe = Righe(r.out);
    EXPECT_EQ(righe.size(), 70u);
    // A number from 4147 to 4594 inclusive fails, because both bounds are excluded by the strict
    // comparisons.
    for (const Riga& x : righe)
        EXPECT_TRUE(x.numero < 4147 || x.numero > 4594) << x.numero << " is of another language";
}

TEST(BancheToolCheck, CheckDiceIProblemiDelleRigheDellEdizione) {
    TempDir dir;
    zel7test::ScriviFile(dir / "b.txt",
                         BancoSetteArgomenti({"ED:Prova", "ES:20,30", "EQ:9,0,5", "EQ:1,0,20",
                                              "LG:7,I,1,10", "LG:7,F,5,20"}));
    const auto r = Esegui({"check", (dir / "b.txt").string()});
    EXPECT_EQ(r.codice, 1);
    for (const char* atteso : {"riga 10: EQ: l'argomento 9 non esiste",
                               "riga 11: EQ: le quote sommano 25 domande",
                               "riga 13: LG: i numeri 5-20 si sovrappongono a quelli della riga 12"})
        EXPECT_NE(r.out.find(atteso), std::string::npos) << atteso << "\n" << r.out;
    // A bank of 7 topics without ED: is of the built-in edition, which has 10.
    zel7test::ScriviFile(dir / "c.txt", BancoSetteArgomenti({}));
    // With no edition lines at all, the check still fails on the topic count.
    const auto c = Esegui({"check", (dir / "c.txt").string()});
    EXPECT_EQ(c.codice, 1);
    EXPECT_NE(c.out.find("il banco ha 7 argomenti: questa edizione ne richiede 10"), std::string::npos);
}

} // namespace
