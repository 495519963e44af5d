// Session files and the print hand-off: saving a test and resuming it over a
// fresh extraction, every refusal of an outside file, the hand-off file's
// bytes and folder, and the printer's command.
//
// The fixture bank (BancaSessioni) has the edition's ten topics and four
// answers per question; codes 1-32 are topic 1 (official numbers
// 1001-1032), 33-36 topic 2 (1201, 1202, 1203, 1207), 37-38 topic 3 (38
// cancelled), 39-40 topic 10 (the first English and French numbers).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/orologio.h"
#include "trainer/logic/sessione.h"
#include "trainer/logic/sistema.h"
#include "trainer/logic/testoqt.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/sessione_ui.h"

using namespace ModGlobal;
using ModSessione::EsitoSessione;

namespace {

// Failure messages built from this prefix are checked only by their start, their length and their
// final full stop, because the detail after it comes from the load itself.
const QString kPrefissoCaricamento =
    QStringLiteral("Errore inaspettato nel caricamento della sessione: ");
// The save-side prefix, checked the same way in registrazioneFallitaAvvisa.
const QString kPrefissoRegistrazione =
    QStringLiteral("Errore inaspettato nella registrazione della sessione: ");

#ifdef Q_OS_UNIX
// True when `percorso` is a real folder (not a link) of this user that
// only its owner may enter (rwx------).
bool SoloDelProprietario(const QString& percorso) {
    // QFileInfo is built before the flags are read, but both look at the same path, so a link here
    // is caught by isSymLink below.
    const QFileInfo info(percorso);
    // The "User" flags repeat the owner's for the user running the test.
    const auto permessi = QFile::permissions(percorso) &
                          ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // The masked permissions must equal exactly rwx for the owner, so any group or other bit makes
    // the check fail, and so does any missing owner bit.
    return info.isDir() && !info.isSymLink() &&
           static_cast<long long>(info.ownerId()) == Sistema::IdUtente() &&
           permessi == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
#endif

// Returns an empty array when the file cannot be opened, so a comparison against expected bytes
// fails instead of stopping the test.
QByteArray Leggi(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY inside a void helper returns only from the helper. QTest has already recorded the
// failure, and the calling test runs on.
void Scrivi(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

// Joins the lines with CRLF after each one, the last included, which is the layout the saved files
// use.
QByteArray Crlf(std::initializer_list<const char*> righe) {
    QByteArray s;
    for (const char* r : righe)
        s += QByteArray(r) + "\r\n";
    return s;
}

// Codes in the order the test holds them, so comparisons also check the order.
std::vector<int> Codici(const cQuesiti& q) {
    std::vector<int> v;
    for (const QuesitoPtr& p : q)
        v.push_back(p->Codice);
    return v;
}

// What a saved question looked like to the user.
struct cVisto {
    // The question's code.
    int nCodice = 0;
    // The slot the user chose, 0 when unanswered.
    int nData = 0;
    // Left empty for an unanswered question, because no slot was chosen.
    std::string sTestoDato;     // text of the slot chosen
    std::string sTestoCorretto; // text of the correct slot
    // True only when the chosen slot is the correct one, so an unanswered question counts as not
    // right.
    bool bGiusta = false;
};

// Records each question's code, its chosen and correct slots, and their texts. A reload can then
// be checked by content, even after the answers have been shuffled again.
std::vector<cVisto> Fotografa(const cQuesiti& q) {
    std::vector<cVisto> v;
    for (const QuesitoPtr& p : q) {
        cVisto x;
        x.nCodice = p->Codice;
        x.nData = p->RispostaData;
        x.sTestoDato = p->RispostaData > 0 ? p->Risposta(p->RispostaData) : std::string();
        x.sTestoCorretto = p->Risposta(p->RispostaCorretta);
        x.bGiusta = p->RispostaData == p->RispostaCorretta;
        v.push_back(x);
    }
    return v;
}

// A printer stand-in that writes each argument it gets on a line of its own.
std::string BancaSessioni() {
    // Builds the bank text: 32 topic-1 rows, four topic-2 rows, two topic-3 rows and two topic-10
    // rows in the first English and French numbers. With unmixed answers, the fourth value of each
    // topic-2 row turns up as its saved correct slot, giving "2314" in the tests below.
    std::vector<zel7test::cDomandaProva> d;
    for (int i = 0; i < 32; ++i)
        d.push_back({1001 + i, 1, i % 3 + 1, i % 4 + 1});
    d.push_back({1201, 2, 1, 2});
    d.push_back({1202, 2, 2, 3});
    d.push_back({1203, 2, 3, 1});
    d.push_back({1207, 2, 1, 4});
    d.push_back({1401, 3, 2, 1});
    d.push_back({1402, 3, 9, 2});
    d.push_back({zel7test::IDLingua('I', 1).at(0), 10, 1, 1});
    d.push_back({zel7test::IDLingua('F', 1).at(0), 10, 1, 2});
    // The ten standard topics plus these rows make the forty codes that the file's opening comment
    // lists.
    return zel7test::TestoBanca(zel7test::ArgomentiStandard(), d);
}

} // namespace

// Each test starts in a fresh environment over BancaSessioni, with a scripted dialog service:
// files queued with AccodaFile answer the file dialogs, and every request and message is recorded.
class tst_sessione : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ripresaDiUnTestA30QuesitiCon12Risposte();
    void ripresaEsattaDelleSelezioniDaStatistiche_data();
    void ripresaEsattaDelleSelezioniDaStatistiche();
    void rigaDeiCodici_data();
    void rigaDeiCodici();
    void rifiutiLasciano_i_GlobaliIntatti_data();
    void rifiutiLasciano_i_GlobaliIntatti();
    void fileMancante();
    void vecchioFormato();
    void fileDiStampaCaricatoComeSessione();
    void registraSessioneAggiungeEstensione();
    void registraSessioneAnnullata();
    void registrazioneFallitaAvvisa();
    void fileDiStampaByteEsatti();
    void limiteDiStampa_data();
    void limiteDiStampa();
    void cartellaPrivataRifiutaUnCollegamento();
    void fileDiStampaNonSegueUnCollegamento();
    void comandoDellaStampante_data();
    void comandoDellaStampante();
    void stampanteAvviataConUnSoloArgomento_data();
    void stampanteAvviataConUnSoloArgomento();
    void stampanteMancanteAvvisa();
    void codiciMancantiPortanoViaLaLoroRisposta_data();
    void codiciMancantiPortanoViaLaLoroRisposta();
    void posizioneNegativaRifiutataConParoleChiare();
    void cartellaDiRipiegoRiusata();
    void erroriDiSistemaInItaliano_data();
    void erroriDiSistemaInItaliano();
    void cartellaDeiDialoghiRicordata();

private:
    // Extraction with the settings given, as the set-up screen would run it.
    void Estrai(int nArgomento, int nOrdine, int nNumero, bool bDontMix);
    // Loads through ModSessione, mapping a topic index to its name; an index outside the list
    // yields an empty name.
    ModSessione::EsitoCaricamento Carica(const QString& percorso);
    // Builds a path inside the test environment's folder; an empty name gives the folder itself.
    QString Percorso(const char* nome) const {
        return QString::fromStdString((m_amb->Cartella() / nome).string());
    }
    // The statistics file in the program folder, which ScriviStatistica opens or creates.
    std::filesystem::path FileStatistiche() const {
        return PercorsoProgramma(NomeFileStatistiche());
    }
    void ScriviStatistica(int nCodice, const cRecordSpec& r);

    // Recreated in init and dropped in cleanup, so no test sees another's files or globals.
    std::unique_ptr<zel7test::cAmbienteProva> m_amb;
    // Reset before the environment in cleanup.
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    // Index 0 is "TUTTI GLI ARGOMENTI" and indexes 1 to 10 are the bank's topics, so 11 names in
    // all.
    std::vector<std::string> m_argomenti; // the set-up screen's topic list
};

// Reads the topic names from the bank file the environment wrote, to build the same list the
// set-up screen offers.
void tst_sessione::init() {
    m_amb = std::make_unique<zel7test::cAmbienteProva>(BancaSessioni());
    m_dialoghi = std::make_unique<cDialogServiceFinto>();

    cDocumento doc;
    doc.LoadArgomentiFromText(PercorsoProgramma(g_sFileDati));
    m_argomenti = {"TUTTI GLI ARGOMENTI"};
    for (const ArgomentoPtr& a : doc.Argomenti())
        m_argomenti.push_back(a->Descrizione);
    // One "all topics" entry plus the fixture's ten topics.
    QCOMPARE(m_argomenti.size(), std::size_t(11));
}

void tst_sessione::cleanup() {
    m_dialoghi.reset();
    m_amb.reset();
}

// Sets every global that the set-up screen would set. A test that needs other values changes them
// afterwards.
void tst_sessione::Estrai(int nArgomento, int nOrdine, int nNumero, bool bDontMix) {
    g_nArgomento = nArgomento;
    // at() throws for an index outside the 11 entries, so only real topic indexes may be passed.
    g_sArgomento = m_argomenti.at(static_cast<std::size_t>(nArgomento));
    g_nOrdine = nOrdine;
    g_nNumero = nNumero;
    g_bDontMixAnswers = bDontMix;
    g_bRecordErrors = true;
    g_nIDIniziale = 1;
    g_nOre = 0;
    g_nMinuti = 50;
    // Clears the previous exam set before a new one is initialised and drawn.
    AzzeraSetEsame();
    InizializzaEsame();
    EstraiQuesiti(g_oImpostazioni);
    // A fresh extraction starts before its first question with no right answers, the state a saved
    // session is compared against.
    g_nPosizione = -1;
    g_nEsatte = 0;
}

// The same name lookup is also written inline in rifiutiLasciano_i_GlobaliIntatti for
// ScegliECaricaSessione.
ModSessione::EsitoCaricamento tst_sessione::Carica(const QString& percorso) {
    return ModSessione::CaricaSessione(percorso, [this](int n) {
        return n >= 0 && n < static_cast<int>(m_argomenti.size())
                   ? m_argomenti[static_cast<std::size_t>(n)]
                   : std::string();
    });
}

// Opens the statistics file when it exists and creates it otherwise, then writes one record for
// the code.
void tst_sessione::ScriviStatistica(int nCodice, const cRecordSpec& r) {
    cRecordBase rb;
    if (!rb.OpenExisting(FileStatistiche()))
        QVERIFY(rb.CreateNew(FileStatistiche()));
    rb.WriteRecord(nCodice, r);
}

// Saves 30 questions with 12 answers, disturbs the statistics and the settings, then reloads under
// another seed and expects the saved test back.
void tst_sessione::ripresaDiUnTestA30QuesitiCon12Risposte() {
    std::vector<cVisto> prima;
    {
        // The fixed seed makes the extraction repeat; the scope ends it before the questions are
        // answered.
        const zel7test::SemeFisso seme(11);
        Estrai(1, 0, 30, false);
    }
    QCOMPARE(g_oQuesiti->Count(), 30);
    // Twelve answers, every third one wrong.
    for (int i = 1; i <= 12; ++i) {
        cQuesito& q = *g_oQuesiti->Item(i);
        // A wrong answer is the correct slot moved on by one, wrapping 4 to 1, so it always
        // differs. Items 3, 6, 9 and 12 are wrong, leaving 8 right.
        q.RispostaData = i % 3 == 0 ? q.RispostaCorretta % 4 + 1 : q.RispostaCorretta;
    }
    prima = Fotografa(*g_oQuesiti);
    const QString file = Percorso("prova.test");
    QString errore;
    // The position is saved as 13, which loads as g_nPosizione 12; every test here loads the saved
    // number less one.
    QVERIFY2(ModSessione::ScriviSessione(file, 13, errore), qPrintable(errore));

    // The trainer closes, the statistics change, other settings are chosen.
    RilasciaTest();
    // Changed statistics must not drop or reorder the saved questions.
    ScriviStatistica(prima[0].nCodice, {5, 0, 0, 5, 2});
    ScriviStatistica(prima[20].nCodice, {9, 0, 9, 0, 0});
    // Settings that differ from the saved ones; the asserts after the load show which come back
    // from the file and which are reset.
    g_nArgomento = 0;
    g_nOrdine = 3;
    g_nNumero = 70;
    g_bDontMixAnswers = true;
    g_nOre = 1;
    g_nMinuti = 20;

    {
        // Another seed: the reload shuffles the answers differently.
        const zel7test::SemeFisso seme(977);
        const auto esito = Carica(file);
        QVERIFY2(esito.esito == EsitoSessione::Caricata, qPrintable(esito.sErrore));
    }
    // Snapshot after the load, matched position by position against the one taken before saving.
    const std::vector<cVisto> dopo = Fotografa(*g_oQuesiti);
    QCOMPARE(dopo.size(), prima.size());
    for (std::size_t i = 0; i < prima.size(); ++i) {
        QCOMPARE(dopo[i].nCodice, prima[i].nCodice);
        QCOMPARE(dopo[i].nData, prima[i].nData);
        // The file does not keep the order the answers were shown in: only
        // the correct answer goes back to its saved slot, so the verdict
        // holds; a wrong answer's slot may now show another wrong text.
        if (prima[i].nData > 0) {
            QCOMPARE(dopo[i].sTestoCorretto, prima[i].sTestoCorretto);
            QCOMPARE(dopo[i].bGiusta, prima[i].bGiusta);
            if (prima[i].bGiusta)
                QCOMPARE(dopo[i].sTestoDato, prima[i].sTestoDato);
        }
    }
    QCOMPARE(g_nPosizione, 12);
    // 12 answered, of which 4 were wrong, gives 8.
    QCOMPARE(g_nEsatte, 8);
    QCOMPARE(g_nArgomento, 1);
    QCOMPARE(g_sArgomento, m_argomenti[1]);
    // A resumed session comes back with order 0, number 0 and no time, whatever was chosen before
    // it.
    QCOMPARE(g_nOrdine, 0);
    QCOMPARE(g_nNumero, 0);
    QCOMPARE(g_bDontMixAnswers, false);
    QCOMPARE(g_bRecordErrors, true);
    QCOMPARE(g_nOre, 0);
    QCOMPARE(g_nMinuti, 0);
    // The resumed questions are the bank document's own objects.
    QVERIFY(g_oDocumento);
    // Pointer equality: the loaded question is the document's own object, not a copy.
    QCOMPARE(g_oDocumento->Quesiti().ItemByCodice(prima[0].nCodice), g_oQuesiti->Item(1));
    // The load also leaves the statistics base open.
    QVERIFY(g_oRecordBase && g_oRecordBase->Initialized());
}

// Two orderings whose extraction depends on statistics; the file must fix their questions.
void tst_sessione::ripresaEsattaDelleSelezioniDaStatistiche_data() {
    QTest::addColumn<int>("nOrdine");
    QTest::newRow("Solo le risposte errate") << int(OrdineSoloErrate);
    QTest::newRow("SIMULAZIONE ESAME") << int(OrdineEsame);
}

// Saves a statistics-driven extraction, then changes the statistics; the reload must still give
// the same codes.
void tst_sessione::ripresaEsattaDelleSelezioniDaStatistiche() {
    QFETCH(int, nOrdine);
    // Some questions of topic 2 and 1 marked wrong.
    Estrai(0, 0, 0, true);
    // Codes 3 and 7 are topic 1, and 33 and 36 are topic 2.
    for (int codice : {3, 7, 33, 36})
        ScriviStatistica(codice, {3, 0, 1, 2, 2});
    RilasciaTest();

    // Only topic 2's marked codes, 33 and 36, can be drawn here.
    Estrai(2, nOrdine, 0, false);
    QVERIFY(!g_oQuesiti->Empty());
    // One right answer saved at position 2, loading as g_nEsatte 1 and g_nPosizione 1.
    g_oQuesiti->Item(1)->RispostaData = g_oQuesiti->Item(1)->RispostaCorretta;
    const std::vector<int> salvati = Codici(*g_oQuesiti);
    const QString file = Percorso("errate.test");
    QString errore;
    QVERIFY2(ModSessione::ScriviSessione(file, 2, errore), qPrintable(errore));
    RilasciaTest();

    // The marks are gone: a new extraction would find other questions.
    for (int codice : {3, 7, 33, 36})
        ScriviStatistica(codice, {3, 0, 1, 2, 1});
    const auto esito = Carica(file);
    QVERIFY2(esito.esito == EsitoSessione::Caricata, qPrintable(esito.sErrore));
    QCOMPARE(Codici(*g_oQuesiti), salvati);
    QCOMPARE(g_nOrdine, nOrdine);
    QCOMPARE(g_nEsatte, 1);
    QCOMPARE(g_nPosizione, 1);
}

// The code line is split on ';'. Non-numeric or empty entries are skipped, blanks are trimmed, and
// a number beyond 32 bits refuses the whole line.
void tst_sessione::rigaDeiCodici_data() {
    QTest::addColumn<QByteArray>("riga");
    QTest::addColumn<bool>("bValida");
    QTest::addColumn<std::vector<int>>("codici");
    QTest::newRow("12;45;7;") << QByteArray("12;45;7;") << true << std::vector<int>{12, 45, 7};
    // An empty line passes at this level; CaricaSessione refuses it later ("codici vuoti").
    QTest::newRow("vuota") << QByteArray("") << true << std::vector<int>{};
    QTest::newRow("voci non numeriche")
        << QByteArray("12;x;;1.5;7;") << true << std::vector<int>{12, 7};
    QTest::newRow("spazi") << QByteArray(" 12 ; 7") << true << std::vector<int>{12, 7};
    QTest::newRow("oltre 32 bit") << QByteArray("12;99999999999;") << false << std::vector<int>{};
}

void tst_sessione::rigaDeiCodici() {
    QFETCH(QByteArray, riga);
    QFETCH(bool, bValida);
    QFETCH(std::vector<int>, codici);
    // A file with an empty given-answer line and an empty correct-answer line, so only the code
    // line is under test.
    const QByteArray file = Crlf({"Quorvia ZEL7 SaveFile", "x|0|zel7.dat|0|0|False|True|0|0|1", "0",
                                  riga.constData(), "", ""});
    // LeggiSessione parses bytes in memory against the expected bank name, without touching the
    // globals.
    const auto lettura = ModSessione::LeggiSessione(file.toStdString(), "zel7.dat");
    QCOMPARE(lettura.esito == EsitoSessione::Caricata, bValida);
    if (bValida)
        QCOMPARE(lettura.dati.codici, codici);
}

// Each row is a file that must be refused with one message, its icon and its title, while the test
// already in memory is left untouched.
void tst_sessione::rifiutiLasciano_i_GlobaliIntatti_data() {
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("messaggio"); // exact, or the prefix of the load failure
    QTest::addColumn<int>("icona");
    QTest::addColumn<QString>("titolo");

    // Files that are not sessions get an error icon and the "Attenzione!" title.
    const QString nonSessione =
        QStringLiteral("Il file selezionato non è una sessione creata con questo programma!");
    // A session of another bank gets a warning icon instead.
    const QString altraBanca =
        QStringLiteral("Il file selezionato non è relativo alla lingua straniera selezionata.");
    const int errore = int(Icona::Errore);
    const QString attenzione = QStringLiteral("Attenzione!");
    const QString quorvia = QStringLiteral("Quorvia");
    // The state line written by fileDiStampaByteEsatti shows its fields: a timestamp, topic, bank
    // file, order, number, mixing flag, error flag, hours, minutes and starting ID.
    const char* stato = "d|2|zel7.dat|1|0|False|True|0|0|1";

    // The header differs only in the case of one letter, so the header is matched exactly.
    QTest::newRow("intestazione estranea")
        << Crlf({"Quorvia ZEL7 Savefile", stato, "1", "33;", "0", "1"}) << nonSessione << errore
        << attenzione;
    QTest::newRow("testo qualsiasi") << QByteArray("ciao") << nonSessione << errore << attenzione;
    QTest::newRow("altra banca") << Crlf({"Quorvia ZEL7 SaveFile",
                                          "d|2|zel8.dat|1|0|False|True|0|0|1", "1", "33;", "0",
                                          "1"})
                                 << altraBanca << int(Icona::Avviso) << attenzione;
    // "ZEL7.DAT" counts as another bank, so the bank name is also compared case by case.
    QTest::newRow("altra banca, vecchio formato")
        << Crlf({"__qv_dummyZEL7 SaveFile", "ZEL7.DAT", "2", "1", "33;", "0", "1"}) << altraBanca
        << int(Icona::Avviso) << attenzione;

    // Unexpected load failures all carry the load prefix, the error icon and the "Quorvia" title.
    const auto fallimento = [&](const char* nome, const QByteArray& contenuto) {
        QTest::newRow(nome) << contenuto << kPrefissoCaricamento << errore << quorvia;
    };
    fallimento("file vuoto", QByteArray());
    fallimento("manca la riga di stato", Crlf({"Quorvia ZEL7 SaveFile"}));
    fallimento("riga di stato corta",
               Crlf({"Quorvia ZEL7 SaveFile", "d|2|zel7.dat|1", "1", "33;", "0", "1"}));
    fallimento("manca la riga delle risposte corrette",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;34;", "00"}));
    fallimento("posizione non numerica",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "abc", "33;34;", "00", "11"}));
    fallimento("posizione negativa",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "-2", "33;34;", "00", "11"}));
    fallimento("argomento non numerico",
               Crlf({"Quorvia ZEL7 SaveFile", "d|due|zel7.dat|1|0|False|True|0|0|1", "1", "33;",
                     "0", "1"}));
    // Topic 11 is past the 11-entry list, whose last index is 10, so the lookup returns an empty
    // name.
    fallimento("argomento inesistente",
               Crlf({"Quorvia ZEL7 SaveFile", "d|11|zel7.dat|1|0|False|True|0|0|1", "1", "33;", "0",
                     "1"}));
    fallimento(
        "booleano non valido",
        Crlf({"Quorvia ZEL7 SaveFile", "d|2|zel7.dat|1|0|Forse|True|0|0|1", "1", "33;", "0", "1"}));
    // Code 33 listed twice.
    fallimento("codice ripetuto",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;34;33;", "000", "111"}));
    // 4294967329 is 2^32 + 33, so cutting it to 32 bits would turn it into code 33.
    fallimento("codice oltre 32 bit",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;4294967329;", "00", "11"}));
    // None of 999, 0 or -4 is in the bank, so nothing is left to rebuild.
    fallimento("nessun codice nella banca",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "0", "999;0;-4;", "000", "111"}));
    fallimento("codici vuoti", Crlf({"Quorvia ZEL7 SaveFile", stato, "0", "", "", ""}));
    fallimento("risposte date troppo corte",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;34;35;", "10", "111"}));
    fallimento("risposte corrette troppo corte",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;34;35;", "100", "11"}));
    // Slot 5 is refused because every bank question has four answers.
    fallimento("risposta data oltre le risposte della banca",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;34;", "50", "11"}));
    fallimento("risposta data non numerica",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;34;", "A0", "11"}));
    // Question 33 was answered 2 but its correct slot is 0.
    fallimento("risposta corretta nulla per una domanda con risposta",
               Crlf({"Quorvia ZEL7 SaveFile", stato, "1", "33;34;", "20", "01"}));
    fallimento("vecchio formato senza posizione",
               Crlf({"__qv_dummyZEL7 SaveFile", "zel7.dat", "2"}));
}

// The failure leaves every global pointer, code and setting as they were, which the asserts then
// check.
void tst_sessione::rifiutiLasciano_i_GlobaliIntatti() {
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, messaggio);
    QFETCH(int, icona);
    QFETCH(QString, titolo);

    // A test in memory, as after a print: every global must survive.
    Estrai(1, 3, 5, true);
    // A state as after a print: nothing answered yet.
    g_nPosizione = -1;
    g_nEsatte = 0;
    g_nOre = 1;
    const cQuesiti* test = g_oQuesiti.get();
    const cDocumento* documento = g_oDocumento.get();
    const cRecordBase* statistiche = g_oRecordBase.get();
    const std::vector<int> codici = Codici(*g_oQuesiti);
    // Topic name and order joined into one string, compared after the refusal.
    const std::string statoPrima = ModGlobal::g_sArgomento + "|" + std::to_string(g_nOrdine);

    const QString file = Percorso("rifiutata.test");
    Scrivi(file, contenuto);
    // The queued path answers the open dialog that ScegliECaricaSessione shows.
    m_dialoghi->AccodaFile(file);
    QVERIFY(!ModSessioneUi::ScegliECaricaSessione(nullptr, [this](int n) {
        return n >= 0 && n < static_cast<int>(m_argomenti.size())
                   ? m_argomenti[static_cast<std::size_t>(n)]
                   : std::string();
    }));

    const QList<cMessaggio> messaggi = m_dialoghi->Messaggi();
    QCOMPARE(messaggi.size(), 1);
    if (messaggio == kPrefissoCaricamento) {
        QVERIFY2(messaggi[0].sTesto.startsWith(messaggio), qPrintable(messaggi[0].sTesto));
        // The detail after the prefix must hold more than one character.
        QVERIFY(messaggi[0].sTesto.size() > messaggio.size() + 1);
        QVERIFY(messaggi[0].sTesto.endsWith(QLatin1Char('.')));
    } else {
        QCOMPARE(messaggi[0].sTesto, messaggio);
    }
    QCOMPARE(int(messaggi[0].icona), icona);
    QCOMPARE(messaggi[0].sTitolo, titolo);

    // Same objects, not just equal contents: the refused load has replaced nothing.
    QCOMPARE(g_oQuesiti.get(), test);
    QCOMPARE(g_oDocumento.get(), documento);
    QCOMPARE(g_oRecordBase.get(), statistiche);
    QCOMPARE(Codici(*g_oQuesiti), codici);
    QCOMPARE(g_sArgomento + "|" + std::to_string(g_nOrdine), statoPrima);
    QCOMPARE(g_nArgomento, 1);
    QCOMPARE(g_nNumero, 5);
    QCOMPARE(g_nPosizione, -1);
    QCOMPARE(g_nEsatte, 0);
    QCOMPARE(g_bDontMixAnswers, true);
    QCOMPARE(g_nOre, 1);
    QCOMPARE(g_nMinuti, 50);
}

// A path that does not exist gives the load failure message under the "Quorvia" title.
void tst_sessione::fileMancante() {
    m_dialoghi->AccodaFile(Percorso("non esiste.test"));
    QVERIFY(!ModSessioneUi::ScegliECaricaSessione(nullptr, [](int) { return std::string("x"); }));
    const auto messaggi = m_dialoghi->Messaggi();
    QCOMPARE(messaggi.size(), 1);
    QVERIFY(messaggi[0].sTesto.startsWith(kPrefissoCaricamento));
    QCOMPARE(messaggi[0].sTitolo, QStringLiteral("Quorvia"));

    // The open dialog itself: its title and filter; cancelling is silent.
    m_dialoghi->Azzera();
    QVERIFY(!ModSessioneUi::ScegliECaricaSessione(nullptr, [](int) { return std::string("x"); }));
    QCOMPARE(m_dialoghi->Richieste.size(), 1);
    const cRichiestaFile& r = m_dialoghi->Richieste[0].file;
    QCOMPARE(m_dialoghi->Richieste[0].tipo, cDialogServiceFinto::Tipo::ApriFile);
    QCOMPARE(r.sTitolo, QStringLiteral("Selezionare la sessione da caricare"));
    QCOMPARE(r.sFiltro, QStringLiteral("Test in sospeso (*.test)|*.test|"));
    // No file name is proposed for opening.
    QVERIFY(r.sNomeFile.isEmpty());
}

// Old-format lines are header, bank, topic, position, codes, given slots and correct slots.
void tst_sessione::vecchioFormato() {
    // Topic 2, position 2, codes 33 34 35 with the first answered right
    // (its saved correct slot 3) and the second wrong.
    const QString file = Percorso("vecchio.test");
    Scrivi(file,
           Crlf({"__qv_dummyZEL7 SaveFile", "zel7.dat", "2", "3", "33;34;35;", "340", "321"}));
    // These settings differ from what the load must set.
    g_nOrdine = 4;
    g_bDontMixAnswers = true;
    g_bRecordErrors = false;
    const auto esito = Carica(file);
    QVERIFY2(esito.esito == EsitoSessione::Caricata, qPrintable(esito.sErrore));
    QCOMPARE(Codici(*g_oQuesiti), (std::vector<int>{33, 34, 35}));
    // 33 was answered 3 with correct slot 3, so it is right; 34 was answered 4 with correct 2, so
    // it is wrong; 35 is unanswered.
    QCOMPARE(g_oQuesiti->RisposteDate(), std::string("340"));
    // Answered questions get their correct answer back in the saved slot.
    QCOMPARE(g_oQuesiti->Item(1)->RispostaCorretta, 3);
    // The correct slot of a wrong answer is also taken from the file.
    QCOMPARE(g_oQuesiti->Item(2)->RispostaCorretta, 2);
    QCOMPARE(g_nEsatte, 1);
    QCOMPARE(g_nPosizione, 2);
    QCOMPARE(g_nArgomento, 2);
    QCOMPARE(g_sArgomento, m_argomenti[2]);
    // Like the new format, an old-format load resets order and mixing and turns error recording
    // on.
    QCOMPARE(g_nOrdine, 0);
    QCOMPARE(g_bDontMixAnswers, false);
    QCOMPARE(g_bRecordErrors, true);
}

// The print hand-off file has the session layout, so it loads as a session with nothing answered.
void tst_sessione::fileDiStampaCaricatoComeSessione() {
    Estrai(2, 3, 0, false);
    QVERIFY(ModSessioneUi::PreparaStampa(nullptr));
    const std::vector<int> codici = Codici(*g_oQuesiti);
    QString errore;
    // PercorsoFileStampa gives the path that PreparaStampa has just written.
    const QString file = ModSessione::PercorsoFileStampa(errore);
    RilasciaTest();

    const auto esito = Carica(file);
    QVERIFY2(esito.esito == EsitoSessione::Caricata, qPrintable(esito.sErrore));
    QCOMPARE(Codici(*g_oQuesiti), codici);
    // The print file holds position 0, which loads as -1.
    QCOMPARE(g_nPosizione, -1);
    QCOMPARE(g_nEsatte, 0);
    QCOMPARE(g_oQuesiti->RisposteDate(), std::string(codici.size(), '0'));
}

// A name without an extension gets ".test" before it is written; only the extended file exists
// afterwards.
void tst_sessione::registraSessioneAggiungeEstensione() {
    Estrai(2, 3, 0, true);
    g_oQuesiti->Item(1)->RispostaData = 2;
    const QString file = Percorso("sessione senza estensione");
    m_dialoghi->AccodaFile(file);
    QVERIFY(ModSessioneUi::RegistraSessione(nullptr, 2));

    // The file gets ".test", so that "Carica un test in sospeso" lists it;
    // then a word on where it went.
    QCOMPARE(m_dialoghi->Richieste.size(), 2);
    QCOMPARE(m_dialoghi->Richieste[0].tipo, cDialogServiceFinto::Tipo::SalvaFile);
    QCOMPARE(m_dialoghi->Richieste[0].file.sTitolo, QStringLiteral("Registra sessione"));
    QCOMPARE(m_dialoghi->Richieste[0].file.sFiltro,
             QStringLiteral("Test in sospeso (*.test)|*.test|"));
    QVERIFY(m_dialoghi->Richieste[0].file.sNomeFile.endsWith(QStringLiteral(".test")));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(m_dialoghi->Richieste[1].messaggio.icona, Icona::Informazione);
    const QList<QByteArray> righe = Leggi(file + QStringLiteral(".test")).split('\n');
    // Six CRLF-ended lines split on '\n' give six parts plus an empty last one.
    QCOMPARE(righe.size(), 7); // six lines and the empty rest
    // Position 2 as passed to RegistraSessione.
    QCOMPARE(righe[2], QByteArray("2\r"));
    QCOMPARE(righe[3], QByteArray("33;34;35;36;\r"));
    // Only item 1 was answered, with slot 2.
    QCOMPARE(righe[4], QByteArray("2000\r"));
    // Unmixed answers keep the bank's correct slots.
    QCOMPARE(righe[5], QByteArray("2314\r"));
}

void tst_sessione::registraSessioneAnnullata() {
    Estrai(2, 3, 0, true);
    // Nothing is queued, so the save dialog is cancelled; no message and no file follow.
    ModSessioneUi::RegistraSessione(nullptr, 1); // the dialog is cancelled
    QCOMPARE(m_dialoghi->Messaggi().size(), 0);
    QCOMPARE(QDir(Percorso("")).entryList({QStringLiteral("*.test")}).size(), 0);
}

// Two saves that cannot be written must each warn, and must leave an existing file alone.
void tst_sessione::registrazioneFallitaAvvisa() {
    Estrai(2, 3, 0, true);
    const QString vecchio = Percorso("vecchia.test");
    Scrivi(vecchio, "contenuto precedente");
    // A folder in the way of the file: the write cannot happen.
    QVERIFY(QDir(Percorso("")).mkdir(QStringLiteral("cartella.test")));
    // The target name is taken by a folder.
    QVERIFY(!ModSessioneUi::SalvaSessione(nullptr, Percorso("cartella.test"), 1));
    // The parent folder "manca" does not exist.
    QVERIFY(!ModSessioneUi::SalvaSessione(nullptr, Percorso("manca/dentro.test"), 1));
    const auto messaggi = m_dialoghi->Messaggi();
    QCOMPARE(messaggi.size(), 2);
    for (const cMessaggio& m : messaggi) {
        QVERIFY2(m.sTesto.startsWith(kPrefissoRegistrazione), qPrintable(m.sTesto));
        QVERIFY(m.sTesto.endsWith(QLatin1Char('.')));
        QCOMPARE(m.sTitolo, QStringLiteral("Quorvia"));
        QCOMPARE(m.icona, Icona::Errore);
    }
    // The other file in the folder keeps its bytes.
    QCOMPARE(Leggi(vecchio), QByteArray("contenuto precedente"));
}

void tst_sessione::fileDiStampaByteEsatti() {
    // A fixed clock, so the timestamp field of the state line is known.
    m_amb->Orologio.ImpostaAdesso(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 7)));
    Estrai(2, 3, 0, true); // bank order, answers as in the bank
    // Set again here, although Estrai already set it, so that the last state field is 1.
    g_nIDIniziale = 1;
    QVERIFY(ModSessioneUi::PreparaStampa(nullptr));
    QVERIFY(g_bStampaInSospeso);
    // An accepted print shows no message.
    QCOMPARE(m_dialoghi->Messaggi().size(), 0);

    QString errore;
    const QString file = ModSessione::PercorsoFileStampa(errore);
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("qvprint.tmp"));
    QVERIFY(file.startsWith(QDir::tempPath() + QLatin1Char('/')));
    // Position 0, the four topic-2 codes, none answered, and the bank's correct slots. The state
    // line holds topic 2, order 3, number 0, True for unmixed answers, 0 hours and 50 minutes.
    QCOMPARE(Leggi(file), QByteArray("Quorvia ZEL7 SaveFile\r\n"
                                     "05/03/2024 09:30:07|2|zel7.dat|3|0|True|True|0|50|1\r\n"
                                     "0\r\n"
                                     "33;34;35;36;\r\n"
                                     "0000\r\n"
                                     "2314\r\n"));
