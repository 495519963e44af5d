// The log reader: which lines are answers, which are extraction lines and
// which are damage; the same totals however the file is cut into pieces;
// line ends; a truncated last line; overlong and binary garbage; a missing
// file.

#include "stats/filelog.h"
#include "tests/core/support/testsupport.h"

#include <QTest>

#include <fstream>
#include <string>

using namespace ModLog;

// Registers TipoRiga with Qt's metatype system, so the data table can hold it in a column and
// testRiga can QFETCH it.
Q_DECLARE_METATYPE(ModLog::TipoRiga)

namespace {

// Wrapper over NumeroGiorno. The checks below pin it as a day count where 1 January 1970 is 0 and
// earlier dates are negative.
int Giorno(int a, int m, int g) {
    return NumeroGiorno(a, m, g);
}

// The reference result: the whole text goes in one Aggiungi call, then Fine. The split feeds in
// testPezziQualsiasi must match it. The piece test expects its last line, which has no line end,
// to be counted, so Fine must settle that line.
cRiepilogoLog InUnPezzo(const std::string& s) {
    cLettoreLog l;
    l.Aggiungi(s.data(), s.size());
    l.Fine();
    return l.Riepilogo();
}

// Compares the four totals and, for each day, answers and correct answers. The map sizes are
// checked first, so finding every day of a in b with equal counts also means b has no extra days.
bool Uguali(const cRiepilogoLog& a, const cRiepilogoLog& b) {
    if (a.nRisposte != b.nRisposte || a.nEsatte != b.nEsatte || a.nEstrazioni != b.nEstrazioni ||
        a.nScartate != b.nScartate || a.giorni.size() != b.giorni.size())
        return false;
    for (const auto& [g, v] : a.giorni) {
        const auto it = b.giorni.find(g);
        if (it == b.giorni.end() || it->second.nRisposte != v.nRisposte ||
            it->second.nEsatte != v.nEsatte)
            return false;
    }
    return true;
}

} // namespace

class TestLetturaLog : public QObject {
    Q_OBJECT
private slots:
    void testNumeroGiorno() {
        QCOMPARE(Giorno(1970, 1, 1), 0);
        QCOMPARE(Giorno(1969, 12, 31), -1);
        // 2024 is divisible by 4, so 29 February exists and the gap is 2 days. 2000 is a century
        // year divisible by 400, so it leaps. 2100 is divisible by 100 but not 400, so it does
        // not.
        QCOMPARE(Giorno(2024, 3, 1) - Giorno(2024, 2, 28), 2); // leap year
        QCOMPARE(Giorno(2023, 3, 1) - Giorno(2023, 2, 28), 1);
        QCOMPARE(Giorno(2000, 3, 1) - Giorno(2000, 2, 28), 2);
        QCOMPARE(Giorno(2100, 3, 1) - Giorno(2100, 2, 28), 1);
        // Round trip over negative, zero and large day numbers: DataDaNumero followed by
        // NumeroGiorno must give back the same n.
        for (int n : {-800000, -1, 0, 19787, 60000, 2932896}) {
            int a = 0, m = 0, g = 0;
            DataDaNumero(n, a, m, g);
            QCOMPARE(Giorno(a, m, g), n);
        }
    }

