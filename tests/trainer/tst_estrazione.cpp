// EstraiQuesiti over the fixture bank in every order mode, language and
// topic; the exam quotas; the statistics file it opens.

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"

using namespace ModGlobal;
using namespace zel7test;

// Lets QTest data columns and QFETCH carry std::vector<int>, which the expected-identifier columns
// below use.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Gives the official identifiers of the extracted test in test order. When g_oQuesiti is null the
// result is empty, so a failed extraction compares equal to an empty expectation.
std::vector<int> IDs() {
    std::vector<int> v;
    if (g_oQuesiti)
        for (const QuesitoPtr& q : *g_oQuesiti)
            v.push_back(q->IDGazzetta);
    return v;
}

// Sorts a copy so that two lists can be compared as sets. Duplicates are kept, so a question
// extracted twice still makes the comparison fail.
std::vector<int> Ordinati(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Builds an inclusive range and skips the values in senza. For example, Intervallo(1201, 1212,
// {1207}) gives 11 identifiers. When da is greater than a the result is empty.
std::vector<int> Intervallo(int da, int a, std::set<int> senza = {}) {
    std::vector<int> v;
    for (int i = da; i <= a; ++i)
        if (!senza.count(i))
            v.push_back(i);
    return v;
}

// Concatenates the parts in the order given and keeps duplicates. Order matters wherever the
// result is compared without Ordinati.
std::vector<int> Unisci(std::initializer_list<std::vector<int>> parti) {
    std::vector<int> v;
    for (const auto& p : parti)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Writes the test settings into the globals, then clears and rebuilds the exam quota sets. Without
// the clear, quotas from an earlier call could pile up before the next extraction.
void Impostazioni(int ordine, int argomento, int numero, int idIniziale, const char* area) {
    g_nOrdine = ordine;
    g_nArgomento = argomento;
    g_nNumero = numero;
    g_nIDIniziale = idIniziale;
    g_sArea = area;
    AzzeraSetEsame();
    InizializzaEsame();
}

// Every question of the fixture that a test may offer: all but the
// cancelled 1207 and the languages other than `lettera` (the cancelled
// French question counts only for French).
std::vector<int> Offribili(char lettera) {
    // Builds the language-free part of the bank: 11 of topic 1 (1207 dropped), 10 from 101 to 110
    // and 14 from 2001 to 2014, which makes 35.
    std::vector<int> v =
        Unisci({Intervallo(1201, 1212, {1207}), Intervallo(101, 110), Intervallo(2001, 2014)});
    // Acts as a filter. Only the identifiers for the matching letter are appended, and a letter
    // outside the four adds nothing.
    for (char l : {'I', 'F', 'S', 'T'}) {
        if (l != lettera)
            continue;
        for (int id : IDLingua(l, 3))
            v.push_back(id);
    }
    return v;
}

// Opens the statistics file if it exists and creates it otherwise. A failed creation fails the
// test, but QVERIFY returns only from this helper.
void ScriviStatistica(const std::filesystem::path& file, int codice, cRecordSpec r) {
    cRecordBase rb;
    if (!rb.OpenExisting(file))
        QVERIFY(rb.CreateNew(file));
    rb.WriteRecord(codice, r);
}

// Maps an official identifier to its 1-based position in DomandeStandard. For example, the third
// entry gives 3. An unknown identifier gives 0.
int CodiceDi(int id) {
    const std::vector<cDomandaProva> d = DomandeStandard();
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d[i].nIDGazzetta == id)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

class tst_estrazione : public QObject {
    Q_OBJECT

private slots:
    // Gives every test a fresh fixed seed, so shuffles and random orders repeat the same way from
    // run to run.
    void init() { m_seme = std::make_unique<SemeFisso>(12345, true); }
    void cleanup() { m_seme.reset(); }

    // Which questions each mode offers (as a set), by topic, language, cut
    // and start identifier.
    void insiemi_data();
    void insiemi();

    void gazzettaInOrdineDiBanca();
    void gazzettaRendeAssolutoIlNumeroIniziale_data();
    void gazzettaRendeAssolutoIlNumeroIniziale();
    void nessunOrdineLasciaLaBancaConGliEsclusi();
    void esameIgnoraLArgomentoEMescola();
    void quoteSovrappostePrendonoOgniQuesitoUnaVolta();
    void ordiniDalleStatistiche();
    void risposteNellOrdineOriginale();
    void risposteMescolate();
    void rispostaDataAzzerata();
    void statisticheCreateSeMancanti();
    void statisticheEsistentiNonRicostruite();
    void statisticheImpossibiliLascianoIlTestEseguibile();
    void argomentoInesistenteNonDaNulla();
    void bancaMancanteDaTestVuoto();
    void messaggioErrore();
    void impostazioniDalParametro();

private:
    std::unique_ptr<SemeFisso> m_seme;
};

void tst_estrazione::insiemi_data() {
    QTest::addColumn<int>("ordine");
    QTest::addColumn<int>("argomento");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("area");
    QTest::addColumn<std::vector<int>>("attesi");

    // Fetched once, because every row for the language topic and the cancelled-French case reuses
    // them.
    const std::vector<int> fr = IDLingua('F', 3);
    const std::vector<int> en = IDLingua('I', 3);
    // Runs order modes 0 to 3 over the same five cases, since those modes change only the order,
    // never the set. insiemi compares the sets sorted.
    for (int ordine : {0, 1, 2, 3}) {
        const QByteArray o = QByteArray::number(ordine);
        QTest::newRow("ordine " + o + ", inglese, tutti")
            << ordine << 0 << 0 << "I" << Offribili('I');
        QTest::newRow("ordine " + o + ", francese, anche l'annullato francese")
            << ordine << 0 << 0 << "F" << Offribili('F');
        QTest::newRow("ordine " + o + ", argomento 1")
            << ordine << 1 << 0 << "I" << Intervallo(1201, 1212, {1207});
        // Asking for 30 from a topic of 11 must still give the 11, not fail or repeat questions.
        QTest::newRow("ordine " + o + ", 30 di un argomento di 11")
            << ordine << 1 << 30 << "I" << Intervallo(1201, 1212, {1207});
        // A lowercase "f" with topic 10 must still select the French questions, so this row covers
        // a lowercase area letter.
        QTest::newRow("ordine " + o + ", lingue in francese") << ordine << 10 << 0 << "f" << fr;
    }
    // With no language chosen, every language is offered. Only the cancelled French item, index 1
    // of IDLingua('F', 3), is left out alongside 1207.
    QTest::newRow("senza lingua nessun segno: solo gli annullati esclusi")
        << 0 << 0 << 0 << ""
        << Unisci({Intervallo(1201, 1212, {1207}),
                   Intervallo(101, 110),
                   Intervallo(2001, 2014),
                   en,
                   {IDLingua('F', 3)[0], IDLingua('F', 3)[2]},
                   IDLingua('S', 3),
                   IDLingua('T', 3)});
    QTest::newRow("solo errate, nessuna errata") << 4 << 0 << 0 << "I" << std::vector<int>{};
    // The exam mode ignores topic 1 here. The bank holds fewer than 70 offerable questions, so it
    // returns all of them.
    QTest::newRow("esame: tutta la banca, meno di 70") << 5 << 1 << 0 << "S" << Offribili('S');
}

void tst_estrazione::insiemi() {
    QFETCH(int, ordine);
    QFETCH(int, argomento);
    QFETCH(int, numero);
    QFETCH(QString, area);
    QFETCH(std::vector<int>, attesi);
    cAmbienteProva amb;
    // The temporary QByteArray lives until the end of this statement. g_sArea is a std::string, so
    // the assignment inside Impostazioni copies the text before the buffer goes away.
    Impostazioni(ordine, argomento, numero, 1, area.toLatin1().constData());

    const std::vector<std::string> errori = EstraiQuesiti(g_oImpostazioni);

    QVERIFY(errori.empty());
    QCOMPARE(Ordinati(IDs()), Ordinati(attesi));
}

void tst_estrazione::gazzettaInOrdineDiBanca() {
    cAmbienteProva amb;
    // Topic 0 with start 1500 skips everything below 1500, so the test begins at 2001 and keeps
    // bank order.
    Impostazioni(OrdineGazzetta, 0, 0, 1500, "T");
    EstraiQuesiti(g_oImpostazioni);
    // With all topics the start value is an absolute official number.
    QCOMPARE(IDs(), Unisci({Intervallo(2001, 2014), IDLingua('T', 3)}));
    // With all topics, the start value is already absolute and is left unchanged.
    QCOMPARE(g_nIDIniziale, 1500);
}

void tst_estrazione::gazzettaRendeAssolutoIlNumeroIniziale_data() {
    QTest::addColumn<int>("inizio");
    QTest::addColumn<int>("numero");
    QTest::addColumn<std::vector<int>>("attesi");
    QTest::addColumn<int>("inizioDopo");
    // Within a topic, a start below the topic's first identifier counts as a position. The fifth
    // question of 1201, 1202, 1203, 1204, 1205 … is 1205, and that absolute value is written back.
    QTest::newRow("5 = quinto del tema") << 5 << 0 << Intervallo(1205, 1212, {1207}) << 1205;
    QTest::newRow("1210 assoluto") << 1210 << 0 << Intervallo(1210, 1212) << 1210;
    // A start beyond the topic yields no questions and is kept as given.
    QTest::newRow("1500 oltre il tema") << 1500 << 0 << std::vector<int>{} << 1500;
    QTest::newRow("1 tutto il tema") << 1 << 0 << Intervallo(1201, 1212, {1207}) << 1;
    QTest::newRow("0 tutto il tema") << 0 << 0 << Intervallo(1201, 1212, {1207}) << 0;
    // Start 2 with a cut of 3 gives 1202, 1203 and 1204, and the start becomes 1202.
    QTest::newRow("taglio ai primi 3") << 2 << 3 << std::vector<int>{1202, 1203, 1204} << 1202;
}

void tst_estrazione::gazzettaRendeAssolutoIlNumeroIniziale() {
    QFETCH(int, inizio);
    QFETCH(int, numero);
    QFETCH(std::vector<int>, attesi);
    QFETCH(int, inizioDopo);
    cAmbienteProva amb;
    Impostazioni(OrdineGazzetta, 1, numero, inizio, "I");
    EstraiQuesiti(g_oImpostazioni);
    QCOMPARE(IDs(), attesi);
    QCOMPARE(g_nIDIniziale, inizioDopo);
}

void tst_estrazione::nessunOrdineLasciaLaBancaConGliEsclusi() {
    cAmbienteProva amb;
    // Order -1 returns the topic in bank order with the cancelled 1207 still present, unlike every
    // order mode above.
    Impostazioni(-1, 1, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    QCOMPARE(IDs(), Intervallo(1201, 1212));
}

void tst_estrazione::esameIgnoraLArgomentoEMescola() {
    // A bank big enough for the quota: 100 questions of topic 1.
    std::vector<cDomandaProva> d;
    for (int id = 1; id <= 100; ++id)
        d.push_back({id, 1 + id % 10, 1, 1});
    // The bank is replaced with 100 generated questions so that the 70-question exam quota can be
    // filled.
    cAmbienteProva amb(TestoBanca(ArgomentiStandard(), d));
    Impostazioni(OrdineEsame, 3, 0, 1, "I");

    EstraiQuesiti(g_oImpostazioni);
    const std::vector<int> primo = IDs();
    // The exam must give exactly 70 questions, all distinct and not in ascending order.
    QCOMPARE(primo.size(), std::size_t(70));
    QCOMPARE(std::set<int>(primo.begin(), primo.end()).size(), std::size_t(70));
    QVERIFY(!std::is_sorted(primo.begin(), primo.end()));
    // Several topics are present although topic 3 was chosen.
    std::set<int> argomenti;
    for (const QuesitoPtr& q : *g_oQuesiti)
        argomenti.insert(q->Argomento()->Codice);
    // Questions from more than one topic show that the chosen topic 3 was ignored.
    QVERIFY(argomenti.size() > 1);
}

void tst_estrazione::quoteSovrappostePrendonoOgniQuesitoUnaVolta() {
    cAmbienteProva amb;
    Impostazioni(OrdineEsame, 0, 0, 1, "I");
    // First quota: 5 of topic 1; second: any 8. The second must not repeat
    // the first's picks, and still deliver 8 of its own.
    AzzeraSetEsame();
    AggiungiSetEsame(1, 0, 5);
    AggiungiSetEsame(0, 0, 8);

    const std::vector<std::string> errori = EstraiQuesiti(g_oImpostazioni);

    QVERIFY(errori.empty());
    const std::vector<int> ids = IDs();
    // 5 + 8 = 13 questions, all distinct. The second quota must skip the first one's picks rather
    // than shrink.
    QCOMPARE(ids.size(), std::size_t(13));
    QCOMPARE(std::set<int>(ids.begin(), ids.end()).size(), std::size_t(13));
    const auto delTema1 =
        std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 1201 && id <= 1212; });
    // At least 5 questions are in topic 1, because the open quota may add more.
    QVERIFY(delTema1 >= 5);
}

void tst_estrazione::ordiniDalleStatistiche() {
    cAmbienteProva amb;
    const auto file = amb / "zel7.dat.rec";
    // 1203: marked wrong twice; 1205: marked wrong once; 1208 wrong once but
    // the mark removed; 1210 seen 5 times; every other question unseen.
    ScriviStatistica(file, CodiceDi(1203), {3, 0, 1, 2, 2});
    ScriviStatistica(file, CodiceDi(1205), {1, 0, 0, 1, 2});
    ScriviStatistica(file, CodiceDi(1208), {1, 0, 0, 1, 1});
    ScriviStatistica(file, CodiceDi(1210), {5, 0, 5, 0, 0});

    Impostazioni(OrdineSoloErrate, 1, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    // Only questions still marked wrong are kept, the twice-wrong 1203 before the once-wrong 1205.
    // 1208, whose mark was removed, is dropped.
    QCOMPARE(IDs(), (std::vector<int>{1203, 1205}));

    Impostazioni(OrdinePrimaErrate, 1, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    std::vector<int> ids = IDs();
    // The whole topic, 11 questions, with the wrong ones first and the most-seen 1210 last.
    QCOMPARE(ids.size(), std::size_t(11));
    QCOMPARE(std::vector<int>(ids.begin(), ids.begin() + 2), (std::vector<int>{1203, 1205}));
    QCOMPARE(ids.back(), 1210); // most seen last

    Impostazioni(OrdineMenoProposti, 1, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    ids = IDs();
    QCOMPARE(ids.back(), 1210);
    // 1203 has been seen 3 times, so it falls in the last two or three places, just before 1210,
    // which has been seen 5 times.
    QCOMPARE(ids[ids.size() - 2] == 1203 || ids[ids.size() - 3] == 1203, true);
}

void tst_estrazione::risposteNellOrdineOriginale() {
    cAmbienteProva amb;
    Impostazioni(OrdineCasuale, 0, 0, 1, "I");
    g_bDontMixAnswers = true;
    EstraiQuesiti(g_oImpostazioni);
    const std::vector<cDomandaProva> d = DomandeStandard();
    for (const QuesitoPtr& q : *g_oQuesiti) {
        const std::string id = std::to_string(q->IDGazzetta);
        // With mixing off, slot k shows the bank's answer k, for example "Risposta 1203.2" in slot
        // 2.
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(q->VisualRisposta(k), "Risposta " + id + "." + std::to_string(k));
        // Codice - 1 indexes DomandeStandard, the inverse of CodiceDi.
        QCOMPARE(q->RispostaCorretta, d[q->Codice - 1].nCorretta);
    }
}

void tst_estrazione::risposteMescolate() {
    cAmbienteProva amb;
    Impostazioni(OrdineCasuale, 0, 0, 1, "I");
    g_bDontMixAnswers = false;
    EstraiQuesiti(g_oImpostazioni);
    const std::vector<cDomandaProva> d = DomandeStandard();
    int spostate = 0;
    for (const QuesitoPtr& q : *g_oQuesiti) {
        const std::string id = std::to_string(q->IDGazzetta);
        // The correct text follows its slot wherever the shuffle put it.
        QCOMPARE(q->VisualRisposta(q->RispostaCorretta),
                 "Risposta " + id + "." + std::to_string(d[q->Codice - 1].nCorretta));
        // Counts questions whose first slot moved. Under the fixed seed at least one must move, or
        // the shuffle did nothing.
        if (q->VisualRisposta(1) != "Risposta " + id + ".1")
            ++spostate;
    }
    QVERIFY(spostate > 0);
}

void tst_estrazione::rispostaDataAzzerata() {
    cAmbienteProva amb;
    Impostazioni(OrdineCasuale, 0, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    // The document's objects are the test's: an answer given in one test
    // must be gone in the next extraction's objects.
    for (const QuesitoPtr& q : *g_oQuesiti) {
        // Each extraction must start from zero, because the objects are the same ones the document
        // holds.
        QCOMPARE(q->RispostaData, 0);
        // The same pointer proves the objects are shared with the document, not copied from it.
        QVERIFY(g_oDocumento->Quesiti().ItemByCodice(q->Codice).get() == q.get());
    }
}

void tst_estrazione::statisticheCreateSeMancanti() {
    cAmbienteProva amb;
    Impostazioni(OrdineCasuale, 0, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    QVERIFY(g_oRecordBase && g_oRecordBase->Initialized());
    // A missing statistics file is created with 20 bytes for each question in the bank.
    QCOMPARE(std::filesystem::file_size(amb / "zel7.dat.rec"),
             std::uintmax_t(DomandeStandard().size() * 20));
}

void tst_estrazione::statisticheEsistentiNonRicostruite() {
    cAmbienteProva amb;
    ScriviStatistica(amb / "zel7.dat.rec", 2, {7, 0, 3, 4, 2});
    Impostazioni(OrdineCasuale, 0, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    // A record at code 2 makes the file 2 × 20 = 40 bytes. That size remaining unchanged shows the
    // file was not rebuilt to the full bank.
    QCOMPARE(std::filesystem::file_size(amb / "zel7.dat.rec"), std::uintmax_t(40));
    // The values written beforehand survive the extraction.
    QCOMPARE(g_oRecordBase->ReadRecord(2), (cRecordSpec{7, 0, 3, 4, 2}));
}

void tst_estrazione::statisticheImpossibiliLascianoIlTestEseguibile() {
    cAmbienteProva amb;
    // A folder in the file's place can be neither made nor opened as a
    // file, whatever the user's rights.
    std::filesystem::create_directory(amb / "zel7.dat.rec");
    Impostazioni(OrdinePrimaErrate, 0, 0, 1, "I");
    const std::vector<std::string> errori = EstraiQuesiti(g_oImpostazioni);

    QVERIFY(errori.empty());
    // The record base object still exists but is not initialised. No errors are returned, and
    // every offerable question is extracted.
    QVERIFY(g_oRecordBase && !g_oRecordBase->Initialized());
    QCOMPARE(Ordinati(IDs()), Ordinati(Offribili('I')));
}

void tst_estrazione::argomentoInesistenteNonDaNulla() {
    cAmbienteProva amb;
    // There is no topic 11, so the test is empty and no error is required.
    Impostazioni(OrdineCasuale, 11, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    QVERIFY(IDs().empty());
}

void tst_estrazione::bancaMancanteDaTestVuoto() {
    cAmbienteProva amb;
    // Without the bank file, the list exists but is empty, so callers can check Empty() instead of
    // null.
    std::filesystem::remove(amb / "zel7.dat");
    Impostazioni(OrdineCasuale, 0, 0, 1, "I");
    EstraiQuesiti(g_oImpostazioni);
    QVERIFY(g_oQuesiti && g_oQuesiti->Empty());
}

void tst_estrazione::messaggioErrore() {
    // The detail is put in quotes inside the fixed uppercase message, which ends with a period.
    QCOMPARE(MessaggioErroreEstrazione("disco pieno"),
             std::string("ERRORE IN ESTRAZIONE DEI QUESITI (\"disco pieno\")."));
}

// main is defined here. The slot defined below is still run, because it is declared in the class
// and registered by moc.
QTEST_GUILESS_MAIN(tst_estrazione)
// The settings passed are the ones used: the current ones are neither read
// nor changed, and only the value passed gets the absolute start number.
void tst_estrazione::impostazioniDalParametro() {
    cAmbienteProva amb;
    // Sets the current settings to French, topic 1 and a cut of 5, which differ from the values
    // passed below, so any leak would show.
    Impostazioni(OrdineCasuale, 1, 5, 1, "F");
    const cImpostazioniTest correnti = g_oImpostazioni;
    cImpostazioniTest imp;
    imp.sArea = "I";
    imp.nArgomento = 2;
    imp.nOrdine = OrdineGazzetta;
    imp.nNumero = 3;
    imp.nIDIniziale = 4;
    imp.bDontMixAnswers = true;
    EstraiQuesiti(imp);
    // Topic 2 from position 4 with a cut of 3 gives 104, 105 and 106.
    QCOMPARE(IDs(), (std::vector<int>{104, 105, 106}));
    // The start position is rewritten as an absolute identifier only in the object passed.
    QCOMPARE(imp.nIDIniziale, 104);
    // The current settings are left exactly as they were.
    QVERIFY(g_oImpostazioni == correnti);
    // Answers kept in bank order, as the value passed says.
    const std::vector<cDomandaProva> d = DomandeStandard();
    for (const QuesitoPtr& q : *g_oQuesiti)
        QCOMPARE(q->RispostaCorretta, d[q->Codice - 1].nCorretta);
}

#include "tst_estrazione.moc"
