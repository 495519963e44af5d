// Safe replacement of a user's file: what is left on disk after success and
// after each kind of failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "bank/sostituzione.h"
#include "tests/core/support/testsupport.h"

namespace {

namespace fs = std::filesystem;

// Lists the folder's file names, sorted so the comparison does not depend on the order the
// directory is walked; the tests use it to prove that no temporary or leftover file remains beside
// the target.
std::vector<std::string> Contenuto(const fs::path& cartella) {
    std::vector<std::string> nomi;
    for (const auto& e : fs::directory_iterator(cartella))
        nomi.push_back(e.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

// The first call creates a file that did not exist and the second replaces it, so both paths are
// covered; the final listing of exactly one name shows no staging file was left behind either
// time.
TEST(Sostituzione, ScriveUnFileNuovoESostituisceQuelloVecchio) {
    zel7test::TempDir dir;
    std::string errore;
    ASSERT_TRUE(ModFile::SostituisciFile(dir / "a.txt", "primo", &errore)) << errore;
    EXPECT_EQ(zel7test::LeggiFile(dir / "a.txt"), "primo");
    ASSERT_TRUE(ModFile::SostituisciFile(dir / "a.txt", "secondo", &errore)) << errore;
    EXPECT_EQ(zel7test::LeggiFile(dir / "a.txt"), "secondo");
    EXPECT_EQ(Contenuto(dir.Path()), std::vector<std::string>{"a.txt"});
}

// A file already named like the target plus ".tmp" belongs to the user, so the replacement must
// stage its data under another name: the test checks that file's contents and that the folder
// holds just those two names afterwards.
TEST(Sostituzione, UnFileEstraneoDalNomeTmpNonVieneToccato) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "banco.dat.tmp", "del signor Rossi");
    zel7test::ScriviFile(dir / "banco.dat", "vecchio");
    ASSERT_TRUE(ModFile::SostituisciFile(dir / "banco.dat", "nuovo"));
    EXPECT_EQ(zel7test::LeggiFile(dir / "banco.dat"), "nuovo");
    EXPECT_EQ(zel7test::LeggiFile(dir / "banco.dat.tmp"), "del signor Rossi");
    EXPECT_EQ(Contenuto(dir.Path()), (std::vector<std::string>{"banco.dat", "banco.dat.tmp"}));
}

TEST(Sostituzione, MantieneIPermessiDelFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps a read-only attribute, not owner and group permissions";
#endif
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "a.txt", "vecchio");
    // The comparison below is exact, so any permission bit the new file gained or lost would fail
    // it.
    const auto permessi = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "a.txt", permessi);
    ASSERT_TRUE(ModFile::SostituisciFile(dir / "a.txt", "nuovo"));
    EXPECT_EQ(fs::status(dir / "a.txt").permissions(), permessi);
}

// A read-only target is refused rather than swapped out, even though the folder itself stays
// writable; the message must name both the reason and the file, and neither the old contents nor a
// staging file may be left changed.
TEST(Sostituzione, UnFileDiSolaLetturaERifiutatoConUnMessaggioChiaro) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "a.txt", "vecchio");
    fs::permissions(dir / "a.txt", fs::perms::owner_read | fs::perms::group_read);
    std::string errore;
    EXPECT_FALSE(ModFile::SostituisciFile(dir / "a.txt", "nuovo", &errore));
    EXPECT_NE(errore.find("sola lettura"), std::string::npos) << errore;
    EXPECT_NE(errore.find("a.txt"), std::string::npos) << errore;
    EXPECT_EQ(zel7test::LeggiFile(dir / "a.txt"), "vecchio");
    EXPECT_EQ(Contenuto(dir.Path()), std::vector<std::string>{"a.txt"});
}

// By default a link is followed: the link itself must survive, the file it points to gets the new
// contents, and the staging file must not remain in the target's folder.
TEST(Sostituzione, UnCollegamentoRestaESiSostituisceIlFileACuiPunta) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows and are not made here";
#endif
    zel7test::TempDir dir;
    fs::create_directory(dir / "dati");
    zel7test::ScriviFile(dir / "dati" / "vero.txt", "vecchio");
    // A relative link, resolved from the link's own folder.
    fs::create_symlink(fs::path("dati") / "vero.txt", dir / "link.txt");
    std::string errore;
    ASSERT_TRUE(ModFile::SostituisciFile(dir / "link.txt", "nuovo", &errore)) << errore;
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(zel7test::LeggiFile(dir / "dati" / "vero.txt"), "nuovo");
    EXPECT_EQ(Contenuto(dir / "dati"), std::vector<std::string>{"vero.txt"});
}

