/*
 * Keeps, for one bank, what the trainer reads from the bank file, the statistics and the log,
 * loading each part on its first request and returning the kept copy after that. A process-wide
 * generation counter, raised by Cambiati, marks every owner stale. Statistiche, LeggiLog and
 * Storico first call Aggiorna, which compares the owner's generation with the counter and calls
 * Dimentica on a mismatch. Storico is built from Banco, LeggiLog and Statistiche, and it is
 * rebuilt when the day changes as well. ModStatoUtente keeps one owner at a time and makes a new
 * one when the data file name or the program folder changes.
 */
#include "trainer/logic/statoutente.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

#include "bank/linguebanco.h"
#include "memoria/padronanza.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/impostazioni.h"
#include "trainer/logic/orologio.h"

namespace {

// Bumped by every write of the trainer to the statistics or the log; an
// owner that saw another value reads its files again.
std::uint64_t g_nGenerazione = 0;

// Highest Codice in the bank, 0 for a bank with no questions. Callers use it as the question
// count, so a gap in the numbering still gets a slot.
int MassimoCodice(const cDocumento& doc) {
    int n = 0;
    for (const QuesitoPtr& q : doc.Quesiti())
        n = std::max(n, q->Codice);
    return n;
}

} // namespace

// Starts at the current generation, so a new owner's first Aggiorna does not throw away anything.
cStatoUtente::cStatoUtente(std::filesystem::path banco, std::filesystem::path statistiche,
                           std::filesystem::path log)
    : m_percorsoBanco(std::move(banco)),
      m_percorsoStatistiche(std::move(statistiche)),
      m_percorsoLog(std::move(log)),
      m_nGenerazione(g_nGenerazione) {}

cStatoUtente::~cStatoUtente() = default;

int cStatoUtente::Oggi() {
    const QDate oggi = Orologio().Adesso().date();
    return ModLog::NumeroGiorno(oggi.year(), oggi.month(), oggi.day());
}

void cStatoUtente::Aggiorna() {
    if (m_nGenerazione != g_nGenerazione) {
        m_nGenerazione = g_nGenerazione;
        Dimentica();
    }
}

void cStatoUtente::Dimentica() {
    // The bank and the exam date are not the trainer's to write: they stay.
    m_bStatisticheLette = false;
    m_statistiche.clear();
    m_bLogLetto = false;
    m_riepilogo = {};
    m_eventi.clear();
    // shrink_to_fit frees the event buffer, which LeggiLog may have reserved large.
    m_eventi.shrink_to_fit();
    m_ultimoErrore.clear();
    m_oStorico.reset();
}

const cDocumento* cStatoUtente::Banco() {
    // The flag is set even when loading fails. An unreadable bank is not tried again and stays
    // null until a new owner is made.
    if (!m_bBancoLetto) {
        m_bBancoLetto = true;
        m_oBanco = std::make_unique<cDocumento>();
        if (!m_oBanco->LoadFromText(m_percorsoBanco))
            m_oBanco.reset();
    }
    return m_oBanco.get();
}

const cDocumento* cStatoUtente::BancoLingua(const std::string& sArea) {
    const cDocumento* pBanco = Banco();
    if (pBanco == nullptr)
        return nullptr;
    // The first call loads a second copy of the same file, so the marks never reach Banco. When
    // that load fails the copy stays null and the next call tries again.
    if (!m_oBancoLingua) {
        m_oBancoLingua = std::make_unique<cDocumento>();
        if (!m_oBancoLingua->LoadFromText(m_percorsoBanco)) {
            m_oBancoLingua.reset();
            return nullptr;
        }
    } else if (m_sAreaLingua != sArea) {
        // The file's own difficulties back first: an empty choice marks
        // nothing, and another letter marks only the language block.
        for (const QuesitoPtr& q : m_oBancoLingua->Quesiti())
            if (const QuesitoPtr o = pBanco->Quesiti().ItemByCodice(q->Codice))
                q->Difficolta = o->Difficolta;
    } else {
        // Same area as the last call: its marks are already applied.
        return m_oBancoLingua.get();
    }
    ModLingue::ApplicaLingue(m_oBancoLingua->Quesiti(), sArea, m_oBancoLingua->Edizione());
    m_sAreaLingua = sArea;
    return m_oBancoLingua.get();
}

