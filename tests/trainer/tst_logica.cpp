// The trainer's window-free helpers: time limit parsing, settings values,
// the log, the state line and the exam parameters.

#include <QSettings>
#include <QTest>

#include <filesystem>

#include "trainer/logic/sistema.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/registro.h"
#include "trainer/logic/statotest.h"
#include "trainer/logic/tempo.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"

using namespace ModGlobal;
using namespace zel7test;

// Registers eErroreTempo so it can be a data column and fetched with QFETCH.
Q_DECLARE_METATYPE(ModGlobal::eErroreTempo)

class tst_logica : public QObject {
    Q_OBJECT

private slots:
    void tempo_data();
    void tempo();
    void tempoRifiutatoLasciaIValori();

    void booleano_data();
    void booleano();

    void impostazioniSalvateComeTesto();
    void chiaviDellaTabella_data();
    void chiaviDellaTabella();
    void impostazioneConVirgolaLettaComeTesto();

    void logInCodaConCrLf();
    void logNonScrivibileSiPerdeInSilenzio();

    void statoTest();
    void scelteLetteEScritte();
    void nomiDeiFile();
    void esameDellEdizione();
};

void tst_logica::tempo_data() {
    QTest::addColumn<QString>("ore");
    QTest::addColumn<QString>("minuti");
    QTest::addColumn<eErroreTempo>("errore");
    QTest::addColumn<int>("oreAttese");
    QTest::addColumn<int>("minutiAttesi");

    // 135 minutes carry as 2 h 15 min, giving 2 + 2 = 4 hours and 15 minutes.
    QTest::newRow("2 h 135 min") << "2"
                                 << "135" << eErroreTempo::Nessuno << 4 << 15;
    QTest::newRow("vuoti") << ""
                           << "" << eErroreTempo::Nessuno << 0 << 0;
    QTest::newRow("minuti vuoti") << "1"
                                  << "" << eErroreTempo::Nessuno << 1 << 0;
    // Blanks are trimmed. 70 minutes carry as 1 h 10 min onto 3 hours.
    QTest::newRow("blank intorno") << " 3 "
                                   << " 70 " << eErroreTempo::Nessuno << 4 << 10;
    QTest::newRow("120 minuti esatti") << "0"
                                       << "120" << eErroreTempo::Nessuno << 2 << 0;
    // Halves round to even: 2.5 becomes 2 hours and 0.5 becomes 0 minutes.
    QTest::newRow("decimali arrotondati alla pari") << "2.5"
                                                    << "0.5" << eErroreTempo::Nessuno << 2 << 0;
    // 59.6 rounds to 60 minutes, which then carries into one whole hour.
    QTest::newRow("59.6 minuti fanno un'ora") << "0"
                                              << "59.6" << eErroreTempo::Nessuno << 1 << 0;
    QTest::newRow("1a nelle ore") << "1a"
                                  << "5" << eErroreTempo::Ore << 0 << 0;
    // Hours are checked first, so when both fields are bad the error reported is Ore.
    QTest::newRow("ore sbagliate prima dei minuti") << "x"
                                                    << "y" << eErroreTempo::Ore << 0 << 0;
    QTest::newRow("minuti sbagliati") << "1"
                                      << "5m" << eErroreTempo::Minuti << 0 << 0;
    QTest::newRow("ore negative") << "-1"
                                  << "0" << eErroreTempo::Ore << 0 << 0;
    QTest::newRow("minuti negativi") << "0"
                                     << "-30" << eErroreTempo::Minuti << 0 << 0;
    QTest::newRow("oltre un milione") << "99999999999"
                                      << "0" << eErroreTempo::Ore << 0 << 0;
    // "nan" is refused even though a floating-point parser could read it as a number.
    QTest::newRow("non un numero") << "nan"
                                   << "0" << eErroreTempo::Ore << 0 << 0;
}

// In the error rows the expected 0 and 0 equal the starting values. Untouched outputs are
// therefore told apart only by tempoRifiutatoLasciaIValori.
void tst_logica::tempo() {
    QFETCH(QString, ore);
    QFETCH(QString, minuti);
    QFETCH(eErroreTempo, errore);
    QFETCH(int, oreAttese);
    QFETCH(int, minutiAttesi);
    int nOre = 0;
    int nMinuti = 0;
    QCOMPARE(LeggiTempoLimite(ore, minuti, nOre, nMinuti), errore);
    QCOMPARE(nOre, oreAttese);
    QCOMPARE(nMinuti, minutiAttesi);
}

