// The set-up screen driven through its real widgets: first-run defaults,
// settings round trip and bad stored values, the exam-simulation forcing,
// the start-identifier box, every refusal, the time limit, starting,
// printing, reopening and the buttons handed to other windows.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

#include "trainer/logic/sistema.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "tests/trainer/support/finestre.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmstart.h"

using namespace ModGlobal;
using namespace zel7test;

namespace {

// Clicks a named button with the mouse after checking that it is shown and enabled, so a test
// cannot pass by pressing a button the user could not press.
void Clicca(QWidget* f, const char* nome) {
    QAbstractButton* b = W<QAbstractButton>(f, nome);
    QVERIFY2(b->isVisible() && b->isEnabled(), nome);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks the centre of the row's rectangle in the viewport, so the selection takes the same mouse
// path a user does instead of setCurrentRow.
void ScegliRiga(QWidget* f, int riga) {
    auto* l = W<QListWidget>(f, "lstArgomenti");
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(riga)).center());
}

// Sets the order directly by index. The tests use 3 for the order that can start from a given
// identifier, 4 for wrong answers only and 5 for exam simulation.
void ScegliOrdine(QWidget* f, int indice) {
    W<QComboBox>(f, "cbOrdine")->setCurrentIndex(indice);
}

// Writes through the program's own settings layer, so the value lands where frmStart reads it.
void ScriviSetting(const char* chiave, const QString& valore) {
    Impostazioni::Scrivi(chiave, valore);
}

// Reads back the raw text stored under the ZEL7 group, skipping the screen's own parsing, so the
// tests see exactly what was saved.
QString Setting(const char* chiave) {
    const auto ps = Sistema::ApriImpostazioni(QStringLiteral("Quorvia"));
    QSettings& s = *ps;
    return s.value(QStringLiteral("ZEL7/") + QLatin1String(chiave)).toString();
}

// Text the confirmation question must show, with its CRLF line breaks.
const QString kConferma =
    QStringLiteral("Per via delle impostazioni selezionate, il livello di casualit\u00e0 del test "
                   "sar\u00e0 ridotto.\r\n\r\nSi vuole iniziare il test con queste impostazioni?");

} // namespace

class tst_frmstart : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void primoAvvio();
    void sceltaSopravviveAllaRiapertura();
    void impostazioniRovinate_data();
    void impostazioniRovinate();
    void simulazioneEsameForzaERilascia();
    void numeroInizialeVisibile_data();
    void numeroInizialeVisibile();
    void conferma_data();
    void conferma();
    void tempoRifiutato_data();
    void tempoRifiutato();
    void tempoLetto_data();
    void tempoLetto();
    void nessunArgomentoScelto();
    void nessunQuesitoRiapreConLeStesseScelte();
    void avvioScriveIlLogEApreIlTest();
    void estrazioneSottoLaFinestraModale();
    void stampaNonLeggeIlTempoEConsegna();
    void statisticheCaricaEStampaPassanoAlNavigatore();
    void invioSulPulsante_data();
    void invioSulPulsante();
    void salvataggioSaltato();
    void bancaDiAltraEdizione();
    void avvisoDiLicenza();
    void titoloLunghissimoNellaLista();

private:
    frmStart* Apri();

    // Recreated by init for each test: the test environment, a dialog service that records
    // messages and answers from a queue, and a navigator that records which windows were asked
    // for.
    std::unique_ptr<cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dlg;
    std::unique_ptr<cNavigatoreFinto> m_nav;
};

void tst_frmstart::init() {
    m_amb = std::make_unique<cAmbienteProva>();
    m_dlg = std::make_unique<cDialogServiceFinto>();
    m_nav = std::make_unique<cNavigatoreFinto>();
}

// Leftover start screens are closed with saving skipped. Queued deletions are then flushed so
// those windows are gone, and only after that are the fakes destroyed, navigator first.
void tst_frmstart::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<frmStart*>(w)) {
            g_bSaltaSalvataggio = true; // leftovers must not write settings
            f->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_nav.reset();
    m_dlg.reset();
    m_amb.reset();
}

// MostraStart builds and shows the screen; StartAperto returns it, or nullptr when none opened.
frmStart* tst_frmstart::Apri() {
    MostraStart();
    return StartAperto();
}

