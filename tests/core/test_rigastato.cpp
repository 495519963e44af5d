// The state line's writer and reader agree: every state written reads back
// as itself, also as line 2 of a session and after "DOM:" in the log; and
// the reader takes each field by the rules its readers have always used.

#include "stats/filelog.h"
#include "stats/rigastato.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using ModRigaStato::Campo;
using ModRigaStato::cRigaStato;
using ModRigaStato::cStato;

cStato Stato(int nArgomento, int nOrdine, int nNumero, bool bMantieni, bool bErrori, int nOre,
             int nMinuti, int nPrimo) {
    cStato s;
    s.sDataOra = "05/03/2024 09:30:00";
    s.nArgomento = nArgomento;
    s.sFileDati = "zel7.dat";
    s.nOrdine = nOrdine;
    s.nNumero = nNumero;
    s.bDontMixAnswers = bMantieni;
    s.bRecordErrors = bErrori;
    s.nOre = nOre;
    s.nMinuti = nMinuti;
    s.nIDIniziale = nPrimo;
    return s;
}

TEST(RigaStato, WritesTheTenFieldsInOrder) {
    EXPECT_EQ(ModRigaStato::Scrivi(Stato(3, 1, 30, false, true, 0, 50, 1)),
              "05/03/2024 09:30:00|3|zel7.dat|1|30|False|True|0|50|1");
}

// Extremes of every number, both Booleans each way, every order mode.
TEST(RigaStato, ReadsBackWhatItWrote) {
    const cStato casi[] = {
        Stato(0, 0, 0, false, false, 0, 0, 0),
        Stato(10, 6, 70, true, true, 1, 45, 1201),
        Stato(INT_MAX, INT_MIN, -1, true, false, 99, 59, INT_MIN),
        Stato(-7, 5, INT_MAX, false, true, -3, -1, INT_MAX),
    };
    for (const cStato& s : casi) {
        const std::string riga = ModRigaStato::Scrivi(s);
        const cRigaStato letta(riga);
        ASSERT_EQ(letta.NumeroCampi(), ModRigaStato::kNumeroCampi) << riga;
        const auto stato = letta.Stato();
        ASSERT_TRUE(stato.has_value()) << riga;
        EXPECT_EQ(*stato, s) << riga;
        EXPECT_EQ(letta.FileDati(), s.sFileDati);
        // After "DOM:" the log reads it as an extraction line of that day.
        ModLog::cRisposta r;
        EXPECT_EQ(ModLog::AnalizzaRiga(ModLog::RigaEstrazione(riga), r),
                  ModLog::TipoRiga::Estrazione)
            << riga;
        EXPECT_EQ(r.nGiorno, ModLog::NumeroGiorno(2024, 3, 5));
        EXPECT_EQ(r.nSecondi, 9 * 3600 + 30 * 60);
    }
}

struct CasoCampo {
    const char* sTesto;
    std::optional<int> intero;
    std::optional<bool> booleano;
};

// The rules the session reader has always used: whole numbers with blanks
// and one "+", Booleans as words in any case or as numbers.
const CasoCampo kCampi[] = {
    {"12", 12, true},
    {" 12 ", 12, true},
    {"+7", 7, true},
    {"-4", -4, true},
    {"0", 0, false},
    {"2147483648", std::nullopt, true},
    {"1.5", std::nullopt, true},
    {"0.0", std::nullopt, false},
    {"++1", std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt},
    {"", std::nullopt, std::nullopt},
    {"dodici", std::nullopt, std::nullopt},
    {"True", std::nullopt, true},
    {"fALSE", std::nullopt, false},
    {"\tTrue\r", std::nullopt, true},
    {"Vero", std::nullopt, std::nullopt},
};

TEST(RigaStato, ReadsEachFieldByItsRules) {
    for (const CasoCampo& c : kCampi) {
        const std::string riga = std::string("d|") + c.sTesto + "|zel7.dat|0|0|" + c.sTesto;
        const cRigaStato letta(riga);
        EXPECT_EQ(letta.Intero(Campo::Argomento), c.intero) << '"' << c.sTesto << '"';
        EXPECT_EQ(letta.Booleano(Campo::DontMixAnswers), c.booleano) << '"' << c.sTesto << '"';
    }
}

// Short, long and odd lines: fields that are not there read as nothing,
// and a line that is not exactly ten readable fields gives no state.
TEST(RigaStato, MissingAndExtraFields) {
    const cRigaStato vuota("");
    EXPECT_EQ(vuota.NumeroCampi(), 1u);
    EXPECT_FALSE(vuota.Ha(Campo::Argomento));
    EXPECT_EQ(vuota.Testo(Campo::FileDati), "");
    EXPECT_FALSE(vuota.Intero(Campo::IDIniziale));
    EXPECT_FALSE(vuota.Stato());

    const cRigaStato corta("d|3| \tmio banco.dat\t ");
    EXPECT_TRUE(corta.Ha(Campo::FileDati));
    EXPECT_FALSE(corta.Ha(Campo::Ordine));
    EXPECT_EQ(corta.Testo(Campo::FileDati), " \tmio banco.dat\t ");
    EXPECT_EQ(corta.FileDati(), "mio banco.dat");

    const std::string dieci = ModRigaStato::Scrivi(Stato(1, 1, 1, true, true, 0, 0, 1));
    EXPECT_FALSE(cRigaStato(dieci + "|").Stato());
    EXPECT_EQ(cRigaStato(dieci + "|").NumeroCampi(), 11u);
    std::string rotta = dieci;
    rotta.replace(rotta.find("True"), 4, "Forse");
    EXPECT_FALSE(cRigaStato(rotta).Stato());
    EXPECT_EQ(cRigaStato(rotta).Testo(Campo::DontMixAnswers), "Forse");
}

} // namespace
