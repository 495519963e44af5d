// The log's writer and reader agree: every line the writer makes, appended
// to a file, comes back through the reader as what was written (the answer's
// code, outcome, day and time; an extraction counted as one), whatever the
// date; a log that cannot be appended to says so and throws nothing.

#include "stats/filelog.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using zel7test::LeggiFile;
using zel7test::TempDir;

struct Caso {
    ModLog::cDataOra quando;
    const char* sTesto;
};

// Dates where a formatter and a parser may disagree: padding, leap days,
// the end of a year and of a day, years around the 400-year rule.
const Caso kDate[] = {
    {{2025, 1, 2, 3, 4, 5}, "02/01/2025 03:04:05"},
    {{2024, 2, 29, 12, 0, 0}, "29/02/2024 12:00:00"},
    {{2000, 2, 29, 0, 0, 0}, "29/02/2000 00:00:00"},
    {{1999, 12, 31, 23, 59, 59}, "31/12/1999 23:59:59"},
    {{2100, 3, 1, 8, 30, 0}, "01/03/2100 08:30:00"},
    {{1970, 1, 1, 0, 0, 1}, "01/01/1970 00:00:01"},
};

TEST(FileLog, DateTextAsTheLinesCarryIt) {
    for (const Caso& c : kDate)
        EXPECT_EQ(ModLog::TestoDataOra(c.quando), c.sTesto);
}

TEST(FileLog, LinesAsWritten) {
    EXPECT_EQ(ModLog::RigaRisposta({2025, 1, 2, 3, 4, 5}, 1207, true),
              "DOM:02/01/2025 03:04:05|1207|1");
    EXPECT_EQ(ModLog::RigaRisposta({2025, 1, 2, 3, 4, 5}, 9, false), "DOM:02/01/2025 03:04:05|9|0");
    EXPECT_EQ(ModLog::RigaEstrazione("uno|due"), "DOM:uno|due");
}

TEST(FileLog, WrittenLinesReadBack) {
    TempDir dir;
    const auto percorso = dir / "zel7.log";
    std::vector<ModLog::cRisposta> scritte;
    int nCodice = 1;
    for (const Caso& c : kDate) {
        // An extraction line before each answer, with a state line as the
        // trainer writes it: the date first, nine fields after it.
        const std::string sStato =
            ModLog::TestoDataOra(c.quando) + "|3|zel7.dat|1|30|False|True|0|45|1";
        ASSERT_TRUE(ModLog::AggiungiRiga(percorso, ModLog::RigaEstrazione(sStato)));
        const bool bEsatta = nCodice % 2 == 0;
        ASSERT_TRUE(ModLog::AggiungiRiga(percorso, ModLog::RigaRisposta(c.quando, nCodice, bEsatta)));
        ModLog::cRisposta r;
        r.nGiorno = ModLog::NumeroGiorno(c.quando.nAnno, c.quando.nMese, c.quando.nGiorno);
        r.nSecondi = c.quando.nOra * 3600 + c.quando.nMinuto * 60 + c.quando.nSecondo;
        r.nCodice = nCodice;
        r.bEsatta = bEsatta;
        scritte.push_back(r);
        nCodice = nCodice * 7 + 1; // up to six digits
    }
    EXPECT_EQ(LeggiFile(percorso).substr(0, 4), "DOM:");
    EXPECT_EQ(LeggiFile(percorso).substr(LeggiFile(percorso).size() - 2), "\r\n");

    std::vector<ModLog::cRisposta> lette;
    const ModLog::cRiepilogoLog r = ModLog::LeggiLog(
        percorso, [&lette](const ModLog::cRisposta& x) { lette.push_back(x); });
    EXPECT_TRUE(r.bAperto);
    EXPECT_EQ(r.nEstrazioni, static_cast<std::int64_t>(std::size(kDate)));
    // The first extraction in file order, not the earliest date written.
    EXPECT_EQ(r.nGiornoPrimaEstrazione, ModLog::NumeroGiorno(2025, 1, 2));
    EXPECT_EQ(r.nScartate, 0);
    ASSERT_EQ(lette.size(), scritte.size());
    std::int64_t nEsatte = 0;
    for (std::size_t i = 0; i < lette.size(); ++i) {
        SCOPED_TRACE(kDate[i].sTesto);
        EXPECT_EQ(lette[i].nGiorno, scritte[i].nGiorno);
        EXPECT_EQ(lette[i].nSecondi, scritte[i].nSecondi);
        EXPECT_EQ(lette[i].nCodice, scritte[i].nCodice);
        EXPECT_EQ(lette[i].bEsatta, scritte[i].bEsatta);
        nEsatte += scritte[i].bEsatta ? 1 : 0;
        // The day number gives the written date back.
        int a = 0, m = 0, g = 0;
        ModLog::DataDaNumero(lette[i].nGiorno, a, m, g);
        EXPECT_EQ(a, kDate[i].quando.nAnno);
        EXPECT_EQ(m, kDate[i].quando.nMese);
        EXPECT_EQ(g, kDate[i].quando.nGiorno);
    }
    EXPECT_EQ(r.nRisposte, static_cast<std::int64_t>(scritte.size()));
    EXPECT_EQ(r.nEsatte, nEsatte);
}