// A first run with no stored settings. The first area button is pressed (g_sArea "I") and the list
// has eleven rows, with the catch-all row first and selected. It shows all questions in random
// order and start identifier 1, hidden. Wrong answers are recorded, there is no time limit, the
// hours box is empty with 50 minutes, and the window is a fixed 726 by 448.
void tst_frmstart::primoAvvio() {
    frmStart* f = Apri();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Quorvia - "));
    QVERIFY(W<QPushButton>(f, "optArea0")->isChecked());
    QCOMPARE(g_sArea, std::string("I"));
    auto* lst = W<QListWidget>(f, "lstArgomenti");
    QCOMPARE(lst->count(), 11);
    QCOMPARE(lst->currentRow(), 0);
    QCOMPARE(lst->item(0)->text(), QStringLiteral("TUTTI GLI ARGOMENTI"));
    QCOMPARE(lst->item(5)->text(), QStringLiteral("Contabilit\u00e0 di Stato"));
    QCOMPARE(W<QComboBox>(f, "cbNumero")->currentText(), QStringLiteral("Tutti"));
    QCOMPARE(W<QComboBox>(f, "cbOrdine")->currentText(), QStringLiteral("Casuale"));
    QCOMPARE(W<QLineEdit>(f, "txtNumeroIniziale")->text(), QStringLiteral("1"));
    QVERIFY(!W<QLineEdit>(f, "txtNumeroIniziale")->isVisible());
    QVERIFY(!W<QCheckBox>(f, "ckDontMixAnswers")->isChecked());
    QVERIFY(W<QCheckBox>(f, "ckRecordBad")->isChecked());
    QVERIFY(!W<QCheckBox>(f, "ckLowerCase")->isChecked());
    QVERIFY(W<QCheckBox>(f, "ckLowerCase")->isVisible());
    QVERIFY(!W<QPushButton>(f, "ckAbilitaTempo")->isChecked());
    QVERIFY(!W<QFrame>(f, "picBack")->isVisible());
    QCOMPARE(W<QLineEdit>(f, "txtOre")->text(), QString());
    QCOMPARE(W<QLineEdit>(f, "txtMin")->text(), QStringLiteral("50"));
    QVERIFY(W<QPushButton>(f, "cmdStampa")->isVisible());
    QCOMPARE(f->size(), QSize(726, 448));
}

// Choices are written when the screen closes: combo index 3 is stored as its text "100", the start
// identifier is trimmed, and check boxes become True or False. The time-limit button is pressed
// too, but it comes back unpressed.
void tst_frmstart::sceltaSopravviveAllaRiapertura() {
    frmStart* f = Apri();
    Clicca(f, "optArea2");
    ScegliRiga(f, 4);
    W<QComboBox>(f, "cbNumero")->setCurrentIndex(3);
    ScegliOrdine(f, 3);
    W<QLineEdit>(f, "txtNumeroIniziale")->setText(QStringLiteral(" 12 "));
    Clicca(f, "ckDontMixAnswers");
    Clicca(f, "ckRecordBad");
    Clicca(f, "ckLowerCase");
    Clicca(f, "ckAbilitaTempo"); // the time limit is not remembered
    QCOMPARE(g_sArea, std::string("T"));
    Clicca(f, "cmdEsci");
    QVERIFY(StartAperto() == nullptr);

    QCOMPARE(Setting("Area"), QStringLiteral("2"));
    QCOMPARE(Setting("Argomento"), QStringLiteral("4"));
    QCOMPARE(Setting("Numero"), QStringLiteral("100"));
    QCOMPARE(Setting("Ordine"), QStringLiteral("3"));
    QCOMPARE(Setting("IDIniziale"), QStringLiteral("12"));
    QCOMPARE(Setting("DontMixAnswers"), QStringLiteral("True"));
    QCOMPARE(Setting("RecordErrors"), QStringLiteral("False"));
    QCOMPARE(Setting("LowerCase"), QStringLiteral("True"));

    // Cleared so the checks below prove that reopening sets the area again from the stored 2.
    g_sArea.clear();
    f = Apri();
    QVERIFY(W<QPushButton>(f, "optArea2")->isChecked());
    QCOMPARE(g_sArea, std::string("T"));
    QCOMPARE(W<QListWidget>(f, "lstArgomenti")->currentRow(), 4);
    QCOMPARE(W<QComboBox>(f, "cbNumero")->currentText(), QStringLiteral("100"));
    QCOMPARE(W<QComboBox>(f, "cbOrdine")->currentIndex(), 3);
    QCOMPARE(W<QLineEdit>(f, "txtNumeroIniziale")->text(), QStringLiteral("12"));
    QVERIFY(W<QLineEdit>(f, "txtNumeroIniziale")->isVisible());
    QVERIFY(W<QCheckBox>(f, "ckDontMixAnswers")->isChecked());
    QVERIFY(!W<QCheckBox>(f, "ckRecordBad")->isChecked());
    QVERIFY(W<QCheckBox>(f, "ckLowerCase")->isChecked());
    QVERIFY(!W<QPushButton>(f, "ckAbilitaTempo")->isChecked());
    QVERIFY(!W<QFrame>(f, "picBack")->isVisible());
}

