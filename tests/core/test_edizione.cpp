// A bank's own edition (ED:, ES:, EQ:, LG:), the built-in one it falls back
// to, the language marks by edition, the index of bank names, and the
// extraction by an edition's exam quotas.

#include "bank/banche.h"
#include "bank/documento.h"
#include "bank/edizione.h"
#include "estrazione/estrai.h"
#include "memoria/padronanza.h"
#include "data/lingue.h"
#include "bank/linguebanco.h"
#include "tests/core/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using zel7test::TempDir;

// A bank of `nArgomenti` topics with `nPerArgomento` questions each
// (official numbers 1, 2, ... in order), plain texts, then `righe`.
std::string Banco(int nArgomenti, int nPerArgomento, const std::vector<std::string>& righe = {}) {
    // All topic lines come first, so with N topics the lines passed in `righe` start at line N+1.
    // The parameterized Controlla test relies on this to know which line numbers to expect.
    std::string b;
    for (int t = 1; t <= nArgomenti; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\r\n";
    // The extra edition lines sit between the topic lines and the first question, so every loader
    // reads them before any question.
    for (const std::string& r : righe)
        b += r + "\r\n";
    // n counts across all topics, so topic t holds numbers (t-1)*nPerArgomento+1 to
    // t*nPerArgomento. For example, Banco(7, 30) puts topic 3 at 61-90, as a later test assumes.
    int n = 0;
    for (int t = 1; t <= nArgomenti; ++t)
        for (int i = 0; i < nPerArgomento; ++i) {
            ++n;
            // Each question is six CRLF lines: QI (its number n, then its topic t), QD and the
            // four answers R1-R4.
            b += "QI:" + std::to_string(n) + "," + std::to_string(t) + ",0,1\r\nQD:D\r\n"
                 "R1:A\r\nR2:B\r\nR3:C\r\nR4:D\r\n";
        }
    return b;
}

// EXPECT rather than ASSERT: gtest's ASSERT_* only works in functions returning void. A failed
// load is still reported, and the test goes on with whatever the document holds.
cDocumento Carica(const std::string& testo) {
    cDocumento doc;
    EXPECT_TRUE(doc.LoadFromBuffer(testo));
    return doc;
}

// A bank with no ED/ES/EQ/LG lines must not count as having its own edition. It must equal the
// built-in one built from TabellaLingue for its 10 topics.
TEST(Edizione, UnBancoSenzaRigheResta_LEdizioneIncorporata) {
    const cDocumento doc = Carica(Banco(10, 2));
    const cEdizione& e = doc.Edizione();
    EXPECT_FALSE(e.bPropria);
    EXPECT_EQ(e, cEdizione::Incorporata(TabellaLingue(), 10));
    EXPECT_EQ(e.nDomandeEsame, 70);
    EXPECT_EQ(e.nMinutiEsame, 45);
    // With no quotas, QuoteEsame returns a single set for topic 0, the whole bank, that fills all
    // 70 exam questions.
    EXPECT_EQ(e.QuoteEsame(), (std::vector<cSetEsame>{{0, 0, 70}}));
    // The letter table as blocks: every number keeps its letter.
    for (int id = Edizione::kPrimoIDLingue; id < Edizione::kPrimoIDLingue + Edizione::kNumeroIDLingue; ++id)
        ASSERT_EQ(e.Lingua(id), TabellaLingue()[static_cast<std::size_t>(id - Edizione::kPrimoIDLingue)]) << id;
    // Numbers just below or just above the language block range give 0, meaning no language
    // letter.
    EXPECT_EQ(e.Lingua(Edizione::kPrimoIDLingue - 1), 0);
    EXPECT_EQ(e.Lingua(Edizione::kPrimoIDLingue + Edizione::kNumeroIDLingue), 0);
    // The built-in edition accepts the 10-topic count it was built for and refuses 7.
    EXPECT_TRUE(e.ArgomentiAmmessi(10));
    EXPECT_FALSE(e.ArgomentiAmmessi(7));
}

// An own edition is read from its lines and must survive being written out and loaded again.
TEST(Edizione, LeRigheDiUnEdizionePropriaSiLeggonoESiRiscrivono) {
    const cDocumento doc =
        Carica(Banco(7, 3, {"ED:Concorso ANAC 2024", "ES:40,50", "EQ:1,0,10", "EQ:2,3,5",
                            "LG:7,I,19,20", "LG:7,f,21,21"}));
    const cEdizione& e = doc.Edizione();
    EXPECT_TRUE(e.bPropria);
    EXPECT_EQ(e.sNome, "Concorso ANAC 2024");
    EXPECT_EQ(e.nDomandeEsame, 40);
    EXPECT_EQ(e.nMinutiEsame, 50);
    // The quota list keeps the EQ lines as written, in file order, with nothing added.
    EXPECT_EQ(e.quote, (std::vector<cSetEsame>{{1, 0, 10}, {2, 3, 5}}));
    // What the quotas leave comes from the whole bank.
    EXPECT_EQ(e.QuoteEsame(), (std::vector<cSetEsame>{{1, 0, 10}, {2, 3, 5}, {0, 0, 25}}));
    // The lower-case letter of the second LG line is stored upper-case.
    EXPECT_EQ(e.lingue, (std::vector<cBloccoLingua>{{7, 'I', 19, 20}, {7, 'F', 21, 21}}));
    EXPECT_EQ(e.Lingua(20), 'I');
    EXPECT_EQ(e.Lingua(21), 'F');
    EXPECT_EQ(e.Lingua(18), 0);
    // The own edition accepts the seven topics of the bank it was read from.
    EXPECT_TRUE(e.ArgomentiAmmessi(7));

    // Saved and read again: the same edition.
    const std::optional<std::string> testo = doc.TestoFile();
    // TestoFile returns an empty optional on failure. ASSERT stops the test before an empty one is
    // dereferenced.
    ASSERT_TRUE(testo);
    // Reloading the written text must give an equal edition, so every field read above has to be
    // written back.
    EXPECT_EQ(Carica(*testo).Edizione(), e);
}

// An own edition with no LG lines must not fall back to the built-in language table. Choosing a
// language then marks no question.
TEST(Edizione, UnEdizionePropriaSenzaLingueNonEscludeNulla) {
    cDocumento doc = Carica(Banco(7, 2, {"ED:Senza lingue"}));
    EXPECT_FALSE(doc.Edizione().HaLingue());
    // ApplicaLingue changes the document's questions in place, which is why doc is not const here.
    ModLingue::ApplicaLingue(doc.Quesiti(), "F", doc.Edizione());
    for (const QuesitoPtr& q : doc.Quesiti())
        EXPECT_EQ(q->Difficolta, 0);
}

TEST(Edizione, LeLingueDiUnEdizionePropriaEscludonoLeAltre) {
    cDocumento doc = Carica(Banco(3, 4, {"ED:Con lingue", "LG:3,I,9,10", "LG:3,F,11,12"}));
    ModLingue::ApplicaLingue(doc.Quesiti(), "F", doc.Edizione());
    std::vector<int> esclusi;
    for (const QuesitoPtr& q : doc.Quesiti())
        if (q->Difficolta == 9)
            esclusi.push_back(q->IDGazzetta);
    EXPECT_EQ(esclusi, (std::vector<int>{9, 10}));
}

// Loading only the topic list must still read the edition lines that follow the topics.
TEST(Edizione, IlSoloElencoDegliArgomentiLeggeAncheLEdizione) {
    TempDir dir;
    zel7test::ScriviFile(dir / "b.dat", Banco(7, 2, {"ED:Nome", "ES:40,50", "EQ:1,0,10"}));
    cDocumento doc;
    ASSERT_TRUE(doc.LoadArgomentiFromText(dir / "b.dat"));
    EXPECT_EQ(doc.Argomenti().Count(), 7);
    EXPECT_TRUE(doc.Edizione().bPropria);
    EXPECT_EQ(doc.Edizione().nDomandeEsame, 40);
    // quote holds only the EQ line itself; the whole-bank remainder exists only in what QuoteEsame
    // returns.
    EXPECT_EQ(doc.Edizione().quote.size(), 1u);
}

// One case for Controlla: a printable name, the edition lines added to a 7-topic bank, and the
// expected messages in order.
struct Controllo {
    const char* nome;
    std::vector<std::string> righe;
    std::vector<std::string> attesi; // "riga N: start of the problem"
};

class ControllaEdizione : public testing::TestWithParam<Controllo> {};

// Controlla takes the whole bank text and its topic count and returns line-and-message pairs.
// Messages are matched by prefix only, so their tails may change freely.
TEST_P(ControllaEdizione, DiceOgniProblemaConLaSuaRiga) {
    const std::string testo = Banco(7, 1, GetParam().righe);
    std::vector<std::string> trovati;
    for (const auto& [riga, problema] : Edizione::Controlla(testo, 7))
        trovati.push_back("riga " + std::to_string(riga) + ": " + problema);
    // The sizes must match first, so the loop below never indexes past the end of attesi. On a
    // mismatch the whole list found is printed.
    ASSERT_EQ(trovati.size(), GetParam().attesi.size()) << testing::PrintToString(trovati);
    for (std::size_t i = 0; i < trovati.size(); ++i)
        EXPECT_TRUE(trovati[i].starts_with(GetParam().attesi[i])) << trovati[i];
}

// Topic lines are lines 1-7: the edition's lines start at line 8.
INSTANTIATE_TEST_SUITE_P(
    Righe, ControllaEdizione,
    testing::Values(
        Controllo{"Sane", {"ED:X", "ES:40,50", "EQ:1,0,10", "EQ:0,2,30", "LG:7,I,1,1"}, {}},
        Controllo{"None", {}, {}},
        Controllo{"QuotaOnMissingTopic", {"ED:X", "EQ:8,0,5"}, {"riga 9: EQ: l'argomento 8 non esiste"}},
        Controllo{"QuotasAboveExam",
                  {"ED:X", "ES:20,30", "EQ:1,0,15", "EQ:2,0,10"},
                  {"riga 11: EQ: le quote sommano 25 domande"}},
        Controllo{"QuotasAboveDefaultExam",
                  {"ED:X", "EQ:1,0,50", "EQ:2,0,30"},
                  {"riga 10: EQ: le quote sommano 80 domande"}},
        Controllo{"OverlappingLanguages",
                  {"ED:X", "LG:7,I,100,150", "LG:7,F,151,200", "LG:7,S,140,160"},
                  {"riga 11: LG: i numeri 140-160 si sovrappongono a quelli della riga 9",
                   "riga 11: LG: i numeri 140-160 si sovrappongono a quelli della riga 10"}},
        Controllo{"LanguageOnMissingTopic", {"ED:X", "LG:9,I,1,5"}, {"riga 9: LG: l'argomento 9 non esiste"}},
        Controllo{"Malformed",
                  {"ED:X", "ES:40", "EQ:1,x,2", "LG:7,Q,1,2", "LG:7,I,5,4", "ED:", "ES:0,10"},
                  {"riga 9: ES: servono due numeri", "riga 10: EQ: servono tre numeri",
                   "riga 11: LG: lingua Q sconosciuta", "riga 12: LG: intervallo 5-4",
                   "riga 13: ED: il nome del concorso \xC3\xA8 gi\xC3\xA0", "riga 14: ES: domande dell'esame 0"}},
        Controllo{"RepeatedExam", {"ED:X", "ES:40,50", "ES:30,50"}, {"riga 10: ES: l'esame \xC3\xA8 gi\xC3\xA0"}},
        Controllo{"LinesWithoutName", {"ES:40,50"}, {"riga 8: righe dell'edizione senza ED:"}}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- several banks ------------------------------------------------------------

TEST(Banche, IlNomeDiUnaBancaDiventaIlSuoFile) {
    // The name is lower-cased and given ".dat", and a name already ending in ".dat" is not
    // extended again.
    EXPECT_EQ(ModBanche::FileDaNome("ANAC2024"), "anac2024.dat");
    EXPECT_EQ(ModBanche::FileDaNome("inps_2025-b"), "inps_2025-b.dat");
    EXPECT_EQ(ModBanche::FileDaNome("x.dat"), "x.dat");
    for (const char* cattivo : {"", "-x", "../x", "a b", "a/b", "\xC3\xA8", ".dat",
                                "12345678901234567890123456789012345678901"})
        EXPECT_FALSE(ModBanche::FileDaNome(cattivo)) << cattivo;
    // The statistics file appends ".rec" to the whole file name, while the log file replaces
    // ".dat" with ".log".
    EXPECT_EQ(ModBanche::FileStatistiche("anac2024.dat"), "anac2024.dat.rec");
    EXPECT_EQ(ModBanche::FileRegistro("anac2024.dat"), "anac2024.log");
    EXPECT_EQ(ModBanche::FileRegistro("zel7.dat"), "zel7.log");
}

// Elenca lists the banks found in the data folder plus the distributed bank given by its own path.
TEST(Banche, ElencaLeBancheDellaCartellaELaDistribuita) {
    TempDir dati;
    TempDir programma;
    zel7test::ScriviFile(programma / "zel7.dat", Banco(10, 3));
    zel7test::ScriviFile(dati / "anac.dat", Banco(7, 2, {"ED:Concorso ANAC", "ES:40,50"}));
    zel7test::ScriviFile(dati / "altro.dat", Banco(3, 1));
    // The backup and the log sit next to anac.dat but are not banks, so only three entries are
    // expected.
    zel7test::ScriviFile(dati / "anac.dat.20260101-101010.bak", Banco(7, 2));
    zel7test::ScriviFile(dati / "anac.log", "DOM:x\r\n");
    // ScriviNome stores a display name for a file; its tab comes back as a space.
    ASSERT_TRUE(ModBanche::ScriviNome(dati.Path(), "altro.dat", "Prova\tcon tab"));

    // The first argument is the data folder and the second the distributed bank file, which lives
    // in another folder.
    const auto banche = ModBanche::Elenca(dati.Path(), programma / "zel7.dat");
    std::map<std::string, ModBanche::cBanca> perFile;
    for (const auto& b : banche)
        perFile[b.sFile] = b;
    ASSERT_EQ(perFile.size(), 3u);
    EXPECT_EQ(perFile["anac.dat"].sNome, "Concorso ANAC");
    EXPECT_EQ(perFile["anac.dat"].nArgomenti, 7);
    EXPECT_EQ(perFile["anac.dat"].nQuesiti, 14);
    EXPECT_EQ(perFile["anac.dat"].nDomandeEsame, 40);
    EXPECT_FALSE(perFile["anac.dat"].bLingue);
    // The data bank with a log file beside it reports a last use; the distributed bank reports
    // none.
    EXPECT_FALSE(perFile["anac.dat"].sUltimoUso.empty());
    EXPECT_EQ(perFile["altro.dat"].sNome, "Prova con tab");
    // The distributed bank has no edition lines, so it takes the built-in edition, and with it the
    // language table; anac.dat has its own edition without LG lines.
    EXPECT_EQ(perFile["zel7.dat"].sNome, ModBanche::kNomeDistribuita);
    EXPECT_TRUE(perFile["zel7.dat"].bLingue);
    EXPECT_TRUE(perFile["zel7.dat"].sUltimoUso.empty());
    // Sorted by name.
    EXPECT_EQ(banche.front().sFile, "zel7.dat");
    EXPECT_EQ(banche.back().sFile, "altro.dat");

    // A name removed falls back to the edition's.
    ASSERT_TRUE(ModBanche::ScriviNome(dati.Path(), "altro.dat", ""));
    EXPECT_TRUE(ModBanche::LeggiNomi(dati.Path()).empty());
}

// --- extraction by the edition -------------------------------------------------

TEST(EstrazioneEdizione, LEsameDiUnEdizionePropriaSegueLeSueQuote) {
    // A fixed seed makes the random draws repeatable from run to run.
    zel7test::SemeFisso seme(11, true);
    // Banco(7, 30) gives 210 questions, 30 per topic.
    cDocumento doc = Carica(Banco(7, 30, {"ED:X", "ES:40,50", "EQ:1,0,10", "EQ:2,0,10"}));
    ModEstrazione::cImpostazioniTest scelte;
    scelte.nOrdine = ModEstrazione::OrdineEsame;
    ModEstrazione::cContesto contesto;
    // The quotas given to the extraction are {1,0,10}, {2,0,10} and the whole-bank remainder
    // {0,0,20}.
    contesto.quote = doc.Edizione().QuoteEsame();
    const ModEstrazione::cEsito esito = ModEstrazione::Estrai(doc, scelte, contesto);
    EXPECT_TRUE(esito.errori.empty());
    ASSERT_EQ(esito.quesiti.Count(), 40);
    std::map<int, int> perArgomento;
    std::vector<int> codici;
    for (const QuesitoPtr& q : esito.quesiti) {
        ++perArgomento[q->Argomento()->Codice];
        codici.push_back(q->Codice);
    }
    // At least, not exactly: the 20 whole-bank questions may also fall in topics 1 and 2.
    EXPECT_GE(perArgomento[1], 10);
    EXPECT_GE(perArgomento[2], 10);
    // Sorting puts equal codes side by side, so adjacent_find sees any question drawn twice, for
    // example by a quota and again by the remainder.
    std::sort(codici.begin(), codici.end());
    EXPECT_EQ(std::adjacent_find(codici.begin(), codici.end()), codici.end()) << "repeated question";
}

// "Ripasso programmato" studies for the exam the user will sit. Here the
// quotas take a third of topics 1 and 2 and about a tenth of the others,
// so a fresh user's new questions must come from those two topics about
// four times as often as from any other (weighing every question alike
// gives each topic three of the first twenty).
TEST(EstrazioneEdizione, IlRipassoProgrammatoPesaIQuesitiComeLeQuoteDellEsame) {
    // Same bank and quotas as the exam test, but in review order with 20 questions.
    zel7test::SemeFisso seme(11, true);
    cDocumento doc = Carica(Banco(7, 30, {"ED:X", "ES:40,50", "EQ:1,0,10", "EQ:2,0,10"}));
    ModEstrazione::cImpostazioniTest scelte;
    scelte.nOrdine = ModEstrazione::OrdineRipasso;
    scelte.nNumero = 20;
    ModEstrazione::cContesto contesto;
    contesto.quote = doc.Edizione().QuoteEsame();
    // nOggi is the day number the review is computed for; no history is given here, so every
    // question is new.
    contesto.nOggi = 20000;
    const ModEstrazione::cEsito esito = ModEstrazione::Estrai(doc, scelte, contesto);
    EXPECT_TRUE(esito.errori.empty());
    ASSERT_EQ(esito.quesiti.Count(), 20);
    std::map<int, int> perArgomento;
    for (const QuesitoPtr& q : esito.quesiti)
        ++perArgomento[q->Argomento()->Codice];
    // Five or more against two or fewer leaves room for the random draw while still telling the
    // weighted order from an even one.
    EXPECT_GE(perArgomento[1], 5);
    EXPECT_GE(perArgomento[2], 5);
    for (int t = 3; t <= 7; ++t)
        EXPECT_LE(perArgomento[t], 2) << "argomento " << t;
}

// A topic the exam never draws from, studied on purpose, is ordered as if
// there were no quotas (weighing nothing, its reviews would all tie and
// come in a random order).
TEST(EstrazioneEdizione, IlRipassoDiUnArgomentoFuoriDalleQuoteNonPerdeIlSuoOrdine) {
    // Quotas of 20 and 20 take all 40 exam questions, so topic 3 has no share of the exam.
    cDocumento doc = Carica(Banco(7, 30, {"ED:X", "ES:40,50", "EQ:1,0,20", "EQ:2,0,20"}));
    // Topic 3 is 61-90: ten of its questions answered over the last days,
    // right and wrong, so that their gains differ.
    std::vector<ModMemoria::cEvento> eventi;
    // Question 61 is answered on day 19999 and question 70 on day 19990. The answer counts as
    // right unless the code is divisible by 3, so 63, 66 and 69 are wrong.
    for (int c = 61; c <= 70; ++c)
        eventi.push_back({20000 - 1 - (c - 61), c, c % 3 != 0});
    // The seed is set again inside each call, so both runs draw the same random numbers and differ
    // only in their quotas.
    const auto estrai = [&doc, &eventi](const std::vector<cSetEsame>& quote, int nSeme) {
        zel7test::SemeFisso seme(nSeme, true);
        ModEstrazione::cImpostazioniTest scelte;
        scelte.nOrdine = ModEstrazione::OrdineRipasso;
        // nArgomento restricts the review to topic 3.
        scelte.nArgomento = 3;
        scelte.nNumero = 10;
        ModEstrazione::cContesto contesto;
        contesto.quote = quote;
        contesto.nOggi = 20000;
        // The history comes from the event list above rather than from a stored record; the record
        // pointer is ignored.
        contesto.storico = [&eventi](const cDocumento& d, const cRecordBase*) {
            return ModMemoria::StoricoDaEventi(eventi, d, nullptr, false);
        };
        std::vector<int> codici;
        for (const QuesitoPtr& q : ModEstrazione::Estrai(doc, scelte, contesto).quesiti)
            codici.push_back(q->Codice);
        return codici;
    };
    // The run without quotas gives the reference order that the run with the edition's quotas must
    // repeat exactly.
    const std::vector<int> senzaQuote = estrai({}, 3);
    ASSERT_EQ(senzaQuote.size(), 10u);
    EXPECT_EQ(estrai(doc.Edizione().QuoteEsame(), 3), senzaQuote);
}

} // namespace
