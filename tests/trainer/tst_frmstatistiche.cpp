// The statistics screen driven on the offscreen platform: the rows for a
// known statistics file, the header clicks, both resets answered No and
// Yes, and a bank without statistics file.
//
// Fixture bank, in code order: 1201, 1202, 1203, 1207 (topic 1), 101, 102
// (topic 2), 2001 (topic 3, cancelled), 2002 (topic 3).

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

#include <filesystem>
#include <map>
#include <memory>

#include "bank/encoding.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/testoqt.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmstatistiche.h"

using namespace ModGlobal;

namespace {

// Each tuple starts with a question's code and topic, in the order listed at the top of the file;
// `TestoBanca` builds the bank text from the standard topic titles and these tuples.
std::string BancaStatistiche() {
    return zel7test::TestoBanca(zel7test::ArgomentiStandard(), {
                                                                   {1201, 1, 1, 1},
                                                                   {1202, 1, 2, 2},
                                                                   {1203, 1, 3, 3},
                                                                   {1207, 1, 1, 4},
                                                                   {101, 2, 1, 1},
                                                                   {102, 2, 2, 2},
                                                                   {2001, 3, 9, 1},
                                                                   {2002, 3, 1, 2},
                                                               });
}

// Records by code, as the runner would have left them.
const std::map<int, cRecordSpec> kStatistiche = {
    {1, {100, 0, 50, 50, 1}}, {2, {99, 0, 99, 0, 0}}, {4, {12, 0, 7, 5, 2}},
    {5, {3, 0, 0, 3, 2}},     {7, {4, 0, 0, 4, 2}},
};

// Reads column `c` of every top-level row in the order the view shows them, so after a header
// click the list shows the sorted order.
QStringList Colonna(const QTreeWidget* lv, int c) {
    QStringList v;
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        v << lv->topLevelItem(i)->text(c);
    return v;
}

// Reads every column of top-level row `i`; the tests compare `mid(3)` to check only the N.Vis,
// N.OK, N.Err and E cells.
QStringList Riga(const QTreeWidget* lv, int i) {
    QStringList v;
    for (int c = 0; c < lv->columnCount(); ++c)
        v << lv->topLevelItem(i)->text(c);
    return v;
}

// Codes are shown right-aligned in six characters (for example "  1207"), so the cell is trimmed
// before comparing; returns -1 when no row has that code.
int RigaDiCodice(const QTreeWidget* lv, const QString& codice) {
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        if (lv->topLevelItem(i)->text(0).trimmed() == codice)
            return i;
    }
    return -1;
}

// A topic title of 10,000 characters (a hand-made bank), words and all.
std::string TitoloLunghissimo() {
    // The title starts at 18 characters and each " parola" adds 7, so 1426 additions give exactly
    // 10,000 characters.
    std::string s = "Titolo lunghissimo";
    while (s.size() < 10'000)
        s += " parola";
    return s;
}

// The edition's ten topics, the first one `sPrimo`, and one question of
// topic 1 per text (official numbers 1, 2, ...; texts in clear, scrambled
// here).
std::string BancaConTesti(const std::string& sPrimo, const std::vector<std::string>& testi) {
    // The first standard title is replaced, so the bank keeps ten topics and the combo keeps its
    // eleven entries.
    std::vector<std::string> argomenti = zel7test::ArgomentiStandard();
    argomenti[0] = sPrimo;
    std::string s;
    for (const std::string& a : argomenti)
        s += "AM:" + a + "\r\n";
    for (std::size_t i = 0; i < testi.size(); ++i) {
        // Each question gets code i + 1 and topic 1, so the first question of the bank is code 1.
        s += "QI:" + std::to_string(i + 1) + ",1,1,1\r\n";
        s += "QD:" + ModEncoding::CodificaTesto(testi[i]) + "\r\n";
        for (int k = 1; k <= 4; ++k)
            s += "R" + std::to_string(k) + ":" + ModEncoding::CodificaTesto("Risposta") + "\r\n";
    }
    return s;
}

// Compares neighbours without regard to case and fails only on a pair out of the requested order;
// equal neighbours pass both ways, so an empty, single or all-equal list counts as sorted both
// ways.
bool Ordinata(const QStringList& v, bool bAscendente) {
    for (int i = 1; i < v.size(); ++i) {
        const int c = v[i - 1].compare(v[i], Qt::CaseInsensitive);
        if (bAscendente ? c > 0 : c < 0)
            return false;
    }
    return true;
}

} // namespace