// Each row stores one bad or unusual value, then names the widget to inspect and what it must
// show.
void tst_frmstart::impostazioniRovinate_data() {
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("atteso"); // what the widget then shows

    // Language buttons: the index of the pressed one, "-" for none.
    QTest::newRow("Area non numerica = 0") << "Area"
                                           << "x"
                                           << "area"
                                           << "0";
    QTest::newRow("Area 3") << "Area"
                            << "3"
                            << "area"
                            << "3";
    // An area index with no matching button leaves none pressed and g_sArea empty; a non-numeric
    // one reads as 0.
    QTest::newRow("Area fuori elenco") << "Area"
                                       << "7"
                                       << "area"
                                       << "-";
    QTest::newRow("Argomento non numerico = 0") << "Argomento"
                                                << "abc"
                                                << "lst"
                                                << "0";
    // Topics out of range, negative ones included, leave no row selected (-1), while text that is
    // not a number reads as row 0.
    QTest::newRow("Argomento fuori elenco") << "Argomento"
                                            << "99"
                                            << "lst"
                                            << "-1";
    QTest::newRow("Argomento negativo") << "Argomento"
                                        << "-1"
                                        << "lst"
                                        << "-1";
    // Numero is matched against the combo's texts after trimming. A number not offered, or "tutti"
    // in the wrong case, falls back to "Tutti".
    QTest::newRow("Numero con blank") << "Numero"
                                      << "70 "
                                      << "numero"
                                      << "70";
    QTest::newRow("Numero non in elenco") << "Numero"
                                          << "45"
                                          << "numero"
                                          << "Tutti";
    QTest::newRow("Numero in minuscolo") << "Numero"
                                         << "tutti"
                                         << "numero"
                                         << "Tutti";
    // Orders that are not a number or not in the list leave the combo with no current item (-1).
    QTest::newRow("Ordine non numerico") << "Ordine"
                                         << "primo"
                                         << "ordine"
                                         << "-1";
    // The list holds the six orders and "Ripasso programmato": 7 is outside.
    QTest::newRow("Ordine fuori elenco") << "Ordine"
                                         << "7"
                                         << "ordine"
                                         << "-1";
    QTest::newRow("Ordine 4") << "Ordine"
                              << "4"
                              << "ordine"
                              << "4";
    // The start identifier is shown as stored, with no check that it is numeric.
    QTest::newRow("IDIniziale com'e'") << "IDIniziale"
                                       << "abc"
                                       << "id"
                                       << "abc";
    // In these rows only "False" and "0" uncheck a box. Any other text, such as "forse", "?" or
    // "true", checks it, even for DontMixAnswers, which is unchecked on a first run.
    QTest::newRow("DontMixAnswers non booleano") << "DontMixAnswers"
                                                 << "forse"
                                                 << "mix"
                                                 << "1";
    QTest::newRow("DontMixAnswers False") << "DontMixAnswers"
                                          << "False"
                                          << "mix"
                                          << "0";
    QTest::newRow("RecordErrors non booleano") << "RecordErrors"
                                               << "?"
                                               << "bad"
                                               << "1";
    QTest::newRow("RecordErrors 0") << "RecordErrors"
                                    << "0"
                                    << "bad"
                                    << "0";
    QTest::newRow("LowerCase true") << "LowerCase"
                                    << "true"
                                    << "lower"
                                    << "1";
}

// Turns what the named widget shows into text in the row's format, so one comparison covers every
// kind of widget.
void tst_frmstart::impostazioniRovinate() {
    QFETCH(QString, chiave);
    QFETCH(QString, valore);
    QFETCH(QString, widget);
    QFETCH(QString, atteso);
    ScriviSetting(chiave.toLatin1().constData(), valore);
    frmStart* f = Apri();
    QVERIFY(f);
    QString mostrato;
    if (widget == "area") {
        mostrato = QStringLiteral("-");
        // With no button pressed, mostrato stays "-", and then g_sArea must be empty too.
        for (int i = 3; i >= 0; --i)
            if (W<QPushButton>(f, QStringLiteral("optArea%1").arg(i).toLatin1())->isChecked())
                mostrato = QString::number(i);
        QCOMPARE(g_sArea.empty(), mostrato == "-");
    } else if (widget == "lst") {
        mostrato = QString::number(W<QListWidget>(f, "lstArgomenti")->currentRow());
    } else if (widget == "numero") {
        mostrato = W<QComboBox>(f, "cbNumero")->currentText();
    } else if (widget == "ordine") {
        mostrato = QString::number(W<QComboBox>(f, "cbOrdine")->currentIndex());
    } else if (widget == "id") {
        mostrato = W<QLineEdit>(f, "txtNumeroIniziale")->text();
    } else {
        const char* nome = widget == "mix"   ? "ckDontMixAnswers"
                           : widget == "bad" ? "ckRecordBad"
                                             : "ckLowerCase";
        mostrato = W<QCheckBox>(f, nome)->isChecked() ? "1" : "0";
    }
    QCOMPARE(mostrato, atteso);
}