#ifdef Q_OS_UNIX
    // Its folder is the user's alone.
    QVERIFY(SoloDelProprietario(QFileInfo(file).path()));
#endif
    // The same path again: the printer is started on the file just written.
    QCOMPARE(ModSessione::PercorsoFileStampa(errore), file);
}

// 500 questions is the last count accepted; 501 is refused.
void tst_sessione::limiteDiStampa_data() {
    QTest::addColumn<int>("nQuesiti");
    QTest::addColumn<bool>("bAccettato");
    QTest::newRow("500") << 500 << true;
    QTest::newRow("501") << 501 << false;
}

void tst_sessione::limiteDiStampa() {
    QFETCH(int, nQuesiti);
    QFETCH(bool, bAccettato);
    // A test built by hand, with codes 1 to N, each correct in slot 1.
    g_oQuesiti = std::make_unique<cQuesiti>();
    for (int codice = 1; codice <= nQuesiti; ++codice)
        g_oQuesiti->Add(codice)->RispostaCorretta = 1;
    QString errore;
    const QString file = ModSessione::PercorsoFileStampa(errore);
    // Removed first, so the existence check below shows whether this call wrote the file.
    QFile::remove(file);

    QCOMPARE(ModSessioneUi::PreparaStampa(nullptr), bAccettato);
    QCOMPARE(g_bStampaInSospeso, bAccettato);
    QCOMPARE(QFile::exists(file), bAccettato);
    const auto messaggi = m_dialoghi->Messaggi();
    if (bAccettato) {
        QCOMPARE(messaggi.size(), 0);
        QCOMPARE(Leggi(file).split('\n').at(3).count(';'), nQuesiti);
    } else {
        QCOMPARE(messaggi.size(), 1);
        QCOMPARE(messaggi[0].sTesto,
                 QStringLiteral("E' possibile stampare solo fino a 500 quesiti per volta."));
        QCOMPARE(messaggi[0].sTitolo, QStringLiteral("Attenzione!"));
        QCOMPARE(messaggi[0].icona, Icona::Avviso);
    }
}

