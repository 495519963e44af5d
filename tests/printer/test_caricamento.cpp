// CCarteo::CaricaQuesitiDaSessione: sessions and banks written on the fly
// into a private program folder.

#include "bank/edizione.h"
#include "tests/printer/printsupport.h"
#include "bank/quesiti.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using printtest::BancaPiana;
using printtest::ScriviBanca;
using printtest::Sessione;

// The codes of the list, in list order.
std::vector<int> Codici(const cQuesiti& q) {
    std::vector<int> c;
    for (const auto& x : q) {
        c.push_back(x->Codice);
    }
    return c;
}

// Before each test, a bank of 40 questions with Edizione::kNumeroArgomenti topics is written into
// a fresh temporary folder, and CartellaProgramma points there. Sessions are written as s.test in
// the same folder.
class Caricamento : public ::testing::Test {
protected:
    void SetUp() override {
        ScriviBanca(cartella.Path(), BancaPiana(Edizione::kNumeroArgomenti, 40));
        job.CartellaProgramma = cartella.Path();
    }

    // Each call overwrites s.test and loads it into the same job, so a load runs on the list left
    // by the previous one.
    RisultatoCaricamento Carica(const std::string& contenuto, bool bShuffle = false) {
        zel7test::ScriviFile(cartella / "s.test", contenuto);
        return job.CaricaQuesitiDaSessione(cartella / "s.test", bShuffle);
    }

    zel7test::TempDir cartella;
    CCarteo job;
};

// --- code lines -------------------------------------------------------------

struct CasoCodici {
    const char* nome;
    const char* riga;
    EsitoCaricamento esito;
    std::vector<int> codici;
};

void PrintTo(const CasoCodici& c, std::ostream* os) {
    *os << c.nome;
}

class CodiciDellaSessione : public Caricamento, public ::testing::WithParamInterface<CasoCodici> {};

// A successful load keeps the codes in session order. A Termina leaves the list empty and must
// explain why.
TEST_P(CodiciDellaSessione, SonoCaricatiNellOrdineOppureFannoTerminare) {
    const CasoCodici& c = GetParam();
    const RisultatoCaricamento r = Carica(Sessione(c.riga));
    EXPECT_EQ(r.Esito, c.esito) << r.Descrizione;
    EXPECT_EQ(Codici(job.Quesiti()), c.codici);
    if (c.esito == EsitoCaricamento::Termina) {
        EXPECT_FALSE(r.Descrizione.empty());
    }
}