const std::vector<cRecordSpec>& cStatoUtente::Statistiche() {
    Aggiorna();
    // Without a bank the list stays empty and the error reads as "no such file". The broken-record
    // count is reset before every read.
    if (!m_bStatisticheLette) {
        m_bStatisticheLette = true;
        m_nStatisticheGuaste = 0;
        m_statistiche.clear();
        if (const cDocumento* pBanco = Banco())
            m_statistiche = LeggiStatistiche(m_percorsoStatistiche, MassimoCodice(*pBanco),
                                             m_erroreStatistiche, &m_nStatisticheGuaste);
        else
            m_erroreStatistiche = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return m_statistiche;
}

void cStatoUtente::LeggiLog() {
    Aggiorna();
    if (m_bLogLetto)
        return;
    m_bLogLetto = true;
    ++m_nLettureLog;
    m_eventi.clear();
    m_ultimoErrore.clear();
    // One allocation sized from the file (an answer line is about 31
    // bytes) instead of doublings.
    std::error_code ec;
    const std::uintmax_t nByte =
        std::filesystem::is_regular_file(m_percorsoLog, ec) ? std::filesystem::file_size(m_percorsoLog, ec) : 0;
    // A missing log or a size error skips only the reservation; the read below still runs.
    // Capacity is nByte/28 + 16, capped at 2^28 entries: a 2,800-byte log reserves 116.
    if (!ec && nByte > 0)
        m_eventi.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(nByte / 28 + 16, 1u << 28)));
    m_riepilogo = ModLog::LeggiLog(m_percorsoLog, [this](const ModLog::cRisposta& r) {
        m_eventi.push_back(ModMemoria::cEvento{r.nGiorno, r.nCodice, r.bEsatta});
        // Every answer becomes an event. Only wrong answers whose Codice is between 1 and
        // 10,000,000 update m_ultimoErrore, which keeps its size bounded.
        if (r.bEsatta || r.nCodice < 1 || r.nCodice > 10000000)
            return;
        const auto i = static_cast<std::size_t>(r.nCodice);
        // The vector grows with zeros up to the Codice, and the latest day wins. Wrong answers to
        // question 5 on days 90 and 100 leave 100 at index 5.
        if (i >= m_ultimoErrore.size())
            m_ultimoErrore.resize(i + 1, 0);
        m_ultimoErrore[i] = std::max(m_ultimoErrore[i], r.nGiorno);
    });
}

const ModLog::cRiepilogoLog& cStatoUtente::Log() {
    LeggiLog();
    return m_riepilogo;
}

const std::vector<int>& cStatoUtente::UltimoErrore() {
    LeggiLog();
    return m_ultimoErrore;
}

