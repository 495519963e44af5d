// The dialog service of both programs: the real message boxes and file
// dialogs (title, icon, buttons and their Italian captions, default, what Esc
// answers, the filter, no added extension) and the test double's queues.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "desktop/dialogservice.h"

// Registers the two enums with Qt's meta-type system so they can be used as QTest data columns and
// read back with QFETCH.
Q_DECLARE_METATYPE(Pulsanti)
Q_DECLARE_METATYPE(Risposta)

namespace {

// Runs `azione` on the modal dialog as soon as it is shown.
void AllApertura(std::function<void(QWidget*)> azione) {
    // The dialog call blocks in its own event loop, so the action is delivered by a parentless
    // timer that polls every 5 ms for the active modal widget; it stops and schedules its own
    // deletion before running the action, so the action runs only once.
    auto* t = new QTimer;
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, azione] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            t->stop();
            t->deleteLater();
            azione(m);
        }
    });
    t->start();
}

} // namespace

// Each slot with a _data partner runs once per row that partner adds; finto needs no rows.
class tst_dialogservice : public QObject {
    Q_OBJECT

private slots:
    void filtro_data();
    void filtro();

    void messaggioVero_data();
    void messaggioVero();
    void salvaSenzaEstensioneNeConferma();
    void boxInItaliano_data();
    void boxInItaliano();

    void finto();
};

void tst_dialogservice::filtro_data() {
    QTest::addColumn<QString>("vb");
    QTest::addColumn<QString>("qt");
    QTest::newRow("sessioni") << "Test in sospeso (*.test)|*.test|"
                              << "Test in sospeso (*.test)";
    QTest::newRow("senza parentesi") << "Banche|*.dat"
                                     << "Banche (*.dat)";
    QTest::newRow("due voci, piu' modelli") << "Tutti|*.*|Testi|*.txt;*.log|"
                                            << "Tutti (*.*);;Testi (*.txt *.log)";
    QTest::newRow("vuoto") << ""
                           << "";
}

void tst_dialogservice::filtro() {
    QFETCH(QString, vb);
    QFETCH(QString, qt);
    QCOMPARE(FiltroQt(vb), qt);
}

// Esc does not always give the default: on Sì/No it answers No, on OK alone it answers Ok, but on
// OK/Annulla it answers Annulla although OK is the default.
void tst_dialogservice::messaggioVero_data() {
    QTest::addColumn<Pulsanti>("pulsanti");
    QTest::addColumn<Risposta>("predefinito");
    QTest::addColumn<QString>("premi"); // button text, or "Esc"
    QTest::addColumn<QString>("testoPredefinito");
    QTest::addColumn<Risposta>("attesa");
    QTest::newRow("Si/No, No predefinito, Esc") << Pulsanti::SiNo << Risposta::No << "Esc"
                                                << "No" << Risposta::No;
    QTest::newRow("Si/No, premuto Si") << Pulsanti::SiNo << Risposta::No << "S\u00ec"
                                       << "No" << Risposta::Si;
    QTest::newRow("OK, Esc") << Pulsanti::Ok << Risposta::Ok << "Esc"
                             << "OK" << Risposta::Ok;
    QTest::newRow("OK/Annulla, Esc") << Pulsanti::OkAnnulla << Risposta::Ok << "Esc"
                                     << "OK" << Risposta::Annulla;
}

void tst_dialogservice::messaggioVero() {
    QFETCH(Pulsanti, pulsanti);
    QFETCH(Risposta, predefinito);
    QFETCH(QString, premi);
    QFETCH(QString, testoPredefinito);
    QFETCH(Risposta, attesa);

    cDialogServiceQt servizio;
    QString titolo, testo, def;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    // Capturing the locals by reference holds because the action runs while Messaggio below is
    // still blocking, before they go out of scope.
    AllApertura([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        titolo = box->windowTitle();
        testo = box->text();
        icona = box->icon();
        def = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (premi == "Esc") {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == premi)
                b->click();
    });
    const Risposta r = servizio.Messaggio(
        nullptr, cMessaggio{QStringLiteral("riga 1\r\nriga 2"), QStringLiteral("Attenzione!"),
                            Icona::Avviso, pulsanti, predefinito});
    // Besides the answer, the shown box must carry the title, the text with "\r\n" turned into
    // "\n", the warning icon for Icona::Avviso, and the expected default caption.
    QCOMPARE(r, attesa);
    QCOMPARE(titolo, QStringLiteral("Attenzione!"));
    QCOMPARE(testo, QStringLiteral("riga 1\nriga 2"));
    QCOMPARE(icona, QMessageBox::Warning);
    QCOMPARE(def, testoPredefinito);
}