// The private temporary folder is named after the user's ID. A link in its place is not followed;
// another folder is made under the same base.
void tst_sessione::cartellaPrivataRifiutaUnCollegamento() {
#ifndef Q_OS_UNIX
    QSKIP("only a temporary folder shared between users needs a folder of our own");
#else
    // Someone else prepared the expected folder name as a link to a place
    // they can read.
    QTemporaryDir base;
    QTemporaryDir altrui;
    const QString nome = base.filePath(QStringLiteral("quorvia-%1").arg(Sistema::IdUtente()));
    // The expected name is made a link to another folder.
    QVERIFY(QFile::link(altrui.path(), nome));
    QString errore;
    const QString cartella = ModSessione::CartellaTemporaneaPrivata(base.path(), errore);
    QVERIFY2(!cartella.isEmpty(), qPrintable(errore));
    QVERIFY(cartella != nome);
    QVERIFY(QFileInfo(cartella).isDir());
    QVERIFY(!QFileInfo(cartella).isSymLink());
    QVERIFY(cartella.startsWith(base.path()));
    // The folder chosen is a real folder, inside the base, open only to its owner.
    QVERIFY(SoloDelProprietario(cartella));

    // A folder of our own with loose permissions is tightened and used.
    QTemporaryDir base2;
    const QString nome2 = base2.filePath(QStringLiteral("quorvia-%1").arg(Sistema::IdUtente()));
    QVERIFY(QDir().mkdir(nome2));
    QVERIFY(QFile::setPermissions(nome2, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther |
                                             QFileDevice::ExeOther));
    QCOMPARE(ModSessione::CartellaTemporaneaPrivata(base2.path(), errore), nome2);
    QVERIFY(SoloDelProprietario(nome2));
#endif
}

