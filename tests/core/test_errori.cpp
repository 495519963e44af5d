// The Italian wording of system errors: every common case has words of its
// own and no case falls back to the system's English text.

#include "bank/errori.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

struct CasoErrore {
    int nErrno;
    const char* sAtteso;
};

class ErroriItaliano : public ::testing::TestWithParam<CasoErrore> {};

TEST_P(ErroriItaliano, MotivoProprioConPercorso) {
    const CasoErrore& c = GetParam();
    const std::error_code ec(c.nErrno, std::generic_category());
    EXPECT_EQ(ModErrori::Motivo(ec), c.sAtteso);
    EXPECT_EQ(ModErrori::MotivoErrno(c.nErrno), c.sAtteso);
    EXPECT_EQ(ModErrori::Descrivi(ec, "/home/anna/prova.test"),
              std::string("\"/home/anna/prova.test\": ") + c.sAtteso);
    // Never the system's own (English) text.
    EXPECT_EQ(ModErrori::Motivo(ec).find(std::strerror(c.nErrno)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CasiComuni, ErroriItaliano,
    ::testing::Values(CasoErrore{ENOENT, "il file o la cartella non esiste"},
                      CasoErrore{EACCES, "permesso negato"},
                      CasoErrore{EPERM, "permesso negato"},
                      CasoErrore{ENOSPC, "spazio su disco esaurito"},
                      CasoErrore{ENOTDIR, "una parte del percorso non è una cartella"},
                      CasoErrore{EROFS, "il disco è in sola lettura"},
                      CasoErrore{ENAMETOOLONG, "il percorso è troppo lungo"},
                      CasoErrore{EISDIR, "il percorso indica una cartella, non un file"},
                      CasoErrore{ENOTEMPTY, "la cartella non è vuota"},
                      CasoErrore{EXDEV, "impossibile spostare il file su un altro disco"}));

TEST(ErroriItaliano, CodiceRaroDiceSoloIlNumero) {
    const std::error_code ec(EDOM, std::generic_category());
    EXPECT_EQ(ModErrori::Motivo(ec), "errore di sistema n. " + std::to_string(EDOM));
}

TEST(ErroriItaliano, CategoriaDiSistemaRiconosciuta) {
    // What std::filesystem reports carries the system category.
    const std::error_code ec(ENOENT, std::system_category());
    EXPECT_EQ(ModErrori::Motivo(ec), "il file o la cartella non esiste");
}

#ifdef _WIN32
// Windows reports its own error numbers (GetLastError) in the system
// category; they read as the same words as their POSIX counterparts.
struct CasoWindows {
    int nCodice;
    const char* sAtteso;
};

class ErroriWindows : public ::testing::TestWithParam<CasoWindows> {};

TEST_P(ErroriWindows, StesseParoleDiLinux) {
    const CasoWindows& c = GetParam();
    EXPECT_EQ(ModErrori::Motivo(std::error_code(c.nCodice, std::system_category())), c.sAtteso);
}

INSTANTIATE_TEST_SUITE_P(
    CodiciWindows, ErroriWindows,
    ::testing::Values(CasoWindows{2, "il file o la cartella non esiste"},   // FILE_NOT_FOUND
                      CasoWindows{3, "il file o la cartella non esiste"},   // PATH_NOT_FOUND
                      CasoWindows{5, "permesso negato"},                    // ACCESS_DENIED
                      CasoWindows{19, "il disco è in sola lettura"},        // WRITE_PROTECT
                      CasoWindows{32, "il file è in uso"},                  // SHARING_VIOLATION
                      CasoWindows{33, "il file è in uso"},                  // LOCK_VIOLATION
                      CasoWindows{112, "spazio su disco esaurito"},         // DISK_FULL
                      CasoWindows{145, "la cartella non è vuota"},          // DIR_NOT_EMPTY
                      CasoWindows{183, "esiste già un file con questo nome"}, // ALREADY_EXISTS
                      CasoWindows{206, "il percorso è troppo lungo"}));     // FILENAME_EXCED_RANGE
#endif

} // namespace