// A repeated code, a code outside 1 to 40, or a value too large for 32 bits ends the whole load.
// Entries that are empty or not whole numbers are skipped, so "12.5" is dropped rather than cut to
// 12. Blanks around a number are trimmed. A line with no usable entry gives Vuoto.
INSTANTIATE_TEST_SUITE_P(
    Righe, CodiciDellaSessione,
    ::testing::Values(
        CasoCodici{"InOrdineDiStampa", "12;7;", EsitoCaricamento::Caricato, {12, 7}},
        CasoCodici{"CodiceRipetuto", "12;7;12;", EsitoCaricamento::Termina, {}},
        CasoCodici{
            "VociNonNumericheEVuoteSaltate", "12;x;;7;", EsitoCaricamento::Caricato, {12, 7}},
        CasoCodici{"BlanchiAttornoAlNumero", " 3 ;5;", EsitoCaricamento::Caricato, {3, 5}},
        CasoCodici{"RigaVuotaNonDaNullaDaStampare", "", EsitoCaricamento::Vuoto, {}},
        CasoCodici{"SoloVociNonNumeriche", "x;7.0;;", EsitoCaricamento::Vuoto, {}},
        CasoCodici{"CodiceAssenteDallaBanca", "12;41;", EsitoCaricamento::Termina, {}},
        CasoCodici{"CodiceZero", "0;", EsitoCaricamento::Termina, {}},
        CasoCodici{"CodiceNegativo", "-3;", EsitoCaricamento::Termina, {}},
        CasoCodici{"CodiceOltreTrentaDueBit", "12;4294967308;", EsitoCaricamento::Termina, {}},
        CasoCodici{"NumeroDecimaleNonECodice", "12.5;7;", EsitoCaricamento::Caricato, {7}}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- header and bank ---------------------------------------------------------

TEST_F(Caricamento, IntestazioneInAltreMaiuscoleNonERiconosciutaEVaRifiutata) {
    // The header is compared with its case, so a lowercase copy is not recognised. That result is
    // among those to reject, and nothing is loaded.
    const auto r = Carica(Sessione("12;7;", "zel7.dat", "quorvia zel7 savefile"));
    EXPECT_EQ(r.Esito, EsitoCaricamento::NonRiconosciuto);
    EXPECT_TRUE(DaRifiutare(r.Esito));
    EXPECT_NE(r.Descrizione.find("non è un test registrato"), std::string::npos) << r.Descrizione;
    EXPECT_EQ(job.Quesiti().Count(), 0);
}

// Vuoto is to be rejected and carries the shared empty-test message. Caricato and Termina are not
// to be rejected.
TEST_F(Caricamento, SessioneSenzaQuesitiVaRifiutataConUnMessaggioChiaro) {
    const auto r = Carica(Sessione(";;"));
    EXPECT_EQ(r.Esito, EsitoCaricamento::Vuoto);
    EXPECT_TRUE(DaRifiutare(r.Esito));
    EXPECT_EQ(r.Descrizione, kMessaggioTestVuoto);
    EXPECT_FALSE(DaRifiutare(EsitoCaricamento::Caricato));
    EXPECT_FALSE(DaRifiutare(EsitoCaricamento::Termina));
}

TEST_F(Caricamento, SessioneVuotaOTroncataFaTerminare) {
    // The file stops after the position line, with no codes line, which ends the load.
    EXPECT_EQ(Carica("Quorvia ZEL7 SaveFile\r\nx|0|zel7.dat|0\r\n0\r\n").Esito,
              EsitoCaricamento::Termina);
}

// A 0-byte file can be read: the reason is that it is empty, not that it
// cannot be read.
TEST_F(Caricamento, FileDiZeroByteDiceCheEVuoto) {
    // An empty file ends the load with a message saying it is empty, naming its path.
    const RisultatoCaricamento r = Carica("");
    EXPECT_EQ(r.Esito, EsitoCaricamento::Termina);
    const std::string percorso = (cartella / "s.test").string();
    EXPECT_EQ(r.Descrizione, "Il file della sessione \"" + percorso +
                                 "\" è vuoto: non c'è nessun test da stampare.");
}

TEST_F(Caricamento, FileMancanteDiceIlMotivoDelSistema) {
    // The message starts with a fixed prefix naming the path. The system's reason must follow it,
    // so at least two more characters are required.
    const RisultatoCaricamento r = job.CaricaQuesitiDaSessione(cartella / "nessuno.test", false);
    EXPECT_EQ(r.Esito, EsitoCaricamento::Termina);
    const std::string inizio =
        "Impossibile leggere la sessione \"" + (cartella / "nessuno.test").string() + "\": ";
    ASSERT_EQ(r.Descrizione.rfind(inizio, 0), 0u) << r.Descrizione;
    EXPECT_GT(r.Descrizione.size(), inizio.size() + 1) << r.Descrizione; // a cause follows
}

TEST_F(Caricamento, RigaDiStatoSenzaNomeDellaBancaFaTerminare) {
    // The state line has no bank-name field.
    EXPECT_EQ(Carica(zel7test::Crlf({"Quorvia ZEL7 SaveFile", "data|0", "0", "12;", "", ""})).Esito,
              EsitoCaricamento::Termina);
}

// Blanks and TABs around the bank's name go, as around the code items;
// inside the name they stay part of it.
class NomeDellaBanca : public Caricamento,
                       public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

// Blanks and TABs around the name are trimmed. One inside the name, as in "zel7\t.dat", makes the
// bank unfindable.
TEST_P(NomeDellaBanca, ERipulitoDaBlanchiETabulazioni) {
    const auto& [nome, bTrovata] = GetParam();
    const RisultatoCaricamento r = Carica(Sessione("12;", nome));
    EXPECT_EQ(r.Esito, bTrovata ? EsitoCaricamento::Caricato : EsitoCaricamento::Termina)
        << r.Descrizione;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, NomeDellaBanca,
    ::testing::Values(std::pair{"zel7.dat", true}, std::pair{"  zel7.dat  ", true},
                      std::pair{"\tzel7.dat", true}, std::pair{"zel7.dat\t", true},
                      std::pair{" \t zel7.dat \t ", true}, std::pair{"zel7\t.dat", false}));

// zel7.dat exists one level up, yet "../zel7.dat", its absolute path, ".." and an empty name all
// end the load.
TEST_F(Caricamento, BancaFuoriDallaCartellaDelProgrammaNonELetta) {
    // The same bank one folder up must not be reachable through the session.
    job.CartellaProgramma = cartella / "prog";
    std::filesystem::create_directory(job.CartellaProgramma);
    const std::string assoluto = (cartella / "zel7.dat").string();
    for (const std::string& nome :
         {std::string("../zel7.dat"), assoluto, std::string(".."), std::string()}) {
        EXPECT_EQ(Carica(Sessione("12;", nome)).Esito, EsitoCaricamento::Termina) << nome;
    }
}

// A missing file, a folder and an empty path each end the load.
TEST_F(Caricamento, FileMancanteOCartellaFannoTerminare) {
    EXPECT_EQ(job.CaricaQuesitiDaSessione(cartella / "nessuno.test", false).Esito,
              EsitoCaricamento::Termina);
    EXPECT_EQ(job.CaricaQuesitiDaSessione(cartella.Path(), false).Esito, EsitoCaricamento::Termina);
    EXPECT_EQ(job.CaricaQuesitiDaSessione("", false).Esito, EsitoCaricamento::Termina);
}

class BancaDiUnAltraEdizione : public Caricamento, public ::testing::WithParamInterface<int> {};

// A bank with one topic more or one fewer than the edition expects is read, then rejected, leaving
// the list empty.
TEST_P(BancaDiUnAltraEdizione, FaTerminareDopoLaLettura) {
    ScriviBanca(cartella.Path(), BancaPiana(Edizione::kNumeroArgomenti + GetParam(), 40));
    EXPECT_EQ(Carica(Sessione("12;7;")).Esito, EsitoCaricamento::Termina);
    EXPECT_EQ(job.Quesiti().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(UnArgomentoInPiuOInMeno, BancaDiUnAltraEdizione, ::testing::Values(-1, 1));

TEST_F(Caricamento, BancaMancanteFaTerminare) {
    std::filesystem::remove(cartella / "zel7.dat");
    EXPECT_EQ(Carica(Sessione("12;")).Esito, EsitoCaricamento::Termina);
}

// A successful load replaces the previous list, and a failed one leaves it empty.
TEST_F(Caricamento, UnNuovoCaricamentoSostituisceLaListaEUnFallimentoLaSvuota) {
    ASSERT_EQ(Carica(Sessione("1;2;3;")).Esito, EsitoCaricamento::Caricato);
    ASSERT_EQ(Carica(Sessione("4;")).Esito, EsitoCaricamento::Caricato);
    EXPECT_EQ(Codici(job.Quesiti()), std::vector<int>{4});
    ASSERT_EQ(Carica(Sessione("4;4;")).Esito, EsitoCaricamento::Termina);
    EXPECT_EQ(job.Quesiti().Count(), 0);
}

// --- answers -------------------------------------------------------------------

TEST_F(Caricamento, LaListaMischiaTreRisposte) {
    // The loaded list is set to three answers per question.
    ASSERT_EQ(Carica(Sessione("1;")).Esito, EsitoCaricamento::Caricato);
    EXPECT_EQ(job.Quesiti().NumeroRisposte(), 3);
}

TEST_F(Caricamento, ConMischiaLeTrePrimeRispostePermutanoELaCorrettaLeSegue) {
    // With a fixed seed, each question's three shown answers must be a permutation of the
    // originals. RispostaCorretta must follow the correct text to its new slot.
    zel7test::SemeFisso seme(7, true);
    std::string righe;
    for (int c = 1; c <= 30; ++c) {
        righe += std::to_string(c) + ";";
    }
    ASSERT_EQ(Carica(Sessione(righe), true).Esito, EsitoCaricamento::Caricato);
    int spostate = 0;
    for (const auto& q : job.Quesiti()) {
        const std::string base = "Risposta " + std::to_string(q->Codice) + ".";
        std::vector<std::string> viste;
        for (int k = 1; k <= 3; ++k) {
            viste.push_back(q->VisualRisposta(k));
            spostate += viste.back() != base + std::to_string(k);
        }
        std::sort(viste.begin(), viste.end());
        EXPECT_EQ(viste, (std::vector<std::string>{base + "1", base + "2", base + "3"}));
        // The bank put the correct answer of question c in slot ((c-1)%3)+1.
        EXPECT_EQ(q->VisualRisposta(q->RispostaCorretta),
                  base + std::to_string((q->Codice - 1) % 3 + 1));
    }
    EXPECT_GT(spostate, 0);
}

// With four answers, question 3 keeps its correct answer in slot 3. For question 4 the correct
// text (bank slot 4) moves into slot 3, and slot 3's text moves to slot 4.
TEST_F(Caricamento, RispostaCorrettaOltreLaTerzaPrendeIlPostoDellaTerza) {
    // Four answers per question: the correct one of question c is slot
    // ((c-1)%4)+1, so questions 4 and 8 have it in D, which is never printed.
    ScriviBanca(cartella.Path(), BancaPiana(Edizione::kNumeroArgomenti, 8, 4));
    ASSERT_EQ(Carica(Sessione("3;4;")).Esito, EsitoCaricamento::Caricato);
    const auto& q3 = *job.Quesiti().Item(1);
    EXPECT_EQ(q3.RispostaCorretta, 3);
    EXPECT_EQ(q3.VisualRisposta(3), "Risposta 3.3");
    const auto& q4 = *job.Quesiti().Item(2);
    EXPECT_EQ(q4.RispostaCorretta, 3);
    EXPECT_EQ(q4.VisualRisposta(3), "Risposta 4.4");
    EXPECT_EQ(q4.VisualRisposta(4), "Risposta 4.3");
    EXPECT_EQ(q4.VisualRisposta(1), "Risposta 4.1");
}

// --- command-line path -------------------------------------------------------------

TEST(RisolviPercorsoSessione, UnNomeSenzaCartellaStaAccantoAlProgramma) {
    // A bare name is joined to the program folder. An absolute path, a path with a folder, and a
    // backslash path are returned as given.
    EXPECT_EQ(CCarteo::RisolviPercorsoSessione("qvprint.tmp", "/opt/zel7"),
              "/opt/zel7/qvprint.tmp");
    EXPECT_EQ(CCarteo::RisolviPercorsoSessione("/tmp/qvprint.tmp", "/opt/zel7"),
              "/tmp/qvprint.tmp");
    EXPECT_EQ(CCarteo::RisolviPercorsoSessione("sub/x.test", "/opt/zel7"), "sub/x.test");
    EXPECT_EQ(CCarteo::RisolviPercorsoSessione("C:\\temp\\qvprint.tmp", "/opt/zel7"),
              "C:\\temp\\qvprint.tmp");
}

// A bare session name, resolved against the program folder, loads like any other path.
TEST_F(Caricamento, SessioneCercataPerNomeNellaCartellaDelProgramma) {
    zel7test::ScriviFile(cartella / "qvprint.tmp", Sessione("5;"));
    const auto percorso = CCarteo::RisolviPercorsoSessione("qvprint.tmp", cartella.Path());
    EXPECT_EQ(job.CaricaQuesitiDaSessione(percorso, false).Esito, EsitoCaricamento::Caricato);
    EXPECT_EQ(Codici(job.Quesiti()), std::vector<int>{5});
}

} // namespace