// A link placed at the print file's path is replaced by a regular file rather than followed, so
// its target keeps its bytes.
void tst_sessione::fileDiStampaNonSegueUnCollegamento() {
    Estrai(2, 3, 0, true);
    QString errore;
    const QString file = ModSessione::PercorsoFileStampa(errore);
    const QString bersaglio = Percorso("bersaglio.txt");
    Scrivi(bersaglio, "da non toccare");
    QFile::remove(file);
    QVERIFY(QFile::link(bersaglio, file));

    QVERIFY(ModSessioneUi::PreparaStampa(nullptr));
    QCOMPARE(Leggi(bersaglio), QByteArray("da non toccare"));
    QVERIFY(!QFileInfo(file).isSymLink());
    QVERIFY(Leggi(file).startsWith("Quorvia ZEL7 SaveFile\r\n"));
}

// With mixed answers the single argument is the path with a leading '*'; unmixed, it is the bare
// path. Blanks never split it.
void tst_sessione::comandoDellaStampante_data() {
    QTest::addColumn<bool>("bDontMix");
    QTest::addColumn<QString>("argomento");
    QTest::newRow("risposte mescolate") << false << QStringLiteral("*/tmp/a b/qvprint.tmp");
    QTest::newRow("ordine originale") << true << QStringLiteral("/tmp/a b/qvprint.tmp");
}

