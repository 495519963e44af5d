#include "stats/filelog.h"

#include <algorithm>

#include "stats/rigastato.h"

#include "platform/piattaforma.h"

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace ModLog {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (the usual era-based
// civil-date algorithm: exact over the whole int range we can meet).
constexpr int GiorniDaCivile(int y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr bool Bisestile(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int GiorniDelMese(int y, int m) {
    constexpr int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Bisestile(y) ? 29 : giorni[m - 1];
}

bool Cifra(char c) {
    return c >= '0' && c <= '9';
}

// Reads 1 to nMax digits at s[i]; false when there is none or more than nMax.
bool LeggiNumero(std::string_view s, std::size_t& i, int nMin, int nMax, int& n) {
    const std::size_t inizio = i;
    n = 0;
    while (i < s.size() && Cifra(s[i])) {
        if (i - inizio == static_cast<std::size_t>(nMax))
            return false;
        n = n * 10 + (s[i] - '0');
        ++i;
    }
    return i - inizio >= static_cast<std::size_t>(nMin);
}

bool Carattere(std::string_view s, std::size_t& i, char c) {
    if (i >= s.size() || s[i] != c)
        return false;
    ++i;
    return true;
}

// "dd/MM/yyyy HH:mm:ss" as the runner writes it; one-digit day, month and
// hour and a missing seconds part are accepted too, since the format is the
// user's regional one in older logs. Gives the day number and the time of
// day in seconds.
bool LeggiDataOra(std::string_view s, int& nGiorno, int& nSecondi) {
    std::size_t i = 0;
    int g = 0, m = 0, a = 0, hh = 0, mm = 0, ss = 0;
    if (!LeggiNumero(s, i, 1, 2, g) || !Carattere(s, i, '/') || !LeggiNumero(s, i, 1, 2, m) ||
        !Carattere(s, i, '/') || !LeggiNumero(s, i, 4, 4, a) || !Carattere(s, i, ' ') ||
        !LeggiNumero(s, i, 1, 2, hh) || !Carattere(s, i, ':') || !LeggiNumero(s, i, 2, 2, mm))
        return false;
    if (i < s.size() && (!Carattere(s, i, ':') || !LeggiNumero(s, i, 2, 2, ss)))
        return false;
    if (i != s.size())
        return false;
    if (a < 1 || m < 1 || m > 12 || g < 1 || g > GiorniDelMese(a, m) || hh > 23 || mm > 59 ||
        ss > 59)
        return false;
    nGiorno = GiorniDaCivile(a, m, g);
    nSecondi = hh * 3600 + mm * 60 + ss;
    return true;
}

// The parser behind AnalizzaRiga and the reader. `cache` remembers the last
// date text (the ten characters of a "dd/MM/yyyy"), since one test writes
// many answers with the same date.
struct cCacheData {
    char sData[10] = {};
    std::size_t nLunghezza = 0; // of the whole date-time text
    int nGiorno = 0;
    bool bValida = false;
};

TipoRiga Analizza(std::string_view sRiga, cRisposta& risposta, cCacheData* cache) {
    if (!sRiga.empty() && sRiga.back() == '\r')
        sRiga.remove_suffix(1);
    if (sRiga.size() < kPrefisso.size() || sRiga.substr(0, kPrefisso.size()) != kPrefisso)
        return TipoRiga::NonValida;
    sRiga.remove_prefix(kPrefisso.size());

    const std::size_t p1 = sRiga.find('|');
    if (p1 == std::string_view::npos)
        return TipoRiga::NonValida;
    const std::string_view sDataOra = sRiga.substr(0, p1);
    const std::string_view sResto = sRiga.substr(p1 + 1);

    // Separators after the first: an answer line has two fields more, an
    // extraction line the rest of a whole state line.
    constexpr std::size_t kCampiEstrazione = ModRigaStato::kNumeroCampi - 1;
    std::size_t nCampi = 1;
    for (char c : sResto)
        nCampi += c == ModRigaStato::kSeparatore ? 1 : 0;
    if (nCampi != 2 && nCampi != kCampiEstrazione)
        return TipoRiga::NonValida;

    int nGiorno = 0;
    int nSecondi = 0;
    // The cached day is reused only for a date text of the usual fixed
    // width whose date part is unchanged; the time part is still checked.
    if (cache != nullptr && cache->bValida && sDataOra.size() == cache->nLunghezza &&
        sDataOra.size() == 19 && std::memcmp(sDataOra.data(), cache->sData, 10) == 0 &&
        sDataOra[10] == ' ' && Cifra(sDataOra[11]) && Cifra(sDataOra[12]) && sDataOra[13] == ':' &&
        Cifra(sDataOra[14]) && Cifra(sDataOra[15]) && sDataOra[16] == ':' && Cifra(sDataOra[17]) &&
        Cifra(sDataOra[18]) && (sDataOra[11] - '0') * 10 + (sDataOra[12] - '0') <= 23 &&
        sDataOra[14] <= '5' && sDataOra[17] <= '5') {
        nGiorno = cache->nGiorno;
        const auto cifre = [&sDataOra](std::size_t i) {
            return (sDataOra[i] - '0') * 10 + (sDataOra[i + 1] - '0');
        };
        nSecondi = cifre(11) * 3600 + cifre(14) * 60 + cifre(17);
    } else {
        if (!LeggiDataOra(sDataOra, nGiorno, nSecondi))
            return TipoRiga::NonValida;
        if (cache != nullptr && sDataOra.size() >= 10) {
            std::memcpy(cache->sData, sDataOra.data(), 10);
            cache->nLunghezza = sDataOra.size();
            cache->nGiorno = nGiorno;
            cache->bValida = true;
        }
    }

    if (nCampi == kCampiEstrazione) {
        risposta.nGiorno = nGiorno;
        risposta.nSecondi = nSecondi;
        return TipoRiga::Estrazione;
    }

    const std::size_t p2 = sResto.find('|');
    const std::string_view sCodice = sResto.substr(0, p2);
    const std::string_view sEsito = sResto.substr(p2 + 1);
    if (sCodice.empty() || sCodice.size() > 9 || sEsito.size() != 1 ||
        (sEsito[0] != '0' && sEsito[0] != '1'))
        return TipoRiga::NonValida;
    int nCodice = 0;
    for (char c : sCodice) {
        if (!Cifra(c))
            return TipoRiga::NonValida;
        nCodice = nCodice * 10 + (c - '0');
    }
    if (nCodice < 1)
        return TipoRiga::NonValida;
    risposta.nGiorno = nGiorno;
    risposta.nSecondi = nSecondi;
    risposta.nCodice = nCodice;
    risposta.bEsatta = sEsito[0] == '1';
    return TipoRiga::Risposta;
}

} // namespace

std::string TestoDataOra(const cDataOra& d) {
    char testo[64];
    const int n = std::snprintf(testo, sizeof testo, "%02d/%02d/%04d %02d:%02d:%02d", d.nGiorno,
                                d.nMese, d.nAnno, d.nOra, d.nMinuto, d.nSecondo);
    return std::string(testo, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string RigaRisposta(const cDataOra& quando, int nCodice, bool bEsatta) {
    std::string s(kPrefisso);
    s += TestoDataOra(quando);
    s += '|';
    s += std::to_string(nCodice);
    s += bEsatta ? "|1" : "|0";
    return s;
}

std::string RigaEstrazione(std::string_view sStato) {
    std::string s(kPrefisso);
    s += sStato;
    return s;
}

bool AggiungiRiga(const std::filesystem::path& percorso, std::string_view sRiga) {
    try {
        // One write of the whole line; a FIFO or a device in the log's
        // place is refused rather than waited on.
        std::string riga(sRiga);
        riga += "\r\n";
        std::error_code ec;
        return Piattaforma::AccodaAFile(percorso, riga, ec);
    } catch (...) {
        return false;
    }
}

int NumeroGiorno(int nAnno, int nMese, int nGiorno) {
    return GiorniDaCivile(nAnno, nMese, nGiorno);
}

void DataDaNumero(int nNumero, int& nAnno, int& nMese, int& nGiorno) {
    const int z = nNumero + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    nGiorno = doy - (153 * mp + 2) / 5 + 1;
    nMese = mp < 10 ? mp + 3 : mp - 9;
    nAnno = yoe + era * 400 + (nMese <= 2 ? 1 : 0);
}

TipoRiga AnalizzaRiga(std::string_view sRiga, cRisposta& risposta) {
    return Analizza(sRiga, risposta, nullptr);
}

void cLettoreLog::Riga(std::string_view sRiga) {
    if (sRiga.empty() || sRiga == "\r")
        return;
    cRisposta r;
    cCacheData cache;
    std::memcpy(cache.sData, m_ultimaData, sizeof m_ultimaData);
    cache.nLunghezza = 19;
    cache.nGiorno = m_nUltimoGiorno;
    cache.bValida = m_bUltimaValida;
    switch (Analizza(sRiga, r, &cache)) {
    case TipoRiga::Risposta: {
        if (m_suRisposta)
            m_suRisposta(r);
        cGiornata& g = m_riepilogo.giorni[r.nGiorno];
        ++g.nRisposte;
        ++m_riepilogo.nRisposte;
        if (r.bEsatta) {
            ++g.nEsatte;
            ++m_riepilogo.nEsatte;
        }
        break;
    }
    case TipoRiga::Estrazione:
        if (!m_riepilogo.nGiornoPrimaEstrazione)
            m_riepilogo.nGiornoPrimaEstrazione = r.nGiorno;
        ++m_riepilogo.nEstrazioni;
        break;
    case TipoRiga::NonValida:
        ++m_riepilogo.nScartate;
        return;
    }
    if (cache.bValida && cache.nLunghezza == 19) {
        std::memcpy(m_ultimaData, cache.sData, sizeof m_ultimaData);
        m_nUltimoGiorno = cache.nGiorno;
        m_bUltimaValida = true;
    }
}

void cLettoreLog::Aggiungi(const char* pDati, std::size_t nDim) {
    const char* p = pDati;
    const char* const fine = pDati + nDim;
    while (p < fine) {
        // CR alone ends a line too; the CR LF pair then leaves an empty
        // line between them, which counts for nothing.
        const char* nl = std::find_if(p, fine, [](char c) { return c == '\n' || c == '\r'; });
        if (nl == fine)
            nl = nullptr;
        const char* fineRiga = nl != nullptr ? nl : fine;
        const auto n = static_cast<std::size_t>(fineRiga - p);
        if (m_bTroppoLunga) {
            // Inside a line already found too long: drop up to its end.
        } else if (m_parziale.empty() && nl != nullptr) {
            if (n > kMaxRiga)
                ++m_riepilogo.nScartate;
            else
                Riga(std::string_view(p, n));
        } else if (m_parziale.size() + n > kMaxRiga) {
            m_parziale.clear();
            m_bTroppoLunga = true;
        } else {
            m_parziale.append(p, n);
            if (nl != nullptr) {
                Riga(m_parziale);
                m_parziale.clear();
            }
        }
        if (nl == nullptr)
            break;
        if (m_bTroppoLunga) {
            ++m_riepilogo.nScartate;
            m_bTroppoLunga = false;
        }
        p = nl + 1;
    }
}

void cLettoreLog::Fine() {
    if (m_bTroppoLunga) {
        ++m_riepilogo.nScartate;
        m_bTroppoLunga = false;
    } else if (!m_parziale.empty()) {
        Riga(m_parziale);
    }
    m_parziale.clear();
}

eStatoFile StatoDaErrore(const std::error_code& errore) {
    if (!errore)
        return eStatoFile::Letto;
    if (errore == std::errc::no_such_file_or_directory)
        return eStatoFile::Mancante;
    if (errore == std::errc::is_a_directory || errore == Piattaforma::ErroreFileSpeciale())
        return eStatoFile::NonRegolare;
    return eStatoFile::NonLeggibile;
}

cRiepilogoLog LeggiLog(const std::filesystem::path& percorso, const FnRisposta& suRisposta) {
    cLettoreLog lettore(suRisposta);
    try {
        // Only a regular file, and only what it held when opened: a FIFO or
        // a link to an endless device in its place would keep the reader
        // going for ever.
        Piattaforma::cFileLettura file;
        std::error_code ec;
        if (!file.Apri(percorso, ec)) {
            lettore.Riepilogo().stato = StatoDaErrore(ec);
            return lettore.Riepilogo();
        }
        lettore.Riepilogo().bAperto = true;
        lettore.Riepilogo().stato = eStatoFile::Letto;
        std::vector<char> blocco(1 << 20);
        std::size_t n = 0;
        while (file.Leggi(blocco.data(), blocco.size(), n, ec) && n > 0)
            lettore.Aggiungi(blocco.data(), n);
        if (ec)
            lettore.Riepilogo().stato = eStatoFile::NonLeggibile;
        lettore.Fine();
    } catch (...) {
        // A damaged or vanishing file gives what was read up to there.
    }
    return lettore.Riepilogo();
}

} // namespace ModLog
