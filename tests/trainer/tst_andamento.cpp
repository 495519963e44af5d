// The progress window: topic and day figures from a small statistics file
// and log, the most-wrong list, the pictures drawn at 100 % and 200 % with
// their bars of the right length, the PNG export, the double click on a
// question and the button on the statistics screen.

#include "documento.h"
#include "logic/andamento.h"
#include "logic/globals.h"
#include "filelog.h"
#include "recordbase.h"
#include "trainertest.h"
#include "ui/dialogservice.h"
#include "ui/frmandamento.h"
#include "ui/frmstatistiche.h"
#include "ui/grafico.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <fstream>
#include <memory>

using namespace ModGlobal;
using namespace zel7test;

namespace {

int Giorno(int a, int m, int g) {
    return ModLog::NumeroGiorno(a, m, g);
}

// Codice of the question with official number `id` in the fixture bank.
int Codice(const cDocumento& doc, int id) {
    for (const QuesitoPtr& q : doc.Quesiti())
        if (q->IDGazzetta == id)
            return q->Codice;
    return 0;
}

cRecordSpec Rec(int vis, int ok, int err, int mark = 0) {
    cRecordSpec r;
    r.nVisualizzate = vis;
    r.nEsatte = ok;
    r.nSbagliate = err;
    r.bnUltimoEsito = mark;
    return r;
}

// The colour of the image's pixel under the device-independent point `p`.
QColor Pixel(const QImage& img, QPointF p) {
    const qreal dpr = img.devicePixelRatio();
    return img.pixelColor(static_cast<int>(p.x() * dpr), static_cast<int>(p.y() * dpr));
}

} // namespace

class TestAndamento : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_ambiente;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;

    // Statistics: 1201 seen 3 (2 right, 1 wrong), 1202 seen 1 (1 wrong),
    // the cancelled 1207 seen 5 (5 right, not counted), 101 seen 4 (1 right,
    // 3 wrong). Log: answers on 5 March 2024 (today), 1 March, 20 February
    // and one dated tomorrow, plus extraction lines and damage.
    void ScriviDati() {
        cDocumento doc;
        doc.LoadFromText(PercorsoBanco());
        cRecordBase base;
        QVERIFY(base.CreateNew(PercorsoDati(NomeFileStatistiche())));
        base.WriteRecord(Codice(doc, 1201), Rec(3, 2, 1, 2));
        base.WriteRecord(Codice(doc, 1202), Rec(1, 0, 1, 2));
        base.WriteRecord(Codice(doc, 1207), Rec(5, 5, 0));
        base.WriteRecord(Codice(doc, 101), Rec(4, 1, 3, 2));
        base.CloseRecordBase();

        std::ofstream log(PercorsoDati(NomeFileLog()), std::ios::binary);
        log << "DOM:20/02/2024 08:00:00|2|zel7.dat|0|30|False|True|0|0|1\r\n"
               "DOM:20/02/2024 08:01:00|5|1\r\n"
               "DOM:20/02/2024 08:02:00|6|1\r\n"
               "DOM:01/03/2024 18:00:00|5|0\r\n"
               "spazzatura\r\n"
               "DOM:05/03/2024 09:00:00|5|1\r\n"
               "DOM:05/03/2024 09:01:00|6|0\r\n"
               "DOM:05/03/2024 23:59:59|7|1\r\n"
               "DOM:06/03/2024 00:00:00|7|1\r\n"
               "DOM:05/03/2024 23:5";
    }