// Exam simulation (order 5) forces 70 questions, the catch-all topic instead of the chosen row 3,
// and a 0 h 45 min limit. It locks the count, the list and the time-limit button, but not the
// minutes box. Switching to order 1 unlocks them and keeps the forced values.
void tst_frmstart::simulazioneEsameForzaERilascia() {
    frmStart* f = Apri();
    ScegliRiga(f, 3);
    ScegliOrdine(f, 5);
    auto* numero = W<QComboBox>(f, "cbNumero");
    auto* lst = W<QListWidget>(f, "lstArgomenti");
    auto* tempo = W<QPushButton>(f, "ckAbilitaTempo");
    QCOMPARE(numero->currentText(), QStringLiteral("70"));
    QVERIFY(!numero->isEnabled());
    QCOMPARE(lst->currentRow(), 0);
    QVERIFY(!lst->isEnabled());
    QVERIFY(tempo->isChecked());
    QVERIFY(!tempo->isEnabled());
    QVERIFY(W<QFrame>(f, "picBack")->isVisible());
    QCOMPARE(W<QLineEdit>(f, "txtOre")->text(), QStringLiteral("0"));
    QCOMPARE(W<QLineEdit>(f, "txtMin")->text(), QStringLiteral("45"));
    QVERIFY(W<QLineEdit>(f, "txtMin")->isEnabled());

    ScegliOrdine(f, 1);
    QVERIFY(numero->isEnabled());
    QVERIFY(lst->isEnabled());
    QVERIFY(tempo->isEnabled());
    QCOMPARE(numero->currentText(), QStringLiteral("70"));
    QCOMPARE(lst->currentRow(), 0);
    QVERIFY(tempo->isChecked());
    QCOMPARE(W<QLineEdit>(f, "txtMin")->text(), QStringLiteral("45"));

    // Restored as exam simulation, the screen opens with the forced values.
    Clicca(f, "cmdEsci");
    // A stored order 5 applies the same forcing on load, turning the time limit back on even
    // though it is never saved.
    ScriviSetting(Impostazioni::kOrdine, QStringLiteral("5"));
    f = Apri();
    QVERIFY(W<QPushButton>(f, "ckAbilitaTempo")->isChecked());
    QCOMPARE(W<QLineEdit>(f, "txtMin")->text(), QStringLiteral("45"));
}

// The start-identifier box appears only with order 3 and a specific topic. The catch-all row,
// another order, or order 4 with a topic all keep it hidden.
void tst_frmstart::numeroInizialeVisibile_data() {
    QTest::addColumn<int>("ordine");
    QTest::addColumn<int>("riga");
    QTest::addColumn<bool>("visibile");
    QTest::newRow("gazzetta, argomento 2") << 3 << 2 << true;
    QTest::newRow("gazzetta, tutti") << 3 << 0 << false;
    QTest::newRow("casuale, argomento 2") << 0 << 2 << false;
    QTest::newRow("solo errate, argomento 1") << 4 << 1 << false;
}

void tst_frmstart::numeroInizialeVisibile() {
    QFETCH(int, ordine);
    QFETCH(int, riga);
    QFETCH(bool, visibile);
    frmStart* f = Apri();
    ScegliOrdine(f, ordine);
    ScegliRiga(f, riga);
    QCOMPARE(W<QLineEdit>(f, "txtNumeroIniziale")->isVisible(), visibile);
    QCOMPARE(W<QLabel>(f, "lbHdrNumeroIniziale")->isVisible(), visibile);
    // Either order of choosing gives the same.
    ScegliRiga(f, 0);
    ScegliOrdine(f, 0);
    ScegliRiga(f, riga);
    ScegliOrdine(f, ordine);
    QCOMPARE(W<QLineEdit>(f, "txtNumeroIniziale")->isVisible(), visibile);
}

// The confirmation is asked when answers are not mixed or with order 3, for printing as for
// starting. Random order with mixing goes straight on.
void tst_frmstart::conferma_data() {
    QTest::addColumn<bool>("nonMescolare");
    QTest::addColumn<int>("ordine");
    QTest::addColumn<bool>("stampa");
    QTest::addColumn<bool>("chiesto");
    QTest::newRow("risposte non mescolate") << true << 0 << false << true;
    QTest::newRow("ordine gazzetta") << false << 3 << false << true;
    QTest::newRow("ordine gazzetta, in stampa") << false << 3 << true << true;
    QTest::newRow("casuale") << false << 0 << false << false;
}

void tst_frmstart::conferma() {
    QFETCH(bool, nonMescolare);
    QFETCH(int, ordine);
    QFETCH(bool, stampa);
    QFETCH(bool, chiesto);
    frmStart* f = Apri();
    W<QCheckBox>(f, "ckDontMixAnswers")->setChecked(nonMescolare);
    ScegliOrdine(f, ordine);
    // Default answer (No): nothing happens.
    Clicca(f, stampa ? "cmdStampa" : "cmdInizia");
    if (!chiesto) {
        QVERIFY(m_dlg->Messaggi().isEmpty());
        QVERIFY(m_nav->Chiamate.contains("ApriTest"));
        return;
    }
    // With the default No, the single message leaves everything as it was: no log is written,
    // nothing is navigated and the screen stays open.
    QCOMPARE(m_dlg->Messaggi().size(), 1);
    const cMessaggio m = m_dlg->Messaggi().first();
    QCOMPARE(m.sTesto, kConferma);
    QCOMPARE(m.sTitolo, QStringLiteral("Attenzione!"));
    QCOMPARE(m.icona, Icona::Avviso);
    QCOMPARE(m.pulsanti, Pulsanti::SiNo);
    QCOMPARE(m.predefinito, Risposta::No);
    QVERIFY(!std::filesystem::exists(*m_amb / "zel7.log"));
    QVERIFY(m_nav->Chiamate.isEmpty());
    QCOMPARE(StartAperto(), f);

    // Queues Yes for the next question, so the repeated click goes ahead, writes the log and
    // navigates.
    m_dlg->AccodaRisposta(Risposta::Si);
    Clicca(f, stampa ? "cmdStampa" : "cmdInizia");
    QVERIFY(std::filesystem::exists(*m_amb / "zel7.log"));
    QVERIFY(m_nav->Chiamate.contains(stampa ? "ConsegnaStampa" : "ApriTest"));
}

