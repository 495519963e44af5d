/*
 * Adapts the PDF reader, the downloader and the question importer to Qt types for the trainer's
 * windows. Build switches decide whether reading and downloading exist. Without them, the same
 * functions return an Italian reason instead of a result. Download options come from two
 * file-level values, changed only by ConsentiHttpLocalePerProve and copied into each request. A
 * typical flow is Scarica (optional), Leggi, Riconosci, Rapporto, then PrimiQuesiti for a preview,
 * with FileDaNomeLibero naming the installed bank.
 */
#include "trainer/logic/importapdf.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include "tools/bancotool.h"
#include "bank/documento.h"
#include "platform/piattaforma.h"

#include "trainer/logic/globals.h"
#include "trainer/logic/testoqt.h"

#ifdef ZEL7_IMPORTA_PDF
#include "importa/pdf/lettorepdf.h"
#endif
#ifdef ZEL7_SCARICA_PDF
#include "importa/scarica/scaricapdf.h"
#endif

namespace ModImportaPdf {

bool Disponibile() {
#ifdef ZEL7_IMPORTA_PDF
    return true;
#else
    return false;
#endif
}

QString MotivoNonDisponibile() {
    return QStringLiteral("Questa versione del programma \u00e8 stata compilata senza la lettura dei PDF.");
}

namespace {
// Defaults: no plain http to the loopback address, and 30 seconds before a stalled server is given
// up on.
bool g_bHttpLocale = false;
int g_nSecondiFermo = 30;
} // namespace

bool ScaricamentoDisponibile() {
#ifdef ZEL7_SCARICA_PDF
    return true;
#else
    return false;
#endif
}

QString CartellaScaricati() {
    // The data folder goes through UTF-8 so that non-ASCII folder names reach Qt intact.
    return QDir(QString::fromStdString(Piattaforma::Utf8DaPercorso(ModGlobal::CartellaDati())))
        .filePath(QStringLiteral("importati"));
}

void ConsentiHttpLocalePerProve(bool bSi, int nSecondiFermo) {
    g_bHttpLocale = bSi;
    g_nSecondiFermo = nSecondiFermo;
}

#ifdef ZEL7_SCARICA_PDF
namespace {
ModScaricaPdf::cOpzioni Opzioni() {
    // Built afresh for each call, so a test's change applies to the next address check or
    // download.
    ModScaricaPdf::cOpzioni o;
    o.bHttpLocale = g_bHttpLocale;
    o.nSecondiFermo = g_nSecondiFermo;
    return o;
}
} // namespace
#endif

QString MotivoIndirizzo(const QString& indirizzo) {
#ifdef ZEL7_SCARICA_PDF
    const QString m = ModScaricaPdf::MotivoIndirizzo(QUrl(indirizzo.trimmed(), QUrl::TolerantMode), Opzioni());
    // The reason gets a capital first letter and a full stop, for example "a b" becomes "A b."; an
    // empty reason stays empty, so callers can test isEmpty() for "can be fetched".
    return m.isEmpty() ? m : m.left(1).toUpper() + m.mid(1) + QLatin1Char('.');
#else
    (void)indirizzo;
    return QStringLiteral("Questa versione del programma \u00e8 stata compilata senza lo scaricamento dei PDF.");
#endif
}

cScaricamento Scarica(const QString& indirizzo, const std::function<bool(qint64, qint64)>& avanzamento) {
    cScaricamento s;
#ifdef ZEL7_SCARICA_PDF
    const auto e = ModScaricaPdf::Scarica(QUrl(indirizzo.trimmed(), QUrl::TolerantMode), CartellaScaricati(),
                                          Opzioni(), avanzamento);
    // Any outcome other than Ok or Annullato leaves both flags false, with the reason formatted as
    // in MotivoIndirizzo.
    s.ok = e.esito == ModScaricaPdf::eEsito::Ok;
    s.bAnnullato = e.esito == ModScaricaPdf::eEsito::Annullato;
    s.sMotivo = e.sMotivo.isEmpty() ? e.sMotivo : e.sMotivo.left(1).toUpper() + e.sMotivo.mid(1) + QLatin1Char('.');
    s.sFile = e.sFile;
#else
    (void)indirizzo;
    (void)avanzamento;
    // Without the downloader, this is the build's "compiled without downloading" message.
    s.sMotivo = MotivoIndirizzo(indirizzo);
#endif
    return s;
}

QStringList PdfDellaCartella(const QString& cartella) {
    QDir dir(cartella);
    QStringList nomi = dir.entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF"), QStringLiteral("*.Pdf")},
                                     QDir::Files | QDir::Readable);
    // Keeps one entry per name, so a file is never read twice.
    nomi.removeDuplicates();
    // Name order as the command line takes a folder: by bytes, not by locale.
    std::sort(nomi.begin(), nomi.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    QStringList percorsi;
    for (const QString& n : nomi)
        if (n.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            percorsi << dir.filePath(n);
    return percorsi;
}

cLettura Leggi(const QStringList& pdf, cAvanzamento* avanzamento) {
    cLettura l;
#ifndef ZEL7_IMPORTA_PDF
    (void)pdf;
    (void)avanzamento;
    l.sMotivo = MotivoNonDisponibile();
    return l;
#else
    // An empty list is a failure with a reason, not a success with no pages.
    if (pdf.isEmpty()) {
        l.sMotivo = QStringLiteral("Nessun file PDF da importare.");
        return l;
    }
    for (const QString& file : pdf) {
        // Cancellation is checked only before each file, so a file already being read runs to its
        // end. Clearing the pages means a cancelled read never hands back part of the set.
        if (avanzamento && avanzamento->bAnnulla) {
            l.bAnnullata = true;
            l.pagine.clear();
            return l;
        }
        const std::filesystem::path percorso = Piattaforma::PercorsoDaUtf8(file.toStdString());
        std::string sMotivo;
        if (ModPdf::LeggiPdf(percorso, QFileInfo(file).fileName().toStdString(), l.pagine, sMotivo) !=
            ModPdf::eEsito::Ok) {
            // The first failing file stops the whole read: pages already gathered are dropped, and
            // the reason names that file in native separators.
            l.pagine.clear();
            l.sMotivo = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), QString::fromStdString(sMotivo));
            return l;
        }
        if (avanzamento)
            ++avanzamento->nFatti;
    }
    l.ok = true;
    return l;
#endif
}

