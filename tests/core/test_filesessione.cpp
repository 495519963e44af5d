// The session file reader shared by the trainer and the printer: line ends
// by each program's rules, how much is read, and the items of a codes line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bank/filesessione.h"
#include "tests/core/support/testsupport.h"

namespace {

using namespace ModFileSessione;
using Righe = std::vector<std::string>;

Righe Copia(const std::vector<std::string_view>& v) {
    return {v.begin(), v.end()};
}

struct CasoRighe {
    const char* nome;
    std::string dati;
    Righe trainer;
    Righe stampa; // at most four lines
};

class DivisioneRighe : public ::testing::TestWithParam<CasoRighe> {};

TEST_P(DivisioneRighe, OgniProgrammaConLeSueRegole) {
    const CasoRighe& c = GetParam();
    EXPECT_EQ(Copia(DividiRighe(c.dati, kRegoleTrainer)), c.trainer);
    EXPECT_EQ(Copia(DividiRighe(c.dati, kRegoleStampa)), c.stampa);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DivisioneRighe,
    ::testing::Values(
        CasoRighe{"Vuoto", "", {}, {}},
        CasoRighe{"CrLf", "a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
        CasoRighe{"SoloLf", "a\nb\n", {"a", "b"}, {"a", "b"}},
        // A lone CR ends a line only for the trainer.
        CasoRighe{"CrIsolato", "a\rb\r\nc", {"a", "b", "c"}, {"a\rb", "c"}},
        // The printer drops one CR before LF, and a CR ending the file.
        CasoRighe{"DueCrPrimaDiLf", "a\r\r\nb\r", {"a", "", "b"}, {"a\r", "b"}},
        CasoRighe{"UltimaRigaSenzaFine", "a\r\nb", {"a", "b"}, {"a", "b"}},
        CasoRighe{"RigheVuote", "\r\n\r\nx\r\n", {"", "", "x"}, {"", "", "x"}},
        CasoRighe{"SoloCr", "\r", {""}, {""}},
        CasoRighe{"OltreQuattroRighe", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n",
                  {"1", "2", "3", "4", "5", "6"}, {"1", "2", "3", "4"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(LetturaSessione, LeggeIlFileComeDivisoInMemoria) {
    zel7test::TempDir dir;
    const std::string dati = "Quorvia ZEL7 SaveFile\r\nstato\r\n0\r\n1;2;\r\n00\r\n12\r\n";
    zel7test::ScriviFile(dir / "s.test", dati);
    for (const RegoleLettura& r : {kRegoleTrainer, kRegoleStampa}) {
        const RigheSessione letto = LeggiRighe(dir / "s.test", r);
        ASSERT_EQ(letto.contenuto.esito, EsitoLettura::Letto);
        EXPECT_EQ(Copia(letto.righe), Copia(DividiRighe(dati, r)));
    }
}

// Copies and moves of the lines read their own bytes: once the original
// has changed or gone they still give the file's lines. A short file (its
// bytes inside the string object) and a long one (on the heap) differ when
// moved.
class RigheCopiate : public ::testing::TestWithParam<std::string> {};

TEST_P(RigheCopiate, SopravvivonoAllOriginale) {
    zel7test::TempDir dir;
    const std::string& dati = GetParam();
    zel7test::ScriviFile(dir / "s.test", dati);
    const Righe attese = Copia(DividiRighe(dati, kRegoleTrainer));
    auto leggi = [&] { return std::make_unique<RigheSessione>(LeggiRighe(dir / "s.test", kRegoleTrainer)); };

    std::unique_ptr<RigheSessione> originali[] = {leggi(), leggi(), leggi(), leggi()};
    const RigheSessione copia(*originali[0]);
    RigheSessione assegnata;
    assegnata = *originali[1];
    const RigheSessione spostata(std::move(*originali[2]));
    RigheSessione assegnataSpostando;
    assegnataSpostando = std::move(*originali[3]);
    for (auto& o : originali) {
        std::fill(o->contenuto.dati.begin(), o->contenuto.dati.end(), 'x');
        o.reset();
    }

    const RigheSessione* const letti[] = {&copia, &assegnata, &spostata, &assegnataSpostando};
    for (const RigheSessione* r : letti) {
        EXPECT_EQ(r->contenuto.esito, EsitoLettura::Letto);
        EXPECT_EQ(Copia(r->righe), attese);
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, RigheCopiate,
                         ::testing::Values(std::string("a\r\nb\r\n"),
                                           "Quorvia ZEL7 SaveFile\r\n" + std::string(300, 's') +
                                               "\r\n0\r\n1;2;\r\n"));

TEST(LetturaSessione, LaStampaSiFermaDopoLeRigheCheUsa) {
    zel7test::TempDir dir;
    // Four short lines, then far more than the size limit: only the
    // beginning is read, so the printer still takes the file.
    std::string dati = "h\r\ns\r\n0\r\n1;\r\n";
    dati += std::string(kMaxByte + 1000, 'x');
    zel7test::ScriviFile(dir / "grande.test", dati);

    const RigheSessione stampa = LeggiRighe(dir / "grande.test", kRegoleStampa);
    ASSERT_EQ(stampa.contenuto.esito, EsitoLettura::Letto);
    EXPECT_EQ(Copia(stampa.righe), (Righe{"h", "s", "0", "1;"}));
    EXPECT_LT(stampa.contenuto.dati.size(), std::size_t{1} << 20);

    const RigheSessione trainer = LeggiRighe(dir / "grande.test", kRegoleTrainer);
    EXPECT_EQ(trainer.contenuto.esito, EsitoLettura::TroppoGrande);
    EXPECT_TRUE(trainer.righe.empty());
}

TEST(LetturaSessione, UnaRigaSenzaFineOltreIlLimiteERifiutataDaEntrambi) {
    zel7test::TempDir dir;
    zel7test::ScriviFile(dir / "riga.test", std::string(kMaxByte + 1, 'x'));
    EXPECT_EQ(LeggiContenuto(dir / "riga.test", kRegoleStampa).esito, EsitoLettura::TroppoGrande);
    EXPECT_EQ(LeggiContenuto(dir / "riga.test", kRegoleTrainer).esito, EsitoLettura::TroppoGrande);
}

TEST(LetturaSessione, CartellaEFileMancanteHannoUnaCausa) {
    zel7test::TempDir dir;
    const ContenutoSessione cartella = LeggiContenuto(dir.Path(), kRegoleTrainer);
    EXPECT_EQ(cartella.esito, EsitoLettura::Cartella);
    EXPECT_FALSE(cartella.sCausa.empty());
    const ContenutoSessione manca = LeggiContenuto(dir / "manca.test", kRegoleStampa);
    EXPECT_EQ(manca.esito, EsitoLettura::NonApribile);
    EXPECT_FALSE(manca.sCausa.empty());
}

TEST(VociCodici, OgniVoceConIlSuoTipo) {
    using T = VoceCodice::Tipo;
    const std::vector<VoceCodice> v =
        VociCodici("12; 7 ;x;;+5;-3;99999999999; 12345678901234567890 ;1a;");
    std::vector<T> tipi;
    for (const VoceCodice& voce : v)
        tipi.push_back(voce.tipo);
    EXPECT_EQ(tipi, (std::vector<T>{T::Codice, T::Codice, T::NonNumerica, T::Vuota, T::Codice,
                                    T::Codice, T::FuoriIntervallo, T::FuoriIntervallo,
                                    T::NonNumerica, T::Vuota}));
    EXPECT_EQ(v[0].nCodice, 12);
    EXPECT_EQ(v[1].nCodice, 7);
    EXPECT_EQ(v[4].nCodice, 5);
    EXPECT_EQ(v[5].nCodice, -3);
    EXPECT_EQ(v[7].sTesto, "12345678901234567890");
}

TEST(VociCodici, RigaVuotaEUnaSolaVoceVuota) {
    const std::vector<VoceCodice> v = VociCodici("");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].tipo, VoceCodice::Tipo::Vuota);
}

} // namespace
