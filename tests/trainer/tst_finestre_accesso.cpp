// The set-up and statistics screens for every user: Qt's own texts in
// Italian, the keyboard (tab order, visible focus, a key per button),
// screen-reader names, and the uniform down-scaling on a small screen.

#include "trainer/logic/globals.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/frmstatistiche.h"
#include "desktop/fuoco.h"
#include "trainer/ui/navigatore.h"
#include "desktop/scala.h"
#include "desktop/traduzioni.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace ModGlobal;

namespace {

// Asks Qt's accessibility layer for the widget's interface and returns its Name text; a widget
// without an interface yields an empty string, which the tests below treat as a missing name.
QString Nome(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i != nullptr ? i->text(QAccessible::Name) : QString();
}

// A widget counts as a control that needs a spoken name when it is any button (push, check or
// radio), a combo box, a line edit or an item view; labels and plain containers are left out.
bool Interattivo(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr ||
           qobject_cast<QLineEdit*>(w) != nullptr ||
           qobject_cast<QAbstractItemView*>(w) != nullptr;
}

// Rectangles of the visible children of `finestra`, in its coordinates.
QList<QPair<QString, QRect>> Figli(QWidget* finestra) {
    // findChildren searches the whole tree, so the parentWidget test keeps only direct children;
    // windows, children hidden relative to the window and the focus frame are skipped. The frame
    // is skipped because it moves with the focus and would make two calls disagree.
    QList<QPair<QString, QRect>> l;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(finestra) || w->parentWidget() != finestra ||
            qobject_cast<cCorniceFuoco*>(w) != nullptr)
            continue;
        // The list keeps findChildren's order, and VerificaScala pairs entries by index across
        // calls, so that order must stay the same between calls on one window.
        l.append({w->objectName(), w->geometry()});
    }
    return l;
}

// The window at factor `s`: every child inside it, and no two children
// overlapping that did not overlap as drawn.
void VerificaScala(QWidget* finestra, double s) {
    // Registration comes before anything is measured, so the full-size rectangles are taken from
    // the layout as drawn.
    Scala::Registra(finestra);
    const auto pieno = Figli(finestra);
    const QSize dimensione = finestra->size();
    Scala::Applica(finestra, s);
    const auto scalato = Figli(finestra);
    // Scaling must neither hide nor show a direct child, or the index pairing below would compare
    // different widgets.
    QCOMPARE(scalato.size(), pieno.size());
    // The width may miss the exact product by one pixel of rounding: 726 px at 0.75 gives 544.5,
    // so 544 and 545 both pass.
    QVERIFY(std::abs(finestra->width() - dimensione.width() * s) <= 1);
    const QRect area = finestra->rect();
    for (qsizetype i = 0; i < scalato.size(); ++i) {
        // Labels sized to their text may spill by a pixel of rounding.
        QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(scalato[i].second) ||
                     !area.contains(pieno[i].second),
                 qPrintable(scalato[i].first));
        for (qsizetype j = i + 1; j < scalato.size(); ++j) {
            // Only pairs that were disjoint at full size are checked. Shrinking both rectangles by
            // one pixel on the right and bottom lets neighbours that merely touch after rounding
            // pass.
            if (!pieno[i].second.intersects(pieno[j].second))
                QVERIFY2(!scalato[i].second.adjusted(0, 0, -1, -1).intersects(
                             scalato[j].second.adjusted(0, 0, -1, -1)),
                         qPrintable(scalato[i].first + QStringLiteral(" / ") + scalato[j].first));
        }
    }
    // And back: the drawn layout again.
    Scala::Applica(finestra, 1.0);
    // Going back to factor 1.0 must restore the exact size and every child rectangle, so repeated
    // scaling leaves no drift.
    QCOMPARE(finestra->size(), dimensione);
    QCOMPARE(Figli(finestra), pieno);
}

} // namespace

// Each slot works on a fresh test environment, a fake dialog service and a fake navigator, all
// created in init and destroyed in cleanup.
class TstFinestreAccesso : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<zel7test::cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<zel7test::cNavigatoreFinto> m_nav;

    // The screen is opened through Finestre and then looked up, so the result can be null; every
    // caller checks it with QVERIFY before use.
    frmStart* ApriStart() {
        Finestre::ApriStart();
        frmStart* f = zel7test::StartAperto();
        return f;
    }