void tst_sessione::comandoDellaStampante() {
    QFETCH(bool, bDontMix);
    QFETCH(QString, argomento);
    // The program is looked for in the folder passed, by the platform's executable name.
    const auto c = ModSessione::ComponiComandoStampa(QStringLiteral("/tmp/a b/qvprint.tmp"),
                                                     bDontMix, QStringLiteral("/opt/q z"));
    QCOMPARE(c.sProgramma,
             QStringLiteral("/opt/q z/") + Sistema::NomeEseguibile(QStringLiteral("CarteoZEL7")));
    QCOMPARE(c.argomenti, QStringList{argomento});
}

void tst_sessione::stampanteAvviataConUnSoloArgomento_data() {
    QTest::addColumn<bool>("bDontMix");
    QTest::addColumn<QString>("prefisso");
    QTest::newRow("risposte mescolate") << false << QStringLiteral("*");
    QTest::newRow("ordine originale") << true << QString();
}

void tst_sessione::stampanteAvviataConUnSoloArgomento() {
    QFETCH(bool, bDontMix);
    QFETCH(QString, prefisso);
    // A program folder whose name has blanks and a shell character.
    const QString cartella = Percorso("programma con spazi; $HOME");
    QVERIFY(QDir().mkpath(cartella));
    // The new program folder needs its own copy of the bank file.
    QVERIFY(QFile::copy(Percorso("zel7.dat"), cartella + QStringLiteral("/zel7.dat")));
    ImpostaCartellaProgramma(cartella.toStdString());
    zel7test::CreaStampanteFinta(cartella);

    Estrai(2, 3, 0, bDontMix);
    QVERIFY(ModSessioneUi::PreparaStampa(nullptr));
    ModSessioneUi::AvviaStampaInSospeso(nullptr);
    // The pending print is cleared once it has started.
    QVERIFY(!g_bStampaInSospeso);
    QCOMPARE(m_dialoghi->Messaggi().size(), 0);

    QString errore;
    const QString file = ModSessione::PercorsoFileStampa(errore);
    const QString risultato = cartella + QStringLiteral("/argomenti.txt");
    // The printer runs on its own, so the test waits up to ten seconds for its output line to end.
    QTRY_VERIFY_WITH_TIMEOUT(Leggi(risultato).endsWith('\n'), 10000);
    // Exactly one line: the optional '*' and the path, kept whole.
    QCOMPARE(QString::fromUtf8(Leggi(risultato)), prefisso + file + QLatin1Char('\n'));
}

