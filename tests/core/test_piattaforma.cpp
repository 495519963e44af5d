// The core on the system's files: folders whose names need more than one
// code page (on Windows also drive letters and backslashes), CR LF kept
// byte for byte, records on both sides of the 2 GiB and 4 GiB marks, and a
// file held by another program.

#include "tools/bancotool.h"
#include "bank/documento.h"
#include "bank/errori.h"
#include "stats/filelog.h"
#include "bank/filesessione.h"
#include "platform/piattaforma.h"
#include "stats/recordbase.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zel7test::Crlf;
using zel7test::LeggiFile;
using zel7test::PresaEsterna;
using zel7test::ScriviFile;
using zel7test::TempDir;

#ifdef _WIN32
// Joins the case folder and file names in the UTF-8 text, so on Windows the paths handed to the
// code under test use backslashes, which SetUp then checks.
constexpr char kSeparatore = '\\';
#else
constexpr char kSeparatore = '/';
#endif

// A small bank exactly in the form SaveToFile writes it.
const std::string kBanco = Crlf({"AM:Storia", "AM:Geografia", "QI:101,2,1,3", "QD:Qual \xE8 il fiume pi\xF9 lungo?",
                                 "R1:Po", "R2:Tevere", "R3:Adige", "R4:Arno"});

// Every case works in a sub folder of a fresh temporary folder, addressed
// through UTF-8 text as the programs get it.
class CartellaConNome : public testing::TestWithParam<const char*> {
protected:
    // Builds the case folder's UTF-8 text from the temporary folder plus the parameter, then
    // creates it only through PercorsoDaUtf8, so the name reaches the disk by way of that
    // conversion; create_directory returns false if the folder already exists, so each case must
    // start from a new one.
    void SetUp() override {
        m_cartella = Piattaforma::Utf8DaPercorso(dir.Path()) + kSeparatore + GetParam();
        ASSERT_TRUE(fs::create_directory(Piattaforma::PercorsoDaUtf8(m_cartella)));
#ifdef _WIN32
        // A full Windows path: drive letter, colon, backslashes.
        ASSERT_GE(m_cartella.size(), 3u);
        // The first three characters must be a letter, a colon and a backslash; the cast to
        // unsigned char keeps isalpha defined for bytes above 127.
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(m_cartella[0])) && m_cartella[1] == ':' &&
                    m_cartella[2] == '\\')
            << m_cartella;
        // No forward slash may appear anywhere, so one in the temporary folder's text would also
        // fail here.
        EXPECT_EQ(m_cartella.find('/'), std::string::npos) << m_cartella;
#endif
    }

    // UTF-8 text of a file in the case's folder.
    std::string Testo(std::string_view nome) const { return m_cartella + kSeparatore + std::string(nome); }
    // A path object for a file in the case folder, obtained only through the UTF-8 conversion, the
    // same way the code under test is given its names.
    fs::path Percorso(std::string_view nome) const { return Piattaforma::PercorsoDaUtf8(Testo(nome)); }

    // Declared before m_cartella, so the temporary folder exists before SetUp builds the case
    // folder inside it.
    TempDir dir;
    // UTF-8 text of the case folder, set in SetUp and the base of both Testo and Percorso.
    std::string m_cartella;
};

// Every TEST_P of CartellaConNome runs once per name; the third name is plain ASCII but puts
// spaces and single quotes inside the path.
INSTANTIATE_TEST_SUITE_P(Nomi, CartellaConNome,
                         testing::Values("Citt\xC3\xA0 e perch\xC3\xA9",  // accented, in Windows-1252
                                         "\xC5\x81\xC3\xB3\x64\xC5\xBA \xCE\xA8", // outside Windows-1252
                                         "con spazi e 'apici'"));