    void testRiga_data() {
        QTest::addColumn<QByteArray>("riga");
        QTest::addColumn<ModLog::TipoRiga>("tipo");
        QTest::addColumn<int>("giorno");
        QTest::addColumn<int>("codice");
        QTest::addColumn<bool>("esatta");

        const int g5 = Giorno(2024, 3, 5);
        // Day, code and outcome default to 0, 0 and false for rows that are not answers; testRiga
        // reads those columns only for Risposta rows.
        const auto r = [](const char* nome, const QByteArray& riga, TipoRiga t, int g = 0,
                          int c = 0,
                          bool e = false) { QTest::newRow(nome) << riga << t << g << c << e; };
        r("esatta", "DOM:05/03/2024 09:30:00|12|1", TipoRiga::Risposta, g5, 12, true);
        r("errata", "DOM:05/03/2024 09:30:00|12|0", TipoRiga::Risposta, g5, 12, false);
        // A trailing \r left over from a CRLF line end is accepted and does not spoil the outcome
        // field.
        r("con CR", "DOM:05/03/2024 09:30:00|7|1\r", TipoRiga::Risposta, g5, 7, true);
        r("cifre singole", "DOM:5/3/2024 9:30|7|0", TipoRiga::Risposta, g5, 7, false);
        r("29 febbraio bisestile", "DOM:29/02/2024 23:59:59|1|1", TipoRiga::Risposta,
          Giorno(2024, 2, 29), 1, true);
        r("codice grande", "DOM:31/12/2026 00:00:00|123456789|1", TipoRiga::Risposta,
          Giorno(2026, 12, 31), 123456789, true);
        // An extraction line has nine fields after the date. The "estrazione corta" row, with one
        // field fewer, is invalid.
        r("estrazione", "DOM:05/03/2024 09:30:00|3|zel7.dat|1|30|False|True|0|50|1",
          TipoRiga::Estrazione);
        r("estrazione con CR", "DOM:05/03/2024 09:30:00|0|zel7.dat|5|0|True|True|0|45|1\r",
          TipoRiga::Estrazione);
        // The date is checked against the calendar, not just field by field: 29 February needs a
        // leap year, and April has 30 days.
        r("29 febbraio non bisestile", "DOM:29/02/2023 10:00:00|1|1", TipoRiga::NonValida);
        r("31 aprile", "DOM:31/04/2024 10:00:00|1|1", TipoRiga::NonValida);
        r("mese 13", "DOM:05/13/2024 10:00:00|1|1", TipoRiga::NonValida);
        r("ora 24", "DOM:05/03/2024 24:00:00|1|1", TipoRiga::NonValida);
        r("minuti 60", "DOM:05/03/2024 10:60:00|1|1", TipoRiga::NonValida);
        r("anno corto", "DOM:05/03/24 10:00:00|1|1", TipoRiga::NonValida);
        r("data vuota", "DOM:|1|1", TipoRiga::NonValida);
        r("codice zero", "DOM:05/03/2024 10:00:00|0|1", TipoRiga::NonValida);
        r("codice negativo", "DOM:05/03/2024 10:00:00|-3|1", TipoRiga::NonValida);
        r("codice con spazio", "DOM:05/03/2024 10:00:00|1 2|1", TipoRiga::NonValida);
        // Ten digits are refused, while the nine-digit code in the "codice grande" row is
        // accepted.
        r("codice troppo lungo", "DOM:05/03/2024 10:00:00|9999999999|1", TipoRiga::NonValida);
        r("esito 2", "DOM:05/03/2024 10:00:00|12|2", TipoRiga::NonValida);
        // Truncated answers are invalid instead of being counted with a guessed outcome.
        r("esito vuoto (troncata)", "DOM:05/03/2024 10:00:00|12|", TipoRiga::NonValida);
        r("senza esito (troncata)", "DOM:05/03/2024 10:00:00|12", TipoRiga::NonValida);
        r("troncata nella data", "DOM:05/03/2024 10:0", TipoRiga::NonValida);
        r("campo in più", "DOM:05/03/2024 10:00:00|12|1|", TipoRiga::NonValida);
        r("estrazione corta", "DOM:05/03/2024 10:00:00|3|zel7.dat|1|30|False|True|0|50",
          TipoRiga::NonValida);
        r("prefisso minuscolo", "dom:05/03/2024 10:00:00|12|1", TipoRiga::NonValida);
        r("spazio iniziale", " DOM:05/03/2024 10:00:00|12|1", TipoRiga::NonValida);
        r("vuota", "", TipoRiga::NonValida);
        // The length 11 is given explicitly because the literal holds NUL bytes, and building from
        // a bare char pointer would stop at the first one.
        r("binaria", QByteArray("DOM:\0\xff\x01|\0|1", 11), TipoRiga::NonValida);
    }

    void testRiga() {
        QFETCH(QByteArray, riga);
        QFETCH(ModLog::TipoRiga, tipo);
        cRisposta r;
        // The view is built from the pointer and the size, so embedded NULs reach AnalizzaRiga
        // too.
        QCOMPARE(AnalizzaRiga(
                     std::string_view(riga.constData(), static_cast<std::size_t>(riga.size())), r),
                 tipo);
        // The parsed fields are only meaningful for answer lines, so only those are compared.
        if (tipo == TipoRiga::Risposta) {
            QTEST(r.nGiorno, "giorno");
            QTEST(r.nCodice, "codice");
            QTEST(r.bEsatta, "esatta");
        }
    }