// Nonzero starting values show that a refusal writes neither output, not even the hours that
// parsed.
void tst_logica::tempoRifiutatoLasciaIValori() {
    int nOre = 7;
    int nMinuti = 8;
    QCOMPARE(LeggiTempoLimite("1", "zz", nOre, nMinuti), eErroreTempo::Minuti);
    QCOMPARE(nOre, 7);
    QCOMPARE(nMinuti, 8);
}

void tst_logica::booleano_data() {
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("atteso"); // -1 = no Boolean
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("false minuscolo") << "false" << 0;
    QTest::newRow("TRUE con blank") << " TRUE " << 1;
    QTest::newRow("0") << "0" << 0;
    // Numbers are read too: 0 is false and -1 is true. "Vero" is not among the accepted spellings.
    QTest::newRow("-1") << "-1" << 1;
    QTest::newRow("Vero") << "Vero" << -1;
    QTest::newRow("vuoto") << "" << -1;
}

void tst_logica::booleano() {
    QFETCH(QString, testo);
    QFETCH(int, atteso);
    const std::optional<bool> b = Impostazioni::Booleano(testo);
    // Folds the optional into one int, with -1 for no value, so a single column covers all three
    // outcomes.
    QCOMPARE(b.has_value() ? int(*b) : -1, atteso);
}

// Every key the trainer keeps, spelled as stored settings hold it, with
// its default: a renamed key or a changed default would lose the users'
// stored choices.
void tst_logica::chiaviDellaTabella_data() {
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("predefinito");
    QTest::addColumn<bool>("sceltaDellaBanca");
    const auto riga = [](const char* chiave, const char* predefinito, bool bScelta) {
        QTest::newRow(chiave) << QString::fromLatin1(chiave) << QString::fromLatin1(predefinito)
                              << bScelta;
    };
    // The first eight rows belong to the bank-choice section and the last three do not.
    riga("Area", "0", true);
    riga("Argomento", "0", true);
    riga("Numero", "Tutti", true);
    riga("Ordine", "0", true);
    riga("IDIniziale", "1", true);
    riga("DontMixAnswers", "False", true);
    riga("RecordErrors", "True", true);
    riga("LowerCase", "False", true);
    riga("CartellaSessioni", "", false);
    riga("Banca", "", false);
    riga("DataEsame", "", false);
}

void tst_logica::chiaviDellaTabella() {
    QFETCH(QString, chiave);
    QFETCH(QString, predefinito);
    QFETCH(bool, sceltaDellaBanca);
    cAmbienteProva amb;
    // The table holds the keys of these rows and no other.
    QCOMPARE(std::size(Impostazioni::kVoci), std::size_t(11));
    const QByteArray nome = chiave.toLatin1();
    const Impostazioni::cVoce& voce = Impostazioni::Voce(nome.constData());
    QCOMPARE(QString::fromLatin1(voce.sChiave), chiave);
    QCOMPARE(QString::fromLatin1(voce.sPredefinito), predefinito);
    QCOMPARE(voce.sezione == Impostazioni::eSezione::ScelteBanca, sceltaDellaBanca);
    // Every entry must carry a non-empty rule.
    QVERIFY(QByteArray(voce.sRegola).size() > 0);
    // Absent, it reads as its default; written, it lands under that name.
    QCOMPARE(Impostazioni::Leggi(voce.sChiave), predefinito);
    Impostazioni::Scrivi(voce.sChiave, QStringLiteral("x"));
    const auto ps = Sistema::ApriImpostazioni(QStringLiteral("Quorvia"));
    // Reading straight from QSettings under "ZEL7/" proves that the stored name is exactly the
    // key.
    QCOMPARE(ps->value(QStringLiteral("ZEL7/") + chiave).toString(), QStringLiteral("x"));
}