TEST_P(CartellaConNome, TheFolderOnDiskHasExactlyTheGivenName) {
    std::vector<std::string> nomi;
    // The temporary folder must hold exactly one entry, and its name read back through
    // Utf8DaPercorso must equal the parameter byte for byte; a lossy conversion in either
    // direction would give a different name.
    for (const auto& voce : fs::directory_iterator(dir.Path()))
        nomi.push_back(Piattaforma::Utf8DaPercorso(voce.path().filename()));
    EXPECT_EQ(nomi, std::vector<std::string>{GetParam()});
    // A file's UTF-8 text turned into a path and back must come out unchanged.
    EXPECT_EQ(Piattaforma::Utf8DaPercorso(Piattaforma::PercorsoDaUtf8(Testo("x.dat"))), Testo("x.dat"));
}

TEST_P(CartellaConNome, BankIsSavedAndLoadedByteForByteWithCrLf) {
    cDocumento doc;
    doc.LoadFromBuffer(kBanco);
    // Saving a bank loaded from kBanco must write kBanco back exactly, CR LF included.
    ASSERT_TRUE(doc.SaveToFile(Percorso("zel7.dat")));
    EXPECT_EQ(LeggiFile(Percorso("zel7.dat")), kBanco);

    cDocumento letto;
    letto.LoadFromText(Percorso("zel7.dat"));
    ASSERT_EQ(letto.Quesiti().Count(), 1);
    // The description's non-ASCII bytes survive the load unchanged.
    EXPECT_EQ(letto.Quesiti().Item(1)->Descrizione, "Qual \xE8 il fiume pi\xF9 lungo?");
    EXPECT_EQ(letto.Quesiti().Item(1)->Risposta(4), "Arno"); // no CR left at the end of a line
    // The topics come from the two AM lines, read by a separate pass over the same file.
    letto.LoadArgomentiFromText(Percorso("zel7.dat"));
    EXPECT_EQ(letto.Argomenti().Count(), 2);
}

TEST_P(CartellaConNome, StatisticsFileIsMadeOpenedAndNamed) {
    cDocumento doc;
    doc.LoadFromBuffer(kBanco);
    doc.InitializeRecordBase(Percorso("zel7.dat.rec"));
    // With the single question of kBanco the new statistics file holds 20 zero bytes, one empty
    // record.
    EXPECT_EQ(LeggiFile(Percorso("zel7.dat.rec")), std::string(20, '\0'));

    cRecordBase uno;
    cRecordBase due;
    // Two handles are open on the same file at once; a record written through uno must be read
    // back through due.
    ASSERT_TRUE(uno.OpenExisting(Percorso("zel7.dat.rec")));
    ASSERT_TRUE(due.OpenExisting(Percorso("zel7.dat.rec")));
    // FileName returns the UTF-8 text it was opened with.
    EXPECT_EQ(uno.FileName(), Testo("zel7.dat.rec"));
    uno.WriteRecord(3, cRecordSpec{5, 0, 4, 1, 2});
    EXPECT_EQ(due.ReadRecord(3), (cRecordSpec{5, 0, 4, 1, 2}));

    cRecordBase nuovo;
    // CreateNew refuses a file that already exists but succeeds with a new name in the same
    // folder.
    EXPECT_FALSE(nuovo.CreateNew(Percorso("zel7.dat.rec")));
    ASSERT_TRUE(nuovo.CreateNew(Percorso("altro.rec")));
    EXPECT_EQ(nuovo.FileName(), Testo("altro.rec"));
}

