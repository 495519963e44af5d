// "Importa da PDF..." in the list of banks: the PDFs read with progress, the
// preview (report, first questions with the right answer marked, name and
// exam editable), "Installa" making it a bank of the list, and every way
// out that must leave the data folder as it was.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "bank/banche.h"
#include "desktop/dialogservice.h"
#include "trainer/logic/bancacorrente.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/importapdf.h"
#include "tests/trainer/support/finestre.h"
#include "tests/trainer/support/trainertest.h"
#include "trainer/ui/frmbanche.h"
#include "trainer/ui/frmimporta.h"

using namespace ModGlobal;
using namespace zel7test;
namespace fs = std::filesystem;

namespace {

QString Fixture(const char* nome) { return QStringLiteral(ZEL7_PDF_PROVA "/") + QString::fromLatin1(nome); }

// The first question of a fixture's expected bank: number, text, answers,
// right slot ("QI:num|topic|difficulty|right", "QD:", "R1:"...).
struct cAtteso {
    int nNumero = 0;
    QString sTesto;
    QStringList risposte;
    int nEsatta = 0;
};

cAtteso PrimoAtteso(const char* nome) {
    const QString tutto = QString::fromStdString(LeggiFile(Fixture(nome).toStdString()));
    cAtteso a;
    for (const QString& riga : tutto.split(QLatin1Char('\n'))) {
        if (riga.startsWith(QLatin1String("QI:"))) {
            if (a.nNumero != 0)
                break;
            const QStringList campi = riga.mid(3).split(QLatin1Char('|'));
            a.nNumero = campi.value(0).toInt();
            a.nEsatta = campi.value(3).toInt();
        } else if (riga.startsWith(QLatin1String("QD:"))) {
            a.sTesto = riga.mid(3).trimmed();
        } else if (riga.size() > 3 && riga.startsWith(QLatin1Char('R')) && riga[2] == QLatin1Char(':')) {
            a.risposte << riga.mid(3).trimmed();
        }
    }
    return a;
}

// The names of the data folder's files.
std::set<std::string> Contenuto(const fs::path& cartella) {
    std::set<std::string> s;
    for (const auto& e : fs::directory_iterator(cartella))
        s.insert(e.path().filename().string());
    return s;
}

// Runs `azione` on the preview as soon as it is the open modal window
// (after the reading's progress dialog has gone). A preview still open
// afterwards (a check failed before its button was pressed) is cancelled,
// so that a failure never leaves the test waiting.
void AllAnteprima(const std::function<void(frmAnteprimaImport*)>& azione, int nTentativi = 500) {
    QTimer::singleShot(20, [azione, nTentativi] {
        if (auto* d = qobject_cast<frmAnteprimaImport*>(QApplication::activeModalWidget())) {
            QPointer<frmAnteprimaImport> aperta(d);
            azione(d);
            if (aperta && aperta->isVisible())
                aperta->reject();
            return;
        }
        if (nTentativi > 0)
            AllAnteprima(azione, nTentativi - 1);
        else
            qFatal("the preview never opened");
    });
}

// A server on the loopback answering each path with a fixed reply, for the
// import by address (plain http, which the downloader allows on the
// loopback for tests only).
class cServerProva {
public:
    cServerProva() {
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("no loopback server");
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_richiesta += s->readAll();
                    if (!m_richiesta.contains("\r\n\r\n"))
                        return;
                    const QByteArray percorso = m_richiesta.split(' ').value(1);
                    m_richiesta.clear();
                    QByteArray corpo = m_corpi.value(percorso);
                    // "/lento..." sends half its file and then waits.
                    const bool bLento = percorso.startsWith("/lento");
                    const qint64 nLunghezza = corpo.size();
                    if (bLento)
                        corpo.truncate(corpo.size() / 2);
                    const QByteArray stato = m_corpi.contains(percorso) ? "200 OK" : "404 Not Found";
                    const QByteArray tipo = percorso.endsWith(".pdf") ? "application/pdf" : "text/html";
                    s->write("HTTP/1.1 " + stato + "\r\nConnection: close\r\nContent-Type: " + tipo +
                             "\r\nContent-Length: " + QByteArray::number(nLunghezza) + "\r\n\r\n" + corpo);
                    if (!bLento)
                        s->disconnectFromHost();
                });
            }
        });
    }
    QString Url(const QString& percorso) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(percorso);
    }
    QHash<QByteArray, QByteArray> m_corpi;