private slots:
    void init() {
        m_ambiente = std::make_unique<cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_ambiente->Orologio.ImpostaAdesso(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    }

    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialoghi.reset();
        m_ambiente.reset();
    }

    void testFigureArgomenti() {
        ScriviDati();
        cDocumento doc;
        doc.LoadFromText(PercorsoBanco());
        cRecordBase base;
        QVERIFY(base.OpenExisting(PercorsoDati(NomeFileStatistiche())));
        const auto figure = ModAndamento::FigureArgomenti(doc, &base);
        QCOMPARE(figure.size(), std::size_t(10));
        QCOMPARE(figure[0].nQuesiti, 11); // 12 less the cancelled 1207
        QCOMPARE(figure[0].nVisti, 2);
        QCOMPARE(figure[0].nEsatte, 2);
        QCOMPARE(figure[0].nSbagliate, 2);
        QCOMPARE(figure[0].Quota(), 50.0);
        QCOMPARE(figure[1].nQuesiti, 10);
        QCOMPARE(figure[1].nVisti, 1);
        QCOMPARE(figure[1].Quota(), 25.0);
        QCOMPARE(figure[2].nVisti, 0);
        QCOMPARE(figure[2].Quota(), -1.0);

        // Without a statistics file: the questions, no counters.
        const auto vuote = ModAndamento::FigureArgomenti(doc, nullptr);
        QCOMPARE(vuote[0].nQuesiti, 11);
        QCOMPARE(vuote[0].nVisti, 0);

        const auto sbagliati = ModAndamento::PiuSbagliati(doc, &base, 20);
        QCOMPARE(sbagliati.size(), std::size_t(3));
        QCOMPARE(sbagliati[0].nIDGazzetta, 101);
        QCOMPARE(sbagliati[0].nSbagliate, 3);
        QCOMPARE(sbagliati[1].nIDGazzetta, 1202); // one wrong, fewer right than 1201
        QCOMPARE(sbagliati[2].nIDGazzetta, 1201);
        QCOMPARE(ModAndamento::PiuSbagliati(doc, &base, 1).size(), std::size_t(1));
    }

    void testFigureGiorni() {
        ScriviDati();
        const ModLog::cRiepilogoLog log = ModLog::LeggiLog(PercorsoDati(NomeFileLog()));
        QCOMPARE(log.nRisposte, 7);
        QCOMPARE(log.nEstrazioni, 1);
        QCOMPARE(log.nScartate, 2);
        const int oggi = Giorno(2024, 3, 5);

        const auto sette = ModAndamento::BarreGiorni(log, oggi, 7);
        QCOMPARE(sette.size(), std::size_t(7));
        QCOMPARE(sette.front().nDa, Giorno(2024, 2, 28));
        QCOMPARE(sette.back().nA, oggi);
        QCOMPARE(sette[6].nRisposte, 3); // tomorrow's line is not today's
        QCOMPARE(sette[6].nEsatte, 2);
        QCOMPARE(sette[2].nDa, Giorno(2024, 3, 1));
        QCOMPARE(sette[2].nRisposte, 1);
        QCOMPARE(sette[2].nEsatte, 0);
        QCOMPARE(sette[2].Quota(), 0.0);
        QCOMPARE(sette[3].Quota(), -1.0);

        // Everything: from the first day of the log.
        const auto tutto = ModAndamento::BarreGiorni(log, oggi, 0);
        QCOMPARE(tutto.size(), std::size_t(15));
        QCOMPARE(tutto.front().nDa, Giorno(2024, 2, 20));
        QCOMPARE(tutto.front().nRisposte, 2);

        // Grouped when there are more days than bars: the last bar ends today.
        const auto gruppi = ModAndamento::BarreGiorni(log, oggi, 0, 4);
        QCOMPARE(gruppi.size(), std::size_t(4));
        QCOMPARE(gruppi[3].nDa, oggi - 3);
        QCOMPARE(gruppi[3].nA, oggi);
        QCOMPARE(gruppi[3].nRisposte, 3);
        QCOMPARE(gruppi[2].nRisposte, 1);
        QCOMPARE(gruppi[0].nDa, oggi - 15);
        QCOMPARE(gruppi[0].nRisposte, 2);

        // An empty log still gives today's bar.
        const auto vuoto = ModAndamento::BarreGiorni(ModLog::cRiepilogoLog{}, oggi, 0);
        QCOMPARE(vuoto.size(), std::size_t(1));
        QCOMPARE(vuoto[0].nA, oggi);
    }

    void testImmagine_data() {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }

    // The bars drawn end where the figures say, at both scalings: inside a
    // bar just short of its end, the bar's fill; just past it, the empty
    // track.
    void testImmagine() {
        QFETCH(qreal, dpr);
        cGraficoArgomenti arg;
        arg.ImpostaDati({{QStringLiteral("Diritto"), 4, 3, 1, 3}});
        const QSize dim(640, 200);
        const QImage img = arg.Immagine(dim, dpr);
        QCOMPARE(img.size(), dim * dpr);
        const auto g = arg.Geometria(QSizeF(dim));
        QCOMPARE(g.righe.size(), std::size_t(1));
        const auto& r = g.righe[0];
        QCOMPARE(r.barraVisti.width() / r.tracciaVisti.width(), 0.75);
        QCOMPARE(r.barraEsatte.width() / r.tracciaEsatte.width(), 0.25);
        const auto punto = [](const QRectF& traccia, qreal quota) {
            // Near the bottom edge, clear of the numbers written on the bar.
            return QPointF(traccia.left() + traccia.width() * quota, traccia.bottom() - 2);
        };
        QCOMPARE(Pixel(img, punto(r.tracciaVisti, 0.72)), Aspetto::Visti());
        QCOMPARE(Pixel(img, punto(r.tracciaVisti, 0.78)), Aspetto::Traccia());
        const QColor dentro = Pixel(img, punto(r.tracciaEsatte, 0.22));
        QVERIFY(dentro != Aspetto::Traccia() && dentro != Aspetto::Sfondo());
        QCOMPARE(Pixel(img, punto(r.tracciaEsatte, 0.28)), Aspetto::Traccia());

        // Days: one scale of answers, right answers stacked under wrong ones.
        cGraficoGiorni giorni;
        giorni.ImpostaDati({{QStringLiteral("04/03"), 10, 5},
                            {QStringLiteral("05/03"), 0, 0},
                            {QStringLiteral("06/03"), 20, 20}},
                           QStringLiteral("prova"));
        const QImage img2 = giorni.Immagine(dim * 2, dpr);
        const auto gg = giorni.Geometria(QSizeF(dim * 2));
        QCOMPARE(gg.nScala, 20);
        const qreal h = gg.grafico.height();
        QCOMPARE(gg.barre[0].height() / h, 0.5);
        QCOMPARE(gg.esatte[0].height() / h, 0.25);
        QCOMPARE(gg.errate[0].height() / h, 0.25);
        QCOMPARE(gg.esatte[0].bottom(), gg.grafico.bottom());
        QCOMPARE(gg.errate[0].bottom(), gg.esatte[0].top());
        QCOMPARE(gg.barre[1].height(), 0.0);
        QCOMPARE(gg.esatte[2].height(), h);
        QCOMPARE(gg.errate[2].height(), 0.0);
        // Drawn where the figures say: each part in its own colour family.
        const auto x = [&](int i) { return gg.barre[static_cast<std::size_t>(i)].center().x(); };
        const auto verde = [](const QColor& c) { return c.green() > c.red() + 40; };
        const auto rosso = [](const QColor& c) { return c.red() > c.green() + 40; };
        QVERIFY(verde(Pixel(img2, {x(0) + 1, gg.grafico.bottom() - h * 0.12})));
        QVERIFY(rosso(Pixel(img2, {x(0) + 1, gg.grafico.bottom() - h * 0.37})));
        QCOMPARE(Pixel(img2, {x(0), gg.grafico.bottom() - h * 0.7}), Aspetto::Sfondo());
        QVERIFY(verde(Pixel(img2, {x(2) + 1, gg.grafico.bottom() - h * 0.9})));
        QCOMPARE(Pixel(img2, {x(1), gg.grafico.bottom() - h * 0.1}), Aspetto::Sfondo());
    }

    // The exact values of a bar: under the pointer (tooltip and the line
    // over the plot) and, with the focus, for the bar chosen with the arrows.
    void valoriDelleBarre() {
        cGraficoGiorni giorni;
        giorni.ImpostaDati({{QStringLiteral("04/03"), 12, 9, QStringLiteral("04/03/2024")},
                            {QStringLiteral("05/03"), 0, 0, QStringLiteral("05/03/2024")},
                            {QStringLiteral("06/03"), 4, 1, QStringLiteral("06/03/2024")}},
                           QStringLiteral("prova"));
        giorni.resize(640, 360);
        giorni.show();
        QVERIFY(QTest::qWaitForWindowExposed(&giorni));
        giorni.clearFocus();
        QCOMPARE(giorni.Dettaglio(0),
                 QStringLiteral("04/03/2024: 12 risposte, 9 esatte (75%), 3 errate"));
        QCOMPARE(giorni.Dettaglio(1), QStringLiteral("05/03/2024: nessuna risposta"));
        QCOMPARE(giorni.BarraMostrata(), -1);

        const auto g = giorni.Geometria(QSizeF(giorni.size()));
        QTest::mouseMove(&giorni, g.barre[0].center().toPoint());
        QTRY_COMPARE(giorni.BarraMostrata(), 0);
        QHelpEvent aiuto(QEvent::ToolTip, g.barre[0].center().toPoint(),
                         giorni.mapToGlobal(g.barre[0].center().toPoint()));
        QApplication::sendEvent(&giorni, &aiuto);
        QTRY_COMPARE(QToolTip::text(), giorni.Dettaglio(0));
        QToolTip::hideText();
        QEvent via(QEvent::Leave);
        QApplication::sendEvent(&giorni, &via);
        QCOMPARE(giorni.BarraMostrata(), -1);

        // The keyboard starts on the latest bar with answers.
        giorni.setFocus();
        QTRY_VERIFY(giorni.hasFocus());
        QCOMPARE(giorni.BarraMostrata(), 2);
        QVERIFY(giorni.accessibleName().contains(giorni.Dettaglio(2)));
        QTest::keyClick(&giorni, Qt::Key_Left);
        QTest::keyClick(&giorni, Qt::Key_Left);
        QCOMPARE(giorni.BarraMostrata(), 0);
        QTest::keyClick(&giorni, Qt::Key_Left);
        QCOMPARE(giorni.BarraMostrata(), 0);
        QTest::keyClick(&giorni, Qt::Key_End);
        QCOMPARE(giorni.BarraMostrata(), 2);
        // On screen the line is there; the exported picture leaves it out.
        const QImage schermo = giorni.grab().toImage();
        const QImage esportata = giorni.Immagine(1);
        const QRect riga = g.dettaglio.toRect();
        QVERIFY(schermo.copy(riga) != esportata.copy(riga));
    }

    // Over more than a year the labels carry the year.
    void anniNelleEtichette() {
        {
            std::ofstream log(PercorsoDati(NomeFileLog()), std::ios::binary);
            log << "DOM:10/01/2022 10:00:00|5|1\r\n"
                   "DOM:05/03/2024 09:00:00|5|1\r\n";
        }
        frmAndamento dlg;
        auto* periodo = dlg.findChild<QComboBox*>(QStringLiteral("cbPeriodo"));
        auto* giorni = dlg.findChild<cGraficoGiorni*>(QStringLiteral("grafGiorni"));
        periodo->setCurrentIndex(1);
        QCOMPARE(giorni->Dati().back().sEtichetta, QStringLiteral("05/03"));
        periodo->setCurrentIndex(3);
        QVERIFY(giorni->Dati().back().sEtichetta.endsWith(QStringLiteral("05/03/24")));
        const QRegularExpression conAnni(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d-\\d\\d/\\d\\d/\\d\\d$"));
        for (const cVoceGiorno& v : giorni->Dati())
            QVERIFY2(conAnni.match(v.sEtichetta).hasMatch(), qPrintable(v.sEtichetta));
    }

    void testFinestra() {
        ScriviDati();
        frmAndamento dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Andamento"));

        auto* arg = dlg.findChild<cGraficoArgomenti*>(QStringLiteral("grafArgomenti"));
        QCOMPARE(arg->Dati().size(), std::size_t(10));
        QCOMPARE(arg->Dati()[0].nVisti, 2);
        QVERIFY(arg->accessibleDescription().contains(QStringLiteral("2 su 11 quesiti visti")));

        auto* giorni = dlg.findChild<cGraficoGiorni*>(QStringLiteral("grafGiorni"));
        QCOMPARE(giorni->Dati().size(), std::size_t(30));
        QCOMPARE(giorni->Dati().back().sEtichetta, QStringLiteral("05/03"));
        QCOMPARE(giorni->Dati().back().nRisposte, 3);
        auto* periodo = dlg.findChild<QComboBox*>(QStringLiteral("cbPeriodo"));
        periodo->setCurrentIndex(0);
        QCOMPARE(giorni->Dati().size(), std::size_t(7));
        periodo->setCurrentIndex(3);
        QCOMPARE(giorni->Dati().size(), std::size_t(15));

        // Double click on the first most-wrong question shows its text and
        // its correct answer.
        auto* tab = dlg.findChild<QTabWidget*>(QStringLiteral("tbAndamento"));
        tab->setCurrentIndex(2);
        auto* sbagliati = dlg.findChild<cGraficoSbagliati*>(QStringLiteral("grafSbagliati"));
        QTRY_VERIFY(sbagliati->isVisible());
        QCOMPARE(sbagliati->Dati().size(), std::size_t(3));
        // Each row names its question by the start of its text too.
        QCOMPARE(sbagliati->Dati()[0].sTesto, QStringLiteral("Domanda 101"));
        QVERIFY(sbagliati->accessibleDescription().contains(QStringLiteral("Domanda 101")));
        const auto g = sbagliati->Geometria(QSizeF(sbagliati->size()));
        QTest::mouseDClick(sbagliati, Qt::LeftButton, {}, g.righe[0].riga.center().toPoint());
        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        const cMessaggio m = m_dialoghi->Messaggi()[0];
        QCOMPARE(m.sTitolo, QStringLiteral("Quesito codice 101"));
        QVERIFY(m.sTesto.startsWith(QStringLiteral("Domanda 101")));
        QVERIFY(m.sTesto.contains(QStringLiteral("Risposta corretta: Risposta 101.")));
        // The keyboard does the same: Down, then Enter.
        sbagliati->setFocus();
        QTest::keyClick(sbagliati, Qt::Key_Down);
        QTest::keyClick(sbagliati, Qt::Key_Return);
        QCOMPARE(m_dialoghi->Messaggi().last().sTitolo, QStringLiteral("Quesito codice 1202"));

        // "Salva immagine…" starts in the documents folder with a dated name
        // and writes the page shown as PNG, at its width, under a band with
        // its title and the date; ".png" is added to a bare name.
        const QString sFile = QString::fromStdString((*m_ambiente / "grafico").string());
        QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        m_dialoghi->AccodaFile(sFile);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdSalvaImmagine")),
                          Qt::LeftButton);
        const cRichiestaFile richiesta = m_dialoghi->Richieste.last().file;
        QCOMPARE(richiesta.sCartella,
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(richiesta.sNomeFile, QStringLiteral("andamento_2024-03-05.png"));
        QImage salvata(sFile + QStringLiteral(".png"), "PNG");
        QVERIFY(!salvata.isNull());
        const qreal dpr = sbagliati->devicePixelRatioF();
        QCOMPARE(salvata.width(), qRound(sbagliati->width() * dpr));
        QVERIFY(salvata.height() > qRound(sbagliati->height() * dpr));
        QCOMPARE(salvata.text(QStringLiteral("Title")),
                 QStringLiteral("Andamento – Quesiti più sbagliati"));
        QVERIFY(salvata.text(QStringLiteral("Creation Time")).startsWith(QStringLiteral("2024-03-05")));
        // The title is drawn: dark pixels in the band's first line.
        int nScuri = 0;
        for (int x = 0; x < salvata.width() / 2; ++x)
            for (int y = 8; y < 28; ++y)
                nScuri += salvata.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        QVERIFY(nScuri > 50);
        // Cancelled: nothing asked afterwards, nothing written.
        const auto nPrima = m_dialoghi->Richieste.size();
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdSalvaImmagine")),
                          Qt::LeftButton);
        QCOMPARE(m_dialoghi->Richieste.size(), nPrima + 1);
        // A file that cannot be written is reported.
        m_dialoghi->AccodaFile(QString::fromStdString((*m_ambiente / "manca" / "x.png").string()));
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("cmdSalvaImmagine")),
                          Qt::LeftButton);
        QVERIFY(m_dialoghi->Messaggi().last().sTesto.startsWith(
            QStringLiteral("Impossibile salvare l'immagine")));
    }

    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is,
    // also on the buttons below the pages.
    void ctrlTabOvunque() {
        ScriviDati();
        frmAndamento dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* tab = dlg.findChild<QTabWidget*>(QStringLiteral("tbAndamento"));
        const int n = tab->count();
        QCOMPARE(tab->currentIndex(), 0);
        const auto premi = [&](QWidget* w, bool bIndietro) {
            w->setFocus();
            QTRY_VERIFY(w->hasFocus());
            if (bIndietro)
                QTest::keyClick(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            else
                QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
        };
        premi(dlg.findChild<QPushButton*>(QStringLiteral("cmdChiudi")), false);
        QCOMPARE(tab->currentIndex(), 1);
        premi(dlg.findChild<QComboBox*>(QStringLiteral("cbPeriodo")), false);
        QCOMPARE(tab->currentIndex(), 2 % n);
        premi(dlg.findChild<QPushButton*>(QStringLiteral("cmdSalvaImmagine")), true);
        QCOMPARE(tab->currentIndex(), 1);
        premi(dlg.findChild<QPushButton*>(QStringLiteral("cmdChiudi")), true);
        QCOMPARE(tab->currentIndex(), 0);
        premi(dlg.findChild<QPushButton*>(QStringLiteral("cmdChiudi")), true);
        QCOMPARE(tab->currentIndex(), n - 1);
        QVERIFY(dlg.isVisible());
    }

    // The button on the statistics screen: below every control of the
    // screen, covering none, and opening the window.
    void testPulsanteStatistiche() {
        frmStatistiche stat;
        auto* cmd = stat.findChild<QPushButton*>(QStringLiteral("cmdAndamento"));
        QVERIFY(cmd != nullptr);
        QCOMPARE(cmd->text(), QStringLiteral("A&ndamento"));
        QVERIFY(!cmd->toolTip().isEmpty());
        QVERIFY(stat.rect().contains(cmd->geometry()));
        for (QWidget* w : stat.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == cmd || !w->isVisibleTo(&stat))
                continue;
            QVERIFY2(!w->geometry().intersects(cmd->geometry()), qPrintable(w->objectName()));
            QVERIFY(w->geometry().bottom() < cmd->geometry().top());
        }
        bool bAperta = false;
        QTimer::singleShot(0, [&] {
            auto* a = qobject_cast<frmAndamento*>(QApplication::activeModalWidget());
            bAperta = a != nullptr;
            if (a != nullptr)
                a->reject();
        });
        cmd->click();
        QVERIFY(bAperta);
    }
};

QTEST_MAIN(TestAndamento)
#include "tst_andamento.moc"