TEST_P(CartellaConNome, TheToolTakesTheNamesFromItsArguments) {
    ScriviFile(Percorso("piano.txt"), kBanco);
    // Runs the built tool as a separate program with the UTF-8 texts as arguments; scramble must
    // exit 0, print ok and write exactly what CifraBancoPiano makes of the same plain bank.
    const auto cifra = zel7test::EseguiProgramma(ZEL7_TOOL, {"scramble", Testo("piano.txt"), Testo("zel7.dat")});
    ASSERT_EQ(cifra.codice, 0) << cifra.err;
    EXPECT_EQ(cifra.out, "ok\n");
    EXPECT_EQ(LeggiFile(Percorso("zel7.dat")), BancoTool::CifraBancoPiano(kBanco));

    cDocumento doc;
    doc.LoadFromText(Percorso("zel7.dat"));
    // show must print the same text that MostraBanco gives for the same file loaded in this
    // process.
    const auto mostra = zel7test::EseguiProgramma(ZEL7_TOOL, {"show", Testo("zel7.dat")});
    EXPECT_EQ(mostra.codice, 0);
    EXPECT_EQ(mostra.out, BancoTool::MostraBanco(doc));

    // A name that is not there comes back, whole, in the message.
    const auto manca = zel7test::EseguiProgramma(ZEL7_TOOL, {"check", Testo("manca.dat")});
    // check on a missing file exits with 1.
    EXPECT_EQ(manca.codice, 1);
    EXPECT_NE(manca.err.find(Testo("manca.dat")), std::string::npos) << manca.err;
}

// Records that straddle 2^31 and 2^32: a 32-bit offset anywhere on the way
// would put them somewhere else.
class RecordOltreIlLimite : public testing::TestWithParam<std::int64_t> {};

// Each value is a record number n, and record n starts at (n - 1) * kRecordSize: for n =
// 107,374,183 it starts 8 bytes below 2^31 = 2,147,483,648 and ends 11 above it; for n =
// 214,748,365 it starts 16 bytes below 2^32 = 4,294,967,296 and ends 3 above.
INSTANTIATE_TEST_SUITE_P(Limiti, RecordOltreIlLimite,
                         testing::Values(std::int64_t{107'374'183},   // bytes 2,147,483,640 .. 659
                                         std::int64_t{214'748'365})); // bytes 4,294,967,280 .. 299

TEST_P(RecordOltreIlLimite, IsWrittenAndReadAtItsExactOffset) {
    TempDir dir;
    const fs::path file = dir / "zel7.dat.rec";
    const std::int64_t n = GetParam();
    const std::int64_t offset = (n - 1) * cRecordBase::kRecordSize;
    cRecordBase base;
    ASSERT_TRUE(base.CreateNew(file));
    zel7test::MarcaSparso(file);
    base.WriteRecord(n, cRecordSpec{0x01020304, 0, 7, -1, 2});
    // Writing only record n into an empty file must grow it exactly to the end of that record.
    EXPECT_EQ(fs::file_size(file), static_cast<std::uintmax_t>(offset + cRecordBase::kRecordSize));

    cRecordBase altro;
    ASSERT_TRUE(altro.OpenExisting(file));
    // A second handle opened afterwards must find the record at the same offset.
    EXPECT_EQ(altro.ReadRecord(n), (cRecordSpec{0x01020304, 0, 7, -1, 2}));
    // Records n - 1 to n + 1: the unwritten one before it and the one past the end of the file
    // both read as empty records.
    const auto serie = altro.ReadRecords(n - 1, 3);
    EXPECT_EQ(serie, (std::vector<cRecordSpec>{{}, {0x01020304, 0, 7, -1, 2}, {}}));
    // Record 1, at the very start of the unwritten gap, also reads as empty.
    EXPECT_EQ(altro.ReadRecord(1), cRecordSpec{});

    // Reads the raw bytes at the computed offset with the standard library, apart from
    // cRecordBase, to check where the record really landed.
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    char byte[4] = {};
    ASSERT_TRUE(in.read(byte, 4));
    // The first field, 0x01020304, must be stored low byte first.
    EXPECT_EQ(std::string(byte, 4), std::string("\x04\x03\x02\x01", 4));
}

class FileTenuto : public testing::Test {
protected:
    void SetUp() override {
        if (!PresaEsterna::Possibile())
            GTEST_SKIP() << "POSIX locks only advise: another program cannot stop these reads and writes";
        // Five records of 20 zero bytes, 100 bytes in all, so record 2 covers bytes 20 to 39.
        ScriviFile(file, std::string(100, '\0'));
    }

    TempDir dir;
    const fs::path file = dir / "zel7.dat.rec";
};