// Each slot gets a fresh environment and fake dialog service from init; most slots then open the
// form through Apri and act on the list `m_lv`.
class tst_frmstatistiche : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void numeroAllineato();
    void tuttiGliArgomenti();
    void unArgomento();
    void sceltaDiUnAltroArgomento();
    void clicSulleIntestazioni_data();
    void clicSulleIntestazioni();
    void centoSopraNovantanove();
    void azzeramenti_data();
    void azzeramenti();
    void senzaFileDiStatistiche();
    void testiComeNelTest_data();
    void testiComeNelTest();
    void titoloLunghissimo();

private:
    // Opens the screen for topic entry `n` and waits for its list.
    void Apri(int n, int nRighe);
    // The statistics file lives in the program folder of the current test environment, so it
    // changes when `m_amb` is replaced.
    std::filesystem::path FileStatistiche() const {
        return PercorsoProgramma(NomeFileStatistiche());
    }
    void ScriviStatistiche();
    cRecordSpec Record(int nCodice) const;
    void ClicIntestazione(int c);

    // Destroyed in cleanup in reverse order of use: form first, then dialogs, then environment.
    std::unique_ptr<zel7test::cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<frmStatistiche> m_f;
    // Not owned: it points into the form held by `m_f` and is stale once that form is reset or
    // replaced.
    QTreeWidget* m_lv = nullptr;
};

// Starts every test with the eight-question fixture bank and no statistics file, which
// senzaFileDiStatistiche asserts.
void tst_frmstatistiche::init() {
    m_amb = std::make_unique<zel7test::cAmbienteProva>(BancaStatistiche());
    m_dialoghi = std::make_unique<cDialogServiceFinto>();
}

// The form goes first, while the dialog service and environment it was opened under still exist.
void tst_frmstatistiche::cleanup() {
    m_f.reset();
    m_dialoghi.reset();
    m_amb.reset();
}

// The topic globals are set before the form is built; the window title and combo index checks in
// the tests follow them.
void tst_frmstatistiche::Apri(int n, int nRighe) {
    g_nArgomento = n;
    // Entry 0 means all topics; any other `n` picks standard title n-1, and `at` throws past the
    // tenth.
    g_sArgomento = n == 0 ? std::string("TUTTI GLI ARGOMENTI")
                          : zel7test::ArgomentiStandard().at(static_cast<std::size_t>(n - 1));
    m_f = std::make_unique<frmStatistiche>();
    m_lv = m_f->findChild<QTreeWidget*>(QStringLiteral("lvDomande"));
    QVERIFY(m_lv);
    m_f->show();
    // QTRY_COMPARE keeps processing events until the list has the expected row count or the
    // timeout expires.
    QTRY_COMPARE(m_lv->topLevelItemCount(), nRighe);
    // The strip has gone and the screen is usable again.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr ||
                QApplication::activeModalWidget() == m_f.get());
}

// Map keys are question positions in bank order, as the rows show: 1 is 1201, 2 is 1202, 4 is
// 1207, 5 is 101 and 7 is the cancelled 2001. The fifth field is `bnUltimoEsito`; a value of 2 is
// what puts an X in column E.
void tst_frmstatistiche::ScriviStatistiche() {
    cRecordBase rb;
    QVERIFY(rb.CreateNew(FileStatistiche()));
    for (const auto& [codice, r] : kStatistiche)
        rb.WriteRecord(codice, r);
}

cRecordSpec tst_frmstatistiche::Record(int nCodice) const {
    cRecordBase rb;
    // A missing file reads as a default record, the same value expected after a confirmed full
    // reset.
    if (!rb.OpenExisting(FileStatistiche()))
        return {};
    return rb.ReadRecord(nCodice);
}