// With no printer in the program folder the print warns, naming the program, and the pending flag
// is still cleared.
void tst_sessione::stampanteMancanteAvvisa() {
    Estrai(2, 3, 0, false);
    QVERIFY(ModSessioneUi::PreparaStampa(nullptr));
    ModSessioneUi::AvviaStampaInSospeso(nullptr);
    QVERIFY(!g_bStampaInSospeso);
    const auto messaggi = m_dialoghi->Messaggi();
    QCOMPARE(messaggi.size(), 1);
    QVERIFY2(messaggi[0].sTesto.contains(QStringLiteral("CarteoZEL7")),
             qPrintable(messaggi[0].sTesto));
    QCOMPARE(messaggi[0].sTitolo, QStringLiteral("Attenzione!"));
}

// QTEST_MAIN defines main and runs the private slots; the members defined below are declared in
// the class.
QTEST_MAIN(tst_sessione)
#include "tst_sessione.moc"

// Codes gone from the bank take their answer digits with them, and the
// saved position moves back by the questions dropped before it; a position
// beyond the rebuilt test is kept (the runner goes on from the first
// unanswered question).
void tst_sessione::codiciMancantiPortanoViaLaLoroRisposta_data() {
    // Each row gives the code, given-slot, correct-slot and position lines, then the expected
    // codes, given slots, g_nPosizione and right answers.
    QTest::addColumn<QByteArray>("codici");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("corrette");
    QTest::addColumn<QByteArray>("posizione");
    QTest::addColumn<std::vector<int>>("attesi");
    QTest::addColumn<QString>("dateAttese");
    QTest::addColumn<int>("nPosizione"); // g_nPosizione after the load
    QTest::addColumn<int>("nEsatte");

    // 33 answered right in slot 2, 9999 (gone) answered 3, 34 unanswered:
    // 34 must stay unanswered, not take 9999's 3.
    QTest::newRow("codice sparito in mezzo")
        << QByteArray("33;9999;34;") << QByteArray("230") << QByteArray("221")
        << QByteArray("3") << std::vector<int>{33, 34} << QStringLiteral("20") << 1 << 1;
    // The same, with the gone code first: 33's 2 and 34's 0 stay with them.
    QTest::newRow("codice sparito in testa")
        << QByteArray("9999;33;34;") << QByteArray("320") << QByteArray("121")
        << QByteArray("3") << std::vector<int>{33, 34} << QStringLiteral("20") << 1 << 1;
    // 9999 comes after position 2, so the position loads as 1 with nothing removed before it.
    QTest::newRow("codice sparito dopo la posizione")
        << QByteArray("33;34;9999;35;") << QByteArray("2040") << QByteArray("2141")
        << QByteArray("2") << std::vector<int>{33, 34, 35} << QStringLiteral("200") << 1 << 1;
    // Position 9 over two codes loads as 2.
    QTest::newRow("posizione oltre la fine")
        << QByteArray("33;34;") << QByteArray("00") << QByteArray("11") << QByteArray("9")
        << std::vector<int>{33, 34} << QStringLiteral("00") << 2 << 0;
    // Two gone codes: 33's right 1 and 34's wrong 4 are kept, giving one right answer.
    QTest::newRow("posizione oltre la fine dopo codici spariti")
        << QByteArray("33;9998;9999;34;") << QByteArray("1234") << QByteArray("1111")
        << QByteArray("4") << std::vector<int>{33, 34} << QStringLiteral("14") << 1 << 1;
}