private slots:
    void initTestCase() {
        // Test mode sends QStandardPaths lookups to test-only locations, away from the user's real
        // folders.
        QStandardPaths::setTestModeEnabled(true);
        // The Italian Qt translations must load once before any slot runs, since
        // testiDiQtInItaliano reads Qt's built-in texts.
        QVERIFY2(CaricaTraduzioniQt(*qApp), "traduzione qtbase_it mancante");
    }

    void init() {
        m_amb = std::make_unique<zel7test::cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_nav = std::make_unique<zel7test::cNavigatoreFinto>();
    }

    // The flag is set before each set-up screen is closed. Posted deferred deletions are then
    // flushed, so closed windows are destroyed while the fakes they may call still exist; the
    // fakes go in reverse order of creation.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* f = qobject_cast<frmStart*>(w)) {
                g_bSaltaSalvataggio = true;
                f->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_nav.reset();
        m_dialoghi.reset();
        m_amb.reset();
    }

    // Qt's standard texts read Italian.
    void testiDiQtInItaliano_data() {
        // Each row names where the text comes from and the Italian word that must be among the
        // texts found there.
        QTest::addColumn<QString>("sDove");
        QTest::addColumn<QString>("sAtteso");
        QTest::newRow("pulsante Annulla") << QStringLiteral("pulsanti") << QStringLiteral("Annulla");
        QTest::newRow("dialogo dei file: Annulla")
            << QStringLiteral("dialogo") << QStringLiteral("Annulla");
        QTest::newRow("menu del testo: Copia") << QStringLiteral("menu") << QStringLiteral("Copia");
        QTest::newRow("menu del testo: Incolla")
            << QStringLiteral("menu") << QStringLiteral("Incolla");
    }

    // Texts come from one of three sources: a dialog button box, a non-native file dialog, or a
    // line edit's standard context menu.
    void testiDiQtInItaliano() {
        QFETCH(QString, sDove);
        QFETCH(QString, sAtteso);
        QStringList testi;
        if (sDove == QLatin1String("pulsanti")) {
            QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            testi << box.button(QDialogButtonBox::Cancel)->text();
        } else if (sDove == QLatin1String("dialogo")) {
            QFileDialog dlg(nullptr, QStringLiteral("Registra sessione"));
            // A native dialog has no Qt push buttons to find, so the Qt-drawn dialog is forced.
            dlg.setOption(QFileDialog::DontUseNativeDialog);
            for (QPushButton* b : dlg.findChildren<QPushButton*>())
                testi << b->text();
        } else {
            QLineEdit testo(QStringLiteral("abc"));
            // The caller owns the standard context menu, so the unique_ptr deletes it when the
            // slot returns.
            std::unique_ptr<QMenu> menu(testo.createStandardContextMenu());
            for (QAction* a : menu->actions())
                testi << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        }
        // On failure the message lists every text found, so a wrong or missing translation shows
        // at once.
        QVERIFY2(testi.contains(sAtteso), qPrintable(testi.join(QStringLiteral(", "))));
    }

    // Tab walks the set-up screen from top left to bottom right.
    void ordineDiTabulazione() {
        frmStart* f = ApriStart();
        QVERIFY(f);
        const QStringList atteso = {
            "optArea0", "optArea1", "optArea2", "optArea3", "lstArgomenti",
            "cbOrdine", "cbNumero", "txtNumeroIniziale", "ckDontMixAnswers", "ckRecordBad",
            "ckLowerCase", "ckAbilitaTempo", "txtOre", "txtMin", "cmdInizia",
            "cmdStampa", "cmdCarica", "cmdStatistiche", "cmdEsci"};
        QStringList visto;
        // The focus chain is walked from the first option, and only names in the expected list are
        // kept, each once. Widgets in between, such as labels or frames, do not count.
        QWidget* w = f->findChild<QWidget*>(QStringLiteral("optArea0"));
        // Qt's focus chain is a ring, so the 200-step cap stops the walk if some expected name is
        // never met; the comparison then fails showing the names actually found.
        for (int n = 0; n < 200 && visto.size() < atteso.size(); ++n) {
            if (atteso.contains(w->objectName()) && !visto.contains(w->objectName()))
                visto << w->objectName();
            w = w->nextInFocusChain();
        }
        QCOMPARE(visto, atteso);
    }

    // The control with the focus has a frame around it.
    void fuocoVisibile() {
        frmStart* f = ApriStart();
        QVERIFY(f);
        // Focus changes only show in an active window, so the slot waits for activation before
        // moving the focus.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* cornice = f->findChild<cCorniceFuoco*>();
        QVERIFY(cornice);
        // A combo box, a push button and an option button are tried, one of each kind.
        for (const char* nome : {"cbOrdine", "cmdCarica", "optArea1"}) {
            QWidget* w = f->findChild<QWidget*>(QString::fromLatin1(nome));
            w->setFocus(Qt::TabFocusReason);
            // QTRY_COMPARE polls, because the frame may follow the focus only after events are
            // processed.
            QTRY_COMPARE(cornice->Bersaglio(), w);
            QVERIFY(cornice->isVisible());
            // The frame must enclose the control and differ from it, so it draws around the
            // control and not over it.
            QVERIFY(cornice->geometry().contains(w->geometry()));
            QVERIFY(cornice->geometry() != w->geometry());
        }
    }

    void nomiAccessibiliDelleSchermate() {
        frmStart* f = ApriStart();
        QVERIFY(f);
        // Every interactive child of the set-up screen needs a name, even ones hidden at the
        // moment. On failure the message names the widget and its class.
        for (QWidget* w : f->findChildren<QWidget*>())
            if (Interattivo(w))
                QVERIFY2(!Nome(w).isEmpty(), qPrintable(w->objectName() + QLatin1Char(' ') +
                                                      w->metaObject()->className()));
        QCOMPARE(Nome(f->findChild<QWidget*>(QStringLiteral("ckAbilitaTempo"))),
                 QStringLiteral("Tempo massimo"));

        // The statistics screen is never shown. isVisibleTo checks visibility relative to the
        // window itself, so controls that stay hidden inside it are exempt.
        frmStatistiche s;
        for (QWidget* w : s.findChildren<QWidget*>())
            if (Interattivo(w) && w->isVisibleTo(&s))
                QVERIFY2(!Nome(w).isEmpty(), qPrintable(w->objectName() + QLatin1Char(' ') +
                                                      w->metaObject()->className()));
    }

    // The statistics screen: Esc and Enter close, each reset has a key
    // (it asks first, as the button does), and the keys are in the tooltips.
    void tastiDelleStatistiche_data() {
        QTest::addColumn<int>("nTasto");
        QTest::addColumn<int>("nModificatori");
        // An empty question means the key must close the window without asking anything.
        QTest::addColumn<QString>("sDomanda"); // start of the question; empty = closes
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << QString();
        QTest::newRow("Invio") << int(Qt::Key_Return) << 0 << QString();
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << int(Qt::ControlModifier)
                                << QStringLiteral("Vuoi davvero azzerare l'elenco");
        QTest::newRow("Ctrl+T") << int(Qt::Key_T) << int(Qt::ControlModifier)
                                << QStringLiteral("Vuoi davvero azzerare tutte le statistiche");
    }

    void tastiDelleStatistiche() {
        QFETCH(int, nTasto);
        QFETCH(int, nModificatori);
        QFETCH(QString, sDomanda);
        // The topic globals are set before the screen is built, since construction reads them to
        // pick what the list shows.
        g_nArgomento = 0;
        g_sArgomento = "TUTTI GLI ARGOMENTI";
        frmStatistiche s;
        s.show();
        auto* lista = s.findChild<QTreeWidget*>(QStringLiteral("lvDomande"));
        // The list fills after show, so the slot polls until it has a row.
        QTRY_VERIFY(lista->topLevelItemCount() > 0);
        // The slot waits until no other modal window is active; otherwise the key could go to that
        // window instead of this screen.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr ||
                    QApplication::activeModalWidget() == &s);
        s.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s));
        lista->setFocus();
        // Messages recorded before the key press are cleared, so only those the key causes are
        // counted.
        m_dialoghi->Azzera();
        QTest::keyClick(lista, Qt::Key(nTasto), Qt::KeyboardModifiers(nModificatori));
        if (sDomanda.isEmpty()) {
            // A closing key hides the window and asks nothing.
            QVERIFY(!s.isVisible());
            QVERIFY(m_dialoghi->Messaggi().isEmpty());
        } else {
            // A reset key keeps the window open and asks exactly one question, which begins with
            // the row's text.
            QVERIFY(s.isVisible());
            QCOMPARE(m_dialoghi->Messaggi().size(), 1);
            QVERIFY(m_dialoghi->Messaggi()[0].sTesto.startsWith(sDomanda));
        }
    }

    void tastiNeiSuggerimentiDelleStatistiche() {
        frmStatistiche s;
        // Ctrl+E and Ctrl+T must close the tooltips of their buttons, in parentheses; for the
        // close button, Esc may appear anywhere.
        QVERIFY(s.findChild<QWidget*>(QStringLiteral("cmdAzzeraRispErrate"))
                    ->toolTip()
                    .endsWith(QStringLiteral("(Ctrl+E)")));
        QVERIFY(s.findChild<QWidget*>(QStringLiteral("cmdAzzera"))
                    ->toolTip()
                    .endsWith(QStringLiteral("(Ctrl+T)")));
        QVERIFY(s.findChild<QWidget*>(QStringLiteral("cmdChiudi"))
                    ->toolTip()
                    .contains(QStringLiteral("Esc")));
    }

    // Down-scaled uniformly: the factors of a 1280 x 720 screen at 150 %
    // and 200 %, and of a 1366 x 768 screen at 200 %.
    void schermateScalate_data() {
        QTest::addColumn<QString>("sFinestra");
        QTest::addColumn<double>("dScala");
        for (const char* f : {"start", "statistiche"}) {
            // "%%" in addRow's format gives a literal percent sign, so the row reads, for example,
            // "start al 95%".
            QTest::addRow("%s al 95%%", f) << QString::fromLatin1(f) << 0.95;
            QTest::addRow("%s al 75%%", f) << QString::fromLatin1(f) << 0.75;
            QTest::addRow("%s al 60%%", f) << QString::fromLatin1(f) << 0.6;
        }
    }

    void schermateScalate() {
        QFETCH(QString, sFinestra);
        QFETCH(double, dScala);
        if (sFinestra == QLatin1String("start")) {
            frmStart* f = ApriStart();
            QVERIFY(f);
            // The set-up screen is opened through the program and is closed in cleanup. The
            // statistics screen is a local that is destroyed at the end of its branch.
            VerificaScala(f, dScala);
        } else {
            frmStatistiche s;
            VerificaScala(&s, dScala);
        }
    }

    void fattoreDiScala_data() {
        QTest::addColumn<QSize>("progetto");
        QTest::addColumn<QSize>("disponibile");
        QTest::addColumn<double>("atteso");
        // A design that already fits the space keeps factor 1.0: the code never scales up.
        QTest::newRow("ci sta") << QSize(726, 448) << QSize(1920, 1040) << 1.0;
        QTest::newRow("esatto") << QSize(726, 448) << QSize(726, 448) << 1.0;
        // The factor is the smaller of the two ratios: 400/500 = 0.8 for the height against
        // 1000/700 for the width, so 0.8.
        QTest::newRow("troppo alto") << QSize(700, 500) << QSize(1000, 400) << 0.8;
        // Here the width limits: 400/800 = 0.5, while the height ratio is above 1.
        QTest::newRow("troppo largo") << QSize(800, 400) << QSize(400, 1000) << 0.5;
        // An empty available size, as for a screen that reports nothing, leaves the window
        // unscaled instead of giving zero.
        QTest::newRow("area vuota") << QSize(800, 400) << QSize() << 1.0;
    }

    void fattoreDiScala() {
        QFETCH(QSize, progetto);
        QFETCH(QSize, disponibile);
        QFETCH(double, atteso);
        // QCOMPARE on doubles uses Qt's fuzzy comparison, so a computed 0.8 matches the literal.
        QCOMPARE(Scala::FattorePer(progetto, disponibile), atteso);
    }
};

// QTEST_MAIN builds the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFinestreAccesso)
#include "tst_finestre_accesso.moc"