void tst_logica::impostazioniSalvateComeTesto() {
    cAmbienteProva amb;
    // The boolean is stored as the text "True", not as a native bool.
    Impostazioni::Scrivi(Impostazioni::kDontMixAnswers, Impostazioni::TestoBooleano(true));
    Impostazioni::Scrivi(Impostazioni::kArea, QStringLiteral("2"));
    // Where the values land: application "Quorvia", section "ZEL7".
    const auto ps = Sistema::ApriImpostazioni(QStringLiteral("Quorvia"));
    QSettings& s = *ps;
    QCOMPARE(s.value(QStringLiteral("ZEL7/DontMixAnswers")).toString(), QStringLiteral("True"));
    QCOMPARE(s.value(QStringLiteral("ZEL7/Area")).toString(), QStringLiteral("2"));
    // With nothing stored for the key, the default passed in is returned.
    QCOMPARE(Impostazioni::Leggi(Impostazioni::kNumero, QStringLiteral("Tutti")),
             QStringLiteral("Tutti"));
}

void tst_logica::impostazioneConVirgolaLettaComeTesto() {
    cAmbienteProva amb;
    {
        const auto ps = Sistema::ApriImpostazioni(QStringLiteral("Quorvia"));
    QSettings& s = *ps;
        // A list value is stored here because QSettings can hand back a stored value that contains
        // a comma as a string list. Leggi must return it as a single text, joined with a comma.
        s.setValue(QStringLiteral("ZEL7/IDIniziale"), QStringList{"12", "5"});
    }
    QCOMPARE(Impostazioni::Leggi(Impostazioni::kIDIniziale, QStringLiteral("1")),
             QStringLiteral("12,5"));
}

void tst_logica::logInCodaConCrLf() {
    cAmbienteProva amb;
    ScriviLog("DOM:uno");
    // The 0xe8 byte is written as is, with no conversion to UTF-8.
    ScriviLog("DOM:due \xe8"); // Windows-1252 bytes go out unchanged
    // Each call appends one line ending in CRLF, in call order.
    QCOMPARE(LeggiFile(amb / "zel7.log"), std::string("DOM:uno\r\nDOM:due \xe8\r\n"));
}

void tst_logica::logNonScrivibileSiPerdeInSilenzio() {
    cAmbienteProva amb;
    cDialogServiceFinto dialoghi;
    // A folder in the log's place cannot be appended to, whatever the
    // user's rights.
    std::filesystem::create_directory(amb / "zel7.log");
    // Must return quietly; no dialog may be requested.
    ScriviLog("DOM:persa");
    // The user is told nothing and nothing lands inside the folder.
    QVERIFY(dialoghi.Richieste.isEmpty());
    QVERIFY(std::filesystem::is_empty(amb / "zel7.log"));
    // Once the log can be written again, the next line goes in and the lost
    // one does not come back.
    std::filesystem::remove(amb / "zel7.log");
    ScriviLog("DOM:dopo");
    // Only the new line is present; the failed write is not queued for retry.
    QCOMPARE(LeggiFile(amb / "zel7.log"), std::string("DOM:dopo\r\n"));
}

