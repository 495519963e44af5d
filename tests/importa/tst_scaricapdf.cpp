// A PDF fetched by its address, against a server on the loopback written
// here: a whole PDF is kept; a stalled, cut, oversized, redirected-away or
// non-PDF answer, an HTTP error and a certificate that does not check out
// are refused with their reason and leave nothing in the folder. Plain http
// is used through the downloader's loopback-only allowance for tests; the
// TLS cases use a self-signed certificate of the fixtures, trusted only by
// the request that a case names.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

#include "importa/scarica/scaricapdf.h"
#include "tests/core/support/testsupport.h"

using namespace ModScaricaPdf;

namespace {

// Returns an empty array when the file cannot be opened, so a missing fixture shows up as a failed
// size or content check and not as an exception.
QByteArray LeggiFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The one PDF every server path serves; the downloads here are compared byte for byte against it.
QByteArray Pdf() { return LeggiFile(QStringLiteral(ZEL7_FIXTURE_DIR "/sempre_a.pdf")); }

// What the server does for one path: it writes on the socket, and closes it
// unless the case is a stall.
using Risposta = std::function<void(QTcpSocket*)>;

// Builds the status line and headers and ends them with the blank line; Connection: close lets the
// body end with the socket. An empty type leaves out Content-Type, a negative length leaves out
// Content-Length, and altro is added raw, so it must carry its own CRLF. Example: ("200 OK",
// "application/pdf", 5) gives "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type:
// application/pdf\r\nContent-Length: 5\r\n\r\n".
QByteArray Intestazione(const QByteArray& stato, const QByteArray& tipo, qint64 lunghezza,
                        const QByteArray& altro = {}) {
    QByteArray h = "HTTP/1.1 " + stato + "\r\nConnection: close\r\n";
    if (!tipo.isEmpty())
        h += "Content-Type: " + tipo + "\r\n";
    if (lunghezza >= 0)
        h += "Content-Length: " + QByteArray::number(lunghezza) + "\r\n";
    return h + altro + "\r\n";
}

// Captures by value, so the answer outlives the arguments. With bLunghezza false the body's end is
// known only from the disconnect, which is how a cut body can look complete at the HTTP level.
Risposta Intero(const QByteArray& stato, const QByteArray& tipo, const QByteArray& corpo, bool bLunghezza = true) {
    return [=](QTcpSocket* s) {
        s->write(Intestazione(stato, tipo, bLunghezza ? corpo.size() : -1) + corpo);
        s->disconnectFromHost();
    };
}

// A 302 with an empty body: a relative target such as "/buono.pdf" stays on this server, an
// absolute one points elsewhere.
Risposta Rimanda(const QByteArray& verso) {
    return [=](QTcpSocket* s) {
        s->write(Intestazione("302 Found", "text/html", 0, "Location: " + verso + "\r\n"));
        s->disconnectFromHost();
    };
}

// A minimal HTTP/1.1 server: reads one request, answers by its path.
class cServer : public QObject {
public:
    // In TLS mode the server presents the fixture certificate and key, and VerifyNone means it
    // asks for no client certificate. On failure, QVERIFY records it and returns from the
    // constructor early.
    explicit cServer(bool bTls) {
        if (bTls) {
            auto* ssl = new QSslServer(this);
            QSslConfiguration c = QSslConfiguration::defaultConfiguration();
            c.setLocalCertificate(
                QSslCertificate(LeggiFile(QStringLiteral(ZEL7_FIXTURE_DIR "/prova_tls.crt")), QSsl::Pem));
            c.setPrivateKey(QSslKey(LeggiFile(QStringLiteral(ZEL7_FIXTURE_DIR "/prova_tls.key")), QSsl::Rsa));
            c.setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->setSslConfiguration(c);
            m_server = ssl;
        } else {
            m_server = new QTcpServer(this);
        }
        QVERIFY(m_server->listen(QHostAddress::LocalHost));
        // The loop drains every pending connection, since one signal can stand for several.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_server->nextPendingConnection()) {
                // The request builds up across readyRead signals in a buffer shared with the
                // lambda, because the headers can arrive in pieces; the socket is the lambda's
                // context, so the handler goes away with it.
                auto richiesta = std::make_shared<QByteArray>();
                connect(s, &QTcpSocket::readyRead, s, [this, s, richiesta] {
                    *richiesta += s->readAll();
                    // Nothing is answered until the blank line that ends the headers has arrived;
                    // a request body is never read.
                    const qsizetype fine = richiesta->indexOf("\r\n\r\n");
                    if (fine < 0)
                        return;
                    // The path is the second space-separated token of the request line: "GET
                    // /buono.pdf HTTP/1.1" gives "/buono.pdf", and a proxy CONNECT gives
                    // "esempio.invalid:443". A malformed line gives an empty key, which is
                    // answered 404.
                    const QByteArray percorso = richiesta->split(' ').value(1);
                    // Clearing lets one socket serve a further request, and each request answered,
                    // 404s included, is counted.
                    richiesta->clear();
                    ++m_richieste;
                    const auto it = m_percorsi.find(percorso);
                    if (it == m_percorsi.end())
                        Intero("404 Not Found", "text/html", "<html>non trovato</html>")(s);
                    else
                        it->second(s);
                });
            }
        });
    }

    QString Url(const char* percorso) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(qobject_cast<QSslServer*>(m_server) ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server->serverPort())
            .arg(QLatin1String(percorso));
    }

    // Filled in by each test after construction; keys must equal the request target exactly.
    std::map<QByteArray, Risposta> m_percorsi;
    int m_richieste = 0;