private:
    QTcpServer m_server;
    QByteArray m_richiesta;
};

} // namespace

class tst_importapdf : public QObject {
    Q_OBJECT

    std::unique_ptr<cAmbienteProva> m_amb;
    std::unique_ptr<cDialogServiceFinto> m_dialoghi;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!ModImportaPdf::Disponibile())
            QSKIP("built without the PDF import");
    }

    void init() {
        m_amb = std::make_unique<cAmbienteProva>();
        m_dialoghi = std::make_unique<cDialogServiceFinto>();
        ModBancaCorrente::Usa("zel7.dat", false);
    }

    void cleanup() {
        m_dialoghi.reset();
        m_amb.reset();
    }

    // The preview of a marked-answer PDF shows the report and the first
    // question as the test does, right answer marked; with a name and an
    // exam of the user's, "Installa" makes it the selected bank of the list
    // with that exam.
    void anteprimaPoiInstalla() {
        const cAtteso atteso = PrimoAtteso("asterisco.atteso");
        QVERIFY(atteso.nNumero > 0 && atteso.nEsatta >= 1);
        frmBanche lista;
        lista.show();
        const int nRighe = W<QTableWidget>(&lista, "tblBanche")->rowCount();
        m_dialoghi->AccodaFileMultipli({Fixture("asterisco.pdf")});
        int nQuesiti = 0;
        AllAnteprima([&](frmAnteprimaImport* d) {
            const QString riepilogo = W<QLabel>(d, "lbRiepilogo")->text();
            nQuesiti = riepilogo.section(QLatin1Char(' '), 1, 1).toInt();
            QVERIFY2(nQuesiti > 20, qPrintable(riepilogo));
            QVERIFY(W<QPlainTextEdit>(d, "txtRapporto")->toPlainText().contains(QStringLiteral("Storia contemporanea")));
            const QString quesiti = W<QTextBrowser>(d, "txtQuesiti")->toPlainText();
            QVERIFY2(quesiti.startsWith(QStringLiteral("N. %1").arg(atteso.nNumero)), qPrintable(quesiti.left(200)));
            QVERIFY(quesiti.contains(atteso.sTesto));
            for (int k = 0; k < atteso.risposte.size(); ++k) {
                const QString riga = QStringLiteral("%1) %2").arg(QChar(u'A' + k)).arg(atteso.risposte[k]);
                const QString marcata = riga + QStringLiteral(" \u2714 (esatta)");
                QVERIFY2(quesiti.contains(k + 1 == atteso.nEsatta ? marcata : riga + QLatin1Char('\n')),
                         qPrintable(riga));
                if (k + 1 != atteso.nEsatta)
                    QVERIFY(!quesiti.contains(marcata));
            }
            QCOMPARE(W<QLineEdit>(d, "txtNome")->text(), QStringLiteral("asterisco"));
            // The PDF states no exam: the built-in one, within the bank's size.
            QCOMPARE(W<QSpinBox>(d, "spnEsame")->value(), std::min(70, nQuesiti));
            QCOMPARE(W<QSpinBox>(d, "spnMinuti")->value(), 45);
            W<QLineEdit>(d, "txtNome")->setText(QStringLiteral("Concorso Citt\u00e0 2026"));
            QCOMPARE(W<QLabel>(d, "lbFile")->text(), QStringLiteral("concorso_citta_2026.dat"));
            W<QSpinBox>(d, "spnEsame")->setValue(20);
            W<QSpinBox>(d, "spnMinuti")->setValue(30);
            if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
                d->grab().save(QStringLiteral("%1/importa_anteprima.png").arg(cartella));
            QTest::mouseClick(W<QPushButton>(d, "cmdInstallaImport"), Qt::LeftButton);
        });
        W<QAction>(&lista, "actImportaFile")->trigger();
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        QCOMPARE(m_dialoghi->Messaggi().size(), 1);
        QCOMPARE(m_dialoghi->Messaggi().constFirst().sTitolo, QStringLiteral("Banche dati"));
        auto* tabella = W<QTableWidget>(&lista, "tblBanche");
        QCOMPARE(tabella->rowCount(), nRighe + 1);
        QCOMPARE(tabella->item(tabella->currentRow(), 0)->toolTip(), QStringLiteral("concorso_citta_2026.dat"));
        QVERIFY(tabella->item(tabella->currentRow(), 0)->isSelected());
        bool bTrovata = false;
        for (const ModBanche::cBanca& b : ModBancaCorrente::Elenco()) {
            if (b.sFile != "concorso_citta_2026.dat")
                continue;
            bTrovata = true;
            QVERIFY(b.bLeggibile);
            QCOMPARE(b.nQuesiti, nQuesiti);
            QCOMPARE(b.nDomandeEsame, 20);
            QCOMPARE(b.nMinutiEsame, 30);
            QCOMPARE(b.sNome, std::string("Concorso Citt\xE0 2026"));
            QCOMPARE(b.sConcorso, std::string("Concorso Citt\xE0 2026"));
        }
        QVERIFY(bTrovata);
        QCOMPARE(g_sFileDati, std::string("zel7.dat")); // installed, not switched to
        if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
            lista.grab().save(QStringLiteral("%1/importa_elenco.png").arg(cartella));
    }

    // A PDF that marks no right answer: the list asks whether it is always
    // A (the notice may say so), default No. "Sì" imports with A right and
    // the report says who said so; "No" imports nothing and says why.
    void senzaSegnoChiedeSeSempreA_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("s\u00ec") << true;
        QTest::newRow("no") << false;
    }
    void senzaSegnoChiedeSeSempreA() {
        QFETCH(bool, si);
        const cAtteso atteso = PrimoAtteso("xl_senza_segno.atteso");
        QCOMPARE(atteso.nEsatta, 1);
        m_dialoghi->AccodaFileMultipli({Fixture("xl_senza_segno.pdf")});
        m_dialoghi->AccodaRisposta(si ? Risposta::Si : Risposta::No);
        const auto prima = Contenuto(m_amb->Cartella());
        frmBanche lista;
        lista.show();
        bool bAperta = false;
        if (si) // a watch left waiting would catch the next test's preview
            AllAnteprima([&](frmAnteprimaImport* d) {
                bAperta = true;
                QVERIFY(
                    W<QPlainTextEdit>(d, "txtRapporto")
                        ->toPlainText()
                        .contains(QStringLiteral("sempre la A, come indicato all'importazione")));
                const QString quesiti = W<QTextBrowser>(d, "txtQuesiti")->toPlainText();
                QVERIFY2(quesiti.contains(
                             QStringLiteral("A) %1 \u2714 (esatta)").arg(atteso.risposte.value(0))),
                         qPrintable(quesiti.left(400)));
                QTest::mouseClick(W<QPushButton>(d, "cmdInstallaImport"), Qt::LeftButton);
            });
        W<QAction>(&lista, "actImportaFile")->trigger();
        QCOMPARE(bAperta, si);
        const auto messaggi = m_dialoghi->Messaggi();
        QCOMPARE(messaggi.size(), 2);
        QCOMPARE(messaggi[0].icona, Icona::Domanda);
        QVERIFY2(messaggi[0].sTesto.contains(QStringLiteral("12 quesiti")),
                 qPrintable(messaggi[0].sTesto));
        QVERIFY(
            messaggi[0].sTesto.endsWith(QStringLiteral("La risposta esatta \u00e8 sempre la A?")));
        if (si) {
            QCOMPARE(messaggi[1].sTitolo, QStringLiteral("Banche dati"));
            bool bTrovata = false;
            for (const ModBanche::cBanca& b : ModBancaCorrente::Elenco())
                if (b.sFile == "xl_senza_segno.dat") {
                    bTrovata = true;
                    QCOMPARE(b.nQuesiti, 12);
                }
            QVERIFY(bTrovata);
        } else {
            QVERIFY2(messaggi[1].sTesto.startsWith(
                         QStringLiteral("Nessun quesito con la risposta esatta segnata")),
                     qPrintable(messaggi[1].sTesto));
            QCOMPARE(Contenuto(m_amb->Cartella()), prima);
        }
    }

    // Every way out before "Installa" leaves the data folder as it was and
    // the list unchanged: the file dialog cancelled, the preview cancelled,
    // a folder without PDFs, a scan, a file that is no PDF.
    void usciteSenzaTracce_data() {
        QTest::addColumn<QString>("modo");      // "file", "cartella"
        QTest::addColumn<QStringList>("pdf");   // fixtures copied in (file) or into the folder
        QTest::addColumn<QString>("messaggio"); // expected in the one message; empty: no message
        QTest::addColumn<bool>("anteprima");    // the preview opens (and is cancelled)
        QTest::newRow("scelta annullata") << "file" << QStringList{} << QString() << false;
        QTest::newRow("anteprima annullata") << "file" << QStringList{"tabella.pdf"} << QString() << true;
        QTest::newRow("cartella annullata") << "cartella" << QStringList{} << QString() << false;
        QTest::newRow("cartella senza pdf") << "cartella" << QStringList{"-"} << "Nessun file PDF" << false;
        QTest::newRow("scansione") << "cartella" << QStringList{"scansione.pdf"} << "scansione.pdf" << false;
        QTest::newRow("non pdf") << "file" << QStringList{"+finto.pdf"} << "finto.pdf" << false;
    }
    void usciteSenzaTracce() {
        QFETCH(QString, modo);
        QFETCH(QStringList, pdf);
        QFETCH(QString, messaggio);
        QFETCH(bool, anteprima);
        // PDFs live outside the data folder, as a user's downloads do.
        TempDir altrove;
        QStringList file;
        for (const QString& p : pdf) {
            if (p == QLatin1String("-"))
                ScriviFile(altrove / "note.txt", "niente");
            else if (p.startsWith(QLatin1Char('+')))
                ScriviFile(altrove / p.mid(1).toStdString(), "non sono un PDF\n");
            else
                fs::copy_file(Fixture(p.toUtf8().constData()).toStdString(), altrove / p.toStdString());
            file << QString::fromStdString((altrove / p.mid(p.startsWith(QLatin1Char('+')) ? 1 : 0).toStdString()).string());
        }
        if (modo == QLatin1String("file") && !file.isEmpty())
            m_dialoghi->AccodaFileMultipli(file);
        if (modo == QLatin1String("cartella") && !pdf.isEmpty())
            m_dialoghi->AccodaCartella(QString::fromStdString(altrove.Path().string()));
        const auto prima = Contenuto(m_amb->Cartella());
        frmBanche lista;
        lista.show();
        bool bAperta = false;
        if (anteprima)
            AllAnteprima([&](frmAnteprimaImport* d) {
                bAperta = true;
                QTest::mouseClick(W<QPushButton>(d, "cmdAnnullaImport"), Qt::LeftButton);
            });
        W<QAction>(&lista, modo == QLatin1String("file") ? "actImportaFile" : "actImportaCartella")->trigger();
        QCOMPARE(bAperta, anteprima);
        QCOMPARE(Contenuto(m_amb->Cartella()), prima);
        QCOMPARE(W<QTableWidget>(&lista, "tblBanche")->rowCount(), 1);
        const auto messaggi = m_dialoghi->Messaggi();
        if (messaggio.isEmpty()) {
            QVERIFY(messaggi.isEmpty());
        } else {
            QCOMPARE(messaggi.size(), 1);
            QVERIFY2(messaggi.constFirst().sTesto.contains(messaggio), qPrintable(messaggi.constFirst().sTesto));
            QCOMPARE(messaggi.constFirst().sTitolo, QStringLiteral("Attenzione!"));
        }
    }

    // "Da un indirizzo web": a PDF fetched is read into the preview, which
    // says where the file was kept; a refused address or answer says why in
    // one message and leaves the data folder as it was.
    void daIndirizzo_data() {
        QTest::addColumn<QString>("indirizzo"); // a path of the test's server, or a whole address
        QTest::addColumn<QString>("messaggio"); // expected in the one message; empty: the preview opens
        QTest::newRow("pdf") << "/bandi/asterisco.pdf" << QString();
        QTest::newRow("404") << "/bandi/manca.pdf" << "errore 404";
        QTest::newRow("pagina web") << "/bandi/pagina" << "non \u00e8 un file PDF";
        QTest::newRow("pdf che non si apre") << "/bandi/guasto.pdf" << "guasto.pdf";
        QTest::newRow("http remoto") << "http://esempio.invalid/bando.pdf" << "https://";
    }
    void daIndirizzo() {
        QFETCH(QString, indirizzo);
        QFETCH(QString, messaggio);
        if (!ModImportaPdf::ScaricamentoDisponibile())
            QSKIP("built without the download");
        ModImportaPdf::ConsentiHttpLocalePerProve(true, 5);
        cServerProva server;
        server.m_corpi["/bandi/asterisco.pdf"] = QByteArray::fromStdString(LeggiFile(Fixture("asterisco.pdf").toStdString()));
        server.m_corpi["/bandi/pagina"] = "<html><body>Avviso</body></html>";
        server.m_corpi["/bandi/guasto.pdf"] = "%PDF-1.7\n" + QByteArray(2000, 'x') + "\n%%EOF\n";
        m_dialoghi->AccodaTesto(indirizzo.startsWith(u'/') ? server.Url(indirizzo) : indirizzo);
        const auto prima = Contenuto(m_amb->Cartella());
        frmBanche lista;
        lista.show();
        QString sNota;
        bool bAperta = false;
        if (messaggio.isEmpty())
            AllAnteprima([&](frmAnteprimaImport* d) {
                bAperta = true;
                auto* nota = W<QLabel>(d, "lbNota");
                sNota = nota->isVisibleTo(d) ? nota->text() : QString();
                if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
                    d->grab().save(QStringLiteral("%1/importa_indirizzo.png").arg(cartella));
                QTest::mouseClick(W<QPushButton>(d, "cmdAnnullaImport"), Qt::LeftButton);
            });
        W<QAction>(&lista, "actImportaIndirizzo")->trigger();
        ModImportaPdf::ConsentiHttpLocalePerProve(false);
        QCOMPARE(W<QTableWidget>(&lista, "tblBanche")->rowCount(), 1);
        const auto messaggi = m_dialoghi->Messaggi();
        if (messaggio.isEmpty()) {
            QVERIFY(bAperta);
            QVERIFY(messaggi.isEmpty());
            // Kept in the data folder's "importati", and said so.
            const fs::path kept = m_amb->Cartella() / "importati" / "asterisco.pdf";
            QVERIFY(fs::exists(kept));
            QVERIFY2(sNota.contains(QDir::toNativeSeparators(QString::fromStdString(kept.string()))), qPrintable(sNota));
            auto dopo = Contenuto(m_amb->Cartella());
            dopo.erase("importati");
            QCOMPARE(dopo, prima);
        } else {
            QVERIFY(!bAperta);
            QCOMPARE(messaggi.size(), 1);
            QVERIFY2(messaggi.constFirst().sTesto.contains(messaggio), qPrintable(messaggi.constFirst().sTesto));
            QVERIFY(messaggi.constFirst().sTesto.contains(QStringLiteral("Nessuna banca")));
            QCOMPARE(Contenuto(m_amb->Cartella()), prima);
        }
    }

    // While the file arrives the progress shows megabytes and percent; its
    // "Annulla" stops the transfer with no message and nothing kept.
    void daIndirizzoAnnullato() {
        if (!ModImportaPdf::ScaricamentoDisponibile())
            QSKIP("built without the download");
        ModImportaPdf::ConsentiHttpLocalePerProve(true, 60);
        cServerProva server;
        server.m_corpi["/lento/bando.pdf"] = QByteArray("%PDF-1.7\n").leftJustified(2 * 1024 * 1024, ' ');
        m_dialoghi->AccodaTesto(server.Url(QStringLiteral("/lento/bando.pdf")));
        const auto prima = Contenuto(m_amb->Cartella());
        frmBanche lista;
        lista.show();
        QString sEtichetta;
        std::function<void(int)> guarda = [&](int nTentativi) {
            auto* d = lista.findChild<QProgressDialog*>(QStringLiteral("dlgAvanzamentoScarica"));
            const QString t = d ? d->labelText() : QString();
            if (d && d->value() == 50) {
                sEtichetta = t;
                if (const char* cartella = std::getenv("ZEL7_IMMAGINI"))
                    d->grab().save(QStringLiteral("%1/importa_scaricamento.png").arg(cartella));
                d->cancel();
                return;
            }
            if (nTentativi == 0) {
                if (d)
                    d->cancel();
                return;
            }
            QTimer::singleShot(20, [&guarda, nTentativi] { guarda(nTentativi - 1); });
        };
        QTimer::singleShot(20, [&guarda] { guarda(1000); });
        W<QAction>(&lista, "actImportaIndirizzo")->trigger();
        ModImportaPdf::ConsentiHttpLocalePerProve(false);
        QVERIFY2(sEtichetta.contains(QStringLiteral("1,0 MB di 2,0 MB")), qPrintable(sEtichetta));
        QVERIFY(m_dialoghi->Messaggi().isEmpty());
        QCOMPARE(Contenuto(m_amb->Cartella()), prima);
    }

    // A name of any kind becomes a bank file the list accepts.
    void fileDaNome_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("file");
        QTest::newRow("accenti e spazi") << QStringLiteral("Comune di Citt\u00e0 - \u00c8 2026") << "comune_di_citta_-_e_2026.dat";
        QTest::newRow("solo segni") << QStringLiteral("  ***  ") << "importata.dat";
        QTest::newRow("trattino iniziale") << QStringLiteral("--prova") << "prova.dat";
        QTest::newRow("lungo") << QString(60, QLatin1Char('a')) << QString(40, QLatin1Char('a')) + ".dat";
        QTest::newRow("taglio su un segno") << QString(39, QLatin1Char('b')) + QStringLiteral(" x") << QString(39, QLatin1Char('b')) + ".dat";
    }
    void fileDaNome() {
        QFETCH(QString, nome);
        QFETCH(QString, file);
        const std::string s = ModImportaPdf::FileDaNomeLibero(nome);
        QCOMPARE(QString::fromStdString(s), file);
        QVERIFY(ModBanche::FileDaNome(s).has_value());
    }

    // A folder's PDFs in name order, whatever the case of ".pdf".
    void cartellaInOrdine() {
        TempDir d;
        for (const char* n : {"b.PDF", "a.pdf", "c.txt", "0pdf"})
            ScriviFile(d / n, "x");
        const QStringList l = ModImportaPdf::PdfDellaCartella(QString::fromStdString(d.Path().string()));
        QCOMPARE(l.size(), 2);
        QVERIFY(l[0].endsWith(QStringLiteral("/a.pdf")));
        QVERIFY(l[1].endsWith(QStringLiteral("/b.PDF")));
    }
};

QTEST_MAIN(tst_importapdf)
#include "tst_importapdf.moc"