void tst_logica::statoTest() {
    cAmbienteProva amb;
    // A fixed clock makes the timestamp in the state line predictable.
    amb.Orologio.ImpostaAdesso(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    g_nArgomento = 3;
    g_nOrdine = 1;
    g_nNumero = 30;
    g_bDontMixAnswers = false;
    g_bRecordErrors = true;
    g_nOre = 0;
    g_nMinuti = 50;
    g_nIDIniziale = 1;
    // Fields in order: timestamp, g_nArgomento, data file name, g_nOrdine, g_nNumero, the two
    // flags as False/True, g_nOre, g_nMinuti, g_nIDIniziale. This is the same shape that the log
    // reader's extraction lines carry after "DOM:".
    QCOMPARE(StatoTest(), std::string("05/03/2024 09:07:03|3|zel7.dat|1|30|False|True|0|50|1"));
}

void tst_logica::nomiDeiFile() {
    cAmbienteProva amb;
    // Both names are built from the data file name zel7.dat.
    QCOMPARE(NomeFileStatistiche(), std::string("zel7.dat.rec"));
    QCOMPARE(NomeFileLog(), std::string("zel7.log"));
    QVERIFY(EsisteFileDati());
    std::filesystem::remove(amb / "zel7.dat");
    QVERIFY(!EsisteFileDati());
}

void tst_logica::esameDellEdizione() {
    cAmbienteProva amb;
    // Resetting and initialising twice must not accumulate entries: exactly one set remains.
    for (int volte = 0; volte < 2; ++volte) {
        AzzeraSetEsame();
        InizializzaEsame();
    }
    QCOMPARE(g_colSetEsame.size(), std::size_t(1));
    QCOMPARE(g_colSetEsame[0].IDArgomento, 0);
    QCOMPARE(g_colSetEsame[0].Difficolta, 0);
    QCOMPARE(g_colSetEsame[0].NumeroDomande, 70);
    QCOMPARE(g_nOreEsame, 0);
    QCOMPARE(g_nMinutiEsame, 45);
}

// The generated main needs only the class declaration, so slots defined after it are still run.
QTEST_GUILESS_MAIN(tst_logica)
// The eight keys in one place: a first run's defaults, the rules for values
// that cannot be applied, and what is written back.
void tst_logica::scelteLetteEScritte() {
    cAmbienteProva amb;
    // Nothing stored yet: reading gives the default-built choices.
    QCOMPARE(Impostazioni::LeggiScelte(), Impostazioni::cScelte{});

    using namespace Impostazioni;
    // Invalid or padded values, each with its own rule. Area "x" reads as 0, while Ordine "tre"
    // reads as -1. Argomento and Numero are trimmed. IDIniziale keeps " 12a" unchanged. "forse"
    // reads as true, "false" as false, and "1" as true.
    Scrivi(kArea, QStringLiteral("x"));
    Scrivi(kArgomento, QStringLiteral(" 4 "));
    Scrivi(kNumero, QStringLiteral("70 "));
    Scrivi(kOrdine, QStringLiteral("tre"));
    Scrivi(kIDIniziale, QStringLiteral(" 12a"));
    Scrivi(kDontMixAnswers, QStringLiteral("forse"));
    Scrivi(kRecordErrors, QStringLiteral("false"));
    Scrivi(kLowerCase, QStringLiteral("1"));
    cScelte attese;
    attese.nArea = 0;
    attese.nArgomento = 4;
    attese.sNumero = QStringLiteral("70");
    attese.nOrdine = -1;
    attese.sIDIniziale = QStringLiteral(" 12a");
    attese.bDontMixAnswers = true;
    attese.bRecordErrors = false;
    attese.bLowerCase = true;
    QCOMPARE(LeggiScelte(), attese);

    cScelte scelte;
    scelte.nArea = 3;
    scelte.nArgomento = -1;
    scelte.sNumero = QStringLiteral("Tutti");
    scelte.nOrdine = 5;
    scelte.sIDIniziale = QStringLiteral(" 7 ");
    scelte.bDontMixAnswers = true;
    scelte.bRecordErrors = false;
    scelte.bLowerCase = false;
    // Writing trims IDIniziale, so " 7 " is stored as "7". -1 and the booleans go out as text.
    ScriviScelte(scelte);
    // Where the settings live: on Windows the registry branch
    // HKEY_CURRENT_USER\Software\Quorvia, elsewhere Qt's per-user file.
#if defined(_WIN32)
    QSettings s(QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvia"), QSettings::NativeFormat);
#else
    QSettings s(QSettings::UserScope, QStringLiteral("Quorvia"), QStringLiteral("Quorvia"));
#endif
    const std::pair<const char*, const char*> scritte[] = {
        {"Area", "3"},           {"Argomento", "-1"},        {"Numero", "Tutti"},
        {"Ordine", "5"},         {"IDIniziale", "7"},        {"DontMixAnswers", "True"},
        {"RecordErrors", "False"}, {"LowerCase", "False"},
    };
    for (const auto& [chiave, valore] : scritte)
        QCOMPARE(s.value(QStringLiteral("ZEL7/") + QLatin1String(chiave)).toString(),
                 QString::fromLatin1(valore));
    // Only the trimmed IDIniziale differs from what was written; everything else reads back as
    // given.
    scelte.sIDIniziale = QStringLiteral("7");
    QCOMPARE(LeggiScelte(), scelte);
}

#include "tst_logica.moc"