    // Whatever the pieces the file arrives in, the totals are the same.
    void testPezziQualsiasi() {
        // Tally: there are five good answers, at 09:30:10, 09:31:10, 23:59:59, 00:00:00 and
        // 00:00:01, of which three are correct. There is one extraction. Two lines are scrapped:
        // the bad hour and "rumore". The blank line counts as neither. Day 5 therefore gets 3
        // answers with 2 correct, and day 6 gets 2 with 1 correct.
        const std::string s = "DOM:05/03/2024 09:30:00|3|zel7.dat|1|30|False|True|0|50|1\r\n"
                              "DOM:05/03/2024 09:30:10|12|1\r\n"
                              "DOM:05/03/2024 09:31:10|13|0\n"
                              "DOM:05/03/2024 25:31:10|13|0\r\n" // bad hour, same date
                              "\r\n"
                              "rumore\r\n"
                              "DOM:05/03/2024 23:59:59|14|1\r\n"
                              "DOM:06/03/2024 00:00:00|15|1\r\n"
                              "DOM:06/03/2024 00:00:01|15|0"; // last line without line end
        const cRiepilogoLog intero = InUnPezzo(s);
        QCOMPARE(intero.nRisposte, 5);
        QCOMPARE(intero.nEsatte, 3);
        QCOMPARE(intero.nEstrazioni, 1);
        QCOMPARE(intero.nScartate, 2);
        QCOMPARE(intero.giorni.size(), std::size_t(2));
        QCOMPARE(intero.giorni.at(Giorno(2024, 3, 5)).nRisposte, 3);
        QCOMPARE(intero.giorni.at(Giorno(2024, 3, 5)).nEsatte, 2);
        QCOMPARE(intero.giorni.at(Giorno(2024, 3, 6)).nRisposte, 2);
        QCOMPARE(intero.giorni.at(Giorno(2024, 3, 6)).nEsatte, 1);

        // Every cut from 0 to the full size is tried. This includes an empty first or second piece
        // and cuts between \r and \n.
        for (std::size_t taglio = 0; taglio <= s.size(); ++taglio) {
            cLettoreLog l;
            l.Aggiungi(s.data(), taglio);
            l.Aggiungi(s.data() + taglio, s.size() - taglio);
            l.Fine();
            QVERIFY2(Uguali(l.Riepilogo(), intero), qPrintable(QString::number(taglio)));
        }
        cLettoreLog unoAllaVolta;
        // One byte per call, so every line is assembled across many calls.
        for (char c : s)
            unoAllaVolta.Aggiungi(&c, 1);
        unoAllaVolta.Fine();
        QVERIFY(Uguali(unoAllaVolta.Riepilogo(), intero));
    }

    // A cut in the middle of the last answer: that line is dropped, the
    // others count.
    void testUltimaRigaTroncata() {
        const std::string completa = "DOM:05/03/2024 09:30:10|12|1\r\nDOM:05/03/2024 09:30:20|13|1";
        // n runs down from one short of the full text to one byte past the start of the second
        // line. Each prefix therefore keeps a partial second line, which must be scrapped while
        // the first line still counts.
        for (std::size_t n = completa.size() - 1; n > completa.find('\n') + 1; --n) {
            const cRiepilogoLog r = InUnPezzo(completa.substr(0, n));
            QCOMPARE(r.nRisposte, 1);
            QCOMPARE(r.nScartate, 1);
        }
        // With nothing cut, the second line counts even without a line end.
        QCOMPARE(InUnPezzo(completa).nRisposte, 2);
    }

    // A line far longer than any the trainer writes is skipped without being
    // kept, and the reader goes on with the next line.
    void testRigaEnorme() {
        // Expected result: two answers with one correct. The two scrapped lines are the block of
        // 'x' and the trailing run of NULs, which has no line end and is settled by Fine.
        std::string s = "DOM:05/03/2024 09:30:10|12|1\n";
        s += std::string(5'000'000, 'x');
        s += "\nDOM:05/03/2024 09:30:20|13|0\n";
        s += std::string(1000, '\0');
        cLettoreLog l;
        // 4096-byte chunks make the long line span over a thousand calls. std::min trims the final
        // chunk.
        for (std::size_t i = 0; i < s.size(); i += 4096)
            l.Aggiungi(s.data() + i, std::min<std::size_t>(4096, s.size() - i));
        l.Fine();
        QCOMPARE(l.Riepilogo().nRisposte, 2);
        QCOMPARE(l.Riepilogo().nEsatte, 1);
        QCOMPARE(l.Riepilogo().nScartate, 2);
    }

    void testFile() {
        zel7test::TempDir dir;
        // A file that cannot be opened gives bAperto false and zero counts, not an error.
        QVERIFY(!LeggiLog(dir / "manca.log").bAperto);
        QCOMPARE(LeggiLog(dir / "manca.log").nRisposte, 0);
        // A folder in place of the file reads as an empty log.
        QCOMPARE(LeggiLog(dir.Path()).nRisposte, 0);

        {
            // Binary mode writes "\r\n" exactly as given. Days cycle 1 to 9 and codes run 1 to
            // 3000. The bool is streamed as 1 or 0, and i % 3 == 0 holds for 1000 of the 3000
            // values.
            std::ofstream f(dir / "zel7.log", std::ios::binary);
            for (int i = 0; i < 3000; ++i)
                f << "DOM:0" << (1 + i % 9) << "/01/2025 10:00:00|" << (i + 1) << '|'
                  << (i % 3 == 0) << "\r\n";
            // A truncated final line adds the single scrapped line.
            f << "DOM:09/01/2025 10:0";
        }
        const cRiepilogoLog r = LeggiLog(dir / "zel7.log");
        QVERIFY(r.bAperto);
        QCOMPARE(r.nRisposte, 3000);
        QCOMPARE(r.nEsatte, 1000);
        QCOMPARE(r.nScartate, 1);
        QCOMPARE(r.giorni.size(), std::size_t(9));
        // Day 1 takes i with i % 9 == 0, that is 0, 9, and so on up to 2997: 333 steps plus 1
        // gives 334.
        QCOMPARE(r.giorni.at(Giorno(2025, 1, 1)).nRisposte, 334);
    }
};

QTEST_GUILESS_MAIN(TestLetturaLog)
#include "tst_letturalog.moc"