ModImporta::cRisultato Riconosci(const std::vector<ModImporta::cPagina>& pagine, const QString& sNome,
                                 int nEsame, int nMinuti, bool bSempreA) {
    ModImporta::cOpzioni o;
    o.bSempreA = bSempreA;
    // simplified() trims the name and collapses inner runs of blanks into one space.
    o.sNome = sNome.simplified().toStdString();
    // A negative exam number or negative minutes becomes 0, which leaves that value to what the
    // PDF states.
    o.nEsame = std::max(0, nEsame);
    o.nMinuti = std::max(0, nMinuti);
    return ModImporta::Importa(pagine, o);
}

QString Rapporto(const ModImporta::cRisultato& r) {
    return QString::fromStdString(ModImporta::Rapporto(r)).trimmed();
}

std::vector<cQuesitoMostrato> PrimiQuesiti(const std::string& sBanco, int n) {
    std::vector<cQuesitoMostrato> primi;
    const BancoTool::Preparazione preparato = BancoTool::PreparaBancoPiano(sBanco);
    // A preparation error and a load failure both give an empty result, with no way to tell them
    // apart.
    if (!preparato.errore.empty())
        return primi;
    cDocumento doc;
    if (!doc.LoadFromBuffer(preparato.banco))
        return primi;
    for (const QuesitoPtr& q : doc.Quesiti()) {
        // Checked before each question, so n of 0 or less returns nothing.
        if (static_cast<int>(primi.size()) >= n)
            break;
        cQuesitoMostrato m;
        m.nNumero = q->IDGazzetta;
        m.nDifficolta = q->Difficolta;
        // A question with no topic gets an empty topic text.
        m.sArgomento = q->Argomento() ? Testo::Qs(q->Argomento()->Descrizione) : QString();
        m.sTesto = Testo::Qs(q->VisualDescrizione());
        // One text per answer slot of the document, 1 to NumRisposte(), in slot order.
        for (int k = 1; k <= doc.NumRisposte(); ++k)
            m.risposte << Testo::Qs(q->VisualRisposta(k));
        m.nEsatta = q->RispostaCorretta;
        primi.push_back(std::move(m));
    }
    return primi;
}

std::string FileDaNomeLibero(const QString& sNome) {
    // Letters with accents lose them (decomposed, marks dropped).
    const QString scomposto = sNome.normalized(QString::NormalizationForm_KD).toLower();
    std::string s;
    for (const QChar c : scomposto) {
        const char16_t u = c.unicode();
        // Only ASCII letters, digits, '-' and '_' survive. Any other character, including a
        // non-ASCII letter with no decomposition, becomes at most one '_'. A '_' is never put
        // first.
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_') {
            s += static_cast<char>(u);
        } else if (c.isMark()) {
            continue;
        } else if (!s.empty() && s.back() != '_') {
            s += '_';
        }
    }
    while (!s.empty() && (s.back() == '_' || s.back() == '-'))
        s.pop_back();
    // A leading '-' can come straight from the name, unlike a leading '_', so only '-' is stripped
    // at the front.
    while (!s.empty() && s.front() == '-')
        s.erase(s.begin());
    if (s.size() > 40)
        s.resize(40);
    // Cutting to 40 characters can leave a separator at the end, so the tail is trimmed again.
    while (!s.empty() && (s.back() == '_' || s.back() == '-'))
        s.pop_back();
    // A name with nothing usable, for example only punctuation, falls back to "importata".
    if (s.empty())
        s = "importata";
    return s + ".dat";
}

} // namespace ModImportaPdf
