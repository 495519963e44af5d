// Studying until the bank is mastered: the order "Ripasso programmato" on a
// log of a learner who knows one topic well and another badly, the number
// due today in the order list's tooltip, the "Padronanza" page of the
// progress window and its picture at 100 % and 200 %, and the exam estimate.

#include "bank/documento.h"
#include "trainer/logic/estrazione.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/registro.h"
#include "trainer/logic/ripasso.h"
#include "trainer/logic/statoutente.h"
#include "tests/trainer/support/trainertest.h"
#include "desktop/dialogservice.h"
#include "trainer/ui/frmandamento.h"
#include "trainer/ui/frmstart.h"
#include "trainer/ui/grafico_padronanza.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

using namespace ModGlobal;
using namespace zel7test;

namespace {

QColor Pixel(const QImage& img, QPointF p) {
    const qreal dpr = img.devicePixelRatio();
    return img.pixelColor(static_cast<int>(p.x() * dpr), static_cast<int>(p.y() * dpr));
}

QString Data(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 10:00:00");
}

} // namespace

class TestPadronanza : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_ambiente;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;
    const QDate m_oggi{2024, 3, 5};

    // Topic 1 (1201-1206) answered right on four spaced days, the last two
    // days ago: known. Topic 2 (101-105) answered wrong three times, the
    // last ten days ago; 105 right that last time. Everything else new.
    void ScriviLog() {
        cDocumento doc;
        doc.LoadFromText(PercorsoBanco());
        std::ofstream log(PercorsoDati(NomeFileLog()), std::ios::binary);
        for (int fa : {60, 50, 30, 2})
            for (int id = 1201; id <= 1206; ++id)
                log << "DOM:" << Data(m_oggi.addDays(-fa)).toStdString() << '|'
                    << CodiceDaID(doc, id) << "|1\r\n";
        for (int fa : {40, 20, 10})
            for (int id = 101; id <= 105; ++id)
                log << "DOM:" << Data(m_oggi.addDays(-fa)).toStdString() << '|'
                    << CodiceDaID(doc, id) << '|' << (id == 105 && fa == 10 ? 1 : 0) << "\r\n";
    }

