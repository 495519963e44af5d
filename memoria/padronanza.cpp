#include "memoria/padronanza.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <cstdint>
#include <iterator>

#include "bank/documento.h"
#include "bank/quesiti.h"
#include "stats/recordbase.h"

namespace ModMemoria {

namespace {

int MassimoCodice(const cDocumento& doc) {
    int n = 0;
    for (const QuesitoPtr& q : doc.Quesiti())
        n = std::max(n, q->Codice);
    return n;
}

std::vector<cConteggio> Conteggi(const cRecordBase* pBase, int nQuesiti) {
    std::vector<cConteggio> conteggi;
    if (pBase == nullptr || !pBase->Initialized() || nQuesiti < 1)
        return conteggi;
    try {
        const std::vector<cRecordSpec> r = pBase->ReadRecords(1, nQuesiti);
        conteggi.resize(static_cast<std::size_t>(nQuesiti) + 1);
        for (std::size_t i = 0; i < r.size() && i + 1 < conteggi.size(); ++i)
            conteggi[i + 1] = cConteggio{r[i].nEsatte, r[i].nSbagliate};
    } catch (...) {
        // Unreadable counters are no counters: the log alone decides.
        conteggi.clear();
    }
    return conteggi;
}

} // namespace

cStorico StoricoDaEventi(const std::vector<cEvento>& eventi, const cDocumento& doc,
                         const cRecordBase* pBase, bool bAdatta) {
    return StoricoDaEventi(eventi, doc, Conteggi(pBase, MassimoCodice(doc)), bAdatta);
}

cStorico StoricoDaEventi(const std::vector<cEvento>& eventi, const cDocumento& doc,
                         const std::vector<cConteggio>& conteggi, bool bAdatta) {
    const int nQuesiti = MassimoCodice(doc);
    const int nRisposte = doc.NumRisposte();
    const cParametri parametri =
        bAdatta ? AdattaParametri(eventi, nQuesiti, nRisposte) : cParametri{};
    cStorico storico(nRisposte, parametri);
    storico.Costruisci(eventi, nQuesiti, conteggi);
    return storico;
}

int MassimoCodiceBanco(const cDocumento& doc) {
    return MassimoCodice(doc);
}

std::string TestoLettura(const cLettura& l) {
    std::string s;
    const auto riga = [&s](const std::string& t) { s += t + "\r\n"; };
    const auto file = [&](ModLog::eStatoFile stato, const char* nome) {
        if (stato == ModLog::eStatoFile::NonRegolare)
            riga(std::string(nome) + " non \xE8 un file regolare (una cartella, un dispositivo o "
                                     "una pipe): ignorato.");
        else if (stato == ModLog::eStatoFile::NonLeggibile)
            riga(std::string(nome) + " presente ma non leggibile: ignorato.");
    };
    file(l.registro, "Il registro delle risposte");
    file(l.statistiche, "Il file delle statistiche");
    if (l.nFuture > 0)
        riga("Lasciate fuori " + std::to_string(l.nFuture) +
             (l.nFuture == 1 ? " risposta datata" : " risposte datate") +
             " dopo oggi (orologio del computer sbagliato?).");
    if (l.nPrimaEstrazione > 0)
        riga("Lasciate fuori " + std::to_string(l.nPrimaEstrazione) +
             (l.nPrimaEstrazione == 1 ? " risposta datata" : " risposte datate") +
             " prima del primo test del registro.");
    if (l.nRigheIlleggibili > 0)
        riga("Ignorate " + std::to_string(l.nRigheIlleggibili) +
             (l.nRigheIlleggibili == 1 ? " riga illeggibile" : " righe illeggibili") +
             " del registro.");
    if (l.nStatisticheGuaste > 0)
        riga("Ignorati " + std::to_string(l.nStatisticheGuaste) +
             (l.nStatisticheGuaste == 1 ? " record guasto" : " record guasti") +
             " delle statistiche.");
    return s;
}

cEvidenzaStima EvidenzaStima(const cDocumento& doc, const cStorico& storico, int nDomandeEsame) {
    cEvidenzaStima e;
    int nPool = 0;
    for (const QuesitoPtr& q : doc.Quesiti()) {
        if (q->Difficolta == 9)
            continue;
        ++nPool;
        if (storico.Risposto(q->Codice))
            ++e.nRisposti;
    }
    e.nServono = std::min(nPool, std::max(nDomandeEsame, 0));
    return e;
}

std::string TestoStimaNonDisponibile(const cEvidenzaStima& e) {
    return "non ancora disponibile: servono risposte ad almeno " + std::to_string(e.nServono) +
           (e.nServono == 1 ? " quesito, tanti" : " quesiti diversi, tanti") +
           " quanti ne ha l'esame (finora " + std::to_string(e.nRisposti) + ").";
}

cStimaEsame StimaEsameOggi(const cDocumento& doc, const cStorico& storico, int nOggi,
                           int nDomandeEsame) {
    std::vector<double> r;
    r.reserve(static_cast<std::size_t>(doc.Quesiti().Count()));
    for (const QuesitoPtr& q : doc.Quesiti())
        if (!q->Escluso())
            r.push_back(storico.ProbabilitaRichiamo(q->Codice, nOggi));
    return StimaEsameIncerta(r, storico, nDomandeEsame);
}

cStimaEsame StimaGiornoEsame(const cDocumento& doc, const cStorico& storico, int nOggi,
                             int nGiornoEsame, int nDomandeEsame) {
    constexpr int kGiorniRitmo = 14;
    constexpr int kGiorniMassimi = 366;
    std::int64_t nRecenti = 0;
    for (auto it = storico.risposteGiorno.lower_bound(nOggi - kGiorniRitmo + 1);
         it != storico.risposteGiorno.end() && it->first <= nOggi; ++it)
        nRecenti += it->second;
    const auto nAlGiorno = static_cast<std::size_t>(std::llround(static_cast<double>(nRecenti) / kGiorniRitmo));
    cStorico futuro = storico;
    std::vector<int> pool;
    for (const QuesitoPtr& q : doc.Quesiti())
        if (!q->Escluso())
            pool.push_back(q->Codice);
    std::vector<std::pair<double, int>> guadagni;
    const int nUltimo = std::min(nGiornoEsame - 1, nOggi + kGiorniMassimi);
    for (int g = nOggi + 1; g <= nUltimo && nAlGiorno > 0; ++g) {
        guadagni.clear();
        for (int c : pool)
            guadagni.emplace_back(GuadagnoAtteso(futuro, c, g, nGiornoEsame), c);
        const std::size_t n = std::min(nAlGiorno, guadagni.size());
        std::nth_element(guadagni.begin(), guadagni.begin() + static_cast<std::ptrdiff_t>(n) - 1,
                         guadagni.end(), std::greater<>());
        for (std::size_t i = 0; i < n; ++i)
            futuro.SimulaRisposta(guadagni[i].second, g);
    }
    return StimaEsameOggi(doc, futuro, nGiornoEsame, nDomandeEsame);
}

std::string TestoProssimoPasso(const cPadronanza& p) {
    std::vector<std::string> parti;
    const auto errori = [](int n) { return n == 1 ? std::string("1 errore") : std::to_string(n) + " errori"; };
    if (p.nDaRiprendere > 0)
        parti.push_back((p.nDaRiprendere == 1 ? "torna " : "tornano ") + errori(p.nDaRiprendere) +
                        " di oggi nel prossimo \xABRipasso programmato\xBB");
    if (p.nErroriDomani > 0)
        parti.push_back((p.nErroriDomani == 1 ? "domani torna " : "domani tornano ") +
                        errori(p.nErroriDomani));
    if (p.nArgomentoDebole >= 0) {
        const cFiguraPadronanza& f = p.argomenti[static_cast<std::size_t>(p.nArgomentoDebole)];
        parti.push_back("l'argomento pi\xF9 debole \xE8 " + f.sTitolo + " (" +
                        std::to_string(f.nEsatte) + " su " + std::to_string(f.nRisposte) + ")");
    }
    if (parti.empty())
        return "Comincia con \xABRipasso programmato\xBB: i quesiti nuovi vengono da tutti gli "
               "argomenti.";
    std::string s;
    for (const std::string& parte : parti)
        s += (s.empty() ? "" : "; ") + parte;
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s + '.';
}

cStimaEsame StimaEsameIncerta(const std::vector<double>& richiami, const cStorico& storico,
                              int nDomandeEsame) {
    // Gauss-Hermite nodes and weights for a standard normal: five points
    // integrate the shift's effect exactly enough for whole scores.
    constexpr double kNodi[] = {-2.856970013872806, -1.355626179974266, 0.0, 1.355626179974266,
                                2.856970013872806};
    constexpr double kPesi[] = {0.011257411327721, 0.222075922005613, 0.533333333333333,
                                0.222075922005613, 0.011257411327721};
    const cModello& m = storico.Modello();
    const double k = m.Parametri().dConoscenzaIniziale;
    const auto logit = [](double x) {
        x = std::clamp(x, 1e-9, 1 - 1e-9);
        return std::log(x / (1 - x));
    };
    // The prior's spread is cut at 0 and 1; a common shift brings the
    // nodes' mean back to k, or near 0 the cut would add to the estimate
    // what the first answers never showed.
    const double sk = storico.dIncertezzaPrior;
    const auto mediaNodi = [&](double d) {
        double m = 0;
        for (std::size_t n = 0; n < std::size(kNodi); ++n)
            m += kPesi[n] * std::clamp(k + d + kNodi[n] * sk, 0.0, 1.0);
        return m;
    };
    double dBasso = -1, dAlto = 1;
    for (int i = 0; i < 50; ++i) {
        const double d = (dBasso + dAlto) / 2;
        (mediaNodi(d) < k ? dBasso : dAlto) = d;
    }
    const double dSposta = (dBasso + dAlto) / 2;
    std::vector<double> miscela;
    std::vector<double> p(richiami.size());
    for (std::size_t n = 0; n < std::size(kNodi); ++n) {
        const double z = kNodi[n];
        const double kz = std::clamp(k + dSposta + z * sk, 0.0, 1.0);
        for (std::size_t i = 0; i < richiami.size(); ++i) {
            double r = richiami[i];
            if (r < 0)
                r = kz;
            else if (r > 0 && r < 1)
                r = 1 / (1 + std::exp(-(logit(r) + z * storico.dIncertezzaModello)));
            p[i] = m.ConIndovinare(r);
        }
        const std::vector<double> d = DistribuzioneEsame(p, nDomandeEsame);
        if (miscela.empty())
            miscela.assign(d.size(), 0.0);
        for (std::size_t j = 0; j < d.size() && j < miscela.size(); ++j)
            miscela[j] += kPesi[n] * d[j];
    }
    return StimaDaDistribuzione(miscela);
}

double GuadagnoAtteso(const cStorico& storico, int nCodice, int nOggi, int nOrizzonte) {
    const cModello& m = storico.Modello();
    const cMemoriaQuesito* q = storico.Quesito(nCodice);
    if (q == nullptr || !q->stato.bRisposto) {
        // Never answered (or known only from its counts, undated): what is
        // known of it now is old knowledge, and an answer does not make it
        // any less lasting. What an answer adds is the memory laid by the
        // correct answer shown, where the question was not known: as after
        // a first wrong answer.
        const double r = storico.ProbabilitaRichiamo(nCodice, nOggi);
        const double k = r >= 0 ? r : m.Parametri().dConoscenzaIniziale;
        cStatoMemoria appresa;
        m.Aggiorna(appresa, nOggi, false);
        return (1 - k) * (m.ProbabilitaEsatta(appresa, nOrizzonte) - m.Indovinare());
    }
    const cStatoMemoria& s = q->stato;
    const double dPrima = m.ProbabilitaEsatta(s, nOrizzonte);
    const double dOra = m.ProbabilitaEsatta(s, nOggi);
    cStatoMemoria esatta = s;
    cStatoMemoria errata = s;
    m.Aggiorna(esatta, nOggi, true);
    m.Aggiorna(errata, nOggi, false);
    const double dDopo = dOra * m.ProbabilitaEsatta(esatta, nOrizzonte) +
                         (1 - dOra) * m.ProbabilitaEsatta(errata, nOrizzonte);
    return dDopo - dPrima;
}

cPadronanza CalcolaPadronanza(const cDocumento& doc, const cStorico& storico, int nOggi,
                              int nDomandeEsame) {
    cPadronanza r;
    for (const ArgomentoPtr& a : doc.Argomenti())
        r.argomenti.push_back(cFiguraPadronanza{a->Descrizione});
    for (const QuesitoPtr& q : doc.Quesiti()) {
        if (q->Escluso() || !q->Argomento())
            continue;
        const int i = q->Argomento()->Codice - 1;
        if (i < 0 || i >= static_cast<int>(r.argomenti.size()))
            continue;
        cFiguraPadronanza& f = r.argomenti[static_cast<std::size_t>(i)];
        ++f.nQuesiti;
        if (const cMemoriaQuesito* m = storico.Quesito(q->Codice)) {
            f.nRisposte += m->nRisposte;
            f.nEsatte += m->nEsatte;
            if (storico.DaRiprendere(q->Codice, nOggi))
                ++r.nDaRiprendere;
            if (m->stato.bRisposto && !m->bUltimaEsatta && storico.Dovuta(q->Codice, nOggi + 1))
                ++r.nErroriDomani;
        }
        if (!storico.Risposto(q->Codice))
            ++f.nNuove;
        else if (storico.Consolidata(q->Codice, nOggi))
            ++f.nConsolidate;
        else
            ++f.nInApprendimento;
        if (storico.Dovuta(q->Codice, nOggi)) {
            ++f.nDaRipassare;
            ++r.nDaRipassare;
        }
    }
    // The weakest topic: the lowest share right, with enough answers for
    // the share to mean something (a few, or every topic with any).
    double dPeggiore = 2;
    for (std::size_t i = 0; i < r.argomenti.size(); ++i) {
        const cFiguraPadronanza& f = r.argomenti[i];
        if (f.nRisposte < 1)
            continue;
        // Two pseudo-answers at one half keep one unlucky answer from
        // naming a topic.
        const double d = (f.nEsatte + 1.0) / (f.nRisposte + 2.0);
        if (d < dPeggiore) {
            dPeggiore = d;
            r.nArgomentoDebole = static_cast<int>(i);
        }
    }
    r.esame = StimaEsameOggi(doc, storico, nOggi, nDomandeEsame);
    r.evidenza = EvidenzaStima(doc, storico, nDomandeEsame);
    return r;
}

int DaRipassareOggi(const cQuesiti& quesiti, const cStorico& storico, int nOggi) {
    int n = 0;
    for (const QuesitoPtr& q : quesiti)
        if (!q->Escluso() && storico.Dovuta(q->Codice, nOggi))
            ++n;
    return n;
}

std::vector<double> PesiEsame(const cQuesiti& quesiti, const std::vector<cSetEsame>& quote) {
    if (quote.empty())
        return {};
    int nMax = 0;
    for (const QuesitoPtr& q : quesiti)
        nMax = std::max(nMax, q->Codice);
    // The chance that each question is already in the exam.
    std::vector<double> preso(static_cast<std::size_t>(std::max(nMax, 0)) + 1, 0.0);
    std::vector<std::size_t> ammessi;
    for (const cSetEsame& quota : quote) {
        // The quota's own rule, as the exam simulation applies it.
        cEsaSorter regola;
        regola.SetEsame = &quota;
        ammessi.clear();
        double dLiberi = 0;
        for (const QuesitoPtr& q : quesiti) {
            if (q->Escluso() || q->Codice < 0 || regola.GetOrder(*q) == kSkip)
                continue;
            const auto c = static_cast<std::size_t>(q->Codice);
            ammessi.push_back(c);
            dLiberi += 1.0 - preso[c];
        }
        if (dLiberi <= 0 || quota.NumeroDomande <= 0)
            continue;
        // A random order of the quota's questions, the first NumeroDomande
        // not yet taken: each free one is drawn with the same chance.
        const double p = std::min(1.0, quota.NumeroDomande / dLiberi);
        for (std::size_t c : ammessi)
            preso[c] += (1.0 - preso[c]) * p;
    }
    return preso;
}

namespace {

// A fixed scramble of a question's code: the order in which a topic's new
// questions come, different from bank order and the same on every call.
std::uint32_t Mescola(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

} // namespace

void cRipassoSorter::Inizia(const cQuesiti& oQuesiti) {
    m_chiavi.clear();
    const int nOrizzonte =
        m_nGiornoEsame > m_nOggi ? m_nGiornoEsame : m_nOggi + kOrizzontePredefinito;
    const auto peso = [&](int nCodice) {
        return nCodice >= 0 && static_cast<std::size_t>(nCodice) < pesi.size()
                   ? pesi[static_cast<std::size_t>(nCodice)]
                   : 1.0;
    };
    struct cVoce {
        int nCodice;
        int nArgomento;
        double dGuadagno;
        bool bNuova;
        double dTurno = 0; // new questions: when the topic's turn comes
    };
    std::vector<cVoce> voci;
    int nMax = 0;
    std::vector<double> pesoArgomento;
    for (const QuesitoPtr& q : oQuesiti) {
        if (q->Escluso())
            continue;
        const int a = q->Argomento() ? std::max(0, q->Argomento()->Codice) : 0;
        if (static_cast<std::size_t>(a) >= pesoArgomento.size())
            pesoArgomento.resize(static_cast<std::size_t>(a) + 1, 0.0);
        pesoArgomento[static_cast<std::size_t>(a)] += peso(q->Codice);
        nMax = std::max(nMax, q->Codice);
        const bool bNuova = !m_storico.Risposto(q->Codice);
        voci.push_back({q->Codice, a,
                        peso(q->Codice) * GuadagnoAtteso(m_storico, q->Codice, m_nOggi, nOrizzonte),
                        bNuova});
    }
    // New questions take turns across the topics: the r-th of a topic
    // comes at (r + 1/2) / weight of the topic, so heavier topics come more
    // often and none waits for another to be exhausted.
    std::vector<cVoce*> nuove;
    for (cVoce& v : voci)
        if (v.bNuova)
            nuove.push_back(&v);
    std::sort(nuove.begin(), nuove.end(), [](const cVoce* a, const cVoce* b) {
        const auto ha = Mescola(static_cast<std::uint32_t>(a->nCodice));
        const auto hb = Mescola(static_cast<std::uint32_t>(b->nCodice));
        return ha != hb ? ha < hb : a->nCodice < b->nCodice;
    });
    // Each new question's gain is that of an average new one: their order
    // is the topics' turns, not one topic's questions before another's.
    double dPesoNuove = 0;
    int nPesate = 0;
    for (const cVoce* v : nuove)
        if (peso(v->nCodice) > 0) {
            dPesoNuove += peso(v->nCodice);
            ++nPesate;
        }
    for (cVoce* v : nuove)
        if (peso(v->nCodice) > 0)
            v->dGuadagno *= dPesoNuove / nPesate / peso(v->nCodice);
    std::vector<int> rango(pesoArgomento.size(), 0);
    for (cVoce* v : nuove) {
        const double w = pesoArgomento[static_cast<std::size_t>(v->nArgomento)];
        v->dTurno = w > 0 ? (rango[static_cast<std::size_t>(v->nArgomento)]++ + 0.5) / w : 1e300;
    }
    std::stable_sort(nuove.begin(), nuove.end(),
                     [](const cVoce* a, const cVoce* b) { return a->dTurno < b->dTurno; });

    // The order by gain: largest first, new questions in their turns.
    double dMassimo = 0;
    for (const cVoce& v : voci)
        dMassimo = std::max(dMassimo, v.dGuadagno);
    std::vector<std::int64_t> turnoNuova(voci.size(), 0);
    for (std::size_t i = 0; i < nuove.size(); ++i)
        turnoNuova[static_cast<std::size_t>(nuove[i] - voci.data())] = static_cast<std::int64_t>(i);
    std::vector<std::size_t> perGuadagno, sonde, riprendere;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const cVoce& v = voci[i];
        if (m_storico.DaRiprendere(v.nCodice, m_nOggi)) {
            riprendere.push_back(i);
            continue;
        }
        perGuadagno.push_back(i);
        const cMemoriaQuesito* q = m_storico.Quesito(v.nCodice);
        if (q != nullptr && q->stato.bRisposto && peso(v.nCodice) > 0 &&
            m_nOggi - q->stato.nUltimoGiorno >= kGiorniSonda)
            sonde.push_back(i);
    }
    // Equal gains (reviews with the same history) fall to a fixed scramble
    // of the codes, not to bank order.
    const auto perMescola = [&](std::size_t a, std::size_t b) {
        const auto ha = Mescola(static_cast<std::uint32_t>(voci[a].nCodice));
        const auto hb = Mescola(static_cast<std::uint32_t>(voci[b].nCodice));
        return ha != hb ? ha < hb : voci[a].nCodice < voci[b].nCodice;
    };
    // the gain as a share of the largest, in six digits
    std::vector<long> quote(voci.size(), 0);
    if (dMassimo > 0)
        for (std::size_t i = 0; i < voci.size(); ++i)
            quote[i] = std::lround(std::clamp(voci[i].dGuadagno / dMassimo, 0.0, 1.0) * 999999);
    std::sort(perGuadagno.begin(), perGuadagno.end(), [&](std::size_t a, std::size_t b) {
        if (quote[a] != quote[b])
            return quote[a] > quote[b];
        if (turnoNuova[a] != turnoNuova[b])
            return turnoNuova[a] < turnoNuova[b];
        return perMescola(a, b);
    });
    // Probes: questions seen on one day only first (what a first sight is
    // worth weeks later is what the fit knows least), then the longest gap
    // up to the horizon; a longer one says no more about the exam day.
    const int nGiorniOrizzonte = nOrizzonte - m_nOggi;
    std::sort(sonde.begin(), sonde.end(), [&](std::size_t a, std::size_t b) {
        const cMemoriaQuesito& qa = *m_storico.Quesito(voci[a].nCodice);
        const cMemoriaQuesito& qb = *m_storico.Quesito(voci[b].nCodice);
        const bool ua = qa.nGiorni <= 1, ub = qb.nGiorni <= 1;
        if (ua != ub)
            return ua;
        const int ga = std::min(m_nOggi - qa.stato.nUltimoGiorno, nGiorniOrizzonte);
        const int gb = std::min(m_nOggi - qb.stato.nUltimoGiorno, nGiorniOrizzonte);
        if (ga != gb)
            return ga > gb;
        return perMescola(a, b);
    });
    // Every kSondaOgni-th place of the test, counted from its start, goes
    // to the next probe; the others to the next by gain.
    m_chiavi.assign(static_cast<std::size_t>(nMax) + 1, std::string());
    std::vector<char> posto(voci.size(), 0);
    std::size_t iGuadagno = 0, iSonda = 0;
    std::int64_t nPosto = static_cast<std::int64_t>(riprendere.size());
    const auto prossima = [&](const std::vector<std::size_t>& lista, std::size_t& i) -> std::ptrdiff_t {
        while (i < lista.size() && posto[lista[i]])
            ++i;
        return i < lista.size() ? static_cast<std::ptrdiff_t>(lista[i]) : -1;
    };
    for (;;) {
        std::ptrdiff_t k = -1;
        if (nPosto % kSondaOgni == kSondaOgni - 1)
            k = prossima(sonde, iSonda);
        if (k < 0)
            k = prossima(perGuadagno, iGuadagno);
        if (k < 0)
            break;
        posto[static_cast<std::size_t>(k)] = 1;
        m_chiavi[static_cast<std::size_t>(voci[static_cast<std::size_t>(k)].nCodice)] =
            ChiaveOrdine(1, std::min<std::int64_t>(nPosto, 9999999));
        ++nPosto;
    }
    for (std::size_t i : riprendere)
        m_chiavi[static_cast<std::size_t>(voci[i].nCodice)] = ChiaveOrdine(0, 0);
}

void cRipassoSorter::Finisci() {
    m_chiavi.clear();
}

std::string cRipassoSorter::GetOrder(const cQuesito& q) {
    if (q.Escluso())
        return kSkip;
    if (q.Codice >= 0 && static_cast<std::size_t>(q.Codice) < m_chiavi.size() &&
        !m_chiavi[static_cast<std::size_t>(q.Codice)].empty())
        return m_chiavi[static_cast<std::size_t>(q.Codice)];
    // Not prepared by Inizia (a caller that asks for one key): its gain
    // alone.
    const int nOrizzonte =
        m_nGiornoEsame > m_nOggi ? m_nGiornoEsame : m_nOggi + kOrizzontePredefinito;
    if (m_storico.DaRiprendere(q.Codice, m_nOggi))
        return ChiaveOrdine(0, 0);
    const double d = std::clamp(GuadagnoAtteso(m_storico, q.Codice, m_nOggi, nOrizzonte), 0.0, 1.0);
    return ChiaveOrdine(1000000 + (999999 - std::lround(d * 999999)), 0);
}

} // namespace ModMemoria