// Session files are saved without Qt's own overwrite question and with no default suffix, so a
// name typed without extension comes back unchanged.
void tst_dialogservice::salvaSenzaEstensioneNeConferma() {
    cDialogServiceQt servizio;
    QStringList filtri;
    // Both start at values the checks reject, so an action that never ran cannot pass the test.
    bool confermaSovrascrittura = true;
    QString suffisso = QStringLiteral("?");
    QString titolo;
    // A name without extension in a folder that exists on every system.
    const QString sessione = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("sessione"));
    AllApertura([&](QWidget* w) {
        auto* dlg = qobject_cast<QFileDialog*>(w);
        QVERIFY(dlg);
        titolo = dlg->windowTitle();
        filtri = dlg->nameFilters();
        confermaSovrascrittura = !dlg->testOption(QFileDialog::DontConfirmOverwrite);
        suffisso = dlg->defaultSuffix();
        dlg->selectFile(sessione);
        // Calls the dialog's accept slot by name to take the selected file, as confirming the
        // dialog would.
        QMetaObject::invokeMethod(dlg, "accept");
    });
    const QString scelto = servizio.SalvaFile(
        nullptr, cRichiestaFile{QStringLiteral("Registra sessione"),
                                QStringLiteral("Test in sospeso (*.test)|*.test|"),
                                {},
                                {}});
    QCOMPARE(titolo, QStringLiteral("Registra sessione"));
    QCOMPARE(filtri, QStringList{"Test in sospeso (*.test)"});
    QVERIFY(!confermaSovrascrittura);
    QCOMPARE(suffisso, QString());
    QCOMPARE(scelto, sessione);
}

// The boxes the user really sees: Qt's built-in captions are English. The
// wizard's boxes give Yes and No access keys, the trainer's do not.
void tst_dialogservice::boxInItaliano_data() {
    QTest::addColumn<Pulsanti>("pulsanti");
    QTest::addColumn<Risposta>("predefinito");
    QTest::addColumn<bool>("bTastiAccesso");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("sPredefinito");
    QTest::newRow("question, access keys")
        << Pulsanti::SiNo << Risposta::No << true
        << QStringList{QStringLiteral("&S\u00ec"), QStringLiteral("&No")} << "&No";
    QTest::newRow("error, access keys") << Pulsanti::Ok << Risposta::Ok << true
                                        << QStringList{QStringLiteral("OK")} << "OK";
    QTest::newRow("question, plain")
        << Pulsanti::SiNoAnnulla << Risposta::Si << false
        << QStringList{QStringLiteral("S\u00ec"), QStringLiteral("No"), QStringLiteral("Annulla")}
        << "S\u00ec";
    QTest::newRow("ok/cancel") << Pulsanti::OkAnnulla << Risposta::Annulla << true
                               << QStringList{QStringLiteral("OK"), QStringLiteral("Annulla")}
                               << "Annulla";
}

// CreaBox builds the box without showing it, so its buttons can be read directly; each button must
// map back to an answer through RispostaDi.
void tst_dialogservice::boxInItaliano() {
    QFETCH(Pulsanti, pulsanti);
    QFETCH(Risposta, predefinito);
    QFETCH(bool, bTastiAccesso);
    QFETCH(QStringList, captions);
    QFETCH(QString, sPredefinito);

    // Per the rows, access keys go only on Sì and No: OK and Annulla keep plain captions even when
    // bTastiAccesso is set.
    const auto box = cDialogServiceQt::CreaBox(
        nullptr, cMessaggio{QStringLiteral("Prima riga.\r\nSeconda riga."),
                            QStringLiteral("Attenzione!"), Icona::Avviso, pulsanti, predefinito,
                            bTastiAccesso});
    QStringList reali;
    for (QAbstractButton* b : box->buttons()) {
        reali.append(b->text());
        QVERIFY(cDialogServiceQt::RispostaDi(b).has_value());
    }
    // Both lists are sorted so the check does not depend on the order buttons() returns them in.
    reali.sort();
    captions.sort();
    QCOMPARE(reali, captions);
    QCOMPARE(box->text(), QStringLiteral("Prima riga.\nSeconda riga."));
    QCOMPARE(box->windowTitle(), QStringLiteral("Attenzione!"));
    QVERIFY(box->defaultButton());
    QCOMPARE(box->defaultButton()->text(), sPredefinito);
    QCOMPARE(cDialogServiceQt::RispostaDi(box->defaultButton()), std::optional(predefinito));
}

// While the double exists, DialogService() returns it, and after its scope the Qt service is back;
// queued answers and files are used in order, an empty answer queue gives the message's default
// (No here) and an empty file queue gives an empty name, read as cancelled.
void tst_dialogservice::finto() {
    {
        cDialogServiceFinto f;
        QCOMPARE(&DialogService(), &f);
        f.AccodaRisposta(Risposta::Si);
        f.AccodaFile(QStringLiteral("/x/a.test"));
        const cMessaggio m{"t", "T", Icona::Avviso, Pulsanti::SiNo, Risposta::No};
        QCOMPARE(DialogService().Messaggio(nullptr, m), Risposta::Si);
        QCOMPARE(DialogService().Messaggio(nullptr, m), Risposta::No); // queue empty: default
        QCOMPARE(DialogService().ApriFile(nullptr, {}), QStringLiteral("/x/a.test"));
        QCOMPARE(DialogService().SalvaFile(nullptr, {}), QString()); // cancelled
        // Richieste logs all four calls in order, so index 2 is the ApriFile call, while
        // Messaggi() holds only the two messages.
        QCOMPARE(f.Richieste.size(), 4);
        QCOMPARE(f.Messaggi().size(), 2);
        QCOMPARE(f.Richieste[2].tipo, cDialogServiceFinto::Tipo::ApriFile);
    }
    QVERIFY(dynamic_cast<cDialogServiceQt*>(&DialogService()) != nullptr);
}

// Widget tests need a full QApplication, which QTEST_MAIN provides; the included moc output
// supplies the meta-object for the Q_OBJECT class defined in this file.
QTEST_MAIN(tst_dialogservice)
#include "tst_dialogservice.moc"
