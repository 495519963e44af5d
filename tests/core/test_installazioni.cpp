// Installs that cannot lose a bank: the data folder's lock, installs that
// meet each other, a trainer, a kill or a full disk, and the backups they
// leave.

#include "tools/bancotool.h"
#include "bank/bloccodati.h"
#include "platform/blocco_cartella.h"
#include "bank/edizione.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Piattaforma::cBloccoCartella;
using zel7test::LeggiFile;
using zel7test::ScriviFile;
using zel7test::TempDir;

zel7test::Risultato Esegui(const std::vector<std::string>& argomenti) {
    return zel7test::EseguiProgramma(ZEL7_TOOL, argomenti);
}

// A sound plain bank of `n` questions; `variante` makes its texts, and so
// its bytes, its own.
std::string Piano(char variante, int n = 40) {
    std::string b;
    for (int t = 1; t <= Edizione::kNumeroArgomenti; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\r\n";
    for (int i = 1; i <= n; ++i) {
        const std::string q = std::string(1, variante) + std::to_string(i);
        b += "QI:" + std::to_string(1000 + i) + "," + std::to_string(1 + i % Edizione::kNumeroArgomenti) +
             ",1," + std::to_string(1 + i % 4) + "\r\n";
        b += "QD:Domanda " + q + ": quale risposta descrive meglio il caso indicato nel testo?\r\n";
        for (int r = 1; r <= 4; ++r)
            b += "R" + std::to_string(r) + ":Risposta " + std::to_string(r) + " alla domanda " + q + "\r\n";
    }
    return b;
}

std::string Cifrato(char variante, int n = 40) {
    return BancoTool::PreparaBancoPiano(Piano(variante, n)).banco;
}

// Names in `cartella`, sorted.
std::vector<std::string> Nomi(const fs::path& cartella) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(cartella))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

bool Contiene(const std::string& testo, const std::string& parte) {
    return testo.find(parte) != std::string::npos;
}

// True when `dati` is the bank in use in `cartella` or one of its backups.
bool InUsoOInBackup(const fs::path& cartella, const std::string& dati) {
    for (const auto& e : fs::directory_iterator(cartella)) {
        const std::string f = e.path().filename().string();
        if ((f == "zel7.dat" || (f.starts_with("zel7.dat.") && f.ends_with(".bak") && !Contiene(f, ".rec."))) &&
            LeggiFile(e.path()) == dati)
            return true;
    }
    return false;
}

// Nothing a run leaves behind by mistake: no temporary, no empty backup, no
// holder's name.
void NienteAvanzi(const fs::path& cartella) {
    for (const auto& e : fs::directory_iterator(cartella)) {
        const std::string f = e.path().filename().string();
        EXPECT_FALSE(f.ends_with(".tmp")) << f;
        EXPECT_FALSE(f.starts_with(".quorvia-uso-")) << f;
        if (f.ends_with(".bak") && !Contiene(f, ".log."))
            EXPECT_GT(fs::file_size(e.path()), 0u) << f;
    }
}

// ---------------------------------------------------------------------------
// The lock

struct CasoBlocco {
    const char* nome;
    cBloccoCartella::Modo primo;
    cBloccoCartella::Modo secondo;
    bool bSecondoPreso;
};

class BloccoCartella : public testing::TestWithParam<CasoBlocco> {};