// Bad text in a time box is refused with an error and the screen stays open. Hours are checked
// first, so with both wrong only the hours message appears.
void tst_frmstart::tempoRifiutato_data() {
    QTest::addColumn<QString>("ore");
    QTest::addColumn<QString>("minuti");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("1a nelle ore") << "1a"
                                  << "50"
                                  << "Ore non indicate correttamente!";
    QTest::newRow("minuti con lettere") << "1"
                                        << "5x"
                                        << "Minuti non indicati correttamente!";
    QTest::newRow("entrambi sbagliati: prima le ore") << "?"
                                                      << "?"
                                                      << "Ore non indicate correttamente!";
}

void tst_frmstart::tempoRifiutato() {
    QFETCH(QString, ore);
    QFETCH(QString, minuti);
    QFETCH(QString, messaggio);
    frmStart* f = Apri();
    Clicca(f, "ckAbilitaTempo");
    W<QLineEdit>(f, "txtOre")->setText(ore);
    W<QLineEdit>(f, "txtMin")->setText(minuti);
    Clicca(f, "cmdInizia");
    QCOMPARE(m_dlg->Messaggi().size(), 1);
    QCOMPARE(m_dlg->Messaggi().first().sTesto, messaggio);
    QCOMPARE(m_dlg->Messaggi().first().sTitolo, QStringLiteral("Attenzione!"));
    QCOMPARE(m_dlg->Messaggi().first().icona, Icona::Errore);
    QVERIFY(m_nav->Chiamate.isEmpty());
    QCOMPARE(StartAperto(), f);
}

// Minutes over 59 carry into hours: 2 h + 135 min = 2 h + 2 x 60 + 15 = 4 h 15 min. An empty
// minutes box counts as 0. With the limit off both boxes are ignored, even when invalid, and the
// limit is 0 h 0 min.
void tst_frmstart::tempoLetto_data() {
    QTest::addColumn<bool>("abilitato");
    QTest::addColumn<QString>("ore");
    QTest::addColumn<QString>("minuti");
    QTest::addColumn<int>("oreAttese");
    QTest::addColumn<int>("minutiAttesi");
    QTest::newRow("2 h 135 min") << true << "2"
                                 << "135" << 4 << 15;
    QTest::newRow("minuti vuoti") << true << "1"
                                  << "" << 1 << 0;
    QTest::newRow("casella spenta, caselle ignorate") << false << "1a"
                                                      << "zz" << 0 << 0;
}

void tst_frmstart::tempoLetto() {
    QFETCH(bool, abilitato);
    QFETCH(QString, ore);
    QFETCH(QString, minuti);
    QFETCH(int, oreAttese);
    QFETCH(int, minutiAttesi);
    frmStart* f = Apri();
    if (abilitato)
        Clicca(f, "ckAbilitaTempo");
    W<QLineEdit>(f, "txtOre")->setText(ore);
    W<QLineEdit>(f, "txtMin")->setText(minuti);
    // Preset to 99 so the checks show that the click wrote both globals.
    g_nOre = g_nMinuti = 99;
    Clicca(f, "cmdInizia");
    QVERIFY(m_dlg->Messaggi().isEmpty());
    QCOMPARE(g_nOre, oreAttese);
    QCOMPARE(g_nMinuti, minutiAttesi);
}

// A stored topic beyond the list leaves no row selected. Starting is then refused with a warning,
// before anything is logged.
void tst_frmstart::nessunArgomentoScelto() {
    ScriviSetting(Impostazioni::kArgomento, QStringLiteral("99"));
    frmStart* f = Apri();
    QCOMPARE(W<QListWidget>(f, "lstArgomenti")->currentRow(), -1);
    Clicca(f, "cmdInizia");
    QCOMPARE(m_dlg->Messaggi().size(), 1);
    QCOMPARE(m_dlg->Messaggi().first().sTesto, QStringLiteral("Selezionare l'argomento."));
    QCOMPARE(m_dlg->Messaggi().first().icona, Icona::Avviso);
    QVERIFY(!std::filesystem::exists(*m_amb / "zel7.log"));
}