TEST_F(FileTenuto, OpeningAFileHeldWithoutSharingFails) {
    // The whole file stays held by PresaEsterna until the end of the test.
    PresaEsterna presa(file);
    cRecordBase base;
    // A failed open leaves the base uninitialized and with no name, not half open.
    EXPECT_FALSE(base.OpenExisting(file));
    EXPECT_FALSE(base.Initialized());
    EXPECT_EQ(base.FileName(), "");

    // The bank reader finds nothing to read, the writer cannot replace it.
    ScriviFile(dir / "zel7.dat", kBanco);
    {
        // The bank is held only inside this block and is released when it ends.
        PresaEsterna bancoTenuto(dir / "zel7.dat");
        cDocumento doc;
        // Loading from the held bank yields no questions.
        doc.LoadFromText(dir / "zel7.dat");
        EXPECT_EQ(doc.Quesiti().Count(), 0);
        doc.LoadFromBuffer(kBanco);
        EXPECT_FALSE(doc.SaveToFile(dir / "zel7.dat"));
    }
    // Once the hold ends the file still reads back as kBanco, neither truncated nor emptied.
    EXPECT_EQ(LeggiFile(dir / "zel7.dat"), kBanco);
}

TEST_F(FileTenuto, ALockedRecordIsAnErrorAndTheOthersStayUsable) {
    if (zel7test::SottoWine())
        GTEST_SKIP() << "Wine keeps byte-range locks but does not enforce them on reads and writes";
    cRecordBase base;
    ASSERT_TRUE(base.OpenExisting(file));
    {
        // Locks bytes 20 to 39, the second of the five records.
        PresaEsterna presa(file, 20, 20); // record 2
        // Reading or writing that record, or reading records 1 to 5 because the range covers it,
        // must throw.
        EXPECT_THROW((void)base.ReadRecord(2), std::runtime_error);
        EXPECT_THROW(base.WriteRecord(2, cRecordSpec{1, 0, 0, 0, 0}), std::runtime_error);
        EXPECT_THROW((void)base.ReadRecords(1, 5), std::runtime_error);
        // Record 3, bytes 40 to 59, lies outside the lock and keeps working through the same
        // handle.
        base.WriteRecord(3, cRecordSpec{3, 0, 0, 0, 0});
        EXPECT_EQ(base.ReadRecord(3).nVisualizzate, 3);
    }
    // Once the lock is released at the end of the block, the same handle can write and read record
    // 2 again, so the earlier errors left it usable.
    base.WriteRecord(2, cRecordSpec{2, 0, 0, 0, 0});
    EXPECT_EQ(base.ReadRecord(2).nVisualizzate, 2);
}

// ---------------------------------------------------------------------------
// Files read whole: a regular file only, and never beyond its size at opening

std::string LeggiTutto(Piattaforma::cFileLettura& file, std::size_t blocco) {
    std::string dati;
    std::vector<char> buf(blocco);
    std::size_t letti = 0;
    std::error_code ec;
    // Stops when Leggi returns false or delivers no bytes.
    while (file.Leggi(buf.data(), buf.size(), letti, ec) && letti > 0)
        dati.append(buf.data(), letti);
    // The error code must be clear afterwards, so reaching the end of the file must not be
    // reported as an error.
    EXPECT_FALSE(ec) << ec.message();
    return dati;
}

TEST(FileLettura, ReadsTheWholeFileInAnyBlockSize) {
    TempDir dir;
    std::string dati;
    // 70,000 bytes whose values i * 7 run through all 256 byte values, NUL, CR and LF included,
    // because 7 and 256 share no factor.
    for (int i = 0; i < 70000; ++i)
        dati += static_cast<char>(i * 7);
    ScriviFile(dir / "f", dati);
    // Block sizes of 1 byte, 4096 bytes and 1 MiB: 70,000 is 17 full blocks of 4096 followed by
    // 368 bytes, and 1 MiB takes the whole file in one read.
    for (const std::size_t blocco : {std::size_t{1}, std::size_t{4096}, std::size_t{1} << 20}) {
        Piattaforma::cFileLettura file;
        std::error_code ec;
        ASSERT_TRUE(file.Apri(dir / "f", ec)) << ec.message();
        // Dimensione gives the size at opening.
        EXPECT_EQ(file.Dimensione(), dati.size());
        EXPECT_EQ(LeggiTutto(file, blocco), dati) << blocco;
    }
}

