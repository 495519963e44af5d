#include "importa/scarica/scaricapdf.h"

#include <QDir>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>

namespace ModScaricaPdf {

namespace {

// A PDF starts with "%PDF-"; readers accept a few bytes of junk before it,
// so the first kilobyte is searched, as they do.
constexpr qsizetype kTesta = 1024;
// And ends with "%%EOF", give or take a few trailing bytes of junk or a
// final line end: a transfer cut short misses it.
constexpr qsizetype kCoda = 2048;

QString Mb(qint64 n) { return QString::number(static_cast<double>(n) / (1024.0 * 1024.0), 'f', 1); }

bool LocaleHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

bool Locale(const QUrl& url) { return LocaleHost(url.host()); }

// The system's proxy (Windows' settings, the *_proxy variables elsewhere),
// as a browser on the same computer would use; never for the loopback.
class cProxyDiSistema : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& q) override {
        if (LocaleHost(q.peerHostName()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(q);
    }
};

} // namespace

bool EIndirizzo(const QString& s) {
    const QString t = s.trimmed();
    return t.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
           t.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive);
}

QString MotivoIndirizzo(const QUrl& url, const cOpzioni& o) {
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("l'indirizzo \"%1\" non \u00e8 valido").arg(url.toDisplayString());
    const QString schema = url.scheme().toLower();
    if (schema == QStringLiteral("https"))
        return {};
    if (schema == QStringLiteral("http") && o.bHttpLocale && Locale(url))
        return {};
    // A plain connection can be read and altered on its way: the bank
    // would be only as trustworthy as every network in between.
    return QStringLiteral("l'indirizzo \"%1\" non \u00e8 sicuro: si accettano solo indirizzi https://")
        .arg(url.toDisplayString());
}