const ModMemoria::cStorico* cStatoUtente::Storico() {
    Aggiorna();
    const int nOggi = Oggi();
    // The history is reused only within the same day; a new day rebuilds it even if no file
    // changed.
    if (m_oStorico && m_nOggiStorico == nOggi)
        return m_oStorico.get();
    const cDocumento* pBanco = Banco();
    if (pBanco == nullptr)
        return nullptr;
    // Must come before the cutoff below, which reads m_riepilogo.
    LeggiLog();
    const std::vector<cRecordSpec>& record = Statistiche();

    ModMemoria::cLettura lettura;
    lettura.registro = m_riepilogo.stato;
    lettura.nRigheIlleggibili = m_riepilogo.nScartate;
    lettura.statistiche = ModLog::StatoDaErrore(m_erroreStatistiche);
    lettura.nStatisticheGuaste = m_nStatisticheGuaste;
    // Nothing is older than the first test the log records, unless that
    // test itself is dated after today; nothing is newer than today.
    const int nPrimo = m_riepilogo.nGiornoPrimaEstrazione && *m_riepilogo.nGiornoPrimaEstrazione <= nOggi
                           ? *m_riepilogo.nGiornoPrimaEstrazione
                           : std::numeric_limits<int>::min();
    std::vector<ModMemoria::cEvento> eventi;
    eventi.reserve(m_eventi.size());
    // With today at 500 and the first test on day 480, an answer dated 501 counts in nFuture and
    // one dated 470 in nPrimaEstrazione. Neither reaches the model.
    for (const ModMemoria::cEvento& e : m_eventi) {
        if (e.nGiorno > nOggi)
            ++lettura.nFuture;
        else if (e.nGiorno < nPrimo)
            ++lettura.nPrimaEstrazione;
        else
            eventi.push_back(e);
    }
    const int nQuesiti = MassimoCodice(*pBanco);
    std::vector<ModMemoria::cConteggio> conteggi;
    // Counts exist only when there are statistics records. Slot k holds record k-1, slot 0 stays
    // empty, and records past the bank's highest Codice are ignored.
    if (!record.empty()) {
        conteggi.resize(static_cast<std::size_t>(nQuesiti) + 1);
        for (std::size_t i = 0; i < record.size() && i + 1 < conteggi.size(); ++i)
            conteggi[i + 1] = ModMemoria::cConteggio{record[i].nEsatte, record[i].nSbagliate};
    }
    auto storico = std::make_unique<ModMemoria::cStorico>(
        ModMemoria::StoricoDaEventi(eventi, *pBanco, conteggi, true));
    storico->bRegistroMancante = lettura.registro == ModLog::eStatoFile::Mancante;
    storico->lettura = lettura;
    m_oStorico = std::move(storico);
    m_nOggiStorico = nOggi;
    return m_oStorico.get();
}

std::optional<QDate> cStatoUtente::DataEsame() {
    // Read from the settings on the first call only; text that is not an ISO date counts as no
    // date.
    if (!m_bDataLetta) {
        m_bDataLetta = true;
        const QDate d =
            QDate::fromString(Impostazioni::Leggi(Impostazioni::kDataEsame).trimmed(), Qt::ISODate);
        m_dataEsame = d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    return m_dataEsame;
}

// An invalid date is stored as none, which is written as an empty setting. The cache is updated
// here so DataEsame does not read the settings again.
void cStatoUtente::ImpostaDataEsame(std::optional<QDate> data) {
    if (data && !data->isValid())
        data.reset();
    Impostazioni::Scrivi(Impostazioni::kDataEsame, data ? data->toString(Qt::ISODate) : QString());
    m_dataEsame = data;
    m_bDataLetta = true;
}

int cStatoUtente::GiornoEsame() {
    const std::optional<QDate> d = DataEsame();
    return d ? ModLog::NumeroGiorno(d->year(), d->month(), d->day()) : 0;
}

namespace ModStatoUtente {

namespace {

struct cAttuale {
    std::unique_ptr<cStatoUtente> stato;
    std::string sFileDati;
    std::filesystem::path cartella;
};

cAttuale& Attuale() {
    static cAttuale a;
    return a;
}

} // namespace

// A new owner is made when none exists or when g_sFileDati or the program folder differ from the
// ones it was made for. The previous owner is destroyed, and with it every document and vector it
// handed out.
cStatoUtente& StatoUtente() {
    cAttuale& a = Attuale();
    const std::filesystem::path cartella = ModGlobal::CartellaProgramma();
    if (!a.stato || a.sFileDati != ModGlobal::g_sFileDati || a.cartella != cartella) {
        a.stato = std::make_unique<cStatoUtente>(
            ModGlobal::PercorsoBanco(), ModGlobal::PercorsoDati(ModGlobal::NomeFileStatistiche()),
            ModGlobal::PercorsoDati(ModGlobal::NomeFileLog()));
        a.sFileDati = ModGlobal::g_sFileDati;
        a.cartella = cartella;
    }
    return *a.stato;
}

// The next StatoUtente() makes a new owner from the files.
void Sostituisci() {
    Attuale().stato.reset();
}

// Every existing owner finds a different generation at its next Aggiorna and drops what it had
// read.
void Cambiati() {
    ++g_nGenerazione;
}

} // namespace ModStatoUtente