// With bSeguiCollegamento off, the link is replaced by a regular file holding the new contents,
// and the file it pointed to keeps its own.
TEST(Sostituzione, SenzaSeguireIlCollegamentoSiSostituisceIlCollegamento) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows and are not made here";
#endif
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "altrui.txt", "non mio");
    fs::create_symlink(dir / "altrui.txt", dir / "qvprint.tmp");
    ModFile::OpzioniSostituzione opzioni;
    opzioni.bSeguiCollegamento = false;
    ASSERT_TRUE(ModFile::SostituisciFile(dir / "qvprint.tmp", "sessione", nullptr, opzioni));
    EXPECT_FALSE(fs::is_symlink(dir / "qvprint.tmp"));
    EXPECT_EQ(zel7test::LeggiFile(dir / "qvprint.tmp"), "sessione");
    EXPECT_EQ(zel7test::LeggiFile(dir / "altrui.txt"), "non mio");
}

TEST(Sostituzione, UnaScritturaNonConfermataLasciaIlVecchioFile) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "a.txt", "vecchio");
    {
        // The new contents take the file's place only on Conferma, which this test leaves out on
        // purpose.
        ModFile::cSostituzione s(dir / "a.txt");
        ASSERT_TRUE(s.Ok());
        ASSERT_TRUE(s.Scrivi("mezzo"));
        // Dropped before Conferma, as when the writer fails halfway.
    }
    EXPECT_EQ(zel7test::LeggiFile(dir / "a.txt"), "vecchio");
    EXPECT_EQ(Contenuto(dir.Path()), std::vector<std::string>{"a.txt"});
}

// A per-process file size limit stands for a full disk: 1000 bytes against a 64-byte limit makes
// the write fail partway, and the old file must come through whole.
TEST(Sostituzione, UnaScritturaFallitaLasciaIlVecchioFile) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "a.txt", "vecchio");
    std::string errore;
    if (!zel7test::LimiteDimensioneFile::Possibile())
        GTEST_SKIP() << "Windows has no per-process file size limit to stand for a full disk";
    {
        // The limit is held only inside this block, so it is lifted before the checks below read
        // and list the folder.
        zel7test::LimiteDimensioneFile limite(64);
        EXPECT_FALSE(ModFile::SostituisciFile(dir / "a.txt", std::string(1000, 'x'), &errore));
    }
    EXPECT_NE(errore.find("errore di scrittura"), std::string::npos) << errore;
    EXPECT_EQ(zel7test::LeggiFile(dir / "a.txt"), "vecchio");
    EXPECT_EQ(Contenuto(dir.Path()), std::vector<std::string>{"a.txt"});
}

// Three impossible targets: the folder itself (with a message naming "cartella"), a file under a
// subfolder that does not exist, and an empty path; the folder must still be empty, so not even a
// staging file or the missing subfolder was created.
TEST(Sostituzione, CartellaEPercorsiImpossibiliSonoErrori) {
    zel7test::TempDir dir;
    std::string errore;
    EXPECT_FALSE(ModFile::SostituisciFile(dir.Path(), "x", &errore));
    EXPECT_NE(errore.find("cartella"), std::string::npos) << errore;
    EXPECT_FALSE(ModFile::SostituisciFile(dir / "manca" / "a.txt", "x", &errore));
    EXPECT_FALSE(ModFile::SostituisciFile("", "x", &errore));
    EXPECT_TRUE(Contenuto(dir.Path()).empty());
}

TEST(Sostituzione, IlSalvataggioDelBancoFallitoLasciaIlVecchioBanco) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "b.dat", "vecchio");
    // The bank's own save must fail as SostituisciFile does: old contents intact and only the
    // original name in the folder.
    cDocumento doc;
    doc.Argomenti().Add("Storia");
    doc.Quesiti().Add(1); // no topic: the save stops there
    EXPECT_FALSE(doc.SaveToFile(dir / "b.dat"));
    EXPECT_EQ(zel7test::LeggiFile(dir / "b.dat"), "vecchio");
    EXPECT_EQ(Contenuto(dir.Path()), std::vector<std::string>{"b.dat"});
}

} // namespace