private:
    QTcpServer* m_server = nullptr;
};

// Hidden files are listed too, so a leftover partial or temporary file is caught, not only the
// final name.
QStringList Contenuto(const QString& cartella) {
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_ScaricaPdf : public QObject {
    Q_OBJECT
private slots:
    void IndirizziEFileDaNome_data();
    void IndirizziEFileDaNome();
    void Http_data();
    void Http();
    void AnnullatoNonLasciaNulla();
    void Tls();
    void ComandoRifiutaSenzaScrivere();
};

// Each row gives an address, whether the loopback http allowance is on, whether the address is
// accepted, and the file name expected from it.
void tst_ScaricaPdf::IndirizziEFileDaNome_data() {
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<bool>("bLocale");
    QTest::addColumn<bool>("bAccettato");
    QTest::addColumn<QString>("sFile");
    QTest::newRow("https") << "https://esempio.it/bandi/Banca%20dati.pdf" << false << true << "Banca dati.pdf";
    // A pasted address with a raw space is accepted and names the file the same as its %20 form.
    QTest::newRow("spazio incollato") << "https://esempio.it/bandi/Banca dati.pdf" << false << true << "Banca dati.pdf";
    QTest::newRow("https maiuscolo") << "HTTPS://esempio.it/x.PDF" << false << true << "x.PDF";
    QTest::newRow("senza nome") << "https://esempio.it/" << false << true << "scaricato.pdf";
    QTest::newRow("senza .pdf") << "https://esempio.it/scarica?id=3" << false << true << "scarica.pdf";
    // Encoded slash, backslash and colon in the last segment must not make a name that reaches
    // outside the folder; the row gives the exact name expected.
    QTest::newRow("segni") << "https://esempio.it/a%2F..%5Cb%3A.pdf" << false << true << "_b_.pdf";
    QTest::newRow("http") << "http://esempio.it/x.pdf" << false << false << "x.pdf";
    // Without the allowance the loopback is refused like any http address, and with it (the next
    // two rows) only the loopback gets through.
    QTest::newRow("http locale vietato") << "http://127.0.0.1/x.pdf" << false << false << "x.pdf";
    QTest::newRow("http locale per prova") << "http://127.0.0.1/x.pdf" << true << true << "x.pdf";
    QTest::newRow("http remoto anche in prova") << "http://esempio.it/x.pdf" << true << false << "x.pdf";
    QTest::newRow("ftp") << "ftp://esempio.it/x.pdf" << false << false << "x.pdf";
}

void tst_ScaricaPdf::IndirizziEFileDaNome() {
    QFETCH(QString, indirizzo);
    QFETCH(bool, bLocale);
    QFETCH(bool, bAccettato);
    QFETCH(QString, sFile);
    cOpzioni o;
    o.bHttpLocale = bLocale;
    const QString m = MotivoIndirizzo(QUrl(indirizzo), o);
    QCOMPARE(m.isEmpty(), bAccettato);
    if (!bAccettato)
        QVERIFY2(m.contains(QStringLiteral("https://")), qPrintable(m));
    QCOMPARE(NomeFile(QUrl(indirizzo)), sFile);
    QVERIFY(EIndirizzo(QStringLiteral(" https://a/b.pdf")));
    QVERIFY(!EIndirizzo(QStringLiteral("/home/a/https.pdf")));
}

void tst_ScaricaPdf::Http_data() {
    QTest::addColumn<QByteArray>("percorso");
    QTest::addColumn<bool>("bOk");
    QTest::addColumn<QString>("sMotivo");
    QTest::newRow("PDF intero") << QByteArray("/buono.pdf") << true << QString();
    QTest::newRow("PDF senza lunghezza") << QByteArray("/senza_lunghezza.pdf") << true << QString();
    QTest::newRow("reindirizzato") << QByteArray("/rimanda") << true << QString();
    QTest::newRow("fermo") << QByteArray("/lento.pdf") << false << "non manda dati";
    QTest::newRow("muto") << QByteArray("/muto.pdf") << false << "non manda dati";
    QTest::newRow("troncato") << QByteArray("/tronco.pdf") << false << "incompleto";
    QTest::newRow("troncato senza lunghezza") << QByteArray("/tronco_senza_lunghezza.pdf") << false
                                              << "incompleto";
    // The server sends "text/html; charset=utf-8", so the reason must quote the type without its
    // parameters.
    QTest::newRow("pagina web") << QByteArray("/pagina.pdf") << false << "non \u00e8 un file PDF (tipo \"text/html\")";
    QTest::newRow("pagina web lunga") << QByteArray("/pagina_lunga.pdf") << false << "non \u00e8 un file PDF";
    QTest::newRow("PDF dichiarato ma non PDF") << QByteArray("/finto.pdf") << false << "non \u00e8 un file PDF";
    QTest::newRow("404") << QByteArray("/manca.pdf") << false << "errore 404 (Not Found)";
    QTest::newRow("500") << QByteArray("/guasto.pdf") << false << "errore 500";
    QTest::newRow("reindirizzato fuori in http") << QByteArray("/rimanda_fuori") << false << "solo indirizzi https://";
    QTest::newRow("reindirizzamenti senza fine") << QByteArray("/ciclo") << false << "troppi reindirizzamenti";
    // Both large bodies carry 64 KiB of padding, against the 1024 bytes of room Http allows over
    // the real PDF. One is expected to be refused from its declared length, the other while its
    // bytes arrive.
    QTest::newRow("troppo grande dichiarato") << QByteArray("/grande.pdf") << false << "oltre il limite";
    QTest::newRow("troppo grande senza lunghezza") << QByteArray("/grande_senza_lunghezza.pdf") << false
                                                   << "supera il limite";
}

void tst_ScaricaPdf::Http() {
    QFETCH(QByteArray, percorso);
    QFETCH(bool, bOk);
    QFETCH(QString, sMotivo);
    // The size check catches a missing fixture and makes sure the body is longer than the 2000
    // bytes the stalled path sends.
    const QByteArray pdf = Pdf();
    QVERIFY(pdf.size() > 4096);
    cServer server(false);
    const QByteArray pagina = "<!DOCTYPE html><html><body>Il file non &egrave; pi&ugrave; qui</body></html>";
    // The lambdas that capture by reference use pdf and pagina, which live until this function
    // returns, past Scarica's return.
    server.m_percorsi = {
        {"/buono.pdf", Intero("200 OK", "application/pdf", pdf)},
        {"/senza_lunghezza.pdf", Intero("200 OK", "application/octet-stream", pdf, false)},
        {"/rimanda", Rimanda("/buono.pdf")},
        {"/lento.pdf",
         [&](QTcpSocket* s) { s->write(Intestazione("200 OK", "application/pdf", pdf.size()) + pdf.left(2000)); }},
        {"/muto.pdf", [](QTcpSocket*) {}},
        {"/tronco.pdf",
         [&](QTcpSocket* s) {
             // Unlike the tronco_senza_lunghezza path, this header promises the whole size, so the
             // close after half can be told from Content-Length.
             s->write(Intestazione("200 OK", "application/pdf", pdf.size()) + pdf.left(pdf.size() / 2));
             s->disconnectFromHost();
         }},
        {"/tronco_senza_lunghezza.pdf", Intero("200 OK", "application/pdf", pdf.left(pdf.size() / 2), false)},
        {"/pagina.pdf", Intero("200 OK", "text/html; charset=utf-8", pagina)},
        {"/pagina_lunga.pdf", Intero("200 OK", "text/html", pagina.repeated(200))},
        {"/finto.pdf", Intero("200 OK", "application/pdf", QByteArray("PK\x03\x04").repeated(1000))},
        {"/guasto.pdf", Intero("500 Internal Server Error", "text/html", pagina)},
        {"/rimanda_fuori", Rimanda("http://esempio.invalid/buono.pdf")},
        {"/ciclo", Rimanda("/ciclo2")},
        {"/ciclo2", Rimanda("/ciclo")},
        {"/grande.pdf", Intero("200 OK", "application/pdf", pdf + QByteArray(64 * 1024, ' '))},
        {"/grande_senza_lunghezza.pdf",
         Intero("200 OK", "application/pdf", pdf + QByteArray(64 * 1024, ' '), false)},
    };
    // The target is a subfolder that does not exist yet, so a refusal can be checked by the folder
    // itself never appearing.
    QTemporaryDir dir;
    const QString cartella = dir.filePath(QStringLiteral("importati"));
    cOpzioni o;
    o.bHttpLocale = true;
    // One second without data ends the stalled cases quickly. nMassimo leaves 1024 bytes over the
    // real PDF, and a single redirect allows /rimanda to reach /buono.pdf while the /ciclo pair
    // exceeds it.
    o.nSecondiFermo = 1;
    o.nMassimo = pdf.size() + 1024;
    o.nRedirezioni = 1;
    int nChiamate = 0;
    qint64 nUltimo = -1;
    // The callback always lets the transfer go on; it only counts its calls and keeps the last
    // byte count.
    const cEsito e = Scarica(QUrl(server.Url(percorso.constData())), cartella, o, [&](qint64 n, qint64) {
        ++nChiamate;
        nUltimo = n;
        return true;
    });
    if (bOk) {
        QVERIFY2(e.esito == eEsito::Ok, qPrintable(e.sMotivo));
        // The file sits directly in the folder and is its only entry, so nothing temporary stays
        // beside it.
        QCOMPARE(QFileInfo(e.sFile).absolutePath(), QFileInfo(cartella).absoluteFilePath());
        QCOMPARE(LeggiFile(e.sFile), pdf);
        QCOMPARE(Contenuto(cartella), QStringList{QFileInfo(e.sFile).fileName()});
    } else {
        QVERIFY(e.esito == eEsito::Rifiutato);
        QVERIFY2(e.sMotivo.contains(sMotivo), qPrintable(e.sMotivo));
        QVERIFY(e.sFile.isEmpty());
        QVERIFY2(!QFileInfo::exists(cartella), "the folder made for the file stays behind");
    }
    // Progress is heard while the transfer runs (the stalled cases run a
    // second), and what it last heard is never more than was sent.
    if (percorso == "/lento.pdf") {
        // The stalled server sent exactly 2000 body bytes, so the last progress seen is 2000 and
        // not the declared size.
        QVERIFY(nChiamate > 0);
        QCOMPARE(nUltimo, 2000);
    }
}

void tst_ScaricaPdf::AnnullatoNonLasciaNulla() {
    // A stalled server and a user who stops waiting: cancelled, not refused,
    // and an older copy of the same name stays as it was.
    const QByteArray pdf = Pdf();
    cServer server(false);
    // Declares the full size, sends 3000 bytes and keeps the socket open, so only the callback can
    // end the wait.
    server.m_percorsi = {{"/lento.pdf", [&](QTcpSocket* s) {
                              s->write(Intestazione("200 OK", "application/pdf", pdf.size()) + pdf.left(3000));
                          }}};
    QTemporaryDir dir;
    QFile vecchio(dir.filePath(QStringLiteral("lento.pdf")));
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("copia di prima");
    vecchio.close();
    cOpzioni o;
    o.bHttpLocale = true;
    int nChiamate = 0;
    // Returning false once 3000 of the declared total have arrived asks for cancellation; every
    // earlier call returns true.
    const cEsito e = Scarica(QUrl(server.Url("/lento.pdf")), dir.path(), o, [&](qint64 n, qint64 totale) {
        ++nChiamate;
        return !(n == 3000 && totale == pdf.size());
    });
    QVERIFY(e.esito == eEsito::Annullato);
    QVERIFY(nChiamate > 0);
    // Only the old file remains, with its old contents: the cancelled download neither replaced it
    // nor left a partial file.
    QCOMPARE(Contenuto(dir.path()), QStringList{QStringLiteral("lento.pdf")});
    QCOMPARE(LeggiFile(dir.filePath(QStringLiteral("lento.pdf"))), QByteArray("copia di prima"));
}

void tst_ScaricaPdf::Tls() {
    if (!QSslSocket::supportsSsl())
        QSKIP("questa installazione di Qt non ha TLS");
    // Wine's secure channel cannot serve TLS (its server side fails with
    // "The requested data were not available"): the test's server never
    // answers there. The client side runs in every other case of this file.
    if (zel7test::SottoWine())
        QSKIP("sotto Wine il canale sicuro non fa da server TLS");
    const QByteArray pdf = Pdf();
    cServer server(true);
    server.m_percorsi = {
        {"/buono.pdf", Intero("200 OK", "application/pdf", pdf)},
        {"/rimanda_http", Rimanda("http://127.0.0.1:9/buono.pdf")},
    };
    // The fixture certificate is loaded once, and the trusted cases add it as their only extra
    // authority.
    const QList<QSslCertificate> nostra =
        QSslCertificate::fromPath(QStringLiteral(ZEL7_FIXTURE_DIR "/prova_tls.crt"), QSsl::Pem);
    QCOMPARE(nostra.size(), 1);
    struct cCaso {
        const char* percorso;
        bool bFidata;
        bool bOk;
        const char* motivo;
    };
    const cCaso casi[] = {
        {"/buono.pdf", true, true, ""},
        // Self-signed: not an authority of the system's, so refused.
        {"/buono.pdf", false, false, "certificato del server non \u00e8 valido"},
        // From https to plain http, even on the loopback.
        {"/rimanda_http", true, false, "solo indirizzi https://"},
    };
    for (const cCaso& c : casi) {
        QTemporaryDir dir;
        cOpzioni o;
        // No loopback http allowance is set, and five seconds of stall are allowed for the TLS
        // handshake.
        o.nSecondiFermo = 5;
        // Only trusted cases add the certificate; the others rely on the system's authorities
        // alone.
        if (c.bFidata)
            o.autoritaAggiunte = nostra;
        const cEsito e = Scarica(QUrl(server.Url(c.percorso)), dir.path(), o);
        const QByteArray caso = QByteArray(c.percorso) + (c.bFidata ? " fidata" : " non fidata");
        QVERIFY2((e.esito == eEsito::Ok) == c.bOk, caso + ": " + e.sMotivo.toUtf8());
        if (c.bOk) {
            QCOMPARE(LeggiFile(e.sFile), pdf);
        } else {
            QVERIFY2(e.sMotivo.contains(QString::fromUtf8(c.motivo)), caso + ": " + e.sMotivo.toUtf8());
            // The temporary folder itself exists, so a refusal must leave it empty.
            QCOMPARE(Contenuto(dir.path()), QStringList());
        }
    }
}

void tst_ScaricaPdf::ComandoRifiutaSenzaScrivere() {
    // The command fetches with the system's authorities only: a server whose
    // certificate does not check out, and a plain http address, end with 1
    // and the reason, and leave the bank's folder empty. It goes through the
    // system's proxy, and says so when that one refuses.
    cServer tls(true);
    // Both servers serve the same answer, so the cases differ only in scheme and certificate.
    tls.m_percorsi = {{"/buono.pdf", Intero("200 OK", "application/pdf", Pdf())}};
    cServer http(false);
    http.m_percorsi = tls.m_percorsi;
    // A plain server acts as the proxy. A CONNECT to esempio.invalid:443 arrives with that
    // host:port as its target, and it is answered 407 with a Basic challenge.
    cServer proxy(false);
    proxy.m_percorsi = {{"esempio.invalid:443", [](QTcpSocket* s) {
                             s->write(Intestazione("407 Proxy Authentication Required", "text/html", 0,
                                                   "Proxy-Authenticate: Basic realm=\"ufficio\"\r\n"));
                             s->disconnectFromHost();
                         }}};
    struct cCaso {
        QString indirizzo;
        const char* motivo;
        QString proxy = {};
    };
    const cCaso casi[] = {
        {tls.Url("/buono.pdf"), "certificato del server non \u00e8 valido"},
        {http.Url("/buono.pdf"), "solo indirizzi https://"},
        // the loopback never through the proxy
        {tls.Url("/buono.pdf"), "certificato del server non \u00e8 valido", proxy.Url("")},
        {QStringLiteral("https://esempio.invalid/bando.pdf"), "proxy indicato nelle impostazioni di rete del sistema chiede una password", proxy.Url("")},
    };
    for (const cCaso& c : casi) {
        // See Tls(): under Wine the test's TLS server cannot answer.
        if (zel7test::SottoWine() && c.indirizzo.startsWith(tls.Url("")))
            continue;
#ifdef Q_OS_WIN
        // Windows takes its proxy from the system's settings, not from
        // the *_proxy variables these cases set.
        if (!c.proxy.isEmpty())
            continue;
#endif
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Proxy variables inherited by the test are removed, so the child sees only the one a case
        // sets.
        for (const char* v : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "no_proxy"})
            ambiente.remove(QString::fromLatin1(v));
        if (!c.proxy.isEmpty())
            ambiente.insert(QStringLiteral("https_proxy"), c.proxy);
        p.setProcessEnvironment(ambiente);
        // The tool runs as its own process with the system's authorities only, so the fixture
        // certificate is untrusted there.
        p.start(QStringLiteral(ZEL7_TOOL),
                {QStringLiteral("importa"), c.indirizzo, dir.filePath(QStringLiteral("banco.txt"))});
        QVERIFY(p.waitForStarted());
        // The servers answer from this thread's event loop.
        QTRY_VERIFY_WITH_TIMEOUT(p.state() == QProcess::NotRunning, 60000);
        // Each case expects exit code 1, its own reason, and the note that nothing was written.
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains(QString::fromUtf8(c.motivo)), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("nulla \u00e8 stato scritto")), qPrintable(err));
        // No bank file and nothing temporary is left in the folder.
        QCOMPARE(Contenuto(dir.path()), QStringList());
    }
    // The plain http server must never be contacted: its address is refused before any request is
    // sent.
    QCOMPARE(http.m_richieste, 0);
#ifndef Q_OS_WIN
    // Exactly one request reaches the proxy, the esempio.invalid CONNECT; the loopback case with a
    // proxy set goes direct.
    QCOMPARE(proxy.m_richieste, 1);
#endif
}

QTEST_GUILESS_MAIN(tst_ScaricaPdf)
#include "tst_scaricapdf.moc"
