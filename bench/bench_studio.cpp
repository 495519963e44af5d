// Study with each order of the set-up screen, by learners whose forgetting
// is not the model's, and what the model says about them.
//
// BM_Studio/F: family F of learners (0 spacing traces of the ACT-R kind,
// 1 exponential with half-lives that grow per right answer, 2 a learner
// who knows part of the bank from the start, 3 a fast store and a lasting
// one, held out to check what was changed on the first three) studies a
// bank of 3,198 questions (10 topics, the last a block of four languages,
// English chosen) for 30 days, one test of 40 questions a day, each test
// drawn by the extraction the trainer runs (ModEstrazione::Estrai), then
// rests 14 days. Every learner is drawn at random (ability, per-question
// difficulty, the family's own rates) and studies once with every order,
// from the same start.
//
// Counters, per family:
//  - vero_<order>_30, vero_<order>_44: the true expected exam score (70
//    questions drawn from the pool) on day 30 and day 44;
//  - logloss / calib for the model (studying with "Ripasso programmato")
//    and both baselines, days 1-7 and days 8-30 apart: every answer that
//    opens its question's day, predicted from the history built for that
//    test, as the trainer builds it (fit included);
//  - copertura: share of simulated exams (25 on each of days 1, 2, 3, 5,
//    7, 10, 14, 21, 30, 37, 44) whose score falls inside the 80% interval;
//    mae, bias: of the expected score against the true expected score; all three on the
//    days the estimate is shown (EvidenzaStima), esami_mostrati of them,
//    the first on day primo_giorno_mostrato; copertura_tutti, mae_tutti,
//    bias_tutti: the same on every day, shown or not;
//  - consolidata: share of questions labelled "consolidata" on days 14,
//    30 and 44 whose true recall a week later is at least 90%.
//
// ZEL7_STUDIO_ESAME=g: "Ripasso programmato" plans for an exam on day g,
// as when the candidate has entered the date (without it: 30 days ahead).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "bank/edizione.h"
#include "bank/linguebanco.h"
#include "bank/quesiti.h"
#include "bank/random.h"
#include "bank/sorter.h"
#include "estrazione/estrai.h"
#include "memoria/padronanza.h"
#include "memoria/storico.h"
#include "stats/recordbase.h"

using namespace ModMemoria;