QString NomeFile(const QUrl& url) {
    QString nome;
    for (const QChar c : url.fileName(QUrl::FullyDecoded)) {
        if (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u' ')
            nome += c;
        else
            nome += u'_';
    }
    while (nome.startsWith(u'.') || nome.startsWith(u' '))
        nome.remove(0, 1);
    nome = nome.trimmed();
    if (nome.size() > 100)
        nome.truncate(100);
    if (nome.isEmpty())
        nome = QStringLiteral("scaricato");
    if (!nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        nome += QStringLiteral(".pdf");
    return nome;
}

cEsito Scarica(const QUrl& url, const QString& cartella, const cOpzioni& o, const Avanzamento& avanzamento) {
    cEsito e;
    if (const QString m = MotivoIndirizzo(url, o); !m.isEmpty()) {
        e.sMotivo = m;
        return e;
    }
    // A folder made here and left empty by a failure goes again.
    const bool bNuova = !QDir(cartella).exists();
    struct cPulizia {
        const QString& cartella;
        const cEsito& e;
        bool bNuova;
        ~cPulizia() {
            if (bNuova && e.esito != eEsito::Ok)
                QDir().rmdir(cartella);
        }
    } pulizia{cartella, e, bNuova};
    if (!QDir().mkpath(cartella)) {
        e.sMotivo = QStringLiteral("impossibile creare la cartella %1").arg(QDir::toNativeSeparators(cartella));
        return e;
    }
    const QString percorso = QDir(cartella).filePath(NomeFile(url));
    // Written beside its final name and put in place only when whole: a
    // failed transfer leaves neither a partial file nor a lost older copy.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        e.sMotivo = QStringLiteral("impossibile scrivere %1 (%2)")
                        .arg(QDir::toNativeSeparators(percorso), file.errorString());
        return e;
    }

    QNetworkAccessManager rete;
    rete.setProxyFactory(new cProxyDiSistema); // owned by the manager
    QNetworkRequest richiesta(url);
    // Each redirect is looked at here, so that one to a plain http address
    // is refused with its reason.
    richiesta.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // One more than ours, so that our own count stops the chain with its
    // reason.
    richiesta.setMaximumRedirectsAllowed(o.nRedirezioni + 1);
    // The file's own bytes: a PDF is compressed already, and the length
    // announced must be the length received.
    richiesta.setRawHeader("Accept-Encoding", "identity");
    if (!o.autoritaAggiunte.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(o.autoritaAggiunte);
        richiesta.setSslConfiguration(ssl);
    }
    QNetworkReply* risposta = rete.get(richiesta);

    QEventLoop ciclo;
    QString sMotivo;    // ours, when we stop the transfer
    bool bAnnullato = false;
    QStringList erroriCertificato;
    qint64 nRicevuti = 0;
    qint64 nTotale = -1;
    int nRedirezioni = 0;
    QByteArray testa;
    QByteArray coda;
    bool bFirmaVista = false;

    const auto ferma = [&](const QString& motivo) {
        if (sMotivo.isEmpty() && !bAnnullato)
            sMotivo = motivo;
        risposta->abort();
    };
    const auto stato = [&] { return risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    const auto nonPdf = [&] {
        const QString tipo = risposta->header(QNetworkRequest::ContentTypeHeader).toString();
        return QStringLiteral("la risposta del server non \u00e8 un file PDF") +
               (tipo.isEmpty() ? QString()
                               : QStringLiteral(" (tipo \"%1\")").arg(tipo.section(u';', 0, 0).trimmed()));
    };

    QTimer fermo;
    fermo.setSingleShot(true);
    fermo.setInterval(o.nSecondiFermo * 1000);
    QObject::connect(&fermo, &QTimer::timeout, &ciclo, [&] {
        ferma(QStringLiteral("il server non manda dati da %1 secondi: scaricamento interrotto").arg(o.nSecondiFermo));
    });
    fermo.start();
    // The caller hears of progress (and may cancel) also while nothing
    // arrives.
    QTimer battito;
    battito.setInterval(200);
    QObject::connect(&battito, &QTimer::timeout, &ciclo, [&] {
        if (avanzamento && !bAnnullato && !avanzamento(nRicevuti, nTotale)) {
            bAnnullato = true;
            risposta->abort();
        }
    });
    battito.start();

    QObject::connect(risposta, &QNetworkReply::redirected, &ciclo, [&](const QUrl& verso) {
        if (++nRedirezioni > o.nRedirezioni) {
            ferma(QStringLiteral("troppi reindirizzamenti (pi\u00f9 di %1)").arg(o.nRedirezioni));
            return;
        }
        if (const QString m = MotivoIndirizzo(verso, o); !m.isEmpty()) {
            ferma(QStringLiteral("il server rimanda a un altro indirizzo, ma ") + m);
            return;
        }
        fermo.start();
        emit risposta->redirectAllowed();
    });
    QObject::connect(risposta, &QNetworkReply::metaDataChanged, &ciclo, [&] {
        const int s = stato();
        if (s >= 300 && s < 400)
            return;
        const QVariant lunghezza = risposta->header(QNetworkRequest::ContentLengthHeader);
        nTotale = lunghezza.isValid() ? lunghezza.toLongLong() : -1;
        if (s < 300 && nTotale > o.nMassimo)
            ferma(QStringLiteral("il file \u00e8 di %1 MB, oltre il limite di %2 MB").arg(Mb(nTotale), Mb(o.nMassimo)));
    });
    QObject::connect(risposta, &QNetworkReply::readyRead, &ciclo, [&] {
        fermo.start();
        const QByteArray dati = risposta->readAll();
        const int s = stato();
        if (s >= 300 || !sMotivo.isEmpty() || bAnnullato)
            return; // an error page or a redirect's body: not the file
        nRicevuti += dati.size();
        if (nRicevuti > o.nMassimo) {
            ferma(QStringLiteral("il file supera il limite di %1 MB").arg(Mb(o.nMassimo)));
            return;
        }
        if (testa.size() < kTesta)
            testa += dati.left(kTesta - testa.size());
        coda += dati;
        if (coda.size() > kCoda)
            coda = coda.right(kCoda);
        // A web page in place of the file is stopped at its first kilobyte,
        // not read to its end.
        if (!bFirmaVista && testa.size() >= kTesta) {
            if (!testa.contains("%PDF-")) {
                ferma(nonPdf());
                return;
            }
            bFirmaVista = true;
        }
        if (file.write(dati) != dati.size())
            ferma(QStringLiteral("impossibile scrivere %1 (%2)")
                      .arg(QDir::toNativeSeparators(percorso), file.errorString()));
    });
    QObject::connect(risposta, &QNetworkReply::downloadProgress, &ciclo, [&](qint64, qint64) { fermo.start(); });
    QObject::connect(risposta, &QNetworkReply::sslErrors, &ciclo, [&](const QList<QSslError>& errori) {
        // Never ignored: the transfer fails with the handshake.
        for (const QSslError& x : errori)
            erroriCertificato << x.errorString();
    });
    QObject::connect(risposta, &QNetworkReply::finished, &ciclo, &QEventLoop::quit);
    if (!risposta->isFinished())
        ciclo.exec();
    fermo.stop();
    battito.stop();

    const int s = stato();
    const QString sNonPdf = nonPdf();
    const QList<QNetworkProxy> proxy = cProxyDiSistema().queryProxy(QNetworkProxyQuery(url));
    const bool bProxy = !proxy.isEmpty() && proxy.first().type() != QNetworkProxy::NoProxy;
    const QNetworkReply::NetworkError errore = risposta->error();
    const QString sErroreQt = risposta->errorString();
    const QString frase = risposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();

    const auto rifiuta = [&](const QString& m) {
        file.cancelWriting();
        e.esito = eEsito::Rifiutato;
        e.sMotivo = m;
        return e;
    };
    if (bAnnullato) {
        file.cancelWriting();
        e.esito = eEsito::Annullato;
        e.sMotivo = QStringLiteral("scaricamento annullato");
        return e;
    }
    if (!sMotivo.isEmpty())
        return rifiuta(sMotivo);
    if (!erroriCertificato.isEmpty())
        return rifiuta(QStringLiteral("il certificato del server non \u00e8 valido (%1): collegamento rifiutato")
                           .arg(erroriCertificato.join(QStringLiteral("; "))));
    if (s >= 400) {
        return rifiuta(QStringLiteral("il server ha risposto con l'errore %1%2")
                           .arg(s)
                           .arg(frase.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(frase)));
    }
    // A redirect still unanswered when the transfer ends: the limit of
    // redirects was reached.
    if (s >= 300 && s < 400)
        return rifiuta(QStringLiteral("troppi reindirizzamenti (pi\u00f9 di %1)").arg(o.nRedirezioni));
    if (errore == QNetworkReply::NoError && (s < 200 || s >= 300))
        return rifiuta(QStringLiteral("risposta inattesa del server (%1)").arg(s));
    switch (errore) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::HostNotFoundError:
        return rifiuta(QStringLiteral("server \"%1\" non trovato").arg(url.host()));
    case QNetworkReply::ConnectionRefusedError:
        return rifiuta(QStringLiteral("il server \"%1\" rifiuta il collegamento").arg(url.host()));
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return rifiuta(QStringLiteral("il server non risponde: scaricamento interrotto"));
    case QNetworkReply::SslHandshakeFailedError:
        return rifiuta(QStringLiteral("collegamento sicuro non riuscito (%1)").arg(sErroreQt));
    case QNetworkReply::TooManyRedirectsError:
        return rifiuta(QStringLiteral("troppi reindirizzamenti (pi\u00f9 di %1)").arg(o.nRedirezioni));
    case QNetworkReply::InsecureRedirectError:
        return rifiuta(QStringLiteral("il server rimanda a un indirizzo non sicuro"));
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return rifiuta(QStringLiteral("il proxy indicato nelle impostazioni di rete del sistema non risponde (%1)")
                           .arg(sErroreQt));
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return rifiuta(QStringLiteral("il proxy indicato nelle impostazioni di rete del sistema chiede una "
                                      "password, che il programma non gestisce"));
    case QNetworkReply::RemoteHostClosedError:
        return rifiuta(QStringLiteral("il server ha chiuso il collegamento a met\u00e0: file incompleto (%1 byte "
                                      "ricevuti)")
                           .arg(nRicevuti));
    default:
        if (bProxy)
            return rifiuta(QStringLiteral("scaricamento non riuscito attraverso il proxy indicato nelle "
                                          "impostazioni di rete del sistema (%1)")
                               .arg(sErroreQt));
        return rifiuta(QStringLiteral("scaricamento non riuscito (%1)").arg(sErroreQt));
    }
    if (nTotale >= 0 && nRicevuti != nTotale)
        return rifiuta(QStringLiteral("file incompleto: ricevuti %1 byte su %2").arg(nRicevuti).arg(nTotale));
    if (!testa.contains("%PDF-"))
        return rifiuta(sNonPdf);
    if (!coda.contains("%%EOF"))
        return rifiuta(QStringLiteral("il PDF ricevuto \u00e8 incompleto (manca la sua fine)"));
    if (!file.commit()) {
        e.sMotivo = QStringLiteral("impossibile scrivere %1 (%2)")
                        .arg(QDir::toNativeSeparators(percorso), file.errorString());
        return e;
    }
    e.esito = eEsito::Ok;
    e.sFile = percorso;
    return e;
}

} // namespace ModScaricaPdf
