// The log reader on a synthetic log of one million lines: answer
// lines over a year of days, an extraction line before every 30 answers and
// one damaged line in a hundred, CR LF line ends, about 33 MB.
// Aim: the whole file in under a second.

#include "stats/filelog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kRighe = 1'000'000;

class FileLog {
public:
    FileLog() {
        std::string modello = (fs::temp_directory_path() / "zel7-bench-log-XXXXXX").string();
        if (::mkdtemp(modello.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_dir = modello;
        m_file = m_dir / "zel7.log";
        std::mt19937 gen(7);
        std::ofstream f(m_file, std::ios::binary);
        int giorno = 1, mese = 1, ora = 8, minuto = 0, secondo = 0;
        char riga[128];
        for (int i = 0; i < kRighe; ++i) {
            if (i % 500 == 499) {
                // A new day every 500 lines: a year and a half of practice.
                if (++giorno > 28) {
                    giorno = 1;
                    mese = mese % 12 + 1;
                }
            }
            secondo = (secondo + 17) % 60;
            minuto = (minuto + (secondo < 17 ? 1 : 0)) % 60;
            int n = 0;
            if (i % 100 == 99) {
                n = std::snprintf(riga, sizeof riga, "DOM:%02d/%02d/2025 %02d:%02d|%d|\r\n", giorno,
                                  mese, ora, minuto, static_cast<int>(gen() % 6000));
            } else if (i % 31 == 0) {
                n = std::snprintf(riga, sizeof riga,
                                  "DOM:%02d/%02d/2025 %02d:%02d:%02d|3|zel7.dat|1|30|False|True|0|"
                                  "45|1\r\n",
                                  giorno, mese, ora, minuto, secondo);
            } else {
                n = std::snprintf(riga, sizeof riga, "DOM:%02d/%02d/2025 %02d:%02d:%02d|%d|%d\r\n",
                                  giorno, mese, ora, minuto, secondo,
                                  1 + static_cast<int>(gen() % 6000),
                                  static_cast<int>(gen() % 3 != 0));
            }
            f.write(riga, n);
        }
        m_nByte = static_cast<std::int64_t>(f.tellp());
    }
    ~FileLog() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const fs::path& Percorso() const { return m_file; }
    std::int64_t Byte() const { return m_nByte; }

private:
    fs::path m_dir;
    fs::path m_file;
    std::int64_t m_nByte = 0;
};

const FileLog& Log() {
    static FileLog log;
    return log;
}

// The whole reading as the progress window does it: open, read in blocks,
// parse, count per day.
void BM_LeggiLog(benchmark::State& state) {
    const FileLog& log = Log();
    for (auto _ : state) {
        const ModLog::cRiepilogoLog r = ModLog::LeggiLog(log.Percorso());
        if (r.nRisposte == 0)
            state.SkipWithError("nessuna risposta letta");
        benchmark::DoNotOptimize(r.nRisposte);
    }
    state.SetBytesProcessed(state.iterations() * log.Byte());
    state.SetItemsProcessed(state.iterations() * kRighe);
}
BENCHMARK(BM_LeggiLog)->Unit(benchmark::kMillisecond);

// Parsing alone, from memory: what the file system adds is the difference.
void BM_AnalizzaInMemoria(benchmark::State& state) {
    const FileLog& log = Log();
    std::ifstream f(log.Percorso(), std::ios::binary);
    const std::string dati((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        ModLog::cLettoreLog lettore;
        lettore.Aggiungi(dati.data(), dati.size());
        lettore.Fine();
        benchmark::DoNotOptimize(lettore.Riepilogo().nRisposte);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(dati.size()));
    state.SetItemsProcessed(state.iterations() * kRighe);
}
BENCHMARK(BM_AnalizzaInMemoria)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
