// "Informazioni e guida" from the set-up screen: F1 opens the guide, the "?"
// key the information; the information names the version, the licence, the
// data folder and the bank in use with its files; the full guide is found
// where each kind of copy keeps it and handed to the system's viewer.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "bank/cartelle.h"
#include "desktop/dialogservice.h"
#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/informazioni.h"
#include "tests/trainer/support/finestre.h"
#include "tests/trainer/support/trainertest.h"
#include "trainer/ui/frmcopiesicurezza.h"
#include "trainer/ui/frminformazioni.h"
#include "trainer/ui/frmstart.h"
#include "bank/versione.h"

using namespace ModGlobal;
using namespace zel7test;
namespace fs = std::filesystem;

namespace {

// Answers "Informazioni e guida" as soon as it opens, then closes it.
void AllaFinestraEChiudi(const std::function<void(frmInformazioni*)>& azione) {
    AllaFinestra<frmInformazioni>([azione](frmInformazioni* d) {
        azione(d);
        d->reject();
    });
}

QString Nativo(const fs::path& p) {
    return QDir::toNativeSeparators(QString::fromStdString(p.string()));
}

void Immagine(QWidget* w, const QString& nome) {
    if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
        w->grab().save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(cartella), nome));
}

} // namespace

class tst_informazioni : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    std::unique_ptr<cNavigatoreFinto> m_nav;
    QList<QUrl> m_aperti;

    frmStart* ApriStart() {
        Finestre::ApriStart();
        frmStart* f = StartAperto();
        if (f != nullptr) {
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f))
                qWarning("the set-up screen did not become active");
        }
        return f;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_amb = std::make_unique<cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_nav = std::make_unique<cNavigatoreFinto>();
        m_aperti.clear();
        frmInformazioni::ImpostaApertura([this](const QUrl& u) {
            m_aperti << u;
            return true;
        });
    }

    void cleanup() {
        frmInformazioni::ImpostaApertura(nullptr);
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

    // Both ways in, each on its own page; the screen's other controls stay
    // where they were.
    void siApreDallaSchermataIniziale_data() {
        QTest::addColumn<bool>("bTastoF1");
        QTest::addColumn<int>("nPagina");
        QTest::newRow("F1") << true << int(frmInformazioni::PaginaGuida);
        QTest::newRow("pulsante ?") << false << int(frmInformazioni::PaginaInformazioni);
    }
    void siApreDallaSchermataIniziale() {
        QFETCH(bool, bTastoF1);
        QFETCH(int, nPagina);
        ModBancaCorrente::Usa("zel7.dat", false);
        frmStart* f = ApriStart();
        QVERIFY(f);
        int nVista = -1;
        // The name, not the widget: the dialog is gone once it closes.
        QString sFuoco;
        AllaFinestraEChiudi([&](frmInformazioni* d) {
            nVista = W<QTabWidget>(d, "schede")->currentIndex();
            if (QWidget* fuoco = d->focusWidget())
                sFuoco = fuoco->objectName();
            Immagine(d, nPagina == frmInformazioni::PaginaGuida ? QStringLiteral("informazioni_guida")
                                                                : QStringLiteral("informazioni_info"));
        });
        if (bTastoF1)
            QTest::keyClick(f, Qt::Key_F1);
        else
            QTest::mouseClick(W<QPushButton>(f, "cmdInformazioni"), Qt::LeftButton);
        QCOMPARE(m_nav->Chiamate, QStringList{QStringLiteral("ApriInformazioni")});
        QCOMPARE(nVista, nPagina);
        // The page's text has the focus, so that a screen reader reads it.
        QCOMPARE(sFuoco, nPagina == frmInformazioni::PaginaGuida ? QStringLiteral("txtGuida")
                                                                : QStringLiteral("txtInformazioni"));
        // The "?" key sits in the corner left free, inside the window, apart
        // from every other control.
        auto* punto = W<QPushButton>(f, "cmdInformazioni");
        QVERIFY(f->rect().contains(punto->geometry()));
        for (QWidget* w : f->findChildren<QWidget*>())
            if (w != punto && w->parentWidget() == f && w->isVisible())
                QVERIFY2(!w->geometry().intersects(punto->geometry()), qPrintable(w->objectName()));
        QVERIFY(!punto->accessibleName().isEmpty());
        Immagine(f, QStringLiteral("informazioni_start"));
    }

    // The figures of the running trainer: version, licence, data folder, the
    // bank in use and its files, for the built-in bank and another one.
    void contenuto_data() {
        QTest::addColumn<QString>("sFile");
        QTest::addColumn<QString>("sNome");
        QTest::newRow("banca distribuita") << QStringLiteral("zel7.dat") << QStringLiteral("Banca dati ZEL7");
        QTest::newRow("banca propria") << QStringLiteral("prova.dat") << QStringLiteral("Concorso & prove");
    }
    void contenuto() {
        QFETCH(QString, sFile);
        QFETCH(QString, sNome);
        const std::string file = sFile.toStdString();
        if (file != "zel7.dat") {
            ScriviFile(*m_amb / file, BancaStandard());
            QVERIFY(ModBancaCorrente::Rinomina(file, sNome.toStdString()));
        }
        ModBancaCorrente::Usa(file, false);
        frmInformazioni d(frmInformazioni::PaginaInformazioni);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QString testo = W<QTextBrowser>(&d, "txtInformazioni")->toPlainText();
        const QString base = QString::fromStdString(fs::path(file).stem().string());
        for (const QString& atteso :
             {QString::fromStdString(std::string(Versione::kNumero)), QStringLiteral("GPL-3.0-or-later"),
              sNome, Nativo(m_amb->Cartella()), Nativo(*m_amb / file), Nativo(*m_amb / (file + ".rec")),
              Nativo(*m_amb / (base.toStdString() + ".log"))})
            QVERIFY2(testo.contains(atteso), qPrintable(atteso + QStringLiteral(" not in:\n") + testo));
        // "Apri la cartella dei dati" hands the folder to the system.
        QTest::mouseClick(W<QPushButton>(&d, "cmdCartella"), Qt::LeftButton);
        QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(Nativo(m_amb->Cartella()))});
        // Fits a 1024 x 600 screen with room for a frame.
        QVERIFY(d.width() <= 1000 && d.height() <= 560);
    }

    // The full guide: beside the program first (the Windows copy's
    // LEGGIMI.md, the build tree's README.md), then the installed
    // documentation; none found leaves the key off and says where else to
    // look.
    void manuale_data() {
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QString>("atteso");
        const QString doc = QStringLiteral("../share/doc/quorvia-zel7/README.md");
        QTest::newRow("nessuno") << QStringList{} << QString();
        QTest::newRow("documentazione installata") << QStringList{doc} << doc;
        QTest::newRow("accanto al programma") << QStringList{QStringLiteral("bin/README.md"), doc}
                                              << QStringLiteral("bin/README.md");
        QTest::newRow("copia per Windows") << QStringList{QStringLiteral("bin/LEGGIMI.md"),
                                                          QStringLiteral("bin/README.md")}
                                           << QStringLiteral("bin/LEGGIMI.md");
    }
    void manuale() {
        QFETCH(QStringList, presenti);
        QFETCH(QString, atteso);
        // A program folder "bin" under a prefix with share/doc beside it.
        const fs::path prefisso = *m_amb / "prefisso";
        const fs::path programma = prefisso / "bin";
        fs::create_directories(programma);
        fs::copy_file(*m_amb / "zel7.dat", programma / "zel7.dat");
        for (const QString& p : presenti) {
            const QString rel = p.startsWith(QStringLiteral("../")) ? p.mid(3) : p;
            fs::create_directories((prefisso / rel.toStdString()).parent_path());
            ScriviFile(prefisso / rel.toStdString(), "# guida\n");
        }
        ImpostaCartellaProgramma(programma);
        const fs::path trovato = ModInformazioni::Manuale();
        const fs::path previsto =
            atteso.isEmpty() ? fs::path()
                             : (prefisso / (atteso.startsWith(QStringLiteral("../")) ? atteso.mid(3) : atteso)
                                               .toStdString())
                                   .lexically_normal();
        QCOMPARE(QString::fromStdString(trovato.string()), QString::fromStdString(previsto.string()));

        frmInformazioni d(frmInformazioni::PaginaGuida);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* apri = W<QPushButton>(&d, "cmdManuale");
        QCOMPARE(apri->isEnabled(), !atteso.isEmpty());
        const QString nota = W<QLabel>(&d, "lbManuale")->text();
        if (atteso.isEmpty()) {
            QVERIFY2(nota.contains(QStringLiteral("man Quorvia_ZEL7")), qPrintable(nota));
            return;
        }
        QVERIFY2(nota.contains(Nativo(previsto)), qPrintable(nota));
        QTest::mouseClick(apri, Qt::LeftButton);
        QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(Nativo(previsto))});
    }

    // Every control of both new windows has an Italian name for a screen
    // reader (a button's caption serves; the "?" key has its own).
    void nomiAccessibili_data() {
        QTest::addColumn<int>("nFinestra");
        QTest::newRow("Informazioni e guida") << 0;
        QTest::newRow("Copie di sicurezza") << 1;
    }
    void nomiAccessibili() {
        QFETCH(int, nFinestra);
        ScriviFile(*m_amb / "zel7.dat.20240305-093000.bak", BancaStandard());
        std::unique_ptr<QDialog> d;
        if (nFinestra == 0)
            d = std::make_unique<frmInformazioni>(frmInformazioni::PaginaGuida);
        else
            d = std::make_unique<frmCopieSicurezza>("zel7.dat", "Banca dati ZEL7");
        int nControlli = 0;
        for (QWidget* w : d->findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(w) == nullptr && qobject_cast<QAbstractItemView*>(w) == nullptr &&
                qobject_cast<QAbstractSpinBox*>(w) == nullptr && qobject_cast<QTextEdit*>(w) == nullptr)
                continue;
            if (qobject_cast<QAbstractItemView*>(w->parentWidget()) != nullptr ||
                w->inherits("QTabBar") || w->parentWidget()->inherits("QTabBar"))
                continue; // parts of a list or of the tabs, named by their owner
            ++nControlli;
            QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
            QVERIFY2(i != nullptr && !i->text(QAccessible::Name).isEmpty(),
                     qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
        }
        QVERIFY(nControlli >= 3);
    }

    // A viewer that cannot open the guide is told, not ignored.
    void aperturaFallita() {
        ScriviFile(*m_amb / "README.md", "# guida\n");
        frmInformazioni::ImpostaApertura([](const QUrl&) { return false; });
        frmInformazioni d(frmInformazioni::PaginaGuida);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(W<QPushButton>(&d, "cmdManuale"), Qt::LeftButton);
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        QVERIFY(m_dialoghi->Messaggi()[0].sTesto.contains(QStringLiteral("README.md")));
    }
};

QTEST_MAIN(tst_informazioni)
#include "tst_informazioni.moc"
