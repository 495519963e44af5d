#pragma once
// A PDF fetched by its https address, for `quorvia-bank importa` and the
// trainer's import alike: Qt's network module (on Windows its native TLS),
// certificates checked against the system's authorities and never ignored,
// a size limit, a time-out on a stalled transfer, a few redirects to https
// only, and the answer kept only when it is a whole PDF. The file stays in
// the folder given, so that the import can be repeated without the network.
//
// Runs its own event loop: call it where a QCoreApplication exists, on any
// thread.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>

namespace ModScaricaPdf {

struct cOpzioni {
    qint64 nMassimo = 200LL * 1024 * 1024; // bytes
    int nSecondiFermo = 30;                // no byte for this long: given up
    int nRedirezioni = 5;
    // For tests only: authorities trusted besides the system's, and plain
    // http allowed to the loopback address (127.0.0.1, ::1, localhost).
    QList<QSslCertificate> autoritaAggiunte;
    bool bHttpLocale = false;
};

enum class eEsito { Ok, Annullato, Rifiutato };

struct cEsito {
    eEsito esito = eEsito::Rifiutato;
    QString sMotivo; // Italian, when refused
    QString sFile;   // the PDF kept, when Ok
};

// Whether a command-line argument or a typed text is a web address (http or
// https, any case) rather than a file name.
bool EIndirizzo(const QString& s);

// Why `url` cannot be fetched (not https, no host), or empty when it can.
QString MotivoIndirizzo(const QUrl& url, const cOpzioni& o = {});

// The name the file gets: the last part of the address's path, signs that
// a file name cannot hold as "_", ".pdf" appended when missing.
QString NomeFile(const QUrl& url);

// Called as bytes arrive: received so far and the total announced (-1 when
// the server gives none). Returning false cancels.
using Avanzamento = std::function<bool(qint64 nRicevuti, qint64 nTotale)>;

// Fetches `url` into `cartella` (made when missing) as NomeFile(url),
// replacing a file of that name only once the new one is whole. On any
// failure nothing is left behind.
cEsito Scarica(const QUrl& url, const QString& cartella, const cOpzioni& o = {},
               const Avanzamento& avanzamento = {});

} // namespace ModScaricaPdf