TEST_P(BloccoCartella, OnlySharedHoldersMeetAndReleasingLetsTheOtherIn) {
    TempDir dir;
    cBloccoCartella a, b;
    std::error_code ec;
    ASSERT_TRUE(a.Prova(dir.Path(), GetParam().primo, ec)) << ec.message();
    EXPECT_EQ(b.Prova(dir.Path(), GetParam().secondo, ec), GetParam().bSecondoPreso);
    EXPECT_FALSE(ec) << ec.message(); // a refusal is not an error
    a.Rilascia();
    EXPECT_TRUE(b.Prova(dir.Path(), GetParam().secondo, ec));
    b.Rilascia();
    // Nothing of the lock stays in the folder.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Modi, BloccoCartella,
    testing::Values(
        CasoBlocco{"DueCondivisi", cBloccoCartella::Modo::Condiviso, cBloccoCartella::Modo::Condiviso, true},
        CasoBlocco{"CondivisoPoiEsclusivo", cBloccoCartella::Modo::Condiviso, cBloccoCartella::Modo::Esclusivo, false},
        CasoBlocco{"EsclusivoPoiCondiviso", cBloccoCartella::Modo::Esclusivo, cBloccoCartella::Modo::Condiviso, false},
        CasoBlocco{"DueEsclusivi", cBloccoCartella::Modo::Esclusivo, cBloccoCartella::Modo::Esclusivo, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(BloccoCartella, AMissingFolderIsAnErrorNotAWait) {
    TempDir dir;
    cBloccoCartella a;
    std::error_code ec;
    EXPECT_FALSE(a.Prova(dir / "manca", cBloccoCartella::Modo::Esclusivo, ec));
    EXPECT_TRUE(ec);
}

TEST(BloccoDati, ARefusedProgramIsToldWhoHoldsTheFolder) {
    TempDir dir;
    Cartelle::cBloccoDati trainer, install;
    ASSERT_TRUE(trainer.Prendi(dir.Path(), Cartelle::ModoBlocco::Condiviso, "Quorvia_ZEL7",
                               std::chrono::milliseconds(0)));
    const auto inizio = std::chrono::steady_clock::now();
    EXPECT_FALSE(install.Prendi(dir.Path(), Cartelle::ModoBlocco::Esclusivo, "quorvia-bank",
                                std::chrono::milliseconds(300)));
    // It waited before giving up.
    EXPECT_GE(std::chrono::steady_clock::now() - inizio, std::chrono::milliseconds(300));
    EXPECT_TRUE(Contiene(install.Errore(), "in uso da Quorvia_ZEL7 (pid " +
                                               std::to_string(Piattaforma::IdProcesso()) + ")"))
        << install.Errore();
    trainer.Rilascia();
    EXPECT_TRUE(install.Prendi(dir.Path(), Cartelle::ModoBlocco::Esclusivo, "quorvia-bank",
                               std::chrono::milliseconds(0)));
    install.Rilascia();
    EXPECT_TRUE(fs::is_empty(dir.Path())) << Nomi(dir.Path()).front();
}

TEST(BloccoDati, TakingItExclusivelyRemovesWhatDeadProcessesLeft) {
    TempDir dir;
    const std::vector<std::string> avanzi = {
        ".quorvia-uso-999999999-0",                           // a holder that died
        ".zel7.dat.k3j4h5g6f7.tmp",                           // a new bank cut short
        ".zel7.dat.20261213-101010.bak.0123456789.tmp",       // a backup cut short
        ".zel7.log.20261213-101010.bak.abcdefghij.tmp",
        ".mio.dat.abcdefghij.tmp"};                           // a bank of another name
    const std::vector<std::string> altri = {
        "zel7.dat", ".impostazioni.ini.abcdefghij.tmp", ".zel7.dat.abc.tmp", ".zel7.dat.ABCDEFGHIJ.tmp"};
    for (const auto& f : avanzi)
        ScriviFile(dir / f, "x");
    for (const auto& f : altri)
        ScriviFile(dir / f, "x");
    fs::create_directory(dir / ".zel7.dat.0000000000.tmp");

    Cartelle::cBloccoDati condiviso;
    ASSERT_TRUE(condiviso.Prendi(dir.Path(), Cartelle::ModoBlocco::Condiviso, "t", std::chrono::milliseconds(0)));
    EXPECT_TRUE(condiviso.Pulizia().empty());
    condiviso.Rilascia();
    EXPECT_EQ(Nomi(dir.Path()).size(), avanzi.size() + altri.size() + 1);

    Cartelle::cBloccoDati esclusivo;
    ASSERT_TRUE(esclusivo.Prendi(dir.Path(), Cartelle::ModoBlocco::Esclusivo, "t", std::chrono::milliseconds(0)));
    EXPECT_EQ(esclusivo.Pulizia().size(), avanzi.size());
    esclusivo.Rilascia();
    std::vector<std::string> attesi = altri;
    attesi.push_back(".zel7.dat.0000000000.tmp");
    std::sort(attesi.begin(), attesi.end());
    EXPECT_EQ(Nomi(dir.Path()), attesi);
}

// ---------------------------------------------------------------------------
// Backups that can be trusted

TEST(CopieSicurezza, ListingTakesRegularFilesOnly) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat.20260101-000000.bak", "banco");
    fs::create_directory(dir / "zel7.dat.20260102-000000.bak");
    std::error_code ec;
    fs::create_symlink(dir / "zel7.dat.20260101-000000.bak", dir / "zel7.dat.rec.20260103-000000.bak", ec);
    if (ec)
        GTEST_SKIP() << "no symbolic links here: " << ec.message();
    const auto elenco = BancoTool::ElencaBackup(dir.Path(), "zel7.dat");
    ASSERT_EQ(elenco.size(), 1u);
    EXPECT_EQ(elenco[0].timbro, "20260101-000000");
}

struct CasoCopiaRotta {
    const char* nome;
    std::string banco;
};

class CopiaRotta : public testing::TestWithParam<CasoCopiaRotta> {};

TEST_P(CopiaRotta, RestoreRefusesItAndChangesNothing) {
    TempDir dir;
    const std::string inUso = Cifrato('a');
    ScriviFile(dir / "zel7.dat", inUso);
    ScriviFile(dir / "zel7.dat.rec", "statistiche");
    ScriviFile(dir / "zel7.dat.20260101-000000.bak", GetParam().banco);
    ScriviFile(dir / "zel7.dat.rec.20260101-000000.bak", "statistiche vecchie");
    const auto prima = Nomi(dir.Path());

    const auto esito = BancoTool::RipristinaBackup(dir.Path(), "zel7.dat", "20260101-000000", 1'800'000'000);
    EXPECT_FALSE(esito.ok);
    ASSERT_FALSE(esito.righe.empty());
    EXPECT_TRUE(Contiene(esito.righe.back(), "non viene ripristinata")) << esito.righe.back();
    EXPECT_EQ(Nomi(dir.Path()), prima);
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), inUso);
    EXPECT_EQ(LeggiFile(dir / "zel7.dat.rec"), "statistiche");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CopiaRotta,
    testing::Values(CasoCopiaRotta{"Vuota", ""},
                    // Cut in the middle of a question, as a full disk would.
                    CasoCopiaRotta{"Troncata", Cifrato('b').substr(0, Cifrato('b').size() / 2)}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CopieSicurezza, OneCopyPerBankAndTheSameBankAgainChangesNothing) {
    TempDir dir;
    const fs::path dati = dir / "dati";
    fs::create_directory(dir / "condivisa");
    const fs::path distribuito = dir / "condivisa" / "zel7.dat";
    ScriviFile(distribuito, Cifrato('s'));
    std::time_t t = 1'800'000'000;
    // Three rounds of: answers on the shipped bank, install, uninstall.
    for (int giro = 0; giro < 3; ++giro) {
        fs::create_directories(dati);
        ScriviFile(dati / "zel7.dat.rec", "statistiche del distribuito " + std::to_string(giro));
        ASSERT_TRUE(BancoTool::InstallaBanco(Cifrato('m'), dati, "zel7.dat", t += 10, distribuito).ok);
        // Installing the very same bank again keeps its statistics.
        ScriviFile(dati / "zel7.dat.rec", "statistiche del mio");
        const auto esito = BancoTool::InstallaBanco(Cifrato('m'), dati, "zel7.dat", t += 10, distribuito);
        ASSERT_TRUE(esito.ok);
        EXPECT_TRUE(Contiene(esito.righe.back(), "nulla cambia")) << esito.righe.back();
        EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche del mio");
        ASSERT_TRUE(BancoTool::DisinstallaBanco(dati, "zel7.dat", t += 10, distribuito).ok);
    }
    // Copies of the shipped bank: one that stands alone, and none beside it
    // with the same bytes; own banks kept with their statistics.
    int soliDistribuiti = 0;
    for (const auto& c : BancoTool::ElencaBackup(dati, "zel7.dat"))
        soliDistribuiti += BancoTool::BancoDistribuito(c, distribuito) && !c.bStatistiche && !c.bRegistro;
    EXPECT_EQ(soliDistribuiti, 1);
    EXPECT_EQ(LeggiFile(dati / "zel7.dat.rec"), "statistiche del distribuito 2");
}

TEST(CopieSicurezza, PruneKeepsTheNewest) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat", "in uso");
    for (const char* t : {"20260101-000000", "20260102-000000", "20260103-000000"}) {
        ScriviFile(dir / ("zel7.dat." + std::string(t) + ".bak"), t);
        ScriviFile(dir / ("zel7.log." + std::string(t) + ".bak"), t);
    }
    auto r = Esegui({"backup", "--pota", "2", dir.Path().string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    const auto elenco = BancoTool::ElencaBackup(dir.Path(), "zel7.dat");
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[1].timbro, "20260102-000000");
    EXPECT_FALSE(fs::exists(dir / "zel7.log.20260101-000000.bak"));
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), "in uso");
    r = Esegui({"backup", "--pota=0", dir.Path().string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(Nomi(dir.Path()), std::vector<std::string>{"zel7.dat"});
}

struct CasoOpzioni {
    const char* nome;
    std::vector<std::string> argomenti;
    const char* motivo;
};

class OpzioniBackup : public testing::TestWithParam<CasoOpzioni> {};

TEST_P(OpzioniBackup, AreAUsageErrorAndNothingIsDone) {
    TempDir dir;
    ScriviFile(dir / "zel7.dat.20260101-000000.bak", Cifrato('a'));
    ScriviFile(dir / "zel7.dat.20260102-000000.bak", Cifrato('b'));
    auto argomenti = GetParam().argomenti;
    argomenti.push_back(dir.Path().string());
    const auto r = Esegui(argomenti);
    EXPECT_EQ(r.codice, 2);
    EXPECT_TRUE(Contiene(r.err, GetParam().motivo)) << r.err;
    EXPECT_FALSE(Contiene(r.err, "  in")) << r.err;
    EXPECT_EQ(Nomi(dir.Path()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, OpzioniBackup,
    testing::Values(
        CasoOpzioni{"RestoreDueVolte", {"backup", "--restore", "20260101-000000", "--restore", "20260102-000000"}, "--restore ripetuta"},
        CasoOpzioni{"RestoreVuoto", {"backup", "--restore="}, "--restore vuole un valore non vuoto"},
        CasoOpzioni{"RestoreVuotoSeparato", {"backup", "--restore", ""}, "--restore vuole un valore non vuoto"},
        CasoOpzioni{"PotaNonNumero", {"backup", "--pota", "tre"}, "--pota vuole un numero"},
        CasoOpzioni{"RestoreEPota", {"backup", "--restore", "20260101-000000", "--pota", "1"}, "non vanno insieme"}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------
// The backups of a named bank, removed or in use: backup --nome

// A bank of an edition of its own, named "Concorso di prova".
std::string CifratoConNome(char variante) {
    std::string piano = Piano(variante);
    piano.insert(piano.find("QI:"), "ED:Concorso di prova\r\nES:10,15\r\n");
    return BancoTool::PreparaBancoPiano(piano).banco;
}

// A data folder where the bank "prova" was removed (two backups left, the
// newer with statistics and log), the bank "altra" is in use with one
// older backup, and zel7.dat has a backup of its own.
std::map<std::string, std::string> CartellaConBancaTolta() {
    return {
        {"prova.dat.20250101-100000.bak", Cifrato('p')},
        {"prova.dat.rec.20250101-100000.bak", "statistiche vecchie"},
        {"prova.dat.20260101-100000.bak", CifratoConNome('q')},
        {"prova.dat.rec.20260101-100000.bak", "statistiche di prova"},
        {"prova.log.20260101-100000.bak", "registro di prova\r\n"},
        {"altra.dat", Cifrato('x')},
        {"altra.dat.rec", "statistiche di altra"},
        {"altra.dat.20230101-100000.bak", Cifrato('y')},
        {"zel7.dat.20240101-100000.bak", Cifrato('z')},
    };
}

// Every file of `cartella` with its content; a lock holder's own mark
// (a hidden file) is no file of the user's.
std::map<std::string, std::string> Fotografia(const fs::path& cartella) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(cartella))
        if (!e.path().filename().string().starts_with(".quorvia-uso-"))
            m[e.path().filename().string()] = LeggiFile(e.path());
    return m;
}

constexpr const char* kAssente = "\x01assente";

struct CasoNome {
    const char* nome;
    std::vector<std::string> argomenti; // the folder follows
    int codice;
    std::vector<std::string> detti;    // in the output or the errors
    std::vector<std::string> nonDetti; // in neither
    bool bInvariata;                   // the folder as it was
    std::map<std::string, std::string> dopo; // file -> content (kAssente: none)
    std::vector<std::string> nelleCopie;     // contents some backup holds after
};

// Which banks only backups hold: named by any of their three backups, a
// bank in use or a name that is no backup is none of them.
TEST(BancheTolte, EveryBankWithBackupsAndNoFileInUse) {
    TempDir dir;
    for (const auto& [nome, contenuto] : CartellaConBancaTolta())
        ScriviFile(dir / nome, contenuto);
    ScriviFile(dir / "solo.log.20260301-080000.bak", "registro\r\n");        // a log alone
    ScriviFile(dir / "conti.dat.rec.20260302-080000.bak", "statistiche");     // statistics alone
    fs::create_directory(dir / "cartella.dat.20260303-080000.bak");          // a folder
    ScriviFile(dir / "note.dat.vecchio.bak", "x");                            // no stamp
    const auto tolte = BancoTool::BancheTolte(dir.Path());
    std::vector<std::string> file;
    for (const auto& t : tolte)
        file.push_back(t.file);
    EXPECT_EQ(file, (std::vector<std::string>{"conti.dat", "prova.dat", "solo.dat", "zel7.dat"}));
    const auto prova = std::find_if(tolte.begin(), tolte.end(), [](const auto& t) { return t.file == "prova.dat"; });
    ASSERT_NE(prova, tolte.end());
    EXPECT_EQ(prova->titolo, "Concorso di prova");
    EXPECT_EQ(prova->timbro, "20260101-100000");
    EXPECT_EQ(prova->nCopie, 2u);
    // The built-in edition names no competition of its own.
    EXPECT_EQ(tolte.back().titolo, "");
}

// A failing case is named, not dumped as bytes.
void PrintTo(const CasoNome& caso, std::ostream* os) {
    *os << caso.nome;
}

class BackupConNome : public testing::TestWithParam<CasoNome> {};

TEST_P(BackupConNome, TouchesThatBankOnly) {
    const CasoNome& caso = GetParam();
    TempDir dir;
    for (const auto& [nome, contenuto] : CartellaConBancaTolta())
        ScriviFile(dir / nome, contenuto);
    const auto prima = Fotografia(dir.Path());
    auto argomenti = caso.argomenti;
    argomenti.push_back(dir.Path().string());
    const auto r = Esegui(argomenti);
    EXPECT_EQ(r.codice, caso.codice) << r.out << r.err;
    for (const std::string& d : caso.detti)
        EXPECT_TRUE(Contiene(r.out + r.err, d)) << d << "\n" << r.out << r.err;
    for (const std::string& d : caso.nonDetti)
        EXPECT_FALSE(Contiene(r.out + r.err, d)) << d << "\n" << r.out << r.err;
    const auto dopo = Fotografia(dir.Path());
    // Compared whole, named on failure (contents are whole banks).
    if (caso.bInvariata)
        EXPECT_TRUE(dopo == prima) << Nomi(dir.Path()).size() << " file";
    for (const auto& [nome, contenuto] : caso.dopo) {
        const auto f = dopo.find(nome);
        if (contenuto == kAssente)
            EXPECT_TRUE(f == dopo.end()) << nome;
        else
            EXPECT_TRUE(f != dopo.end() && f->second == contenuto) << nome;
    }
    for (const std::string& contenuto : caso.nelleCopie)
        EXPECT_TRUE(std::any_of(dopo.begin(), dopo.end(), [&](const auto& x) {
            return x.first.ends_with(".bak") && x.second == contenuto;
        })) << contenuto;
    NienteAvanzi(dir.Path());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BackupConNome,
    testing::Values(
        CasoNome{"ListaDellaTolta", {"backup", "--nome", "prova"}, 0,
                 {"copie di sicurezza di prova.dat in ", "20260101-100000  banco proprio, statistiche, registro\n",
                  "20250101-100000  banco proprio, statistiche\n", "backup --nome prova --restore AAAAMMGG-hhmmss"},
                 {"20240101", "20230101"}, true, {}, {}},
        // The name as install takes it: any case, or with ".dat".
        CasoNome{"NomeComeInstall", {"backup", "--nome=Prova"}, 0, {"20260101-100000", "20250101-100000"}, {"20240101"}, true, {}, {}},
        CasoNome{"NomeConDat", {"backup", "--nome", "prova.dat"}, 0, {"20260101-100000"}, {"20240101"}, true, {}, {}},
        CasoNome{"SenzaNomeComePrima", {"backup"}, 0,
                 {"copie di sicurezza in ", "20240101-100000  banco proprio\n",
                  "per riportarne una in uso: quorvia-bank backup --restore AAAAMMGG-hhmmss\n"},
                 {"prova", "20260101", "--nome"}, true, {}, {}},
        CasoNome{"BancheNominaLaTolta", {"banche"}, 0,
                 {"Concorso di prova (prova.dat): --nome prova, 2 copie, la pi\xC3\xB9 recente 20260101-100000"},
                 {"(altra.dat): --nome"}, true, {}, {}},
        CasoNome{"NessunaCopia", {"backup", "--nome", "nessuna"}, 0,
                 {"nessuna copia di sicurezza di nessuna.dat in "}, {}, true, {}, {}},
        // Bank, statistics and log of the same stamp come back beside the
        // others; nothing else moves.
        CasoNome{"RipristinaLaTolta", {"backup", "--nome", "prova", "--restore", "20260101-100000"}, 0,
                 {"banca di nuovo installata: "}, {}, false,
                 {{"prova.dat", CifratoConNome('q')},
                  {"prova.dat.rec", "statistiche di prova"},
                  {"prova.log", "registro di prova\r\n"},
                  {"prova.dat.20260101-100000.bak", kAssente},
                  {"prova.dat.20250101-100000.bak", Cifrato('p')},
                  {"prova.dat.rec.20250101-100000.bak", "statistiche vecchie"},
                  {"altra.dat", Cifrato('x')},
                  {"zel7.dat", kAssente},
                  {"zel7.dat.20240101-100000.bak", Cifrato('z')}},
                 {}},
        // What is in use under that name becomes a backup first.
        CasoNome{"RipristinaSopraQuellaInUso", {"backup", "--nome", "altra", "--restore", "20230101-100000"}, 0,
                 {"copia di sicurezza: "}, {}, false,
                 {{"altra.dat", Cifrato('y')}, {"altra.dat.rec", kAssente}, {"prova.dat", kAssente}},
                 {Cifrato('x'), "statistiche di altra"}},
        CasoNome{"PotaLaTolta", {"backup", "--nome", "prova", "--pota", "1"}, 0, {"rimossa: "}, {}, false,
                 {{"prova.dat.20250101-100000.bak", kAssente},
                  {"prova.dat.rec.20250101-100000.bak", kAssente},
                  {"prova.dat.20260101-100000.bak", CifratoConNome('q')},
                  {"prova.log.20260101-100000.bak", "registro di prova\r\n"},
                  {"altra.dat.20230101-100000.bak", Cifrato('y')},
                  {"zel7.dat.20240101-100000.bak", Cifrato('z')}},
                 {}},
        // Another bank's stamp is no backup of this one.
        CasoNome{"TimbroDiUnAltraBanca", {"backup", "--nome", "prova", "--restore", "20240101-100000"}, 1,
                 {"nessuna copia di sicurezza 20240101-100000"}, {}, true, {}, {}},
        CasoNome{"NomeRipetuto", {"backup", "--nome", "prova", "--nome", "altra"}, 2, {"--nome ripetuta"}, {}, true, {}, {}},
        CasoNome{"NomeRipetutoUguale", {"backup", "--nome", "prova", "--nome=prova", "--pota", "0"}, 2,
                 {"--nome ripetuta"}, {}, true, {}, {}},
        CasoNome{"NomeNonValido", {"backup", "--nome", "../prova", "--pota", "0"}, 2,
                 {"nome di banca non valido: \"../prova\""}, {}, true, {}, {}},
        CasoNome{"NomeVuoto", {"backup", "--nome=", "--pota", "0"}, 2, {"--nome vuole un valore non vuoto"}, {}, true, {}, {}},
        CasoNome{"NomeEPotaNonNumero", {"backup", "--nome", "prova", "--pota", "uno"}, 2, {"--pota vuole un numero"}, {}, true, {}, {}},
        CasoNome{"NomeRestoreEPota", {"backup", "--nome", "prova", "--restore", "20260101-100000", "--pota", "1"}, 2,
                 {"non vanno insieme"}, {}, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The name the user gave a bank outlives its removal: "banche" lists the
// removed bank by it, and uninstall --nome leaves it on record.
TEST(BancaTolta, ConservaIlNomeDatoDallUtente) {
    TempDir dir;
    for (const auto& [nome, contenuto] : CartellaConBancaTolta())
        ScriviFile(dir / nome, contenuto);
    ScriviFile(dir / "banche.txt", "altra.dat\tLa mia altra\r\nprova.dat\tIl mio concorso\r\n");
    auto r = Esegui({"banche", dir.Path().string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_TRUE(Contiene(r.out, "Il mio concorso (prova.dat): --nome prova")) << r.out;
    r = Esegui({"uninstall", "--nome", "altra", dir.Path().string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(LeggiFile(dir / "banche.txt"), "altra.dat\tLa mia altra\r\nprova.dat\tIl mio concorso\r\n");
    r = Esegui({"banche", dir.Path().string()});
    EXPECT_TRUE(Contiene(r.out, "La mia altra (altra.dat): --nome altra")) << r.out;
}

// uninstall --nome takes a named bank out of the list, as "Togli…" does in
// the trainer: its files become backups, backup --nome brings them back.
INSTANTIATE_TEST_SUITE_P(
    Uninstall, BackupConNome,
    testing::Values(
        CasoNome{"TogliLaBanca", {"uninstall", "--nome", "altra"}, 0, {"copia di sicurezza: "}, {}, false,
                 {{"altra.dat", kAssente},
                  {"altra.dat.rec", kAssente},
                  {"altra.dat.20230101-100000.bak", Cifrato('y')},
                  {"prova.dat.20260101-100000.bak", CifratoConNome('q')},
                  {"zel7.dat", kAssente},
                  {"zel7.dat.20240101-100000.bak", Cifrato('z')}},
                 {Cifrato('x'), "statistiche di altra"}},
        CasoNome{"BancaGiaTolta", {"uninstall", "--nome", "prova"}, 1, {"nessun banco prova.dat in "}, {}, true, {}, {}},
        CasoNome{"NomeRipetuto", {"uninstall", "--nome", "altra", "--nome", "prova"}, 2, {"--nome ripetuta"}, {},
                 true, {}, {}},
        CasoNome{"NomeNonValido", {"uninstall", "--nome", "../altra"}, 2, {"nome di banca non valido"}, {}, true, {}, {}}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------------------
// The bank beside the programs

TEST(AccantoAiProgrammi, InstallThenUninstallAlwaysLeaveABankInUse) {
    TempDir dir;
    const fs::path programmi = dir / "programmi";
    fs::create_directory(programmi);
    fs::copy_file(ZEL7_TOOL, programmi / fs::path(ZEL7_TOOL).filename());
    const std::string tool = (programmi / fs::path(ZEL7_TOOL).filename()).string();
    fs::copy_file(ZEL7_SHIPPED_BANK, programmi / "zel7.dat");
    const std::string distribuito = LeggiFile(ZEL7_SHIPPED_BANK);
    ScriviFile(dir / "mio.txt", Piano('m'));
    ScriviFile(programmi / "zel7.dat.rec", "statistiche del distribuito");

    // No folder given: the programs' own, which they write.
    auto r = zel7test::EseguiProgramma(tool, {"install", (dir / "mio.txt").string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(LeggiFile(programmi / "zel7.dat"), Cifrato('m'));

    r = zel7test::EseguiProgramma(tool, {"uninstall"});
    ASSERT_EQ(r.codice, 0) << r.err << r.out;
    EXPECT_EQ(LeggiFile(programmi / "zel7.dat"), distribuito);
    EXPECT_EQ(LeggiFile(programmi / "zel7.dat.rec"), "statistiche del distribuito");
    EXPECT_TRUE(Contiene(r.out, "banco in uso: " + (programmi / "zel7.dat").string())) << r.out;
    EXPECT_TRUE(InUsoOInBackup(programmi, Cifrato('m')));

    // Nothing older to go back to: the bank stays, and the reason is given.
    r = zel7test::EseguiProgramma(tool, {"uninstall"});
    EXPECT_EQ(r.codice, 1);
    EXPECT_TRUE(Contiene(r.err, "resta in uso")) << r.err;
    EXPECT_EQ(LeggiFile(programmi / "zel7.dat"), distribuito);
}

// ---------------------------------------------------------------------------
// Installs that meet something else (POSIX: processes started in the
// background and killed)

#define SOLO_CON_PROCESSI()                                                                        \
    if (!zel7test::ProcessoAvviato::Possibile())                                                  \
    GTEST_SKIP() << "starting a program in the background is written for POSIX only"

// A folder with the user's own bank, its statistics and its log.
void BancoDellUtente(const fs::path& dati, const std::string& banco) {
    fs::create_directories(dati);
    ScriviFile(dati / "zel7.dat", banco);
    ScriviFile(dati / "zel7.dat.rec", std::string(200, '\x01'));
    ScriviFile(dati / "zel7.log", "risposta del mio banco\r\n");
}

TEST(InstallazioniInsieme, TwoAtOnceNeverLoseTheUsersBank) {
    SOLO_CON_PROCESSI();
    TempDir dir;
    const fs::path dati = dir / "dati";
    ScriviFile(dir / "a.txt", Piano('a', 400));
    ScriviFile(dir / "b.txt", Piano('b', 400));
    const std::string mio = Cifrato('m');
    for (int giro = 0; giro < 20; ++giro) {
        fs::remove_all(dati);
        BancoDellUtente(dati, mio);
        zel7test::ProcessoAvviato uno(ZEL7_TOOL, {"install", (dir / "a.txt").string(), dati.string()});
        zel7test::ProcessoAvviato due(ZEL7_TOOL, {"install", (dir / "b.txt").string(), dati.string()});
        const int c1 = uno.Attendi(), c2 = due.Attendi();
        // Both wait their turn; none of the two breaks in.
        EXPECT_EQ(c1, 0) << uno.Errori();
        EXPECT_EQ(c2, 0) << due.Errori();
        const std::string inUso = LeggiFile(dati / "zel7.dat");
        EXPECT_TRUE(inUso == Cifrato('a', 400) || inUso == Cifrato('b', 400)) << "giro " << giro;
        EXPECT_TRUE(InUsoOInBackup(dati, mio)) << "giro " << giro;
        EXPECT_TRUE(InUsoOInBackup(dati, Cifrato('a', 400)) && InUsoOInBackup(dati, Cifrato('b', 400)));
        NienteAvanzi(dati);
    }
}

TEST(InstallazioniInsieme, AKillAtAnyMomentLeavesABankInUse) {
    SOLO_CON_PROCESSI();
    TempDir dir;
    const fs::path dati = dir / "dati";
    // Large enough that an install lasts long enough to be hit mid-way.
    ScriviFile(dir / "nuovo.txt", Piano('n', 20000));
    const std::string nuovo = Cifrato('n', 20000);
    const std::string mio = Cifrato('m');
    BancoDellUtente(dati, mio);
    // How long one install takes here, to spread the kills over it.
    const auto inizio = std::chrono::steady_clock::now();
    ASSERT_EQ(Esegui({"install", (dir / "nuovo.txt").string(), dati.string()}).codice, 0);
    const auto durata = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - inizio);
    std::mt19937 caso(12345);
    int interrotti = 0;
    for (int prova = 0; prova < 30; ++prova) {
        fs::remove_all(dati);
        BancoDellUtente(dati, mio);
        zel7test::ProcessoAvviato install(ZEL7_TOOL, {"install", (dir / "nuovo.txt").string(), dati.string()});
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, durata.count())(caso)));
        install.Uccidi();
        interrotti += install.Attendi() != 0;
        const std::string inUso = LeggiFile(dati / "zel7.dat");
        EXPECT_TRUE(inUso == mio || inUso == nuovo) << "prova " << prova << ": " << inUso.size() << " byte";
        EXPECT_TRUE(InUsoOInBackup(dati, mio)) << "prova " << prova;
        // The next run that takes the lock tidies up after the dead one.
        const auto r = Esegui({"backup", "--pota", "100", dati.string()});
        EXPECT_EQ(r.codice, 0) << r.err;
        NienteAvanzi(dati);
        EXPECT_TRUE(InUsoOInBackup(dati, mio)) << "prova " << prova;
    }
    // Most kills must land before the end, or the test proves nothing.
    EXPECT_GE(interrotti, 10);
}

TEST(InstallazioniInsieme, InstallWaitsForATrainerThenRefusesAndItsBackupsStayAsMade) {
    SOLO_CON_PROCESSI();
    TempDir dir;
    const fs::path dati = dir / "dati";
    BancoDellUtente(dati, Cifrato('m'));
    ScriviFile(dir / "b.txt", Piano('b'));
    ScriviFile(dir / "c.txt", Piano('c'));
    ASSERT_EQ(Esegui({"install", (dir / "b.txt").string(), dati.string()}).codice, 0);
    // The backups of the user's bank, as made.
    std::vector<std::pair<fs::path, std::string>> copie;
    for (const auto& e : fs::directory_iterator(dati))
        if (e.path().extension() == ".bak")
            copie.emplace_back(e.path(), LeggiFile(e.path()));
    ASSERT_EQ(copie.size(), 3u);

    // The trainer opens bank b and records answers.
    zel7test::ProcessoAvviato trainer(ZEL7_TIENE_CARTELLA, {dati.string(), "zel7.log"});
    ASSERT_EQ(trainer.LeggiRiga(), "pronto") << trainer.Errori();
    trainer.Scrivi("risposta del banco b 1\n");
    ASSERT_EQ(trainer.LeggiRiga(), "scritto");

    auto r = Esegui({"install", (dir / "c.txt").string(), dati.string()});
    EXPECT_EQ(r.codice, 1);
    EXPECT_TRUE(Contiene(r.err, "in uso da Quorvia_ZEL7 (pid " + std::to_string(trainer.Pid()) + ")")) << r.err;
    EXPECT_EQ(LeggiFile(dati / "zel7.dat"), Cifrato('b'));

    trainer.Scrivi("risposta del banco b 2\n");
    ASSERT_EQ(trainer.LeggiRiga(), "scritto");
    trainer.ChiudiIngresso();
    EXPECT_EQ(trainer.Attendi(), 0);

    r = Esegui({"install", (dir / "c.txt").string(), dati.string()});
    ASSERT_EQ(r.codice, 0) << r.err;
    for (const auto& [percorso, contenuto] : copie)
        EXPECT_EQ(LeggiFile(percorso), contenuto) << percorso;
    // The new bank starts with a log of its own; bank b's answers went with
    // bank b into its backup.
    EXPECT_FALSE(fs::exists(dati / "zel7.log"));
    bool trovato = false;
    for (const auto& e : fs::directory_iterator(dati))
        trovato = trovato || LeggiFile(e.path()) == "risposta del banco b 1\r\nrisposta del banco b 2\r\n";
    EXPECT_TRUE(trovato);
    NienteAvanzi(dati);
}

// Restoring a removed bank writes the folder as install does: not while a
// trainer holds it.
TEST(InstallazioniInsieme, RestoringARemovedBankWaitsForTheTrainerLikeInstall) {
    SOLO_CON_PROCESSI();
    TempDir dir;
    for (const auto& [nome, contenuto] : CartellaConBancaTolta())
        ScriviFile(dir / nome, contenuto);
    const auto prima = Fotografia(dir.Path());
    const std::vector<std::string> ripristina = {"backup", "--nome", "prova", "--restore", "20260101-100000",
                                                 dir.Path().string()};
    {
        zel7test::ProcessoAvviato trainer(ZEL7_TIENE_CARTELLA, {dir.Path().string(), "altra.log"});
        ASSERT_EQ(trainer.LeggiRiga(), "pronto") << trainer.Errori();
        const auto r = Esegui(ripristina);
        EXPECT_EQ(r.codice, 1);
        EXPECT_TRUE(Contiene(r.err, "in uso da Quorvia_ZEL7 (pid " + std::to_string(trainer.Pid()) + ")")) << r.err;
        EXPECT_TRUE(Fotografia(dir.Path()) == prima);
        trainer.ChiudiIngresso();
        EXPECT_EQ(trainer.Attendi(), 0);
    }
    const auto r = Esegui(ripristina);
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(LeggiFile(dir / "prova.log"), "registro di prova\r\n");
}

TEST(InstallazioniInsieme, AFullDiskLeavesNoEmptyBackupAndNoTemporary) {
    SOLO_CON_PROCESSI();
    if (!zel7test::Amministratore())
        GTEST_SKIP() << "mounting a small file system needs root";
    TempDir dir;
    const fs::path disco = dir / "disco";
    fs::create_directory(disco);
    // 512 KiB: room for the user's files and part of an install.
    const auto m = zel7test::EseguiProgramma("/bin/mount", {"-t", "tmpfs", "-o", "size=512k", "tmpfs", disco.string()});
    if (m.codice != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << m.err;
    struct Smonta {
        fs::path p;
        ~Smonta() { zel7test::EseguiProgramma("/bin/umount", {p.string()}); }
    } smonta{disco};
    const fs::path dati = disco / "dati";
    ScriviFile(dir / "nuovo.txt", Piano('n', 600));
    const std::string nuovo = Cifrato('n', 600);
    const std::string mio = Cifrato('m', 300);
    int riuscite = 0, fallite = 0;
    // The filler leaves less room each round, so that the disk fills at a
    // different step of the install.
    for (int kib = 400; kib >= 8; kib -= 24) {
        const std::uintmax_t libero = static_cast<std::uintmax_t>(kib) * 1024;
        fs::remove_all(dati);
        fs::remove(disco / "riempitivo");
        BancoDellUtente(dati, mio);
        ASSERT_EQ(LeggiFile(dati / "zel7.dat"), mio);
        const auto spazio = fs::space(disco);
        if (spazio.available > libero)
            ScriviFile(disco / "riempitivo", std::string(spazio.available - libero, 'x'));
        const auto r = Esegui({"install", (dir / "nuovo.txt").string(), dati.string()});
        (r.codice == 0 ? riuscite : fallite)++;
        const std::string inUso = LeggiFile(dati / "zel7.dat");
        EXPECT_TRUE(inUso == mio || inUso == nuovo) << libero << ": " << inUso.size() << " byte";
        EXPECT_TRUE(InUsoOInBackup(dati, mio)) << libero;
        NienteAvanzi(dati);
        if (r.codice != 0)
            EXPECT_TRUE(Contiene(r.err, "spazio")) << r.err;
    }
    // Both ends were reached: installs that fit and installs that did not.
    EXPECT_GT(riuscite, 0);
    EXPECT_GT(fallite, 0);
}

} // namespace
