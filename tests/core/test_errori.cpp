// The Italian wording of system errors: every common case has words of its
// own and no case falls back to the system's English text.

#include "errori.h"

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
                      CasoErrore{EISDIR, "il percorso indica una cartella, non un file"}));

TEST(ErroriItaliano, CodiceRaroDiceSoloIlNumero) {
    const std::error_code ec(EDOM, std::generic_category());
    EXPECT_EQ(ModErrori::Motivo(ec), "errore di sistema n. " + std::to_string(EDOM));
}

TEST(ErroriItaliano, CategoriaDiSistemaRiconosciuta) {
    // What std::filesystem reports carries the system category.
    const std::error_code ec(ENOENT, std::system_category());
    EXPECT_EQ(ModErrori::Motivo(ec), "il file o la cartella non esiste");
}

} // namespace