// With order 4 and no wrong answers recorded yet, extraction finds nothing. A warning is shown and
// there is no position, then the screen reopens itself on a 10 ms timer with the same area, topic
// and order, reported to the navigator as ApriStart.
void tst_frmstart::nessunQuesitoRiapreConLeStesseScelte() {
    // A QPointer, so the test can see the old screen being deleted.
    QPointer<frmStart> f = Apri();
    Clicca(f, "optArea1");
    ScegliRiga(f, 2);
    ScegliOrdine(f, 4); // only wrong answers: none yet
    Clicca(f, "cmdInizia");

    QCOMPARE(m_dlg->Messaggi().size(), 1);
    const cMessaggio m = m_dlg->Messaggi().first();
    QCOMPARE(m.sTesto, QStringLiteral("Nessun quesito trovato per i filtri impostati!"));
    QCOMPARE(m.sTitolo, QStringLiteral("Attenzione!"));
    QCOMPARE(m.icona, Icona::Avviso);
    QCOMPARE(g_nPosizione, -1);

    // The reopening waits for the restart timer.
    auto* timer = f->findChild<QTimer*>(QStringLiteral("timRestarter"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 10);
    QCOMPARE(StartAperto(), f.data());
    // Firing the timer replaces the screen: the old one is deleted and a new one is opened in its
    // place.
    ScattaTimer(timer);

    frmStart* nuovo = StartAperto();
    QVERIFY(f.isNull());
    QVERIFY(nuovo != nullptr);
    QCOMPARE(m_nav->Chiamate, QStringList{"ApriStart"});
    QVERIFY(W<QPushButton>(nuovo, "optArea1")->isChecked());
    QCOMPARE(W<QListWidget>(nuovo, "lstArgomenti")->currentRow(), 2);
    QCOMPARE(W<QComboBox>(nuovo, "cbOrdine")->currentIndex(), 4);
}

// Starting closes the start screen before the navigator opens the test, which is checked from
// inside the hook. It then fills the test globals from the choices (row 2's topic, 30 questions,
// order 2), extracts the questions, saves the settings and appends one line per start to zel7.log.
void tst_frmstart::avvioScriveIlLogEApreIlTest() {
    QPointer<frmStart> f = Apri();
    ScegliRiga(f, 2);
    W<QComboBox>(f, "cbNumero")->setCurrentIndex(1);
    ScegliOrdine(f, 2);
    bool startChiusoPrima = false;
    m_nav->AllApriTest = [&] { startChiusoPrima = StartAperto() == nullptr; };
    Clicca(f, "cmdInizia");

    QCOMPARE(m_nav->Chiamate, QStringList{"ApriTest"});
    QVERIFY(startChiusoPrima);
    QVERIFY(f.isNull());
    QCOMPARE(g_nArgomento, 2);
    QCOMPARE(g_sArgomento, std::string("Diritto costituzionale"));
    QCOMPARE(g_nNumero, 30);
    QCOMPARE(g_nOrdine, 2);
    // A fresh test starts with no current question (-1) and no correct answers.
    QCOMPARE(g_nPosizione, -1);
    QCOMPARE(g_nEsatte, 0);
    QVERIFY(g_oQuesiti);
    // The test bank yields 10 questions for these choices, fewer than the 30 requested.
    QCOMPARE(g_oQuesiti->Count(), 10);
    QCOMPARE(Setting("Argomento"), QStringLiteral("2")); // saved on closing
    QCOMPARE(LeggiFile(*m_amb / "zel7.log"),
             std::string("DOM:05/03/2024 09:30:00|2|zel7.dat|2|30|False|True|0|0|1\r\n"));

    // A second test appends a second line.
    f = Apri();
    // The test clock moves on 61 s, so the second line's time reads 09:31:01.
    m_amb->Orologio.Avanza(61'000);
    Clicca(f, "cmdInizia");
    QCOMPARE(LeggiFile(*m_amb / "zel7.log"),
             std::string("DOM:05/03/2024 09:30:00|2|zel7.dat|2|30|False|True|0|0|1\r\n"
                         "DOM:05/03/2024 09:31:01|2|zel7.dat|2|30|False|True|0|0|1\r\n"));
}

void tst_frmstart::estrazioneSottoLaFinestraModale() {
    frmStart* f = Apri();
    // The strip yields once before the task runs: a zero timer sees it.
    QString titolo, testo;
    int puntatore = -1;
    // A zero-interval timer fires whenever the event loop runs. It records the strip's title, text
    // and pointer on the first sighting only, guarded by titolo still being empty.
    QTimer spia;
    spia.setInterval(0);
    connect(&spia, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (m == nullptr || !titolo.isEmpty())
            return;
        titolo = m->windowTitle();
        testo = m->findChild<QLabel*>(QStringLiteral("lbText"))->text();
        puntatore =
            QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
    });
    spia.start();
    Clicca(f, "cmdInizia");
    spia.stop();
    QCOMPARE(titolo, QStringLiteral("Attendere prego."));
    QCOMPARE(testo, QStringLiteral("Estrazione quesiti in corso..."));
    QCOMPARE(puntatore, int(Qt::WaitCursor));
    // Once extraction is over, the wait cursor is gone.
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

// Printing skips reading the time boxes, so the invalid hours raise no message and g_nOre and
// g_nMinuti keep 3 and 7. The questions are already extracted (38) when the print job is handed
// over, and the screen then reopens through its restart timer.
void tst_frmstart::stampaNonLeggeIlTempoEConsegna() {
    QPointer<frmStart> f = Apri();
    Clicca(f, "ckAbilitaTempo");
    W<QLineEdit>(f, "txtOre")->setText(QStringLiteral("1a"));
    g_nOre = 3;
    g_nMinuti = 7;
    int nQuesitiAllaConsegna = -1;
    m_nav->AllaConsegnaStampa = [&](frmStart&) { nQuesitiAllaConsegna = g_oQuesiti->Count(); };
    Clicca(f, "cmdStampa");

    QVERIFY(m_dlg->Messaggi().isEmpty());
    QCOMPARE(m_nav->Chiamate, QStringList{"ConsegnaStampa"});
    QCOMPARE(nQuesitiAllaConsegna, 38);
    QCOMPARE(g_nOre, 3);
    QCOMPARE(g_nMinuti, 7);
    // Then the screen reopens itself.
    ScattaTimer(f, QStringLiteral("timRestarter"));
    QVERIFY(StartAperto() != nullptr);
    QVERIFY(f.isNull());
}

// Statistics and loading pass the screen itself to the navigator, and statistics first sets the
// topic globals from the selected row.
void tst_frmstart::statisticheCaricaEStampaPassanoAlNavigatore() {
    frmStart* f = Apri();
    ScegliRiga(f, 10);
    Clicca(f, "cmdStatistiche");
    QCOMPARE(m_nav->Chiamate, QStringList{"ApriStatistiche"});
    QCOMPARE(m_nav->UltimoOwner, f);
    QCOMPARE(g_nArgomento, 10);
    QCOMPARE(g_sArgomento, std::string("Lingue straniere"));

    frmStart* caricato = nullptr;
    m_nav->AllaCaricaSessione = [&](frmStart& s) { caricato = &s; };
    Clicca(f, "cmdCarica");
    QCOMPARE(caricato, f);

    // The printer timer: 100 ms, once per load.
    auto* t = f->findChild<QTimer*>(QStringLiteral("timLanciaStampa"));
    QCOMPARE(t->interval(), 100);
    QVERIFY(t->isSingleShot());
    // QTRY_VERIFY spins the event loop until the single-shot timer has fired and the pending print
    // has been asked for.
    QTRY_VERIFY(m_nav->Chiamate.contains("LanciaStampaInSospeso"));
    QVERIFY(!t->isActive());
}

// Enter, either key, presses the button that has the focus, as Space does.
void tst_frmstart::invioSulPulsante_data() {
    QTest::addColumn<QString>("sPulsante");
    QTest::addColumn<int>("nTasto");
    QTest::addColumn<QString>("sChiamata");
    QTest::newRow("Invio su INIZIA")
        << QStringLiteral("cmdInizia") << int(Qt::Key_Return) << QStringLiteral("ApriTest");
    QTest::newRow("Invio del tastierino su INIZIA")
        << QStringLiteral("cmdInizia") << int(Qt::Key_Enter) << QStringLiteral("ApriTest");
    QTest::newRow("Invio su Visualizza statistiche")
        << QStringLiteral("cmdStatistiche") << int(Qt::Key_Return)
        << QStringLiteral("ApriStatistiche");
    QTest::newRow("Invio su Carica")
        << QStringLiteral("cmdCarica") << int(Qt::Key_Return) << QStringLiteral("CaricaSessione");
}

void tst_frmstart::invioSulPulsante() {
    QFETCH(QString, sPulsante);
    QFETCH(int, nTasto);
    QFETCH(QString, sChiamata);
    QPointer<frmStart> f = Apri();
    ScegliRiga(f, 2);
    // Focus goes to the button itself. A keypad Enter carries KeypadModifier, as the real key
    // does.
    auto* b = W<QPushButton>(f, sPulsante.toLatin1().constData());
    b->setFocus();
    QTest::keyClick(b, static_cast<Qt::Key>(nTasto),
                    nTasto == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(m_nav->Chiamate.contains(sChiamata));
}

// With g_bSaltaSalvataggio set, closing writes nothing, so Area stays unset.
void tst_frmstart::salvataggioSaltato() {
    frmStart* f = Apri();
    Clicca(f, "optArea3");
    g_bSaltaSalvataggio = true;
    f->close();
    QCOMPARE(Setting("Area"), QString());

    // A fresh load clears the flag, so the next closing saves.
    f = Apri();
    QVERIFY(!g_bSaltaSalvataggio);
    Clicca(f, "optArea3");
    f->close();
    QCOMPARE(Setting("Area"), QStringLiteral("3"));
}

namespace {
// Reason passed to the termination hook, kept here instead of ending the program.
QString s_motivo;
void RegistraTermina(const std::string& motivo) {
    s_motivo = QString::fromStdString(motivo);
}
} // namespace

// A bank with one topic fewer than the standard list stops the start screen from opening. Through
// the termination hook, the reason must mention both 9 and 10, the two topic counts.
void tst_frmstart::bancaDiAltraEdizione() {
    std::vector<std::string> argomenti = ArgomentiStandard();
    argomenti.pop_back();
    ScriviFile(*m_amb / "zel7.dat", TestoBanca(argomenti, {{1, 1, 1, 1}}));
    s_motivo.clear();
    ImpostaTermina(&RegistraTermina);
    MostraStart();
    // Reset at once so later tests keep the default termination.
    ImpostaTermina(nullptr);
    QVERIFY(StartAperto() == nullptr);
    QVERIFY(s_motivo.contains("9"));
    QVERIFY(s_motivo.contains("10"));
}

// The one-line distribution notice says the program is free software
// under the GPL, and fits the window's width on one line.
void tst_frmstart::avvisoDiLicenza() {
    // Exactly one label carries the notice, no label may mention sale, and the notice's text must
    // be no wider than the window.
    frmStart* f = Apri();
    QVERIFY(f);
    QList<QLabel*> avvisi;
    for (QLabel* l : f->findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("GNU GPL")))
            avvisi.append(l);
    QCOMPARE(avvisi.size(), 1);
    QLabel* avviso = avvisi.front();
    QCOMPARE(avviso->text(), QStringLiteral("Software libero: si pu\u00f2 ridistribuire e modificare secondo "
                                            "la GNU GPL, versione 3 o successiva."));
    for (QLabel* l : f->findChildren<QLabel*>())
        QVERIFY2(!l->text().contains(QStringLiteral("vendita")), qPrintable(l->text()));
    QVERIFY(avviso->fontMetrics().horizontalAdvance(avviso->text()) <= f->width());
}

// A topic title of 10,000 characters does not make the topic list scroll
// sideways: its entry is cut with "…" to the list's width (also after the
// list is made narrower), the tooltip holds the title (whole up to 500
// characters), and choosing it hands the whole title on.
void tst_frmstart::titoloLunghissimoNellaLista() {
    // Appends " parola" until the title reaches 10,000 characters.
    std::string sLungo = "Titolo lunghissimo";
    while (sLungo.size() < 10'000)
        sLungo += " parola";
    std::vector<std::string> argomenti = ArgomentiStandard();
    // Topic index 2 shows as list row 3, because row 0 is the catch-all entry; likewise index 4 is
    // row 5.
    argomenti[2] = sLungo;
    // As long as the bank tool allows: cut in the entry, whole in the tooltip.
    std::string sDuecento = "Titolo di duecento caratteri";
    while (sDuecento.size() < 200)
        sDuecento += " x";
    sDuecento.resize(200);
    argomenti[4] = sDuecento;
    ScriviFile(*m_amb / "zel7.dat", TestoBanca(argomenti, DomandeStandard()));
    frmStart* f = Apri();
    QVERIFY(f);
    auto* lst = W<QListWidget>(f, "lstArgomenti");
    const QString titolo = QString::fromStdString(sLungo);

    // Checks that there is no sideways scrolling and that the entry is a prefix of the title
    // ending in an ellipsis and fits the viewport. The tooltip must hold the first 500 characters
    // and stay under 600 in all.
    const auto verifica = [&] {
        QCOMPARE(lst->horizontalScrollBar()->maximum(), 0);
        const QString voce = lst->item(3)->text();
        QVERIFY2(voce.endsWith(QChar(0x2026)) && titolo.startsWith(voce.chopped(1)),
                 qPrintable(voce));
        QVERIFY(lst->visualItemRect(lst->item(3)).right() <= lst->viewport()->width());
        QVERIFY(QFontMetrics(lst->font()).horizontalAdvance(voce) <= lst->viewport()->width());
        // The tooltip: the title's first 500 characters, far more than the
        // entry shows, and not a page that would cover the screen.
        const QString suggerimento = lst->item(3)->toolTip();
        QVERIFY(suggerimento.contains(titolo.left(500)));
        QVERIFY(suggerimento.size() < 600);
    };
    verifica();
    const int nPrima = lst->item(3)->text().size();
    // Short titles are whole, without a tooltip.
    QCOMPARE(lst->item(2)->text(), QStringLiteral("Diritto costituzionale"));
    QVERIFY(lst->item(2)->toolTip().isEmpty());

    // The 200-character title is also cut in its entry, and its whole text is in the tooltip.
    QVERIFY(lst->item(5)->text().endsWith(QChar(0x2026)));
    QVERIFY(lst->item(5)->toolTip().contains(QString::fromStdString(sDuecento)));

    // Halving the width must cut the entry again to a shorter text, not keep the first cut.
    lst->resize(lst->width() / 2, lst->height());
    verifica();
    QVERIFY(lst->item(3)->text().size() < nPrima);

    // Choosing the cut row passes on the full 10,000-character title, not the text of the entry.
    ScegliRiga(f, 3);
    Clicca(f, "cmdStatistiche");
    QCOMPARE(g_nArgomento, 3);
    QCOMPARE(g_sArgomento, sLungo);
}

QTEST_MAIN(tst_frmstart)
#include "tst_frmstart.moc"