TEST(FileLettura, StopsAtTheSizeTheFileHadWhenOpened) {
    TempDir dir;
    ScriviFile(dir / "f", "prima\n");
    Piattaforma::cFileLettura file;
    std::error_code ec;
    // Opened while the file holds the 6 bytes of "prima\n"; the 100,000 bytes appended afterwards
    // by another stream must not be read, so blocks of 7 give those 6 bytes and then the end.
    ASSERT_TRUE(file.Apri(dir / "f", ec));
    {
        std::ofstream altro(dir / "f", std::ios::binary | std::ios::app);
        altro << std::string(100000, 'x');
    }
    EXPECT_EQ(LeggiTutto(file, 7), "prima\n");
}

TEST(FileLettura, RefusesMissingFilesAndFolders) {
    TempDir dir;
    Piattaforma::cFileLettura file;
    std::error_code ec;
    EXPECT_FALSE(file.Apri(dir / "manca", ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
    // Opening a folder fails with is_a_directory, and after two failed attempts the object is
    // still not open.
    EXPECT_FALSE(file.Apri(dir.Path(), ec));
    EXPECT_EQ(ec, std::errc::is_a_directory);
    EXPECT_FALSE(file.Aperto());
}

// A special file put where a bank, a session or a log is expected: every
// reader refuses it at once (a FIFO would wait for a writer for ever, a
// link to /dev/zero would never end).
struct FileSpeciale {
    // Becomes the suffix of each case's name through the lambda at the instantiation.
    const char* nome;
    // Makes the special file at the given path; false means this system cannot, and the case is
    // skipped.
    bool (*crea)(const fs::path&);
};

bool CreaFifo(const fs::path& p) { return zel7test::CreaFifo(p); }
bool CreaZero(const fs::path& p) {
#ifdef _WIN32
    (void)p;
    // There is no such link on Windows, so it reports failure and every LinkToDevZero case is
    // skipped.
    return false;
#else
    std::error_code ec;
    // The error_code overload reports a failure through ec, so it returns false instead of
    // throwing.
    fs::create_symlink("/dev/zero", p, ec);
    return !ec;
#endif
}

class FileSpeciali : public testing::TestWithParam<FileSpeciale> {
protected:
    void SetUp() override {
        // The special file takes the place of zel7.dat before any case tries to open it.
        if (!GetParam().crea(file))
            GTEST_SKIP() << "no such special file on this system";
    }
    TempDir dir;
    const fs::path file = dir / "zel7.dat";
};

// The lambda names each case Fifo or LinkToDevZero instead of a number.
INSTANTIATE_TEST_SUITE_P(Tipi, FileSpeciali,
                         testing::Values(FileSpeciale{"Fifo", CreaFifo},
                                         FileSpeciale{"LinkToDevZero", CreaZero}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_P(FileSpeciali, TheFileLayerRefusesThemAsSpecial) {
    zel7test::Sorvegliante guardia(20, "opening a special file");
    Piattaforma::cFileLettura lettura;
    std::error_code ec;
    EXPECT_FALSE(lettura.Apri(file, ec));
    // The refusal comes from Apri itself as the shared ErroreFileSpeciale code, and
    // ModErrori::Motivo turns that code into the fixed reason text checked here.
    EXPECT_EQ(ec, Piattaforma::ErroreFileSpeciale());
    EXPECT_EQ(ModErrori::Motivo(ec), "non \xC3\xA8 un file ordinario (\xC3\xA8 un dispositivo, una pipe o un socket)");
}

TEST_P(FileSpeciali, BankReadersLoadNothing) {
    zel7test::Sorvegliante guardia(20, "loading a bank from a special file");
    cDocumento doc;
    // Both loaders must return false and leave their lists empty.
    EXPECT_FALSE(doc.LoadFromText(file));
    EXPECT_EQ(doc.Quesiti().Count(), 0);
    EXPECT_FALSE(doc.LoadArgomentiFromText(file));
    EXPECT_EQ(doc.Argomenti().Count(), 0);
}

TEST_P(FileSpeciali, StatisticsStoreRefusesThem) {
    zel7test::Sorvegliante guardia(20, "opening statistics on a special file");
    cRecordBase base;
    EXPECT_FALSE(base.OpenExisting(file));
    EXPECT_FALSE(base.Initialized());
    // The lower cFileCasuale, opened in Esistente mode, must also refuse with the special-file
    // code.
    Piattaforma::cFileCasuale casuale;
    std::error_code ec;
    EXPECT_FALSE(casuale.Apri(file, Piattaforma::cFileCasuale::Modo::Esistente, ec));
    EXPECT_EQ(ec, Piattaforma::ErroreFileSpeciale());
}

// The progress window reads the log whole; every answer appends to it.
TEST_P(FileSpeciali, TheLogIsNeitherReadNorWritten) {
    zel7test::Sorvegliante guardia(20, "reading and writing a log that is a special file");
    // LeggiLog must report the log as not opened.
    const ModLog::cRiepilogoLog r = ModLog::LeggiLog(file);
    EXPECT_FALSE(r.bAperto);
    // Appending is refused both through ModLog and directly through AccodaAFile, which reports the
    // special-file code.
    EXPECT_FALSE(ModLog::AggiungiRiga(file, "DOM:persa"));
    std::error_code ec;
    EXPECT_FALSE(Piattaforma::AccodaAFile(file, "x", ec));
    EXPECT_EQ(ec, Piattaforma::ErroreFileSpeciale());
}

TEST(AccodaAFile, AppendsAndCreates) {
    TempDir dir;
    std::error_code ec;
    // The first call creates the missing file and the second appends after it, so both lines stay
    // in order with their CR LF.
    ASSERT_TRUE(Piattaforma::AccodaAFile(dir / "f", "uno\r\n", ec)) << ec.message();
    ASSERT_TRUE(Piattaforma::AccodaAFile(dir / "f", "due\r\n", ec)) << ec.message();
    EXPECT_EQ(LeggiFile(dir / "f"), "uno\r\ndue\r\n");
    // A folder as target must fail.
    EXPECT_FALSE(Piattaforma::AccodaAFile(dir.Path(), "x", ec));
}

TEST_P(FileSpeciali, SessionReaderSaysWhy) {
    zel7test::Sorvegliante guardia(20, "reading a session from a special file");
    // Both rule sets must give NonApribile, and their cause must contain the start of the same
    // reason text Motivo gives above.
    for (const auto& regole : {ModFileSessione::kRegoleTrainer, ModFileSessione::kRegoleStampa}) {
        const auto letto = ModFileSessione::LeggiContenuto(file, regole);
        EXPECT_EQ(letto.esito, ModFileSessione::EsitoLettura::NonApribile);
        EXPECT_NE(letto.sCausa.find("non \xC3\xA8 un file ordinario"), std::string::npos) << letto.sCausa;
    }
}

TEST_P(FileSpeciali, TheToolSaysWhy) {
    for (const char* comando : {"check", "show", "letters"}) {
        // Each of the three tool commands given the special file must exit with 1 and print that
        // reason text on standard error.
        const auto r = zel7test::EseguiProgramma(ZEL7_TOOL, {comando, file.string()});
        EXPECT_EQ(r.codice, 1) << comando;
        EXPECT_NE(r.err.find("non \xC3\xA8 un file ordinario"), std::string::npos) << comando << r.err;
    }
}

} // namespace