TEST(FileLog, WithoutExtractionLinesNoFirstExtractionDay) {
    ModLog::cLettoreLog lettore;
    const std::string testo = "DOM:02/01/2025 03:04:05|12|1\r\nDOM:rotta|1|2|3|4|5|6|7|8|9\r\n";
    lettore.Aggiungi(testo.data(), testo.size());
    lettore.Fine();
    EXPECT_EQ(lettore.Riepilogo().nRisposte, 1);
    EXPECT_FALSE(lettore.Riepilogo().nGiornoPrimaEstrazione.has_value());
}

// Many answers of one day, fed to the streaming reader one byte at a time:
// a line split anywhere is still one line, and the day the reader remembers
// from the line before never hides a line's own time.
TEST(FileLog, ByteByByteSameDay) {
    std::string testo;
    const auto quando = [](int i) {
        return ModLog::cDataOra{2025, 3, 1 + i / 5, i % 24, i, 59 - i};
    };
    for (int i = 0; i < 40; ++i)
        testo += ModLog::RigaRisposta(quando(i), 100 + i, i % 3 == 0) + "\r\n";
    std::vector<ModLog::cRisposta> lette;
    ModLog::cLettoreLog lettore([&lette](const ModLog::cRisposta& x) { lette.push_back(x); });
    for (char c : testo)
        lettore.Aggiungi(&c, 1);
    lettore.Fine();
    ASSERT_EQ(lette.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const ModLog::cRisposta& r = lette[static_cast<std::size_t>(i)];
        const ModLog::cDataOra d = quando(i);
        EXPECT_EQ(r.nCodice, 100 + i);
        EXPECT_EQ(r.nGiorno, ModLog::NumeroGiorno(2025, 3, d.nGiorno));
        EXPECT_EQ(r.nSecondi, d.nOra * 3600 + d.nMinuto * 60 + d.nSecondo);
        EXPECT_EQ(r.bEsatta, i % 3 == 0);
    }
    EXPECT_EQ(lettore.Riepilogo().nScartate, 0);
}

TEST(FileLog, AppendThatFailsSaysSo) {
    TempDir dir;
    // A folder in the log's place cannot be appended to, whatever the rights.
    std::filesystem::create_directory(dir / "zel7.log");
    EXPECT_FALSE(ModLog::AggiungiRiga(dir / "zel7.log", "DOM:persa"));
    EXPECT_FALSE(ModLog::AggiungiRiga(dir / "manca" / "zel7.log", "DOM:persa"));
}

} // namespace

// Lines may end in LF, CR LF or CR alone: the same log reads the same,
// whichever the end and however the bytes are cut into pieces.
TEST(LettoreLog, AnyLineEndReadsTheSame) {
    const std::vector<std::string> righe = {
        "DOM:10/03/2025 09:00:00|1|zel7.dat|0|30|False|True|0|0|1", "DOM:10/03/2025 09:01:00|12|1",
        "DOM:11/03/2025 09:01:00|13|0", "non valida", "DOM:12/03/2025 09:01:00|14|1"};
    ModLog::cRiepilogoLog attesa;
    bool bPrima = true;
    for (const char* fine : {"\n", "\r\n", "\r"}) {
        std::string s;
        for (const std::string& r : righe)
            s += r + fine;
        for (std::size_t pezzo : {s.size(), std::size_t{1}, std::size_t{7}}) {
            ModLog::cLettoreLog l;
            for (std::size_t i = 0; i < s.size(); i += pezzo)
                l.Aggiungi(s.data() + i, std::min(pezzo, s.size() - i));
            l.Fine();
            const ModLog::cRiepilogoLog& r = l.Riepilogo();
            EXPECT_EQ(r.nRisposte, 3) << "end " << (fine[0] == '\n' ? "LF" : fine[1] ? "CRLF" : "CR");
            EXPECT_EQ(r.nEsatte, 2);
            EXPECT_EQ(r.nEstrazioni, 1);
            EXPECT_EQ(r.nScartate, 1);
            if (bPrima)
                attesa = r;
            bPrima = false;
            EXPECT_EQ(r.giorni.size(), attesa.giorni.size());
        }
    }
}

// What became of the file: read, missing, or something else in its place.
TEST(LettoreLog, SaysWhatTheFileWas) {
    zel7test::TempDir dir;
    EXPECT_EQ(ModLog::LeggiLog(dir / "manca.log").stato, ModLog::eStatoFile::Mancante);
    EXPECT_EQ(ModLog::LeggiLog(dir.Path()).stato, ModLog::eStatoFile::NonRegolare);
    zel7test::ScriviFile(dir / "ok.log", "DOM:10/03/2025 09:01:00|12|1\r");
    const ModLog::cRiepilogoLog r = ModLog::LeggiLog(dir / "ok.log");
    EXPECT_EQ(r.stato, ModLog::eStatoFile::Letto);
    EXPECT_EQ(r.nRisposte, 1);
#ifndef _WIN32
    EXPECT_EQ(ModLog::LeggiLog("/dev/zero").stato, ModLog::eStatoFile::NonRegolare);
#endif
}