void tst_sessione::codiciMancantiPortanoViaLaLoroRisposta() {
    QFETCH(QByteArray, codici);
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, corrette);
    QFETCH(QByteArray, posizione);
    QFETCH(std::vector<int>, attesi);
    QFETCH(QString, dateAttese);
    QFETCH(int, nPosizione);
    QFETCH(int, nEsatte);

    // A new-format file over topic 2, with the row's lines in place.
    const QString file = Percorso("mancanti.test");
    Scrivi(file, Crlf({"Quorvia ZEL7 SaveFile", "d|2|zel7.dat|1|0|False|True|0|0|1",
                       posizione.constData(), codici.constData(), date.constData(),
                       corrette.constData()}));
    const auto esito = Carica(file);
    QVERIFY2(esito.esito == EsitoSessione::Caricata, qPrintable(esito.sErrore));
    QCOMPARE(Codici(*g_oQuesiti), attesi);
    QCOMPARE(QString::fromStdString(g_oQuesiti->RisposteDate()), dateAttese);
    QCOMPARE(g_nPosizione, nPosizione);
    QCOMPARE(g_nEsatte, nEsatte);
}

// A negative position is refused with a message that names the value and the reason, and it builds
// no test.
void tst_sessione::posizioneNegativaRifiutataConParoleChiare() {
    const QString file = Percorso("negativa.test");
    Scrivi(file, Crlf({"Quorvia ZEL7 SaveFile", "d|2|zel7.dat|1|0|False|True|0|0|1", "-2",
                       "33;34;", "00", "11"}));
    m_dialoghi->AccodaFile(file);
    // Topic 2 is within the list, so at() does not throw.
    QVERIFY(!ModSessioneUi::ScegliECaricaSessione(nullptr, [this](int n) {
        return m_argomenti.at(static_cast<std::size_t>(n));
    }));
    const auto messaggi = m_dialoghi->Messaggi();
    QCOMPARE(messaggi.size(), 1);
    QCOMPARE(messaggi[0].sTesto,
             kPrefissoCaricamento +
                 QStringLiteral("la posizione salvata (-2) non è valida, perché è negativa."));
    // No test was in memory before, and the refusal creates none.
    QVERIFY(!g_oQuesiti);
}

