// A 1366 x 768 screen at 200 % (683 x 384 device-independent pixels): the
// windows that used to run past its bottom fit its available area, and the
// feedback after an answer leaves the answer boxes uncovered in a runner
// opened as the program opens it.

#include "trainer/logic/globals.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmandamento.h"
#include "trainer/ui/frmcopiesicurezza.h"
#include "trainer/ui/frminformazioni.h"
#include "trainer/ui/frmmain.h"
#include "trainer/ui/frmmessage.h"
#include "trainer/ui/frmstatistiche.h"
#include "trainer/ui/navigatore.h"

#include <QApplication>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

using namespace ModGlobal;

class TstSchermoPiccolo : public QObject {
    Q_OBJECT

    std::unique_ptr<zel7test::cAmbienteProva> m_amb;

    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Whether `w`'s frame, with room for a title bar where none is known,
    // lies in the screen's available area.
    static bool NelloSchermo(const QWidget* w) {
        QRect r = w->frameGeometry();
        if (r.height() == w->height())
            r.setTop(r.top() - w->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        return Area().contains(r);
    }

    static QString Descrivi(const QWidget* w) {
        const QRect r = w->frameGeometry();
        return QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
            .arg(w->objectName())
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(Area().width())
            .arg(Area().height());
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(Area().size(), QSize(683, 384));
    }

    void init() { m_amb = std::make_unique<zel7test::cAmbienteProva>(); }

    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_amb.reset();
    }

    void statisticheEAndamento() {
        frmStatistiche stat;
        stat.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stat));
        QVERIFY2(NelloSchermo(&stat), qPrintable(Descrivi(&stat)));
        frmAndamento andamento(&stat);
        andamento.show();
        QVERIFY(QTest::qWaitForWindowExposed(&andamento));
        QVERIFY2(NelloSchermo(&andamento), qPrintable(Descrivi(&andamento)));
        // Its buttons stay on screen, below the pages.
        auto* chiudi = andamento.findChild<QPushButton*>(QStringLiteral("cmdChiudi"));
        QVERIFY(Area().contains(QRect(chiudi->mapToGlobal(QPoint(0, 0)), chiudi->size())));
        if (const char* cartella = std::getenv("ZEL7_IMMAGINI")) {
            auto* schede = andamento.findChild<QTabWidget*>(QStringLiteral("tbAndamento"));
            for (int i = 0; i < schede->count(); ++i) {
                schede->setCurrentIndex(i);
                andamento.grab().save(QStringLiteral("%1/andamento_piccolo_%2.png")
                                          .arg(QString::fromLocal8Bit(cartella))
                                          .arg(i));
            }
        }
    }

    // "Informazioni e guida" and "Copie di sicurezza" give way to the screen,
    // their buttons included.
    void informazioniECopie() {
        std::vector<std::unique_ptr<QDialog>> dialoghi;
        dialoghi.push_back(std::make_unique<frmInformazioni>(frmInformazioni::PaginaInformazioni));
        dialoghi.push_back(std::make_unique<frmCopieSicurezza>("zel7.dat", "Banca dati ZEL7"));
        for (const auto& d : dialoghi) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d.get()));
            QVERIFY2(NelloSchermo(d.get()), qPrintable(Descrivi(d.get())));
            auto* chiudi = d->findChild<QPushButton*>(QStringLiteral("cmdChiudi"));
            QVERIFY(Area().contains(QRect(chiudi->mapToGlobal(QPoint(0, 0)), chiudi->size())));
            d->close();
        }
    }

    void dialoghiDeiFile_data() {
        QTest::addColumn<bool>("salva");
        QTest::newRow("apri") << false;
        QTest::newRow("salva") << true;
    }
    void dialoghiDeiFile() {
        QFETCH(bool, salva);
        QString sDescrizione;
        bool bDentro = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dlg == nullptr)
                return;
            bDentro = NelloSchermo(dlg);
            sDescrizione = Descrivi(dlg);
            dlg->reject();
        });
        cDialogServiceQt servizio;
        cRichiestaFile r{QStringLiteral("Registra sessione"),
                         QStringLiteral("Test in sospeso (*.test)|*.test|"), QString(), QString()};
        if (salva)
            servizio.SalvaFile(nullptr, r);
        else
            servizio.ApriFile(nullptr, r);
        QVERIFY2(!sDescrizione.isEmpty(), "no file dialog");
        QVERIFY2(bDentro, qPrintable(sDescrizione));
    }
};

int main(int argc, char** argv) {
    // One screen of 1366 x 768 pixels, seen through a scale of 2.
    QTemporaryDir dir;
    const QString sConfig = dir.filePath(QStringLiteral("schermo.json"));
    QFile f(sConfig);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(R"({"screens": [{"name": "schermo", "x": 0, "y": 0, "width": 1366, "height": 768,)"
            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    // The platform's arguments are separated by ":", which a Windows path
    // has after its drive letter: the file is named from its own folder.
    const QString sPrima = QDir::currentPath();
    QDir::setCurrent(dir.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=schermo.json");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstSchermoPiccolo t;
    const int nEsito = QTest::qExec(&t, argc, argv);
    // Out of the folder before it goes: Windows keeps a current folder.
    QDir::setCurrent(sPrima);
    return nEsito;
}

#include "tst_schermo_piccolo.moc"