void tst_frmstatistiche::ClicIntestazione(int c) {
    QHeaderView* h = m_lv->header();
    // `sectionViewportPosition` gives the left edge in viewport coordinates, so adding half the
    // width clicks the middle of section `c`.
    const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

void tst_frmstatistiche::numeroAllineato() {
    // Right-aligned to six characters; a six-digit number gets no padding. This padding also makes
    // text order match numeric order, because a space sorts before any digit.
    QCOMPARE(frmStatistiche::NumeroAllineato(0), QStringLiteral("     0"));
    QCOMPARE(frmStatistiche::NumeroAllineato(1207), QStringLiteral("  1207"));
    QCOMPARE(frmStatistiche::NumeroAllineato(123456), QStringLiteral("123456"));
}

void tst_frmstatistiche::tuttiGliArgomenti() {
    ScriviStatistiche();
    // 2001 is cancelled, so 7 of the 8 fixture questions are listed.
    Apri(0, 7); // the cancelled question is not listed
    QCOMPARE(m_f->windowTitle(), QStringLiteral("Statistiche di tutti gli argomenti"));
    auto* cb = m_f->findChild<QComboBox*>(QStringLiteral("cbArgomenti"));
    // Ten standard topics plus the all-topics entry at index 0.
    QCOMPARE(cb->count(), 11);
    QCOMPARE(cb->currentIndex(), 0);
    QCOMPARE(cb->currentText(), QStringLiteral("TUTTI GLI ARGOMENTI"));
    QVERIFY(RigaDiCodice(m_lv, QStringLiteral("2001")) < 0);

    const QStringList intestazioni = {QStringLiteral("Codice"), QStringLiteral("Argomento"),
                                      QStringLiteral("Testo"),  QStringLiteral("N.Vis"),
                                      QStringLiteral("N.OK"),   QStringLiteral("N.Err"),
                                      QStringLiteral("E")};
    for (int c = 0; c < intestazioni.size(); ++c)
        QCOMPARE(m_lv->headerItem()->text(c), intestazioni[c]);
    // At 15 twips per pixel, 4600 / 15 = 306.7, rounded to 307.
    QCOMPARE(m_lv->columnWidth(frmStatistiche::ColTesto), 307); // 4600 twips

    // Rows in bank order before any click.
    QCOMPARE(Colonna(m_lv, 0),
             (QStringList{"  1201", "  1202", "  1203", "  1207", "   101", "   102", "  2002"}));
    // 1207 has record 4 {12, 0, 7, 5, 2}: 12 shown, 7 right, 5 wrong, and last result 2 gives the
    // X.
    const QString argomento1 = Testo::Qs(zel7test::ArgomentiStandard()[0]);
    QCOMPARE(Riga(m_lv, 3), (QStringList{"  1207", argomento1, "Domanda 1207", "    12", "     7",
                                         "     5", "X"}));
    QCOMPARE(Riga(m_lv, 0),
             (QStringList{"  1201", argomento1, "Domanda 1201", "   100", "    50", "    50", ""}));
    // 1203 is position 3, which has no record, so its counts are zero and E is empty.
    QCOMPARE(Riga(m_lv, 2).mid(3), (QStringList{"     0", "     0", "     0", ""}));
}

void tst_frmstatistiche::unArgomento() {
    ScriviStatistiche();
    // Topic 2 holds only 101 and 102; 101 is record 5 {3, 0, 0, 3, 2}.
    Apri(2, 2);
    const QString titolo = Testo::Qs(zel7test::ArgomentiStandard()[1]);
    QCOMPARE(m_f->windowTitle(), QStringLiteral("Statistiche dell'argomento:  ") + titolo);
    auto* cb = m_f->findChild<QComboBox*>(QStringLiteral("cbArgomenti"));
    // Combo index equals the topic number, since index 0 is the all-topics entry.
    QCOMPARE(cb->currentIndex(), 2);
    QCOMPARE(cb->currentText(), titolo);
    QCOMPARE(Colonna(m_lv, 0), (QStringList{"   101", "   102"}));
    QCOMPARE(Riga(m_lv, 0).mid(3), (QStringList{"     3", "     0", "     3", "X"}));
}

void tst_frmstatistiche::sceltaDiUnAltroArgomento() {
    ScriviStatistiche();
    Apri(0, 7);
    // Code is a column whose first click sorts ascending.
    ClicIntestazione(frmStatistiche::ColCodice); // ascending by code
    auto* cb = m_f->findChild<QComboBox*>(QStringLiteral("cbArgomenti"));
    // Index 1 is topic 1, whose four questions replace the list.
    cb->setCurrentIndex(1);
    QTRY_COMPARE(m_lv->topLevelItemCount(), 4);
    QCOMPARE(m_f->windowTitle(), QStringLiteral("Statistiche dell'argomento:  ") +
                                     Testo::Qs(zel7test::ArgomentiStandard()[0]));
    // The sort survives the refill.
    QCOMPARE(Colonna(m_lv, 0), (QStringList{"  1201", "  1202", "  1203", "  1207"}));
    cb->setCurrentIndex(0);
    QTRY_COMPARE(m_lv->topLevelItemCount(), 7);
    // Ascending again over all topics: "   101" comes before "  1201" because its extra leading
    // space sorts first.
    QCOMPARE(Colonna(m_lv, 0).first(), QStringLiteral("   101"));
}

void tst_frmstatistiche::clicSulleIntestazioni_data() {
    QTest::addColumn<int>("colonna");
    QTest::addColumn<bool>("bPrimoAscendente");
    // Text columns sort ascending on the first click; the four count columns sort descending.
    QTest::newRow("Codice") << int(frmStatistiche::ColCodice) << true;
    QTest::newRow("Argomento") << int(frmStatistiche::ColArgomento) << true;
    QTest::newRow("Testo") << int(frmStatistiche::ColTesto) << true;
    QTest::newRow("N.Vis") << int(frmStatistiche::ColVis) << false;
    QTest::newRow("N.OK") << int(frmStatistiche::ColOk) << false;
    QTest::newRow("N.Err") << int(frmStatistiche::ColErr) << false;
    QTest::newRow("E") << int(frmStatistiche::ColE) << false;
}

void tst_frmstatistiche::clicSulleIntestazioni() {
    QFETCH(int, colonna);
    QFETCH(bool, bPrimoAscendente);
    ScriviStatistiche();
    Apri(0, 7);
    // Another column first, so the first click is on a column not yet the
    // sort column.
    const int altra =
        colonna == frmStatistiche::ColOk ? frmStatistiche::ColVis : frmStatistiche::ColOk;
    ClicIntestazione(altra);

    ClicIntestazione(colonna);
    QVERIFY2(Ordinata(Colonna(m_lv, colonna), bPrimoAscendente),
             qPrintable(Colonna(m_lv, colonna).join(QLatin1Char('|'))));
    // Fails if the column holds equal values only, which would pass Ordinata in both directions
    // and prove nothing about the direction.
    QVERIFY(!Ordinata(Colonna(m_lv, colonna), !bPrimoAscendente));
    // A second click on the same column reverses the order, and a third click restores it.
    ClicIntestazione(colonna);
    QVERIFY2(Ordinata(Colonna(m_lv, colonna), !bPrimoAscendente),
             qPrintable(Colonna(m_lv, colonna).join(QLatin1Char('|'))));
    ClicIntestazione(colonna);
    QVERIFY(Ordinata(Colonna(m_lv, colonna), bPrimoAscendente));
}

void tst_frmstatistiche::centoSopraNovantanove() {
    ScriviStatistiche();
    Apri(0, 7);
    // First click on N.Vis sorts descending: 100 (1201), 99 (1202), 12 (1207). With padding, "
    // 100" is above "    99" only if the compare works on the padded text.
    ClicIntestazione(frmStatistiche::ColVis);
    QCOMPARE(Colonna(m_lv, 0).mid(0, 3), (QStringList{"  1201", "  1202", "  1207"}));
    // Most wrong first, then last; then the texts A to Z.
    ClicIntestazione(frmStatistiche::ColErr);
    // N.Err descending puts 1201 first, with 50 wrong answers.
    QCOMPARE(Colonna(m_lv, 0).first(), QStringLiteral("  1201"));
    ClicIntestazione(frmStatistiche::ColErr);
    QCOMPARE(Colonna(m_lv, 0).last(), QStringLiteral("  1201"));
    ClicIntestazione(frmStatistiche::ColTesto);
    // Ascending text: "Domanda 101" comes before "Domanda 1201" because '0' sorts before '2'.
    QCOMPARE(Colonna(m_lv, 2).first().trimmed(), QStringLiteral("Domanda 101"));
}

void tst_frmstatistiche::azzeramenti_data() {
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<bool>("bSi");
    QTest::addColumn<QString>("domanda");
    const QString tutte =
        QStringLiteral("Vuoi davvero azzerare tutte le statistiche di TUTTI GLI ARGOMENTI?");
    const QString errate = QStringLiteral(
        "Vuoi davvero azzerare l'elenco delle domande a cui hai risposto in maniera errata di "
        "TUTTI GLI ARGOMENTI?");
    // Each button is tried with both answers; the question text names TUTTI GLI ARGOMENTI because
    // the form was opened on entry 0.
    QTest::newRow("Azzera statistiche, No") << QStringLiteral("cmdAzzera") << false << tutte;
    QTest::newRow("Azzera statistiche, Si") << QStringLiteral("cmdAzzera") << true << tutte;
    QTest::newRow("Azzera risp. errate, No")
        << QStringLiteral("cmdAzzeraRispErrate") << false << errate;
    QTest::newRow("Azzera risp. errate, Si")
        << QStringLiteral("cmdAzzeraRispErrate") << true << errate;
}

void tst_frmstatistiche::azzeramenti() {
    QFETCH(QString, pulsante);
    QFETCH(bool, bSi);
    QFETCH(QString, domanda);
    ScriviStatistiche();
    Apri(0, 7);
    // The fake service returns the queued answer to the next question instead of showing a dialog.
    m_dialoghi->AccodaRisposta(bSi ? Risposta::Si : Risposta::No);
    QTest::mouseClick(m_f->findChild<QPushButton*>(pulsante), Qt::LeftButton);

    const auto messaggi = m_dialoghi->Messaggi();
    QCOMPARE(messaggi.size(), 1);
    QCOMPARE(messaggi[0].sTesto, domanda);
    QCOMPARE(messaggi[0].sTitolo, QStringLiteral("Attenzione!"));
    QCOMPARE(messaggi[0].icona, Icona::Avviso);
    QCOMPARE(messaggi[0].pulsanti, Pulsanti::SiNo);
    // No is the default button, so the reset happens only on an explicit Yes.
    QCOMPARE(messaggi[0].predefinito, Risposta::No);
    // After a reset the list is filled again; the question count does not change.
    QTRY_COMPARE(m_lv->topLevelItemCount(), 7);

    const bool bTutte = pulsante == QStringLiteral("cmdAzzera");
    // Full reset plus Yes leaves every record at its default, including record 7 of the hidden
    // cancelled question. Wrong-answers reset plus Yes only turns last result 2 into 1 (records 4,
    // 5 and 7), so the counts stay.
    for (const auto& [codice, prima] : kStatistiche) {
        cRecordSpec atteso = prima;
        if (bSi && bTutte)
            atteso = {}; // the cancelled question 7 too
        else if (bSi && prima.bnUltimoEsito == 2)
            atteso.bnUltimoEsito = 1;
        QCOMPARE(Record(codice), atteso);
    }
    // The row is found by code, because its position may change after the refill.
    const int i1207 = RigaDiCodice(m_lv, QStringLiteral("1207"));
    const QStringList attesa = !bSi     ? QStringList{"    12", "     7", "     5", "X"}
                               : bTutte ? QStringList{"     0", "     0", "     0", ""}
                                        : QStringList{"    12", "     7", "     5", ""};
    QCOMPARE(Riga(m_lv, i1207).mid(3), attesa);
    // Also checks 101, whose record 5 had last result 2.
    if (bSi)
        QVERIFY(!Colonna(m_lv, frmStatistiche::ColE).contains(QStringLiteral("X")));
}

void tst_frmstatistiche::senzaFileDiStatistiche() {
    // init's environment writes no statistics file.
    QVERIFY(!std::filesystem::exists(FileStatistiche()));
    Apri(0, 7);
    // Covers every column index from ColVis to ColErr inclusive.
    for (int c = frmStatistiche::ColVis; c <= frmStatistiche::ColErr; ++c)
        QCOMPARE(Colonna(m_lv, c), QStringList(7, QStringLiteral("     0")));
    QCOMPARE(Colonna(m_lv, frmStatistiche::ColE), QStringList(7, QString()));

    // Both resets confirmed: nothing to change, and still no file.
    m_dialoghi->AccodaRisposta(Risposta::Si);
    // Each confirmed reset asks exactly one question, so two clicks give two messages.
    QTest::mouseClick(m_f->findChild<QPushButton*>(QStringLiteral("cmdAzzera")), Qt::LeftButton);
    m_dialoghi->AccodaRisposta(Risposta::Si);
    QTest::mouseClick(m_f->findChild<QPushButton*>(QStringLiteral("cmdAzzeraRispErrate")),
                      Qt::LeftButton);
    QCOMPARE(m_dialoghi->Messaggi().size(), 2);
    QCOMPARE(m_lv->topLevelItemCount(), 7);
    // The form is closed and destroyed before the check, so nothing it writes on closing escapes
    // the check.
    m_f->close();
    m_f.reset();
    QVERIFY(!std::filesystem::exists(FileStatistiche()));
}

// The "Testo" column shows a question as the test window does: the bank's
// markup converted, then on one line; the tooltip keeps the line breaks.
void tst_frmstatistiche::testiComeNelTest_data() {
    // Raw bank bytes; 0xE8 in Windows-1252 is è, expected as U+00E8.
    QTest::addColumn<QByteArray>("sBanca"); // Windows-1252
    QTest::addColumn<bool>("bMinuscole");
    QTest::addColumn<QString>("sCella");
    QTest::addColumn<QString>("sSuggerimento");
    // A <br> becomes a space in the cell, but stays in the tooltip wrapped in a paragraph.
    QTest::newRow("line break") << QByteArray("Primo rigo<br>secondo rigo") << false
                                << "Primo rigo secondo rigo"
                                << "<p>Primo rigo<br>secondo rigo</p>";
    // Underline markup is shown as <<...>> in the cell; the tooltip escapes those angle brackets
    // as entities.
    QTest::newRow("underline in capitals")
        << QByteArray("Quale <U>non</U> \xe8 corretta?") << false
        << "Quale <<non>> \u00e8 corretta?" << "<p>Quale &lt;&lt;non&gt;&gt; \u00e8 corretta?</p>";
    // Named entities are decoded in the cell; the tooltip escapes & again as &amp;.
    QTest::newRow("entities") << QByteArray("&laquo;Citazione&raquo; &amp; 5&euro;") << false
                              << "\u00abCitazione\u00bb & 5\u20ac"
                              << "<p>\u00abCitazione\u00bb &amp; 5\u20ac</p>";
    // Runs of blanks collapse, ends are trimmed, and CRLF acts as a line break: a space in the
    // cell, <br> in the tooltip.
    QTest::newRow("blanks and line ends") << QByteArray("  Tre   spazi\r\ne fine  ") << false
                                          << "Tre spazi e fine"
                                          << "<p>Tre spazi<br>e fine</p>";
    // With the lower-case option, the expected texts keep only the leading capital.
    QTest::newRow("lower-case option") << QByteArray("Quale ARTICOLO<br>DELLA Costituzione")
                                       << true << "Quale articolo della costituzione"
                                       << "<p>Quale articolo<br>della costituzione</p>";
}

void tst_frmstatistiche::testiComeNelTest() {
    QFETCH(QByteArray, sBanca);
    QFETCH(bool, bMinuscole);
    QFETCH(QString, sCella);
    QFETCH(QString, sSuggerimento);
    // The old environment is destroyed before the new one is built, so the two never exist
    // together.
    m_amb.reset();
    m_amb = std::make_unique<zel7test::cAmbienteProva>(
        BancaConTesti("Diritto amministrativo", {sBanca.toStdString()}));
    // Set before Apri builds the form; cleanup does not restore it.
    g_bLowerCase = bMinuscole;
    Apri(0, 1);
    QTreeWidgetItem* riga = m_lv->topLevelItem(0);
    QCOMPARE(riga->text(frmStatistiche::ColTesto), sCella);
    QCOMPARE(riga->toolTip(frmStatistiche::ColTesto), sSuggerimento);
}

// A topic title of 10,000 characters stays on one line everywhere: cut
// with "…" in the topic box, the window title and the "Argomento" cells,
// in their tooltips as far as a tooltip can hold (500 characters); the
// reset question names the cut title.
void tst_frmstatistiche::titoloLunghissimo() {
    // The same title goes into the bank and into g_sArgomento, so the form can match it against
    // the combo entries.
    const std::string sLungo = TitoloLunghissimo();
    const QString titolo = Testo::Qs(sLungo);
    m_amb.reset();
    m_amb = std::make_unique<zel7test::cAmbienteProva>(BancaConTesti(sLungo, {"Domanda"}));
    // Apri is not used here because it would take the title from the standard list, not the long
    // one.
    g_nArgomento = 1;
    g_sArgomento = sLungo;
    m_f = std::make_unique<frmStatistiche>();
    m_lv = m_f->findChild<QTreeWidget*>(QStringLiteral("lvDomande"));
    m_f->show();
    QTRY_COMPARE(m_lv->topLevelItemCount(), 1);

    auto* cb = m_f->findChild<QComboBox*>(QStringLiteral("cbArgomenti"));
    // Index 1 is topic 1, matched by its full title even though the entry shows a shortened one.
    QCOMPARE(cb->currentIndex(), 1); // still found by its whole title
    const QString voce = cb->currentText();
    // The shortened entry ends with an ellipsis (U+2026) and stays under 100 characters.
    QVERIFY2(voce.endsWith(QChar(0x2026)) && voce.size() < 100, qPrintable(voce));
    // Without its ellipsis, the entry is a prefix of the full title.
    QVERIFY(titolo.startsWith(voce.chopped(1)));
    // The elided text fits the combo's current width in the combo's font.
    QVERIFY(QFontMetrics(cb->font()).horizontalAdvance(voce) <= cb->width());
    QVERIFY(cb->itemData(1, Qt::ToolTipRole).toString().contains(titolo.left(500)));
    // Short entries are whole and need no tooltip.
    QCOMPARE(cb->itemText(2), QStringLiteral("Diritto costituzionale"));
    // Entry 2 is the second standard topic, short enough to show whole.
    QVERIFY(cb->itemData(2, Qt::ToolTipRole).toString().isEmpty());

    // Only the first 300 characters are printed if the check fails.
    QVERIFY2(m_f->windowTitle().size() < 300, qPrintable(m_f->windowTitle().left(300)));
    QVERIFY(m_f->windowTitle().startsWith(QStringLiteral("Statistiche dell'argomento:  Titolo")));

    QTreeWidgetItem* riga = m_lv->topLevelItem(0);
    // The cell keeps the full title; the view elides it on the right when drawing.
    QCOMPARE(riga->text(frmStatistiche::ColArgomento), titolo);
    QVERIFY(riga->toolTip(frmStatistiche::ColArgomento).contains(titolo.left(500)));
    QCOMPARE(m_lv->textElideMode(), Qt::ElideRight);

    m_dialoghi->AccodaRisposta(Risposta::No);
    QTest::mouseClick(m_f->findChild<QPushButton*>(QStringLiteral("cmdAzzera")), Qt::LeftButton);
    QCOMPARE(m_dialoghi->Messaggi().size(), 1);
    // Only the question text's length is checked; the No answer leaves the statistics unchanged.
    QVERIFY(m_dialoghi->Messaggi()[0].sTesto.size() < 200);
}

// Creates the QApplication and runs the slots; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(tst_frmstatistiche)
#include "tst_frmstatistiche.moc"
