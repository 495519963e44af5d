// The progress window: topic and day figures from a small statistics file
// and log, the most-wrong list, the pictures drawn at 100 % and 200 % with
// their bars of the right length, the PNG export, the double click on a
// question and the button on the statistics screen.

#include "bank/documento.h"
#include "trainer/logic/andamento.h"
#include "trainer/logic/globals.h"
#include "stats/filelog.h"
#include "stats/recordbase.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmandamento.h"
#include "trainer/ui/frmstatistiche.h"
#include "trainer/ui/grafico.h"
#include "trainer/ui/grafico_padronanza.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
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
        giorni.ImpostaDati({{QStringLiteral("04/03"), 10, 5, {}},
                            {QStringLiteral("05/03"), 0, 0, {}},
                            {QStringLiteral("06/03"), 20, 20, {}}},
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
        // Nothing crosses the empty day between them: no line joins the two
        // days' shares over a period without answers.
        for (const qreal f : {0.05, 0.1, 0.2, 0.35, 0.45, 0.55, 0.6, 0.7, 0.8, 0.9, 0.95})
            QCOMPARE(Pixel(img2, {x(1), gg.grafico.bottom() - h * f}), Aspetto::Sfondo());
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

    // Over more than a year the labels carry the whole year.
    void anniNelleEtichette() {
        {
            std::ofstream log(PercorsoDati(NomeFileLog()), std::ios::binary);
            log << "DOM:10/01/2022 09:59:00|1|zel7.dat|0|30|False|True|0|0|1\r\n"
                   "DOM:10/01/2022 10:00:00|5|1\r\n"
                   "DOM:05/03/2024 09:00:00|5|1\r\n";
        }
        frmAndamento dlg;
        auto* periodo = dlg.findChild<QComboBox*>(QStringLiteral("cbPeriodo"));
        auto* giorni = dlg.findChild<cGraficoGiorni*>(QStringLiteral("grafGiorni"));
        periodo->setCurrentIndex(1);
        QCOMPARE(giorni->Dati().back().sEtichetta, QStringLiteral("05/03"));
        periodo->setCurrentIndex(3);
        // 786 days, 7 per bar: each bar labelled by its first day, the
        // span in its details.
        QCOMPARE(giorni->Dati().back().sEtichetta, QStringLiteral("28/02/2024"));
        QCOMPARE(giorni->Dati().back().sData, QStringLiteral("28/02/2024 – 05/03/2024"));
        const QRegularExpression conAnni(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
        for (const cVoceGiorno& v : giorni->Dati())
            QVERIFY2(conAnni.match(v.sEtichetta).hasMatch(), qPrintable(v.sEtichetta));
        // Today's label is moved inside the picture, not cut at its edge.
        for (const QSize dim : {QSize(640, 360), QSize(330, 200)}) {
            const QImage img = giorni->Immagine(dim, 1);
            const QRectF r = giorni->Geometria(QSizeF(dim)).grafico;
            bool bInchiostro = false;
            for (qreal y = r.bottom() + 6; y < r.bottom() + 20; y += 1)
                for (qreal x = dim.width() - 30; x < dim.width() - 8; x += 1)
                    bInchiostro = bInchiostro || Pixel(img, {x, y}).lightness() < 128;
            QVERIFY(bInchiostro); // the label reaches the right side...
            for (qreal y = r.bottom() + 6; y < r.bottom() + 20; y += 1)
                QCOMPARE(Pixel(img, {dim.width() - 1.0, y}), Aspetto::Sfondo()); // ...within it
        }
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lbFuoriData"))->isHidden());
    }

    // A clock that was behind writes answers dated long before the log's
    // first test: "Tutto" starts at that first test instead, and the answers
    // are left out of every bar. Today is 05/03/2024.
    void dateFuoriPosto_data() {
        QTest::addColumn<QByteArray>("sLog");
        QTest::addColumn<int>("nPrimoTutto"); // first day of "Tutto"
        QTest::addColumn<int>("nEscluse");    // answers left out
        QTest::addColumn<int>("nNelleBarre"); // answers in the bars of "Tutto"
        QTest::addColumn<int>("nSetteGiorni"); // answers in the last 7 days
        const QByteArray estrazione = "DOM:20/02/2024 08:00:00|2|zel7.dat|0|30|False|True|0|0|1\r\n"
                                      "DOM:20/02/2024 08:01:00|5|1\r\n"
                                      "DOM:05/03/2024 09:00:00|6|0\r\n";
        QTest::newRow("no stray date")
            << estrazione << Giorno(2024, 2, 20) << 0 << 2 << 1;
        QTest::newRow("one answer dated 01/01/0001")
            << estrazione + "DOM:01/01/0001 00:00:00|5|1\r\n"
            << Giorno(2024, 2, 20) << 1 << 2 << 1;
        QTest::newRow("a whole test on a reset clock, 01/01/2000")
            << estrazione + "DOM:01/01/2000 00:00:10|1|zel7.dat|0|30|False|True|0|0|1\r\n"
                            "DOM:01/01/2000 00:01:00|5|1\r\n"
                            "DOM:01/01/2000 00:02:00|6|0\r\n"
                            "DOM:01/01/2000 00:03:00|7|1\r\n"
            << Giorno(2024, 2, 20) << 3 << 2 << 1;
        QTest::newRow("a few days behind: left out of the last 7 days too")
            << QByteArray("DOM:02/03/2024 08:00:00|2|zel7.dat|0|30|False|True|0|0|1\r\n"
                          "DOM:02/03/2024 08:01:00|5|1\r\n"
                          "DOM:29/02/2024 08:02:00|6|1\r\n")
            << Giorno(2024, 3, 2) << 1 << 1 << 1;
        QTest::newRow("first test dated after today: no day is left out")
            << QByteArray("DOM:06/03/2025 08:00:00|2|zel7.dat|0|30|False|True|0|0|1\r\n"
                          "DOM:04/03/2024 08:01:00|5|1\r\n")
            << Giorno(2024, 3, 4) << 0 << 1 << 1;
        QTest::newRow("no extraction line: nothing to go by")
            << QByteArray("DOM:01/01/2000 00:01:00|5|1\r\n"
                          "DOM:05/03/2024 09:00:00|6|0\r\n")
            << Giorno(2000, 1, 1) << 0 << 2 << 1;
    }

    void dateFuoriPosto() {
        QFETCH(QByteArray, sLog);
        QFETCH(int, nPrimoTutto);
        QFETCH(int, nEscluse);
        QFETCH(int, nNelleBarre);
        QFETCH(int, nSetteGiorni);
        {
            std::ofstream log(PercorsoDati(NomeFileLog()), std::ios::binary);
            log << sLog.toStdString();
        }
        const ModLog::cRiepilogoLog log = ModLog::LeggiLog(PercorsoDati(NomeFileLog()));
        const int oggi = Giorno(2024, 3, 5);
        const auto somma = [](const std::vector<ModAndamento::cBarraGiorni>& barre) {
            qint64 n = 0;
            for (const auto& b : barre)
                n += b.nRisposte;
            return n;
        };
        const auto tutto = ModAndamento::BarreGiorni(log, oggi, 0);
        QVERIFY(!tutto.empty() && tutto.size() <= 120);
        QCOMPARE(tutto.back().nA, oggi);
        // The first bar holds the first day counted (it may start earlier
        // only when days are grouped).
        QVERIFY(tutto.front().nDa <= nPrimoTutto && nPrimoTutto <= tutto.front().nA);
        QCOMPARE(somma(tutto), nNelleBarre);
        QCOMPARE(somma(ModAndamento::BarreGiorni(log, oggi, 7)), nSetteGiorni);
        QCOMPARE(ModAndamento::RisposteFuoriData(log, oggi).nRisposte, nEscluse);

        // The window says so under the bars, naming the first test's day.
        frmAndamento dlg;
        dlg.findChild<QComboBox*>(QStringLiteral("cbPeriodo"))->setCurrentIndex(3);
        auto* nota = dlg.findChild<QLabel*>(QStringLiteral("lbFuoriData"));
        QCOMPARE(!nota->isHidden(), nEscluse > 0);
        if (nEscluse > 0) {
            QVERIFY2(nota->text().startsWith(nEscluse == 1
                                                 ? QStringLiteral("Non contata 1 risposta ")
                                                 : QStringLiteral("Non contate %1 risposte ")
                                                       .arg(nEscluse)),
                     qPrintable(nota->text()));
            int a = 0, m = 0, g = 0;
            ModLog::DataDaNumero(nPrimoTutto, a, m, g);
            QVERIFY(nota->text().contains(QStringLiteral("(%1/%2/%3)")
                                              .arg(g, 2, 10, QLatin1Char('0'))
                                              .arg(m, 2, 10, QLatin1Char('0'))
                                              .arg(a)));
        }
        // Under two weeks of real answers: one bar per day, no year, and
        // nothing of the stray date in the labels.
        auto* giorni = dlg.findChild<cGraficoGiorni*>(QStringLiteral("grafGiorni"));
        if (nPrimoTutto == Giorno(2000, 1, 1)) {
            // Without an extraction line the stray day stays, over 24
            // years: grouped bars, labels with whole years.
            const QString s = giorni->Dati().front().sEtichetta;
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/(1999|2000)$")).match(s).hasMatch(),
                     qPrintable(s));
            return;
        }
        QCOMPARE(giorni->Dati().front().sEtichetta.size(), 5); // "dd/mm"
        for (const cVoceGiorno& v : giorni->Dati())
            QVERIFY2(!v.sEtichetta.contains(QStringLiteral("/")) || v.sEtichetta.size() == 5,
                     qPrintable(v.sEtichetta));
    }

    // A topic title as long as a page stays on one line in the pictures,
    // cut with "…", and leaves the rows below untouched; the tooltip over
    // it holds the whole title. The short ones need none.
    void titoloLunghissimo_data() {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }

    void titoloLunghissimo() {
        QFETCH(qreal, dpr);
        QString lungo = QStringLiteral("Titolo lunghissimo");
        while (lungo.size() < 10'000)
            lungo += QStringLiteral(" parola");
        const QSize dim(640, 200);
        const auto righe = [&](const QString& primo) {
            return std::vector<cVoceArgomento>{{primo, 4, 3, 1, 3}, {QStringLiteral("Storia"), 2, 1, 1, 1}};
        };
        cGraficoArgomenti lunga;
        lunga.ImpostaDati(righe(lungo));
        cGraficoArgomenti corta;
        corta.ImpostaDati(righe(QStringLiteral("Diritto")));
        const QImage img = lunga.Immagine(dim, dpr);
        const auto g = lunga.Geometria(QSizeF(dim));
        // The second row is drawn exactly as beside a short first title.
        const QRectF secondo = g.righe[1].titolo.united(g.righe[1].tracciaEsatte);
        const QRect px(QPointF(secondo.topLeft() * dpr).toPoint(),
                       QPointF(secondo.bottomRight() * dpr).toPoint());
        QVERIFY(img.copy(px) == corta.Immagine(dim, dpr).copy(px));
        // One line: ink in the middle of the title's box, none above or below.
        const QRectF t = g.righe[0].titolo;
        const auto inchiostro = [&](qreal y0, qreal y1) {
            for (qreal y = y0; y < y1; y += 1)
                for (qreal x = t.left(); x < t.right(); x += 1)
                    if (Pixel(img, {x, y}).lightness() < 128)
                        return true;
            return false;
        };
        QVERIFY(inchiostro(t.center().y() - 4, t.center().y() + 4));
        QVERIFY(!inchiostro(t.top(), t.center().y() - 12));
        QVERIFY(!inchiostro(t.center().y() + 12, t.bottom()));

        lunga.resize(dim);
        QVERIFY(lunga.SuggerimentoIn(t.center()).contains(lungo.left(500)));
        QVERIFY(lunga.SuggerimentoIn(g.righe[1].titolo.center()).isEmpty());

        cGraficoPadronanza padronanza;
        padronanza.ImpostaDati({{lungo, 1, 2, 3, 0}, {QStringLiteral("Storia"), 1, 1, 1, 0}});
        padronanza.resize(dim);
        const auto gp = padronanza.Geometria(QSizeF(dim));
        QVERIFY(padronanza.SuggerimentoIn(gp.righe[0].titolo.center()).contains(lungo.left(500)));
        QVERIFY(padronanza.SuggerimentoIn(gp.righe[1].titolo.center()).isEmpty());

        // The most-wrong list: the topic takes part of the row, the question
        // still shows after it; the whole topic is in the row's tooltip.
        cGraficoSbagliati sbagliati;
        sbagliati.ImpostaDati({{1, 1201, lungo, 3, 1, QStringLiteral("Domanda")},
                               {2, 1202, QStringLiteral("Storia"), 2, 0, QStringLiteral("Altra")}});
        sbagliati.resize(dim);
        const auto gs = sbagliati.Geometria(QSizeF(dim));
        QVERIFY(sbagliati.SuggerimentoIn(gs.righe[0].etichetta.center()).contains(lungo.left(500)));
        QVERIFY(sbagliati.SuggerimentoIn(gs.righe[1].etichetta.center()).isEmpty());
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