namespace {

constexpr int kArgomenti = 10;
constexpr int kRisposte = 4;
constexpr int kGiorniStudio = 30;
constexpr int kGiorniRiposo = 14;
constexpr int kPerTest = 40;
constexpr int kTestAlGiorno = 1;
constexpr int kDomandeEsame = 70;
constexpr int kGiorno0 = 20000; // day number of day 0
constexpr const char* kLingua = "I"; // English
// Topic sizes; the last holds four languages of 217 questions each.
constexpr std::array<int, kArgomenti> kDimensioni = {420, 380, 350, 330, 310, 300, 290, 280, 270, 868};

// The bank as text: official numbers 1.. in topic order; the language
// block is numbered from the built-in table's first number on.
struct cBanco {
    cDocumento doc;
    std::vector<int> argomento; // by Codice
    std::vector<char> nelPool;  // by Codice: not excluded
    int nQuesiti = 0;
    int nPool = 0;
};

// Not const: the extraction marks the languages and clears the given
// answers of the bank it draws from, as in the trainer.
cBanco& Banco() {
    static cBanco banco = [] {
        cBanco b;
        std::string testo;
        for (int a = 1; a <= kArgomenti; ++a)
            testo += "AM:Argomento " + std::to_string(a) + "\r\n";
        testo += "NR:4\r\n";
        std::string tabella;
        int nCodice = 0;
        int nID = 1;
        for (int a = 1; a <= kArgomenti; ++a) {
            const int nDim = kDimensioni[static_cast<std::size_t>(a - 1)];
            if (a == kArgomenti)
                nID = Edizione::kPrimoIDLingue;
            for (int i = 0; i < nDim; ++i, ++nID) {
                ++nCodice;
                if (a == kArgomenti)
                    tabella += "IFST"[i * 4 / nDim];
                testo += "QI:" + std::to_string(nID) + "," + std::to_string(a) + ",0,1\r\nQD:d" +
                         std::to_string(nCodice) + "\r\nR1:a\r\nR2:b\r\nR3:c\r\nR4:e\r\n";
            }
        }
        b.doc.LoadFromBuffer(testo);
        b.doc.SetEdizione(cEdizione::Incorporata(tabella, kArgomenti));
        ModLingue::ApplicaLingue(b.doc.Quesiti(), kLingua, b.doc.Edizione());
        b.nQuesiti = nCodice;
        b.argomento.assign(static_cast<std::size_t>(nCodice) + 1, 0);
        b.nelPool.assign(static_cast<std::size_t>(nCodice) + 1, 0);
        for (const QuesitoPtr& q : b.doc.Quesiti()) {
            b.argomento[static_cast<std::size_t>(q->Codice)] = q->Argomento()->Codice;
            b.nelPool[static_cast<std::size_t>(q->Codice)] = q->Difficolta != 9;
            b.nPool += q->Difficolta != 9 ? 1 : 0;
        }
        return b;
    }();
    return banco;
}

// ---------------------------------------------------------------- learners

double Logistica(double x) {
    return 1 / (1 + std::exp(-x));
}

class cStudente {
public:
    virtual ~cStudente() = default;
    // True recall probability at time `t` (days, with fraction).
    virtual double Richiamo(int q, double t) const = 0;
    // An answer at time t, then the correct one shown.
    virtual void Impara(int q, double t, bool bRicordato, bool bEsatta) = 0;
    virtual std::unique_ptr<cStudente> Copia() const = 0;
};

// Activation from the sum of decaying traces, each decaying faster when
// laid while activation is high (spacing): m = ln sum (t - t_j)^-d_j,
// d_j = c e^m(t_j) + alpha; recall 1 / (1 + e^((tau - m) / s)).
class cActR : public cStudente {
public:
    cActR(std::mt19937_64& rng, double a, const std::vector<double>& b) {
        std::uniform_real_distribution<double> u(0, 1);
        m_c = 0.15 + 0.15 * u(rng);
        m_alfa = 0.15 + 0.15 * u(rng);
        m_s = 0.25 + 0.15 * u(rng);
        m_tau.resize(b.size());
        for (std::size_t q = 0; q < b.size(); ++q)
            m_tau[q] = -0.6 + b[q] - a;
        m_tracce.resize(b.size());
    }
    double Richiamo(int q, double t) const override {
        const double m = Attivazione(q, t);
        return Logistica((m - m_tau[static_cast<std::size_t>(q)]) / m_s);
    }
    void Impara(int q, double t, bool, bool) override {
        const double m = Attivazione(q, t);
        m_tracce[static_cast<std::size_t>(q)].push_back({t, m_c * std::exp(m) + m_alfa});
    }
    std::unique_ptr<cStudente> Copia() const override { return std::make_unique<cActR>(*this); }

private:
    double Attivazione(int q, double t) const {
        double s = 0;
        for (const auto& [tj, dj] : m_tracce[static_cast<std::size_t>(q)])
            s += std::pow(std::max(t - tj, 0.01), -dj);
        return s > 0 ? std::log(s) : -1e9;
    }
    double m_c = 0, m_alfa = 0, m_s = 0;
    std::vector<double> m_tau;
    std::vector<std::vector<std::pair<double, double>>> m_tracce;
};

// Exponential forgetting, R = 2^(-dt / h), with a half-life per question
// h = h0 e^(a - b) g^(right answers so far).
class cEsponenziale : public cStudente {
public:
    cEsponenziale(std::mt19937_64& rng, double a, const std::vector<double>& b) {
        std::uniform_real_distribution<double> u(0, 1);
        const double h0 = 1.0 + 4.0 * u(rng);
        m_crescita = 1.8 + 1.2 * u(rng);
        m_h.resize(b.size());
        for (std::size_t q = 0; q < b.size(); ++q)
            m_h[q] = h0 * std::exp(a - b[q]);
        m_ultimo.assign(b.size(), -1e9);
    }
    double Richiamo(int q, double t) const override {
        const auto i = static_cast<std::size_t>(q);
        return m_ultimo[i] < -1e8 ? 0.0 : std::exp2(-(t - m_ultimo[i]) / m_h[i]);
    }
    void Impara(int q, double t, bool, bool bEsatta) override {
        const auto i = static_cast<std::size_t>(q);
        if (bEsatta && m_ultimo[i] > -1e8)
            m_h[i] *= m_crescita;
        m_ultimo[i] = t;
    }
    std::unique_ptr<cStudente> Copia() const override { return std::make_unique<cEsponenziale>(*this); }

private:
    double m_crescita = 0;
    std::vector<double> m_h;
    std::vector<double> m_ultimo;
};

// Knows part of the bank from the start, with probability rising with
// ability minus difficulty (recall 0.97, kept); the rest is learnt with
// exponential forgetting whose stability grows most when a review comes
// near forgetting.
class cGiaNoto : public cStudente {
public:
    cGiaNoto(std::mt19937_64& rng, double a, const std::vector<double>& b) : m_a(a), m_b(b) {
        std::uniform_real_distribution<double> u(0, 1);
        const double k = -1.8 + 1.3 * u(rng);
        m_noto.resize(b.size());
        for (std::size_t q = 0; q < b.size(); ++q)
            m_noto[q] = u(rng) < Logistica(1.5 * (a - b[q]) + k);
        m_s.assign(b.size(), 0.0);
        m_ultimo.assign(b.size(), 0.0);
    }
    double Richiamo(int q, double t) const override {
        const auto i = static_cast<std::size_t>(q);
        if (m_noto[i])
            return 0.97;
        return m_s[i] <= 0 ? 0.0 : std::pow(0.9, (t - m_ultimo[i]) / m_s[i]);
    }
    void Impara(int q, double t, bool bRicordato, bool) override {
        const auto i = static_cast<std::size_t>(q);
        if (m_noto[i])
            return;
        const double e = std::exp(m_a - m_b[i]);
        const double R = Richiamo(q, t);
        if (m_s[i] > 0 && bRicordato)
            m_s[i] *= 1.0 + 2.0 * e * (1.0 - R) / 0.1;
        else
            m_s[i] = std::max(0.6 * e, 0.1 * m_s[i]);
        m_ultimo[i] = t;
    }
    std::unique_ptr<cStudente> Copia() const override { return std::make_unique<cGiaNoto>(*this); }

private:
    double m_a;
    std::vector<double> m_b;
    std::vector<char> m_noto;
    std::vector<double> m_s;
    std::vector<double> m_ultimo;
};

// Two stores: a fast trace that fades exponentially with a half-life of
// its own that study never lengthens, and a lasting store (recall 0.95 for
// good) that each study event reaches with a chance that grows with how
// much of the fast trace had faded (spacing) and with ability minus
// difficulty. Held out: no change to the model was tried on it.
class cDueMagazzini : public cStudente {
public:
    cDueMagazzini(std::mt19937_64& rng, double a, const std::vector<double>& b) {
        std::uniform_real_distribution<double> u(0, 1);
        const double h0 = 0.5 + 2.5 * u(rng);
        const double pi = 0.15 + 0.35 * u(rng);
        m_seme = rng();
        m_h.resize(b.size());
        m_pi.resize(b.size());
        for (std::size_t q = 0; q < b.size(); ++q) {
            m_h[q] = h0 * std::exp(a - b[q]);
            m_pi[q] = std::min(0.9, pi * std::exp(a - b[q]));
        }
        m_ultimo.assign(b.size(), -1e9);
        m_durevole.assign(b.size(), 0);
    }
    double Richiamo(int q, double t) const override {
        const auto i = static_cast<std::size_t>(q);
        if (m_durevole[i])
            return 0.95;
        return m_ultimo[i] < -1e8 ? 0.0 : std::exp2(-(t - m_ultimo[i]) / m_h[i]);
    }
    void Impara(int q, double t, bool, bool) override {
        const auto i = static_cast<std::size_t>(q);
        const double dSbiadito = 1.0 - Richiamo(q, t);
        // A draw fixed by learner, question and time, the same for every
        // order that studies that question at that moment.
        std::mt19937_64 r(m_seme ^ (static_cast<std::uint64_t>(q) * 0x9E3779B97F4A7C15ULL) ^
                          static_cast<std::uint64_t>(t * 1000));
        if (!m_durevole[i] && m_ultimo[i] > -1e8 &&
            std::uniform_real_distribution<double>(0, 1)(r) < m_pi[i] * dSbiadito)
            m_durevole[i] = 1;
        m_ultimo[i] = t;
    }
    std::unique_ptr<cStudente> Copia() const override { return std::make_unique<cDueMagazzini>(*this); }

private:
    std::uint64_t m_seme = 0;
    std::vector<double> m_h, m_pi, m_ultimo;
    std::vector<char> m_durevole;
};

std::unique_ptr<cStudente> NuovoStudente(int nFamiglia, std::mt19937_64& rng) {
    const cBanco& banco = Banco();
    std::normal_distribution<double> n(0, 1);
    const double a = 0.5 * n(rng);
    std::array<double, kArgomenti + 1> offset{};
    for (double& o : offset)
        o = 0.3 * n(rng);
    std::vector<double> b(static_cast<std::size_t>(banco.nQuesiti) + 1, 0.0);
    for (int q = 1; q <= banco.nQuesiti; ++q)
        b[static_cast<std::size_t>(q)] = 0.7 * n(rng) + offset[static_cast<std::size_t>(banco.argomento[static_cast<std::size_t>(q)])];
    switch (nFamiglia) {
    case 0:
        return std::make_unique<cActR>(rng, a, b);
    case 1:
        return std::make_unique<cEsponenziale>(rng, a, b);
    case 3:
        return std::make_unique<cDueMagazzini>(rng, a, b);
    default:
        return std::make_unique<cGiaNoto>(rng, a, b);
    }
}

double VeroEsame(const cStudente& s, double t) {
    const cBanco& banco = Banco();
    double somma = 0;
    for (int q = 1; q <= banco.nQuesiti; ++q)
        if (banco.nelPool[static_cast<std::size_t>(q)]) {
            const double R = s.Richiamo(q, t);
            somma += R + (1 - R) / kRisposte;
        }
    return somma * kDomandeEsame / banco.nPool;
}

// ---------------------------------------------------------------- orders

enum eOrdine { Casuale, PrimaErrate, MenoProposti, Gazzetta, SoloErrate, Esame, Ripasso, kOrdini };
constexpr std::array<const char*, kOrdini> kNomiOrdini = {
    "casuale", "prima_errate", "meno_proposti", "gazzetta", "solo_errate", "esame", "ripasso"};

// The statistics file of one learner, as the trainer keeps it.
class cStatistiche {
public:
    explicit cStatistiche(const std::string& nome) {
        m_percorso = std::filesystem::temp_directory_path() /
                     ("zel7_bench_studio_" + std::to_string(std::random_device{}()) + nome);
        m_base.CreateNew(m_percorso);
    }
    ~cStatistiche() {
        m_base.CloseRecordBase();
        std::error_code ec;
        std::filesystem::remove(m_percorso, ec);
    }
    cRecordBase& Base() { return m_base; }
    void Risposta(int q, bool bEsatta) {
        cRecordSpec r = m_base.ReadRecord(q);
        ++r.nVisualizzate;
        if (bEsatta) {
            ++r.nEsatte;
        } else {
            ++r.nSbagliate;
            r.bnUltimoEsito = 2;
        }
        m_base.WriteRecord(q, r);
    }

private:
    std::filesystem::path m_percorso;
    cRecordBase m_base;
};

// One test of `kPerTest` drawn with order `o` by the extraction the
// trainer runs (ModEstrazione::Estrai), with this learner's statistics and,
// for "Ripasso programmato", the history `storico` as it stands today.
std::vector<int> Estrai(eOrdine o, cStatistiche& stat, const cStorico* storico, int nOggi,
                        int& nProssimoID) {
    cBanco& banco = Banco();
    ModEstrazione::cImpostazioniTest scelte;
    scelte.sArea = kLingua;
    scelte.nOrdine = static_cast<int>(o);
    scelte.nNumero = kPerTest;
    scelte.bDontMixAnswers = true; // the learner does not see the letters
    // Each official-order test goes on from where the last one stopped.
    scelte.nIDIniziale = o == Gazzetta ? nProssimoID : 0;
    ModEstrazione::cContesto contesto;
    contesto.pStatistiche = &stat.Base();
    // One quota of any topic: the first 40 of a random exam.
    contesto.quote = {cSetEsame{0, 0, kDomandeEsame}};
    contesto.nOggi = nOggi;
    // ZEL7_STUDIO_ESAME=g: the candidate entered the exam date, day g.
    static const int nGiornoEsame = [] {
        const char* e = std::getenv("ZEL7_STUDIO_ESAME");
        return e != nullptr ? kGiorno0 + std::atoi(e) : 0;
    }();
    contesto.nGiornoEsame = nGiornoEsame;
    if (storico != nullptr)
        contesto.storico = [storico](const cDocumento&, const cRecordBase*) { return *storico; };
    ModEstrazione::cEsito esito = ModEstrazione::Estrai(banco.doc, scelte, contesto);
    if (o == Gazzetta && esito.quesiti.Count() < kPerTest) {
        nProssimoID = 1;
        scelte.nIDIniziale = 0;
        scelte.nNumero = kPerTest;
        esito = ModEstrazione::Estrai(banco.doc, scelte, contesto);
    }
    std::vector<int> codici;
    for (const QuesitoPtr& q : esito.quesiti) {
        if (o == Gazzetta)
            nProssimoID = q->IDGazzetta + 1;
        if (q->Difficolta == 9)
            continue;
        codici.push_back(q->Codice);
    }
    return codici;
}

// ---------------------------------------------------------------- figures

struct cCalibrazione {
    std::array<double, 10> somma{}, esatte{}, n{};
    double dLogLoss = 0, nTot = 0;
    void Aggiungi(double p, bool bEsatta) {
        p = std::clamp(p, 1e-6, 1 - 1e-6);
        const int k = std::min(9, static_cast<int>(p * 10));
        somma[static_cast<std::size_t>(k)] += p;
        esatte[static_cast<std::size_t>(k)] += bEsatta ? 1 : 0;
        n[static_cast<std::size_t>(k)] += 1;
        dLogLoss -= std::log(bEsatta ? p : 1 - p);
        nTot += 1;
    }
    double LogLoss() const { return nTot > 0 ? dLogLoss / nTot : 0; }
    double Errore() const {
        double e = 0;
        for (std::size_t k = 0; k < 10; ++k)
            e += std::abs(somma[k] - esatte[k]);
        return nTot > 0 ? e / nTot : 0;
    }
};

struct cFigure {
    std::array<double, kOrdini> vero30{}, vero44{};
    std::array<cCalibrazione, 2> modello, quesito, globale; // days 1-7, 8-30
    // On the days the estimate is shown (EvidenzaStima: an exam's worth of
    // questions answered).
    double nEsami = 0, nDentro = 0, dErroreAss = 0, dScarto = 0, dAmpiezza = 0;
    // On every day, shown or not, for comparison.
    double nEsamiTutti = 0, dErroreAssTutti = 0, dScartoTutti = 0, nDentroTutti = 0;
    int nPrimoGiornoMostrato = 1000; // the first day an estimate is shown, any learner
    double nConsolidate = 0, nConsolidateVere = 0;
    double nRisposteRipasso = 0, nNuoveRipasso = 0;
    int nStudenti = 0;
};

constexpr int kEsamiPerStima = 25;
constexpr std::array<int, 11> kGiorniStima = {1, 2, 3, 5, 7, 10, 14, 21, 30, 37, 44};

// ZEL7_STUDIO_DETTAGLI set: every estimate (with the fitted weights),
// every question labelled "consolidata" (with its history), every
// review measured (answers so far, days since the last, prediction,
// outcome) and, on "K" lines, every answer measured with its day, its
// kind (answers so far, days since the last, whether the last day's
// answers were all right; -1 at first sight), prediction and outcome, on
// stderr: what the calibration counters are made of.
const bool bDettagli = std::getenv("ZEL7_STUDIO_DETTAGLI") != nullptr;

// ZEL7_STUDIO_GUADAGNI set: for every test of "Ripasso programmato",
// "Casuale" and new questions first, the gain the model expects of the
// chosen reviews, the chosen new questions and the questions left out (the
// ten best reviews by the model, ten new ones at random), against the gain
// the learner truly gets (the learner copied, the answer given in
// expectation over its outcomes, true recall compared on the horizon day
// and on day 44), and the mean days since the last answer of the reviews;
// and, on day 30, the model's predictions of second answers by gap. Summed
// per family, on stderr.
const bool bGuadagni = std::getenv("ZEL7_STUDIO_GUADAGNI") != nullptr;

// True exam value (right-answer probability) of question q on day tH after
// an answer at tOra, less without it, in expectation over the outcome.
double VeroGuadagno(const cStudente& st, int q, double tOra, double tH) {
    const auto esatta = [&](const cStudente& s) {
        const double R = s.Richiamo(q, tH);
        return R + (1 - R) / kRisposte;
    };
    const double dPrima = esatta(st);
    const double R = st.Richiamo(q, tOra);
    const std::array<std::array<double, 3>, 3> esiti = {
        {{R, 1, 1}, {(1 - R) / kRisposte, 0, 1}, {(1 - R) * (kRisposte - 1) / kRisposte, 0, 0}}};
    double dDopo = 0;
    for (const auto& [p, ric, es] : esiti) {
        if (p <= 0)
            continue;
        std::unique_ptr<cStudente> c = st.Copia();
        c->Impara(q, tOra, ric > 0, es > 0);
        dDopo += p * esatta(*c);
    }
    return dDopo - dPrima;
}

struct cSommaGuadagni {
    // kinds: 0 chosen reviews, 1 chosen new, 2 best rejected reviews,
    // 3 rejected new; per kind: count, model gain, true gain on the horizon
    // day, true gain on day 44.
    std::array<std::array<double, 4>, 4> v{};
    double dIntervalli = 0; // days since the last answer, chosen reviews
};
std::array<std::array<cSommaGuadagni, 7>, 4> sommeGuadagni;

// Second answers (the day after a question's first answer day), predicted
// by the model as fitted now from the first answer alone, by gap.
std::array<std::array<std::array<double, 3>, 6>, 4> seconde{};
void SecondeRisposte(int nFamiglia, const cStorico& storico, const std::vector<cEvento>& eventi) {
    const cModello& m = storico.Modello();
    const cBanco& banco = Banco();
    std::vector<int> primo(static_cast<std::size_t>(banco.nQuesiti) + 1, 0);
    std::vector<char> esattoPrimo(primo.size(), 1);
    std::vector<int> secondo(primo.size(), 0);
    std::vector<char> esattoSecondo(primo.size(), 1);
    for (const cEvento& e : eventi) {
        const auto i = static_cast<std::size_t>(e.nCodice);
        if (primo[i] == 0 || primo[i] == e.nGiorno) {
            primo[i] = e.nGiorno;
            esattoPrimo[i] = esattoPrimo[i] && e.bEsatta;
        } else if (secondo[i] == 0 || secondo[i] == e.nGiorno) {
            if (secondo[i] == 0)
                esattoSecondo[i] = e.bEsatta; // the first answer of that day
            secondo[i] = e.nGiorno;
        }
    }
    for (std::size_t i = 1; i < primo.size(); ++i) {
        if (secondo[i] == 0)
            continue;
        cStatoMemoria s;
        m.Aggiorna(s, primo[i], esattoPrimo[i] != 0);
        const int t = secondo[i] - primo[i];
        const int k = t <= 1 ? 0 : t <= 3 ? 1 : t <= 7 ? 2 : t <= 14 ? 3 : 4;
        for (int kk : {k, 5}) {
            auto& r = seconde[static_cast<std::size_t>(nFamiglia)][static_cast<std::size_t>(kk)];
            r[0] += 1;
            r[1] += m.ProbabilitaEsatta(s, secondo[i]);
            r[2] += esattoSecondo[i] ? 1 : 0;
        }
    }
}

void MisuraGuadagni(int nFamiglia, int nOrdine, const cStudente& st, const cStorico& storico,
                    int nOggi, double tOra, const std::vector<int>& scelte) {
    // A draw of its own: the learner's answers must not depend on it.
    std::mt19937_64 rng(static_cast<std::uint64_t>(nOggi) * 7919 +
                        static_cast<std::uint64_t>(nFamiglia));
    const cBanco& banco = Banco();
    const int g = nOggi - kGiorno0;
    const int nOrizzonte = nOggi + kOrizzontePredefinito;
    std::vector<char> scelta(static_cast<std::size_t>(banco.nQuesiti) + 1, 0);
    for (int q : scelte)
        scelta[static_cast<std::size_t>(q)] = 1;
    std::vector<std::pair<double, int>> ripassi;
    std::vector<int> nuove;
    for (int q = 1; q <= banco.nQuesiti; ++q) {
        if (!banco.nelPool[static_cast<std::size_t>(q)] || scelta[static_cast<std::size_t>(q)])
            continue;
        if (storico.Risposto(q))
            ripassi.emplace_back(GuadagnoAtteso(storico, q, nOggi, nOrizzonte), q);
        else
            nuove.push_back(q);
    }
    std::sort(ripassi.rbegin(), ripassi.rend());
    std::shuffle(nuove.begin(), nuove.end(), rng);
    cSommaGuadagni& s =
        sommeGuadagni[static_cast<std::size_t>(nFamiglia)][static_cast<std::size_t>(nOrdine)];
    const auto aggiungi = [&](int k, int q) {
        auto& r = s.v[static_cast<std::size_t>(k)];
        r[0] += 1;
        r[1] += GuadagnoAtteso(storico, q, nOggi, nOrizzonte);
        r[2] += VeroGuadagno(st, q, tOra, g + kOrizzontePredefinito);
        r[3] += VeroGuadagno(st, q, tOra, kGiorniStudio + kGiorniRiposo);
    };
    for (int q : scelte) {
        aggiungi(storico.Risposto(q) ? 0 : 1, q);
        if (storico.Risposto(q))
            s.dIntervalli += nOggi - storico.Quesito(q)->stato.nUltimoGiorno;
    }
    for (std::size_t i = 0; i < ripassi.size() && i < 10; ++i)
        aggiungi(2, ripassi[i].second);
    for (std::size_t i = 0; i < nuove.size() && i < 10; ++i)
        aggiungi(3, nuove[i]);
}

// A draw in [0, 1) fixed by learner, question, test and purpose: the same
// for every order that asks that question in that test. Orders then differ
// by what they ask, not by which draw an answer happened to get; with one
// stream of draws, one question asked differently on one day gave every
// later answer another draw, and the mean of 12 learners moved by up to 0.4
// points for a change of the order's keys in the last digit.
double Sorteggio(std::uint64_t nSeme, int q, int nTest, int nScopo) {
    std::uint64_t x = nSeme * 0x9E3779B97F4A7C15ULL ^ (static_cast<std::uint64_t>(q) << 24) ^
                      (static_cast<std::uint64_t>(nTest) << 4) ^ static_cast<std::uint64_t>(nScopo);
    // splitmix64's finaliser.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) * 0x1.0p-53;
}

void StudiaUno(int nFamiglia, std::uint64_t nSeme, cFigure& f) {
    std::mt19937_64 rngStudente(nSeme);
    const std::unique_ptr<cStudente> inizio = NuovoStudente(nFamiglia, rngStudente);
    const cBanco& banco = Banco();
    for (int o = 0; o < kOrdini; ++o) {
        std::unique_ptr<cStudente> st = inizio->Copia();
        std::mt19937_64 rng(nSeme * 31 + 7);
        std::uniform_real_distribution<double> u(0, 1);
        cStatistiche stat(std::to_string(o));
        std::vector<cEvento> eventi;
        std::vector<int> esQ(static_cast<std::size_t>(banco.nQuesiti) + 1, 0);
        std::vector<int> nQ(esQ.size(), 0);
        std::vector<int> ultimoGiorno(esQ.size(), -1);
        std::vector<char> esitoUltimo(esQ.size(), 0); // the last day's answers all right
        double esG = 0, nG = 0;
        int nProssimoID = 1;
        const bool bMisura = o == Ripasso;
        std::size_t prossimaStima = 0;
        for (int g = 1; g <= kGiorniStudio + kGiorniRiposo; ++g) {
            const int nOggi = kGiorno0 + g;
            if (bMisura && prossimaStima < kGiorniStima.size() && kGiorniStima[prossimaStima] == g) {
                ++prossimaStima;
                const cStorico storico = StoricoDaEventi(eventi, banco.doc, nullptr, true);
                const cStimaEsame stima = StimaEsameOggi(banco.doc, storico, nOggi, kDomandeEsame);
                const double dVero = VeroEsame(*st, g);
                // Exams drawn: 70 questions of the pool, answered by the
                // truth. Several per estimate, so that the share inside the
                // interval measures the interval, not the luck of one draw.
                std::vector<int> pool;
                for (int q = 1; q <= banco.nQuesiti; ++q)
                    if (banco.nelPool[static_cast<std::size_t>(q)])
                        pool.push_back(q);
                int nDentroStima = 0;
                for (int e = 0; e < kEsamiPerStima; ++e) {
                    std::shuffle(pool.begin(), pool.end(), rng);
                    int nPunti = 0;
                    for (int i = 0; i < kDomandeEsame; ++i) {
                        const double R = st->Richiamo(pool[static_cast<std::size_t>(i)], g);
                        nPunti += u(rng) < R + (1 - R) / kRisposte ? 1 : 0;
                    }
                    nDentroStima += nPunti >= stima.nMinimo && nPunti <= stima.nMassimo ? 1 : 0;
                }
                const double bDentro = static_cast<double>(nDentroStima) / kEsamiPerStima;
                if (bDettagli) {
                    const cParametri& pp = storico.Modello().Parametri();
                    std::fprintf(stderr,
                                 "F%d g%d atteso %.2f vero %.2f [%d,%d] w0 %.2f w2 %.2f w8 %.2f "
                                 "w11 %.2f decadimento %.2f k %.3f\n",
                                 nFamiglia, g, stima.dAttese, dVero, stima.nMinimo, stima.nMassimo,
                                 pp.w[0], pp.w[2], pp.w[8], pp.w[11], pp.dDecadimento,
                                 pp.dConoscenzaIniziale);
                }
                f.nEsamiTutti += 1;
                f.nDentroTutti += bDentro;
                f.dErroreAssTutti += std::abs(stima.dAttese - dVero);
                f.dScartoTutti += stima.dAttese - dVero;
                if (EvidenzaStima(banco.doc, storico, kDomandeEsame).Sufficiente()) {
                    f.nEsami += 1;
                    f.nDentro += bDentro;
                    f.dErroreAss += std::abs(stima.dAttese - dVero);
                    f.dScarto += stima.dAttese - dVero;
                    f.dAmpiezza += stima.nMassimo - stima.nMinimo + 1;
                    if (g < f.nPrimoGiornoMostrato)
                        f.nPrimoGiornoMostrato = g;
                }
                if (g == 14 || g == 30 || g == 44) {
                    for (int q = 1; q <= banco.nQuesiti; ++q)
                        if (banco.nelPool[static_cast<std::size_t>(q)] && storico.Consolidata(q, nOggi)) {
                            f.nConsolidate += 1;
                            f.nConsolidateVere += st->Richiamo(q, g + 7) >= 0.9 ? 1 : 0;
                            if (bDettagli) {
                                const cMemoriaQuesito* mq = storico.Quesito(q);
                                std::fprintf(stderr,
                                             "C F%d g%d q%d vero %.3f modello %.3f S %.1f D %.1f "
                                             "esatte %d/%d:",
                                             nFamiglia, g, q, st->Richiamo(q, g + 7),
                                             storico.ProbabilitaRichiamo(q, nOggi + 7),
                                             mq->stato.dStabilita, mq->stato.dDifficolta, mq->nEsatte,
                                             mq->nRisposte);
                                for (const cEvento& e : eventi)
                                    if (e.nCodice == q)
                                        std::fprintf(stderr, " %d%c", e.nGiorno - kGiorno0,
                                                     e.bEsatta ? '+' : '-');
                                std::fprintf(stderr, "\n");
                            }
                        }
                }
            }
            if (g == kGiorniStudio)
                f.vero30[static_cast<std::size_t>(o)] += VeroEsame(*st, g + 0.99);
            if (g == kGiorniStudio + kGiorniRiposo)
                f.vero44[static_cast<std::size_t>(o)] += VeroEsame(*st, g);
            if (g > kGiorniStudio)
                continue;
            for (int t = 0; t < kTestAlGiorno; ++t) {
                const double dOra = g + 0.3 + 0.3 * t;
                std::unique_ptr<cStorico> storico;
                const bool bMisuraGuadagni =
                    bGuadagni && (o == Ripasso || o == Casuale || o == MenoProposti);
                if (o == Ripasso || bMisuraGuadagni)
                    storico = std::make_unique<cStorico>(
                        StoricoDaEventi(eventi, banco.doc, nullptr, true));
                const std::vector<int> scelte =
                    Estrai(static_cast<eOrdine>(o), stat, storico.get(), nOggi, nProssimoID);
                if (bMisuraGuadagni)
                    MisuraGuadagni(nFamiglia, o, *st, *storico, nOggi, dOra, scelte);
                if (bGuadagni && o == Ripasso && g == kGiorniStudio)
                    SecondeRisposte(nFamiglia, *storico, eventi);
                for (int q : scelte) {
                    const double R = st->Richiamo(q, dOra);
                    const int nTest = g * kTestAlGiorno + t;
                    const bool bRicordato = Sorteggio(nSeme, q, nTest, 0) < R;
                    const bool bEsatta =
                        bRicordato || Sorteggio(nSeme, q, nTest, 1) < 1.0 / kRisposte;
                    const auto i = static_cast<std::size_t>(q);
                    if (bMisura && ultimoGiorno[i] != g) {
                        const std::size_t k = g <= 7 ? 0 : 1;
                        f.modello[k].Aggiungi(storico->ProbabilitaEsatta(q, nOggi), bEsatta);
                        if (bDettagli && nQ[i] > 0)
                            std::fprintf(stderr, "R F%d n%d gap%d p %.4f y %d\n", nFamiglia, nQ[i],
                                         g - ultimoGiorno[i], storico->ProbabilitaEsatta(q, nOggi),
                                         bEsatta ? 1 : 0);
                        if (bDettagli)
                            std::fprintf(stderr, "K F%d g%d n%d gap%d prima%d p %.4f y %d\n",
                                         nFamiglia, g, nQ[i], nQ[i] > 0 ? g - ultimoGiorno[i] : 0,
                                         nQ[i] > 0 ? (esitoUltimo[i] ? 1 : 0) : -1,
                                         storico->ProbabilitaEsatta(q, nOggi), bEsatta ? 1 : 0);
                        f.quesito[k].Aggiungi((esQ[i] + 1.0) / (nQ[i] + 2.0), bEsatta);
                        f.globale[k].Aggiungi((esG + 1.0) / (nG + 2.0), bEsatta);
                    }
                    if (o == Ripasso) {
                        f.nRisposteRipasso += 1;
                        f.nNuoveRipasso += nQ[i] == 0 ? 1 : 0;
                    }
                    esitoUltimo[i] = ultimoGiorno[i] == g ? (esitoUltimo[i] && bEsatta) : bEsatta;
                    ultimoGiorno[i] = g;
                    eventi.push_back({nOggi, q, bEsatta});
                    stat.Risposta(q, bEsatta);
                    esQ[i] += bEsatta ? 1 : 0;
                    ++nQ[i];
                    esG += bEsatta ? 1 : 0;
                    ++nG;
                    st->Impara(q, dOra, bRicordato, bEsatta);
                }
            }
        }
    }
    ++f.nStudenti;
}

void BM_Studio(benchmark::State& state) {
    const int nFamiglia = static_cast<int>(state.range(0));
    // ZEL7_STUDIO_STUDENTI=n runs n learners per family instead, for a
    // quick look while changing the model.
    int nStudenti = static_cast<int>(state.range(1));
    if (const char* s = std::getenv("ZEL7_STUDIO_STUDENTI"); s != nullptr && std::atoi(s) > 0)
        nStudenti = std::atoi(s);
    // The product's draws repeat from run to run.
    std::uint64_t nSemeEstrazione = 1;
    cRandom::Shared().SetSeedSource([&nSemeEstrazione] { return nSemeEstrazione++; });
    cFigure f;
    for (auto _ : state) {
        f = cFigure{};
        for (int s = 0; s < nStudenti; ++s)
            StudiaUno(nFamiglia, 1000003ULL * static_cast<std::uint64_t>(nFamiglia + 1) + s, f);
    }
    cRandom::Shared().SetSeedSource({});
    if (bGuadagni) {
        static constexpr std::array<const char*, 4> kTipi = {
            "ripassi scelti", "nuove scelte", "ripassi scartati (i migliori)", "nuove scartate"};
        static constexpr std::array<const char*, 6> kGap = {"1",    "2-3", "4-7",
                                                            "8-14", "15+", "tutte"};
        for (std::size_t k = 0; k < 6; ++k) {
            const auto& r = seconde[static_cast<std::size_t>(nFamiglia)][k];
            if (r[0] > 0)
                std::fprintf(stderr,
                             "S F%d seconde risposte dopo %-5s giorni: n %5.0f previste %.3f "
                             "vere %.3f\n",
                             nFamiglia, kGap[k], r[0], r[1] / r[0], r[2] / r[0]);
        }
        for (int o : {Casuale, MenoProposti, Ripasso}) {
            const cSommaGuadagni& sg =
                sommeGuadagni[static_cast<std::size_t>(nFamiglia)][static_cast<std::size_t>(o)];
            for (std::size_t k = 0; k < 4; ++k) {
                const auto& r = sg.v[k];
                if (r[0] > 0)
                    std::fprintf(stderr,
                                 "G F%d %-14s %-30s n %6.0f modello %.4f vero_orizzonte %.4f "
                                 "vero_g44 %.4f\n",
                                 nFamiglia, kNomiOrdini[static_cast<std::size_t>(o)], kTipi[k],
                                 r[0], r[1] / r[0], r[2] / r[0], r[3] / r[0]);
            }
            if (sg.v[0][0] > 0)
                std::fprintf(stderr, "G F%d %-14s intervallo medio dei ripassi %.1f giorni\n",
                             nFamiglia, kNomiOrdini[static_cast<std::size_t>(o)],
                             sg.dIntervalli / sg.v[0][0]);
        }
    }
    for (int o = 0; o < kOrdini; ++o) {
        state.counters[std::string("vero30_") + kNomiOrdini[static_cast<std::size_t>(o)]] =
            f.vero30[static_cast<std::size_t>(o)] / f.nStudenti;
        state.counters[std::string("vero44_") + kNomiOrdini[static_cast<std::size_t>(o)]] =
            f.vero44[static_cast<std::size_t>(o)] / f.nStudenti;
    }
    for (std::size_t k = 0; k < 2; ++k) {
        const std::string s = k == 0 ? "_g1_7" : "_g8_30";
        state.counters["logloss_modello" + s] = f.modello[k].LogLoss();
        state.counters["logloss_quesito" + s] = f.quesito[k].LogLoss();
        state.counters["logloss_globale" + s] = f.globale[k].LogLoss();
        state.counters["calib_modello" + s] = f.modello[k].Errore();
        state.counters["calib_quesito" + s] = f.quesito[k].Errore();
        state.counters["calib_globale" + s] = f.globale[k].Errore();
    }
    state.counters["copertura"] = f.nDentro / f.nEsami;
    state.counters["mae"] = f.dErroreAss / f.nEsami;
    state.counters["bias"] = f.dScarto / f.nEsami;
    state.counters["esami_mostrati"] = f.nEsami / f.nEsamiTutti;
    state.counters["primo_giorno_mostrato"] = f.nPrimoGiornoMostrato;
    state.counters["mae_tutti"] = f.dErroreAssTutti / f.nEsamiTutti;
    state.counters["bias_tutti"] = f.dScartoTutti / f.nEsamiTutti;
    state.counters["copertura_tutti"] = f.nDentroTutti / f.nEsamiTutti;
    state.counters["ampiezza"] = f.dAmpiezza / f.nEsami;
    state.counters["consolidata_vera"] = f.nConsolidate > 0 ? f.nConsolidateVere / f.nConsolidate : 0;
    state.counters["nuove_ripasso"] = f.nNuoveRipasso / f.nRisposteRipasso;
    state.counters["consolidate"] = f.nConsolidate / f.nStudenti;
}
BENCHMARK(BM_Studio)
    ->ArgsProduct({{0, 1, 2, 3}, {24}})
    ->ArgNames({"famiglia", "studenti"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