// The fixed name taken by something that is not ours: the private fallback
// folder is made once and found again by later runs.
void tst_sessione::cartellaDiRipiegoRiusata() {
#ifndef Q_OS_UNIX
    QSKIP("only a temporary folder shared between users needs a folder of our own");
#endif
    // The fixed name is taken by a plain file, so a folder named after it with a '-' and more is
    // made instead.
    QTemporaryDir base;
    const QString fissa = base.filePath(QStringLiteral("quorvia-%1").arg(Sistema::IdUtente()));
    Scrivi(fissa, "non una cartella");
    QString errore;
    const QString prima = ModSessione::CartellaTemporaneaPrivata(base.path(), errore);
    QVERIFY2(!prima.isEmpty(), qPrintable(errore));
    QVERIFY(prima.startsWith(fissa + QLatin1Char('-')));

    // A later run: the same folder under another spelling of its path, so
    // that nothing remembered inside this process is used.
    for (const QString& altra : {base.path() + QStringLiteral("/."),
                                 base.path() + QStringLiteral("/../") +
                                     QFileInfo(base.path()).fileName()}) {
        const QString dopo = ModSessione::CartellaTemporaneaPrivata(altra, errore);
        QCOMPARE(QFileInfo(dopo).canonicalFilePath(), QFileInfo(prima).canonicalFilePath());
    }
    // Only folders are listed, so the plain file under the fixed name is not counted; the fallback
    // was made once.
    const QStringList cartelle = QDir(base.path()).entryList(
        {QStringLiteral("quorvia-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(cartelle.size(), 1);

    // Someone else's look-alike (open to others) is never taken.
    QTemporaryDir base2;
    const QString fissa2 = base2.filePath(QStringLiteral("quorvia-%1").arg(Sistema::IdUtente()));
    Scrivi(fissa2, "non una cartella");
    // A folder shaped like a fallback name, but open to everyone.
    const QString finta = fissa2 + QStringLiteral("-ABCDEF");
    QVERIFY(QDir().mkdir(finta));
    QVERIFY(QFile::setPermissions(finta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther |
                                             QFileDevice::ExeOther));
    const QString scelta = ModSessione::CartellaTemporaneaPrivata(base2.path(), errore);
    QVERIFY(!scelta.isEmpty());
    // Another folder is chosen.
    QVERIFY(scelta != finta);
}

// System errors reach the user in our Italian words, with the path.
void tst_sessione::erroriDiSistemaInItaliano_data() {
    // Each row is a path and whether it is saved or loaded, with the Italian reason the message
    // must end with.
    QTest::addColumn<QString>("relativo"); // path inside the program folder
    QTest::addColumn<bool>("bSalva");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("file mancante")
        << QStringLiteral("manca.test") << false
        << QStringLiteral("il file o la cartella non esiste");
    QTest::newRow("cartella mancante nel salvataggio")
        << QStringLiteral("manca/prova.test") << true
        << QStringLiteral("il file o la cartella non esiste");
    QTest::newRow("non è una cartella")
        << QStringLiteral("file.txt/prova.test") << false
        << QStringLiteral("una parte del percorso non è una cartella");
    QTest::newRow("non è una cartella nel salvataggio")
        << QStringLiteral("file.txt/prova.test") << true
        << QStringLiteral("una parte del percorso non è una cartella");
    // A single 300-character name, longer than the 255 bytes most file systems allow a name.
    QTest::newRow("percorso troppo lungo")
        << QString(300, QLatin1Char('x')) + QStringLiteral(".test") << false
        << QStringLiteral("il percorso è troppo lungo");
}

void tst_sessione::erroriDiSistemaInItaliano() {
    QFETCH(QString, relativo);
    QFETCH(bool, bSalva);
    QFETCH(QString, motivo);
    // Wine answers "path not found" for a path through a file and for an
    // overlong name alike; what Windows itself answers cannot be seen here.
    if (zel7test::SottoWine() && motivo != QStringLiteral("il file o la cartella non esiste"))
        QSKIP("Wine does not tell this failure apart from a missing path");
    // A plain file, so "file.txt/…" runs through a file rather than a folder.
    Scrivi(Percorso("file.txt"), "x");
    const QString percorso = Percorso("") + relativo;
    m_dialoghi->AccodaFile(percorso);
    if (bSalva) {
        Estrai(2, 0, 0, false);
        // The failure shows up as the single message checked below.
        ModSessioneUi::RegistraSessione(nullptr, 1);
    } else {
        QVERIFY(!ModSessioneUi::ScegliECaricaSessione(nullptr, [](int) { return std::string("x"); }));
    }
    const auto messaggi = m_dialoghi->Messaggi();
    QCOMPARE(messaggi.size(), 1);
    QVERIFY2(messaggi[0].sTesto.endsWith(QStringLiteral(": ") + motivo + QLatin1Char('.')),
             qPrintable(messaggi[0].sTesto));
    // The path is shown in quotes with the platform's separators.
    QVERIFY2(messaggi[0].sTesto.contains(QLatin1Char('"') + QDir::toNativeSeparators(percorso) +
                                         QLatin1Char('"')),
             qPrintable(messaggi[0].sTesto));
}

// The dialogs start in the documents folder, then in the folder last used.
void tst_sessione::cartellaDeiDialoghiRicordata() {
    // The first dialog starts in the documents folder, which is created first so that it exists.
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(documenti));
    QCOMPARE(ModSessioneUi::PreparaDialogo(QStringLiteral("x")).sCartella, documenti);

    QTemporaryDir altrove;
    QVERIFY(QDir().mkpath(altrove.filePath(QStringLiteral("salvati"))));
    Estrai(2, 0, 0, false);
    m_dialoghi->AccodaFile(altrove.filePath(QStringLiteral("salvati/prova.test")));
    // A save in another folder makes that folder the start for both dialogs.
    QVERIFY(ModSessioneUi::RegistraSessione(nullptr, 1));
    QCOMPARE(m_dialoghi->Messaggi().size(), 1); // where it was saved

    // Both dialogs start there from now on, also in a new set-up screen.
    QCOMPARE(ModSessioneUi::PreparaDialogo(QStringLiteral("x")).sCartella,
             altrove.filePath(QStringLiteral("salvati")));
    m_dialoghi->Azzera();
    QVERIFY(!ModSessioneUi::ScegliECaricaSessione(nullptr, [](int) { return std::string("x"); }));
    QCOMPARE(m_dialoghi->Richieste.at(0).file.sCartella,
             altrove.filePath(QStringLiteral("salvati")));

    // A load from another folder moves the start there.
    m_dialoghi->AccodaFile(altrove.filePath(QStringLiteral("vecchio.test")));
    // "ciao" is not a session, so the load fails; its folder still becomes the start.
    Scrivi(altrove.filePath(QStringLiteral("vecchio.test")), "ciao");
    QVERIFY(!ModSessioneUi::ScegliECaricaSessione(nullptr, [](int) { return std::string("x"); }));
    QCOMPARE(ModSessioneUi::PreparaDialogo(QStringLiteral("x")).sCartella, altrove.path());

    // A folder that is gone sends the dialogs back to the documents.
    const QString sparita = altrove.path();
    // Once the remembered folder is removed, the start goes back to the documents folder.
    altrove.remove();
    QVERIFY(!QFileInfo(sparita).exists());
    QCOMPARE(ModSessioneUi::PreparaDialogo(QStringLiteral("x")).sCartella, documenti);
}
