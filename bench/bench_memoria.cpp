// The memory model against synthetic learners, and its speed.
//
// BM_Simulazione: learners whose true forgetting is known (and is not the
// model's own: exponential instead of a power curve, per-learner ability
// and per-question difficulty) study a 500-question, 4-answer bank for
// 120 days and guess when they do not know. Before each answer the model,
// and two baselines, predict it:
//  - the question's own right-rate so far, (right + 1) / (answers + 2);
//  - the user's global right-rate so far, the same way.
// Figures (as counters): log loss of each, calibration error (10 equal bins
// of the prediction, |mean prediction - right share| weighted by answers;
// the unweighted mean over non-empty bins too), and on days 30, 60, 90 and
// 120 a simulated exam of 70 random questions: the share whose true score
// falls inside the model's 80% interval. The model runs with the published
// weights ("modello") and fitted to the history so far every 15 days
// ("adattato"); both also without the guess floor, to show what it brings.
//
// The other benchmarks time the exact exam distribution, the history built
// from a million answers in memory and from a million-line log file with a
// 10,000-question bank, and the fit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "memoria/esame.h"
#include "memoria/modello.h"
#include "memoria/padronanza.h"
#include "memoria/storico.h"

using namespace ModMemoria;

namespace {

constexpr int kQuesiti = 500;
constexpr int kRisposte = 4;
constexpr int kGiorni = 120;
constexpr int kPerSessione = 50;
constexpr double kProbStudio = 0.7;
constexpr std::array<int, 4> kGiorniEsame = {30, 60, 90, 120};
constexpr int kDomandeEsame = 70;

// A learner's true memory of one question.
struct cVero {
    bool bVisto = false;
    double dS = 0;      // days until recall falls to 90% (exponential curve)
    int nUltimo = 0;
};

struct cStudente {
    double a = 0;                  // ability
    std::vector<double> b;         // difficulty per question
    std::vector<cVero> memoria;
};

double RichiamoVero(const cVero& v, int nGiorno) {
    if (v.dS <= 0)
        return 0;
    return std::pow(0.9, (nGiorno - v.nUltimo) / v.dS);
}

// What the learner does with the feedback after an answer.
void ImparaVero(cVero& v, double a, double b, int nGiorno, bool bRicordato, double R) {
    const double e = std::exp(a - b);
    if (bRicordato) {
        // Spacing effect: a review near forgetting strengthens most.
        v.dS *= 1.0 + 2.0 * e * (1.0 - R) / 0.1;
    } else {
        // Relearnt from the shown answer; a little of an old memory stays.
        v.dS = std::max(0.6 * e, 0.1 * v.dS);
    }
    v.bVisto = true;
    v.nUltimo = nGiorno;
}

struct cCalibrazione {
    std::array<double, 10> somma{}, esatte{}, n{};
    double dLogLoss = 0;
    double nTot = 0;
    void Aggiungi(double p, bool bEsatta) {
        p = std::min(1 - 1e-6, std::max(1e-6, p));
        const int k = std::min(9, static_cast<int>(p * 10));
        somma[k] += p;
        esatte[k] += bEsatta ? 1 : 0;
        n[k] += 1;
        dLogLoss -= bEsatta ? std::log(p) : std::log(1 - p);
        nTot += 1;
    }
    double LogLoss() const { return dLogLoss / nTot; }
    double ErrorePesato() const {
        double e = 0;
        for (int k = 0; k < 10; ++k)
            if (n[k] > 0)
                e += std::abs(somma[k] - esatte[k]);
        return e / nTot;
    }
    double ErroreMedio() const {
        double e = 0;
        int bins = 0;
        for (int k = 0; k < 10; ++k)
            if (n[k] > 0) {
                e += std::abs(somma[k] / n[k] - esatte[k] / n[k]);
                ++bins;
            }
        return e / bins;
    }
};

struct cRisultato {
    cCalibrazione modello, adattato, senzaIndovinare, adattatoSenza, perQuesito, globale;
    int nEsami = 0;
    int nDentro = 0;
    int nDentroAdattato = 0;
    double dAttesoAdattato = 0;
    double dAmpiezza = 0;
    double dAtteso = 0, dVero = 0;
};

// The model as the trainer runs it, fed one answer at a time. `nRisposteModello`
// 0 turns the guess floor off (the ablation).
struct cModelloInLinea {
    int nRisposte;
    cParametri parametri;
    cModello modello;
    std::vector<cStatoMemoria> stati;
    double nPrime = 0, nPrimeEsatte = 0;
    explicit cModelloInLinea(int n) : nRisposte(n), modello(n), stati(kQuesiti) {}
    void AggiornaPrior() {
        cParametri p = parametri;
        p.dConoscenzaIniziale =
            ConoscenzaDaPrimeRisposte(nPrime, nPrimeEsatte, modello.Indovinare(),
                                      cParametri{}.dConoscenzaIniziale);
        modello = cModello(nRisposte, p);
    }
    // Fits the weights to the history so far and replays it with them.
    void Adatta(const std::vector<cEvento>& eventi) {
        parametri = AdattaParametri(eventi, kQuesiti, nRisposte, parametri);
        cStorico storico(nRisposte, parametri);
        storico.Costruisci(eventi, kQuesiti);
        for (int q = 0; q < kQuesiti; ++q)
            stati[q] = storico.Quesiti()[q + 1].stato;
        AggiornaPrior();
    }
    double Prevedi(int q, int g) const { return modello.ProbabilitaEsatta(stati[q], g); }
    void Registra(int q, int g, bool bEsatta) {
        if (!stati[q].bRisposto) {
            ++nPrime;
            nPrimeEsatte += bEsatta ? 1 : 0;
        }
        modello.Aggiorna(stati[q], g, bEsatta);
    }
};

cRisultato Simula(int nStudenti, unsigned nSeme) {
    std::mt19937_64 rng(nSeme);
    std::normal_distribution<double> normale(0, 1);
    std::uniform_real_distribution<double> uniforme(0, 1);
    cRisultato r;
    std::vector<int> ordine(kQuesiti);
    std::iota(ordine.begin(), ordine.end(), 0);

    for (int s = 0; s < nStudenti; ++s) {
        cStudente st;
        st.a = 0.4 * normale(rng);
        const double dGiaNote = 0.05 + 0.35 * uniforme(rng);
        st.b.resize(kQuesiti);
        st.memoria.assign(kQuesiti, cVero{});
        for (int q = 0; q < kQuesiti; ++q) {
            st.b[q] = 0.6 * normale(rng);
            if (uniforme(rng) < dGiaNote)
                st.memoria[q] = cVero{false, 200.0 * std::exp(st.a - st.b[q]), 0};
        }
        cModelloInLinea conIndovinare(kRisposte), senza(0), adattato(kRisposte), adattatoSenza(0);
        std::vector<cEvento> eventi;
        std::vector<int> esQ(kQuesiti, 0), nQ(kQuesiti, 0);
        double esG = 0, nG = 0;
        std::size_t prossimoEsame = 0;

        for (int g = 1; g <= kGiorni; ++g) {
            conIndovinare.AggiornaPrior();
            senza.AggiornaPrior();
            adattato.AggiornaPrior();
            adattatoSenza.AggiornaPrior();
            // The trainer refits on every start; here every 15 days is enough.
            if (g % 15 == 0) {
                adattato.Adatta(eventi);
                adattatoSenza.Adatta(eventi);
            }
            if (prossimoEsame < kGiorniEsame.size() && g == kGiorniEsame[prossimoEsame]) {
                ++prossimoEsame;
                std::vector<double> p(kQuesiti);
                for (int q = 0; q < kQuesiti; ++q)
                    p[q] = conIndovinare.Prevedi(q, g);
                const cStimaEsame stima = StimaEsame(p, kDomandeEsame);
                for (int q = 0; q < kQuesiti; ++q)
                    p[q] = adattato.Prevedi(q, g);
                const cStimaEsame stimaAdattata = StimaEsame(p, kDomandeEsame);
                std::shuffle(ordine.begin(), ordine.end(), rng);
                int punteggio = 0;
                for (int i = 0; i < kDomandeEsame; ++i) {
                    const double R = RichiamoVero(st.memoria[ordine[i]], g);
                    punteggio += uniforme(rng) < R + (1 - R) / kRisposte ? 1 : 0;
                }
                ++r.nEsami;
                r.nDentro += punteggio >= stima.nMinimo && punteggio <= stima.nMassimo ? 1 : 0;
                r.nDentroAdattato +=
                    punteggio >= stimaAdattata.nMinimo && punteggio <= stimaAdattata.nMassimo ? 1 : 0;
                r.dAttesoAdattato += stimaAdattata.dAttese;
                r.dAmpiezza += stima.nMassimo - stima.nMinimo + 1;
                r.dAtteso += stima.dAttese;
                r.dVero += punteggio;
            }
            if (uniforme(rng) >= kProbStudio)
                continue;
            std::shuffle(ordine.begin(), ordine.end(), rng);
            for (int i = 0; i < kPerSessione; ++i) {
                const int q = ordine[i];
                cVero& v = st.memoria[q];
                const double R = RichiamoVero(v, g);
                const bool bRicordato = uniforme(rng) < R;
                const bool bEsatta = bRicordato || uniforme(rng) < 1.0 / kRisposte;

                r.modello.Aggiungi(conIndovinare.Prevedi(q, g), bEsatta);
                r.senzaIndovinare.Aggiungi(senza.Prevedi(q, g), bEsatta);
                r.adattato.Aggiungi(adattato.Prevedi(q, g), bEsatta);
                r.adattatoSenza.Aggiungi(adattatoSenza.Prevedi(q, g), bEsatta);
                r.perQuesito.Aggiungi((esQ[q] + 1.0) / (nQ[q] + 2.0), bEsatta);
                r.globale.Aggiungi((esG + 1.0) / (nG + 2.0), bEsatta);

                conIndovinare.Registra(q, g, bEsatta);
                senza.Registra(q, g, bEsatta);
                adattato.Registra(q, g, bEsatta);
                adattatoSenza.Registra(q, g, bEsatta);
                eventi.push_back(cEvento{g, q + 1, bEsatta});
                esQ[q] += bEsatta ? 1 : 0;
                ++nQ[q];
                esG += bEsatta ? 1 : 0;
                ++nG;
                ImparaVero(v, st.a, st.b[q], g, bRicordato, R);
            }
        }
    }
    return r;
}

void BM_Simulazione(benchmark::State& state) {
    cRisultato r;
    for (auto _ : state)
        r = Simula(static_cast<int>(state.range(0)), 20261213);
    state.counters["logloss_modello"] = r.modello.LogLoss();
    state.counters["logloss_adattato"] = r.adattato.LogLoss();
    state.counters["calib_adattato"] = r.adattato.ErrorePesato();
    state.counters["calib_adattato_bin"] = r.adattato.ErroreMedio();
    state.counters["copertura_adattato"] = static_cast<double>(r.nDentroAdattato) / r.nEsami;
    state.counters["esame_atteso_adattato"] = r.dAttesoAdattato / r.nEsami;
    state.counters["logloss_adattato_senza_indovinare"] = r.adattatoSenza.LogLoss();
    state.counters["calib_adattato_senza_indovinare"] = r.adattatoSenza.ErrorePesato();
    state.counters["logloss_senza_indovinare"] = r.senzaIndovinare.LogLoss();
    state.counters["logloss_quesito"] = r.perQuesito.LogLoss();
    state.counters["logloss_globale"] = r.globale.LogLoss();
    state.counters["calib_modello"] = r.modello.ErrorePesato();
    state.counters["calib_modello_bin"] = r.modello.ErroreMedio();
    state.counters["calib_senza_indovinare"] = r.senzaIndovinare.ErrorePesato();
    state.counters["calib_quesito"] = r.perQuesito.ErrorePesato();
    state.counters["calib_globale"] = r.globale.ErrorePesato();
    state.counters["copertura_esame"] = static_cast<double>(r.nDentro) / r.nEsami;
    state.counters["ampiezza_intervallo"] = r.dAmpiezza / r.nEsami;
    state.counters["esami"] = r.nEsami;
    state.counters["esame_atteso"] = r.dAtteso / r.nEsami;
    state.counters["esame_vero"] = r.dVero / r.nEsami;
    if (std::getenv("ZEL7_BIN")) {
        for (int k = 0; k < 10; ++k)
            std::fprintf(stderr, "bin %d n=%.0f pred=%.3f obs=%.3f\n", k, r.modello.n[k],
                         r.modello.somma[k] / r.modello.n[k], r.modello.esatte[k] / r.modello.n[k]);
    }
    state.counters["risposte"] = r.modello.nTot;
}
BENCHMARK(BM_Simulazione)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DistribuzioneEsame(benchmark::State& state) {
    std::vector<double> p(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = 0.25 + 0.75 * static_cast<double>(i % 97) / 96.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(StimaEsame(p, kDomandeEsame));
}
BENCHMARK(BM_DistribuzioneEsame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A million answers over a 10,000-question bank, a year of days.
std::vector<cEvento> MilioneDiRisposte() {
    std::mt19937 rng(7);
    std::vector<cEvento> eventi(1000000);
    for (std::size_t i = 0; i < eventi.size(); ++i)
        eventi[i] = cEvento{static_cast<int>(20000 + i * 365 / eventi.size()),
                            static_cast<int>(rng() % 10000) + 1, rng() % 3 != 0};
    return eventi;
}

void BM_Storico(benchmark::State& state) {
    const std::vector<cEvento> eventi = MilioneDiRisposte();
    for (auto _ : state) {
        cStorico s(kRisposte);
        s.Costruisci(eventi, 10000);
        benchmark::DoNotOptimize(s.Quesiti().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(eventi.size()));
}
BENCHMARK(BM_Storico)->Unit(benchmark::kMillisecond);

// The fit on the same history (whole histories of every k-th question,
// about 30,000 answers).
void BM_Adatta(benchmark::State& state) {
    const std::vector<cEvento> eventi = MilioneDiRisposte();
    for (auto _ : state)
        benchmark::DoNotOptimize(AdattaParametri(eventi, 10000, kRisposte));
}
BENCHMARK(BM_Adatta)->Unit(benchmark::kMillisecond);

// What the trainer does: a log of a million lines read from its file into
// the history of a 10,000-question bank, in one pass; with and without the
// fit. The log: answer lines over a year, an extraction line every 30.
class cLogMilione {
public:
    cLogMilione() {
        m_cartella = std::filesystem::temp_directory_path() /
                     ("zel7_bench_memoria_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_cartella);
        std::mt19937 rng(11);
        std::string testo;
        testo.reserve(32 << 20);
        int a = 2025, m = 1, g = 1;
        for (int i = 0; i < 1000000; ++i) {
            if (i % 2740 == 2739 && ++g > 28) {
                g = 1;
                if (++m > 12) {
                    m = 1;
                    ++a;
                }
            }
            char riga[128];
            if (i % 30 == 0)
                std::snprintf(riga, sizeof riga, "DOM:%02d/%02d/%04d 10:00:00|1|zel7.dat|0|30|False|True|0|0|1\r\n",
                              g, m, a);
            else
                std::snprintf(riga, sizeof riga, "DOM:%02d/%02d/%04d 10:%02d:%02d|%u|%u\r\n", g, m, a,
                              i % 60, (i / 60) % 60, static_cast<unsigned>(rng() % 10000 + 1), rng() % 3 != 0 ? 1u : 0u);
            testo += riga;
        }
        std::ofstream(m_cartella / "zel7.log", std::ios::binary) << testo;
        std::string banco;
        for (int t = 1; t <= 10; ++t)
            banco += "AM:Argomento " + std::to_string(t) + "\r\n";
        for (int q = 1; q <= 10000; ++q)
            banco += "QI:" + std::to_string(q) + "," + std::to_string(q % 10 + 1) +
                     ",0,1\r\nQD:d\r\nR1:a\r\nR2:b\r\nR3:c\r\nR4:e\r\n";
        m_doc.LoadFromBuffer(banco);
    }
    ~cLogMilione() {
        std::error_code ec;
        std::filesystem::remove_all(m_cartella, ec);
    }
    std::filesystem::path Log() const { return m_cartella / "zel7.log"; }
    const cDocumento& Documento() const { return m_doc; }

private:
    std::filesystem::path m_cartella;
    cDocumento m_doc;
};

const cLogMilione& LogMilione() {
    static const cLogMilione log;
    return log;
}

void BM_StoricoDaLog(benchmark::State& state) {
    const cLogMilione& l = LogMilione();
    const bool bAdatta = state.range(0) != 0;
    for (auto _ : state) {
        const cStorico s = LeggiStorico(l.Log(), l.Documento(), nullptr, bAdatta);
        benchmark::DoNotOptimize(s.nEventi);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_StoricoDaLog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
