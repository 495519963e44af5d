// The core on synthetic banks of 5,000 and 200,000 questions: loading a bank
// file, decoding and converting every text, ordering with and without
// statistics, and the official-number range.
// Aims: loading at 200 MB/s of bank file or more; ordering the 200,000
// question bank with statistics in under a quarter of a second.

#include "tools/bancotool.h"
#include "bank/documento.h"
#include "bank/encoding.h"
#include "bank/quesiti.h"
#include "stats/recordbase.h"
#include "bank/sorter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kArgomenti = 10;

// One folder for the whole run, removed at exit.
class Cartella {
public:
    Cartella() {
        // A random name, taken only if nobody has it; owner-only.
        std::random_device rd;
        for (int tentativo = 0; tentativo < 100 && m_path.empty(); ++tentativo) {
            const fs::path p = fs::temp_directory_path() / ("zel7-bench-" + std::to_string(rd()));
            std::error_code ec;
            if (fs::create_directory(p, ec)) {
                fs::permissions(p, fs::perms::owner_all, ec);
                m_path = p;
            }
        }
        if (m_path.empty())
            throw std::runtime_error("no temporary folder for the benchmark");
    }
    // ZEL7_BENCH_TIENI=1 keeps the banks, to time the programs on them.
    ~Cartella() {
        if (const char* tieni = std::getenv("ZEL7_BENCH_TIENI"); tieni && *tieni == '1') {
            std::fprintf(stderr, "banchi conservati in %s\n", m_path.string().c_str());
            return;
        }
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

const fs::path& Temp() {
    static Cartella cartella;
    return cartella.Path();
}

// Texts of the lengths of real questions (about 120 characters) and answers
// (about 40), with accented letters and some of the markup the display
// converts.
std::string Testo(std::mt19937& gen, std::size_t lunghezza) {
    static const std::string parole[] = {"Costituzione",
                                         "articolo",
                                         "della",
                                         "legge",
                                         "Parlamento",
                                         "regione",
                                         "\xE8",
                                         "pu\xF2",
                                         "comune",
                                         "<u>non</u>",
                                         "&amp;",
                                         "citt\xE0",
                                         "decreto",
                                         "Repubblica",
                                         "il",
                                         "ai sensi",
                                         "Presidente",
                                         "\x93"
                                         "norma\x94",
                                         "entro",
                                         "giorni"};
    std::uniform_int_distribution<std::size_t> scelta(0, std::size(parole) - 1);
    std::string s;
    while (s.size() < lunghezza) {
        s += parole[scelta(gen)];
        s += ' ';
    }
    return s;
}

// Writes (once per size) a scrambled bank of `n` questions and returns its
// path. Ten topics; official numbers follow the bank order.
const fs::path& Banco(int n) {
    static std::map<int, fs::path> fatti;
    if (const auto it = fatti.find(n); it != fatti.end())
        return it->second;
    std::mt19937 gen(static_cast<unsigned>(n));
    std::string b;
    b.reserve(static_cast<std::size_t>(n) * 520);
    for (int t = 1; t <= kArgomenti; ++t)
        b += "AM:Argomento " + std::to_string(t) + "\r\n";
    for (int i = 1; i <= n; ++i) {
        const int argomento = (i - 1) * kArgomenti / n + 1;
        const int difficolta = i % 50 == 0 ? 9 : i % 4;
        b += "QI:" + std::to_string(i) + "," + std::to_string(argomento) + "," +
             std::to_string(difficolta) + "," + std::to_string(i % 4 + 1) + "\r\n";
        b += "QD:" + ModEncoding::CodificaTesto(Testo(gen, 120)) + "\r\n";
        for (int r = 1; r <= 4; ++r)
            b +=
                "R" + std::to_string(r) + ":" + ModEncoding::CodificaTesto(Testo(gen, 40)) + "\r\n";
    }
    const fs::path path = Temp() / ("banco" + std::to_string(n) + ".dat");
    std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
    return fatti.emplace(n, path).first->second;
}

// A loaded bank per size, shared by the benchmarks that do not load.
const cDocumento& Documento(int n) {
    static std::map<int, std::unique_ptr<cDocumento>> fatti;
    auto& doc = fatti[n];
    if (!doc) {
        doc = std::make_unique<cDocumento>();
        doc->LoadFromText(Banco(n));
    }
    return *doc;
}

// A statistics file for the bank of `n` questions as a user builds it over
// time: a third of the questions seen, one in ten of those marked wrong.
const fs::path& Statistiche(int n) {
    static std::map<int, fs::path> fatti;
    if (const auto it = fatti.find(n); it != fatti.end())
        return it->second;
    const fs::path path = Temp() / ("banco" + std::to_string(n) + ".dat.rec");
    Documento(n).InitializeRecordBase(path);
    cRecordBase base;
    if (!base.OpenExisting(path))
        throw std::runtime_error("cannot open " + path.string());
    std::mt19937 gen(42);
    for (int c = 1; c <= n; ++c) {
        if (gen() % 3 != 0)
            continue;
        cRecordSpec r;
        r.nVisualizzate = static_cast<int>(gen() % 20) + 1;
        r.nSbagliate = static_cast<int>(gen() % static_cast<unsigned>(r.nVisualizzate + 1));
        r.nEsatte = r.nVisualizzate - r.nSbagliate;
        r.bnUltimoEsito = gen() % 10 == 0 ? 2 : (r.nSbagliate > 0 ? 1 : 0);
        base.WriteRecord(c, r);
    }
    return fatti.emplace(n, path).first->second;
}

void BM_LoadFromText(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const fs::path& path = Banco(n);
    const auto bytes = static_cast<std::int64_t>(fs::file_size(path));
    for (auto _ : state) {
        auto doc = std::make_unique<cDocumento>();
        doc->LoadFromText(path);
        benchmark::DoNotOptimize(doc->Quesiti().Count());
        // Releasing the bank is not loading it.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_DecodificaEConverti(benchmark::State& state) {
    const cDocumento& doc = Documento(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t caratteri = 0;
        for (const auto& q : doc.Quesiti()) {
            caratteri += q->VisualDescrizione().size();
            for (int r = 1; r <= doc.NumRisposte(); ++r)
                caratteri += q->VisualRisposta(r).size();
        }
        benchmark::DoNotOptimize(caratteri);
    }
    state.SetItemsProcessed(state.iterations() * doc.Quesiti().Count() * (1 + doc.NumRisposte()));
}

// The display conversion alone, of every decoded text of the bank: the
// one-pass form and the step-by-step form it replaced.
template <std::string (*Converti)(std::string_view, bool, bool)>
void Conversione(benchmark::State& state) {
    const cDocumento& doc = Documento(static_cast<int>(state.range(0)));
    std::vector<std::string> testi;
    for (const auto& q : doc.Quesiti()) {
        testi.push_back(ModEncoding::DecodificaTesto(q->Descrizione));
        for (int r = 1; r <= doc.NumRisposte(); ++r)
            testi.push_back(ModEncoding::DecodificaTesto(q->Risposta(r)));
    }
    for (auto _ : state) {
        std::size_t caratteri = 0;
        for (const std::string& t : testi)
            caratteri += Converti(t, true, false).size();
        benchmark::DoNotOptimize(caratteri);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(testi.size()));
}
void BM_FormattaTesto(benchmark::State& state) { Conversione<ModEncoding::FormattaTesto>(state); }
void BM_FormattaTestoPassoPasso(benchmark::State& state) {
    Conversione<ModEncoding::FormattaTestoPassoPasso>(state);
}

// What "quorvia-bank check" does before printing: load the bank and check
// every question and text.
void BM_Controlla(benchmark::State& state) {
    const fs::path& path = Banco(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cDocumento doc;
        doc.LoadFromText(path);
        benchmark::DoNotOptimize(BancoTool::ControllaBanco(doc).problemi.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

// The yardstick for the check: one plain pass over the file counting its
// lines, as "wc -l" does.
void BM_PassataSemplice(benchmark::State& state) {
    const fs::path& path = Banco(static_cast<int>(state.range(0)));
    std::vector<char> blocco(std::size_t{1} << 20);
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::size_t righe = 0;
        while (in.read(blocco.data(), static_cast<std::streamsize>(blocco.size())) || in.gcount() > 0)
            righe += static_cast<std::size_t>(
                std::count(blocco.data(), blocco.data() + in.gcount(), '\n'));
        benchmark::DoNotOptimize(righe);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

void BM_GetRandomizedSenzaOrdine(benchmark::State& state) {
    const cDocumento& doc = Documento(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Quesiti().GetRandomized().Count());
    state.SetItemsProcessed(state.iterations() * doc.Quesiti().Count());
}

// "Prima le risposte errate": one statistics read per question.
void BM_GetRandomizedStatistiche(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const cDocumento& doc = Documento(n);
    cRecordBase base;
    if (!base.OpenExisting(Statistiche(n))) {
        state.SkipWithError("no statistics file");
        return;
    }
    cQVSorter sorter;
    sorter.RecordBase = &base;
    sorter.PrimaErrate = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Quesiti().GetRandomized(&sorter).Count());
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_GetRangeGazzetta(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const cDocumento& doc = Documento(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Quesiti().GetRangeGazzetta(n / 4, 3 * n / 4).Count());
    state.SetItemsProcessed(state.iterations() * n);
}

void Taglie(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(200000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadFromText)->Apply(Taglie);
BENCHMARK(BM_DecodificaEConverti)->Apply(Taglie);
BENCHMARK(BM_FormattaTesto)->Apply(Taglie);
BENCHMARK(BM_FormattaTestoPassoPasso)->Apply(Taglie);
BENCHMARK(BM_Controlla)->Apply(Taglie);
BENCHMARK(BM_PassataSemplice)->Apply(Taglie);
BENCHMARK(BM_GetRandomizedSenzaOrdine)->Apply(Taglie);
BENCHMARK(BM_GetRandomizedStatistiche)->Apply(Taglie);
BENCHMARK(BM_GetRangeGazzetta)->Apply(Taglie);

} // namespace

BENCHMARK_MAIN();