private slots:
    void init() {
        m_ambiente = std::make_unique<cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        m_ambiente->Orologio.ImpostaAdesso(QDateTime(m_oggi, QTime(12, 0)));
    }

    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_dialoghi.reset();
        m_ambiente.reset();
    }

    // Each place goes to the question whose answer now adds most to the
    // exam score: the weak topic before the known one, which was answered
    // two days ago; new questions from every topic, never in bank order.
    // The order is entry 6, after the six of before.
    void testOrdineRipasso() {
        ScriviLog();
        QCOMPARE(kVociOrdine.size(), std::size_t(7));
        QCOMPARE(kVociOrdine[6], std::string_view("Ripasso programmato"));
        g_sArea = "I";
        g_nArgomento = 0;
        g_nOrdine = OrdineRipasso;
        g_nNumero = 0;
        QVERIFY(EstraiQuesiti(g_oImpostazioni).empty());
        const cQuesiti& test = *g_oQuesiti;
        QVERIFY(test.Count() > 20);
        const auto posto = [&test](int id) {
            for (int i = 1; i <= test.Count(); ++i)
                if (test.Item(i)->IDGazzetta == id)
                    return i;
            return 0;
        };
        for (int deboli = 101; deboli <= 104; ++deboli)
            for (int noti = 1201; noti <= 1206; ++noti)
                QVERIFY2(posto(deboli) < posto(noti), qPrintable(QStringLiteral("%1 before %2").arg(deboli).arg(noti)));
        // The first questions come from several topics, not in bank order.
        std::set<const cArgomento*> argomenti;
        bool bInOrdine = true;
        for (int i = 1; i <= std::min(40, test.Count()); ++i) {
            argomenti.insert(test.Item(i)->Argomento().get());
            if (i > 1 && test.Item(i)->Codice < test.Item(i - 1)->Codice)
                bInOrdine = false;
        }
        QVERIFY2(argomenti.size() >= 3, qPrintable(QString::number(test.Count())));
        QVERIFY(!bInOrdine);

        // A topic chosen: only its questions.
        g_nArgomento = 2;
        QVERIFY(EstraiQuesiti(g_oImpostazioni).empty());
        QCOMPARE(g_oQuesiti->Count(), 10);
        // The count cut applies.
        g_nNumero = 3;
        QVERIFY(EstraiQuesiti(g_oImpostazioni).empty());
        QCOMPARE(g_oQuesiti->Count(), 3);
    }

    // Answered wrong in a test, a question is in the next "Ripasso
    // programmato" test of the same day, however many others are due or new;
    // answered right there, it is left to the schedule.
    void testErrataTornaNelTestSeguente() {
        ScriviLog();
        g_sArea = "I";
        g_nArgomento = 0;
        g_nOrdine = OrdineRipasso;
        g_nNumero = 10;
        QVERIFY(EstraiQuesiti(g_oImpostazioni).empty());
        std::vector<int> errate;
        for (int i = 1; i <= g_oQuesiti->Count(); ++i) {
            const int nCodice = g_oQuesiti->Item(i)->Codice;
            const bool bEsatta = i % 2 == 0;
            ModGlobal::RegistraRisposta(nCodice, bEsatta);
            if (!bEsatta)
                errate.push_back(nCodice);
        }
        QVERIFY(EstraiQuesiti(g_oImpostazioni).empty());
        const auto contiene = [](int nCodice) {
            for (int i = 1; i <= g_oQuesiti->Count(); ++i)
                if (g_oQuesiti->Item(i)->Codice == nCodice)
                    return true;
            return false;
        };
        for (int nCodice : errate)
            QVERIFY2(contiene(nCodice), qPrintable(QString::number(nCodice)));
        ModGlobal::RegistraRisposta(errate.front(), true);
        QVERIFY(EstraiQuesiti(g_oImpostazioni).empty());
        QVERIFY(!contiene(errate.front()));
        QVERIFY(contiene(errate.back()));
    }

    void testDaRipassareOggi() {
        ScriviLog();
        g_sArea = "I";
        QCOMPARE(ModRipasso::TestoDaRipassare(), QStringLiteral("da ripassare oggi: 5"));
        auto* start = new frmStart;
        start->show();
        QVERIFY(QTest::qWaitForWindowExposed(start));
        auto* ordine = start->findChild<QComboBox*>(QStringLiteral("cbOrdine"));
        QCOMPARE(ordine->count(), 7);
        QCOMPARE(ordine->itemText(6), QStringLiteral("Ripasso programmato"));
        // Counted when the tooltip is about to show.
        QHelpEvent evento(QEvent::ToolTip, QPoint(5, 5), ordine->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(ordine, &evento);
        QVERIFY2(ordine->toolTip().contains(QStringLiteral("da ripassare oggi: 5")),
                 qPrintable(ordine->toolTip()));
    }

    // Hovering the order list asks the owner of the user's state: a
    // hundred hovers read the log once. An answer recorded makes the next
    // hover read it again, and counts.
    void testPassaggiSullaListaLeggonoIlRegistroUnaVolta() {
        ScriviLog();
        g_sArea = "I";
        ModStatoUtente::Sostituisci();
        auto* start = new frmStart;
        start->show();
        QVERIFY(QTest::qWaitForWindowExposed(start));
        auto* ordine = start->findChild<QComboBox*>(QStringLiteral("cbOrdine"));
        const auto passa = [ordine] {
            QHelpEvent evento(QEvent::ToolTip, QPoint(5, 5), ordine->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(ordine, &evento);
        };
        for (int i = 0; i < 100; ++i)
            passa();
        QCOMPARE(ModStatoUtente::StatoUtente().LettureLog(), 1);
        QVERIFY2(ordine->toolTip().contains(QStringLiteral("da ripassare oggi: 5")),
                 qPrintable(ordine->toolTip()));

        cDocumento doc;
        doc.LoadFromText(PercorsoBanco());
        ModGlobal::RegistraRisposta(CodiceDaID(doc, 101), true);
        for (int i = 0; i < 100; ++i)
            passa();
        QCOMPARE(ModStatoUtente::StatoUtente().LettureLog(), 2);
        QVERIFY2(ordine->toolTip().contains(QStringLiteral("da ripassare oggi: 4")),
                 qPrintable(ordine->toolTip()));
    }

    // Opening the progress window reads the log once for all its pages;
    // choosing an exam date there reads nothing again.
    void testAndamentoLeggeIlRegistroUnaVolta() {
        ScriviLog();
        g_sArea = "I";
        ModStatoUtente::Sostituisci();
        frmAndamento dlg;
        QCOMPARE(ModStatoUtente::StatoUtente().LettureLog(), 1);
        auto* data = dlg.findChild<QDateEdit*>(QStringLiteral("deDataEsame"));
        data->setDate(m_oggi.addDays(40));
        QCOMPARE(ModStatoUtente::StatoUtente().LettureLog(), 1);
        QVERIFY(dlg.findChild<QLabel*>(QStringLiteral("lbPadronanza"))
                    ->text()
                    .contains(QStringLiteral("Il giorno dell'esame")));
    }

    void testImmagine_data() {
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("200 %") << 2.0;
    }

    // Parts of the right length, told apart without colour: dark solid,
    // hatched, light plain.
    void testImmagine() {
        QFETCH(qreal, dpr);
        cGraficoPadronanza g;
        g.ImpostaDati({{QStringLiteral("Diritto costituzionale"), 2, 3, 5, 4},
                       {QStringLiteral("Storia"), 10, 0, 0, 0}});
        const QSize dim(700, 200);
        const QImage img = g.Immagine(dim, dpr);
        QCOMPARE(img.size(), dim * dpr);
        if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
            img.save(QStringLiteral("%1/padronanza_%2.png").arg(cartella).arg(dpr * 100));
        const auto geo = g.Geometria(QSizeF(dim));
        QCOMPARE(geo.righe.size(), std::size_t(2));
        const auto& r = geo.righe[0];
        QCOMPARE(r.consolidate.width() / r.traccia.width(), 0.5);
        QCOMPARE(r.apprendimento.width() / r.traccia.width(), 0.3);
        QCOMPARE(r.nuove.width() / r.traccia.width(), 0.2);
        const auto punto = [](const QRectF& parte, qreal quota) {
            return QPointF(parte.left() + parte.width() * quota, parte.bottom() - 2);
        };
        QCOMPARE(Pixel(img, punto(r.consolidate, 0.1)), Aspetto::Visti());
        QCOMPARE(Pixel(img, punto(r.nuove, 0.9)), Aspetto::Traccia());
        // The hatched part: somewhere along its bottom edge, a hatch line.
        bool bLinea = false;
        for (qreal q = 0.05; q < 0.95; q += 0.02) {
            const QColor c = Pixel(img, punto(r.apprendimento, q));
            bLinea = bLinea || (c != Aspetto::Esatte() && c != Aspetto::Traccia());
        }
        QVERIFY(bLinea);
        // In grey: three different levels.
        const auto grigio = [&](QPointF p) { return qGray(Pixel(img, p).rgb()); };
        QVERIFY(grigio(punto(r.consolidate, 0.1)) + 40 < grigio(punto(r.nuove, 0.9)));
        // All new: the bar is the plain track.
        const auto& s = geo.righe[1];
        QCOMPARE(s.nuove.width(), s.traccia.width());
        QVERIFY(g.Descrizione().contains(
            QStringLiteral("Diritto costituzionale: 5 consolidate · 3 in apprendimento · 2 nuove")));
    }

    // A narrow picture (a 1366 x 768 screen at 200 %) cuts nothing: the
    // legend and the counts take more lines, and the picture asks for the
    // height they need.
    void testPiccolo() {
        cGraficoPadronanza g;
        g.ImpostaDati({{QStringLiteral("Diritto costituzionale"), 120, 30, 50, 12},
                       {QStringLiteral("Storia"), 10, 0, 0, 0}});
        const int nLargo = 760;
        const int nStretto = 420;
        const auto largo = g.Geometria(QSizeF(nLargo, g.heightForWidth(nLargo)));
        const auto stretto = g.Geometria(QSizeF(nStretto, g.heightForWidth(nStretto)));
        QCOMPARE(largo.legenda.height(), Disegno::kLegenda);
        QVERIFY(stretto.legenda.height() > Disegno::kLegenda);
        QVERIFY(g.heightForWidth(nStretto) > g.heightForWidth(nLargo));
        QCOMPARE(g.sizeHint().height(), g.heightForWidth(g.sizeHint().width()));
        const QFont carattere = Disegno::Carattere(g.font(), 12);
        const std::vector<QString> testi{QStringLiteral("Consolidate (note al 90% fra una settimana)"),
                                         QStringLiteral("In apprendimento"),
                                         QStringLiteral("Nuove (mai risposte)")};
        for (const auto& posto : Disegno::PostiLegenda(carattere, stretto.legenda, testi)) {
            QVERIFY(posto.testo.right() <= nStretto - Disegno::kMargine);
            QVERIFY(stretto.legenda.contains(posto.testo));
        }
        // A picture that keeps a strip of one line (the other pictures)
        // never gets legend entries below it, over its first row.
        const QRectF unaRiga(Disegno::kMargine, Disegno::kMargine, 300, Disegno::kLegenda);
        for (const auto& posto : Disegno::PostiLegenda(carattere, unaRiga, testi))
            QVERIFY(posto.testo.bottom() <= unaRiga.bottom());
        const QFontMetricsF fm(carattere);
        for (const auto& r : stretto.righe) {
            QVERIFY(r.numeri.right() <= nStretto);
            QVERIFY(r.numeri.bottom() <= g.heightForWidth(nStretto));
        }
        // The first row's counts need two lines there, and get them; the
        // next row starts below them.
        const QString numeri = g.Descrizione().section(QStringLiteral(": "), 1).section(QLatin1Char('.'), 0, 0);
        QVERIFY(fm.horizontalAdvance(numeri) > stretto.righe[0].numeri.width());
        QVERIFY(stretto.righe[0].numeri.height() >= 2 * fm.lineSpacing());
        QVERIFY(stretto.righe[1].titolo.top() > stretto.righe[0].numeri.bottom());
    }

    void testPaginaAndamento() {
        ScriviLog();
        g_sArea = "I";
        frmAndamento dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* tab = dlg.findChild<QTabWidget*>(QStringLiteral("tbAndamento"));
        int nPagina = -1;
        for (int i = 0; i < tab->count(); ++i)
            if (tab->tabText(i) == QStringLiteral("Padronanza"))
                nPagina = i;
        QVERIFY(nPagina >= 0);
        tab->setCurrentIndex(nPagina);
        auto* graf = dlg.findChild<cGraficoPadronanza*>(QStringLiteral("grafPadronanza"));
        QVERIFY(graf != nullptr);
        QCOMPARE(dlg.GraficoCorrente(), static_cast<cGrafico*>(graf));
        QCOMPARE(graf->Dati().size(), std::size_t(10));
        QCOMPARE(graf->Dati()[0].nConsolidate, 6);
        QCOMPARE(graf->Dati()[0].nNuove, 5); // 12 less the cancelled 1207, less the six
        QCOMPARE(graf->Dati()[1].nInApprendimento, 5);
        QCOMPARE(graf->Dati()[1].nDaRipassare, 5);
        // The language topic counts only the chosen language's questions.
        QCOMPARE(graf->Dati()[9].Totale(), 3);
        auto* riepilogo = dlg.findChild<QLabel*>(QStringLiteral("lbPadronanza"));
        QVERIFY(riepilogo != nullptr);
        QVERIFY2(riepilogo->text().contains(QStringLiteral("da ripassare oggi: 5")),
                 qPrintable(riepilogo->text()));
        QVERIFY(riepilogo->text().contains(QStringLiteral("Se l'esame fosse oggi: ")));
        // Eleven questions answered of a pool smaller than the exam: too
        // few for an estimate, and it says so.
        QVERIFY2(riepilogo->text().contains(
                     QStringLiteral("Se l'esame fosse oggi: non ancora disponibile: servono "
                                    "risposte ad almeno ")) &&
                     riepilogo->text().contains(QStringLiteral("(finora 11).")),
                 qPrintable(riepilogo->text()));
        QVERIFY(!riepilogo->text().contains(QStringLiteral("risposte esatte attese")));
        if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
            dlg.grab().save(QStringLiteral("%1/andamento_padronanza.png").arg(cartella));
    }

    // The exam date: none by default and nothing about it on screen; with
    // one, the estimate for that day too, remembered for the next opening;
    // "Nessuna data" takes it away.
    void testDataEsame() {
        ScriviLog();
        g_sArea = "I";
        const QString sRiga = QStringLiteral("Il giorno dell'esame (");
        {
            frmAndamento dlg;
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            auto* data = dlg.findChild<QDateEdit*>(QStringLiteral("deDataEsame"));
            auto* riepilogo = dlg.findChild<QLabel*>(QStringLiteral("lbPadronanza"));
            QVERIFY(data != nullptr && riepilogo != nullptr);
            QCOMPARE(data->text(), QStringLiteral("nessuna"));
            QVERIFY(!riepilogo->text().contains(sRiga));
            QVERIFY(!ModRipasso::DataEsame());
            data->setDate(m_oggi.addDays(40));
            QVERIFY2(riepilogo->text().contains(
                         QStringLiteral("Il giorno dell'esame (14/04/2024), studiando come finora: ")),
                     qPrintable(riepilogo->text()));
            QCOMPARE(ModRipasso::DataEsame(), std::optional<QDate>(m_oggi.addDays(40)));
            // Too few answers for an estimate of today, so none for that day
            // either.
            QVERIFY(riepilogo->text().contains(
                QStringLiteral("studiando come finora: non ancora disponibile.")));
            QVERIFY(riepilogo->text().contains(QStringLiteral("più debole")));
            auto* tab = dlg.findChild<QTabWidget*>(QStringLiteral("tbAndamento"));
            for (int i = 0; i < tab->count(); ++i)
                if (tab->tabText(i) == QStringLiteral("Padronanza"))
                    tab->setCurrentIndex(i);
            if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
                dlg.grab().save(QStringLiteral("%1/andamento_data_esame.png").arg(cartella));
        }
        frmAndamento dlg;
        auto* data = dlg.findChild<QDateEdit*>(QStringLiteral("deDataEsame"));
        auto* riepilogo = dlg.findChild<QLabel*>(QStringLiteral("lbPadronanza"));
        QCOMPARE(data->date(), m_oggi.addDays(40));
        QVERIFY(riepilogo->text().contains(sRiga));
        dlg.findChild<QPushButton*>(QStringLiteral("cmdTogliData"))->click();
        QVERIFY(!ModRipasso::DataEsame());
        QVERIFY(!riepilogo->text().contains(sRiga));
    }
};

QTEST_MAIN(TestPadronanza)
#include "tst_padronanza.moc"
