// The PDF import against pdftotext -layout on the same file: the whole
// import (reading the words with poppler, choosing fonts, parsing, the bank
// text) and pdftotext's CPU time as a child process. The file is a
// generated table-layout bank (see README.md); ZEL7_BENCH_PDF names it.
#include "importa/importa.h"
#include "importa/pdf/lettorepdf.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Pdf() {
    const char* p = std::getenv("ZEL7_BENCH_PDF");
    return p ? p : "bench/banca_grande.pdf";
}

double CpuFigli() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_Importa(benchmark::State& state) {
    const std::string pdf = Pdf();
    if (!std::filesystem::exists(pdf)) {
        state.SkipWithError(("manca " + pdf + " (ZEL7_BENCH_PDF)").c_str());
        return;
    }
    std::size_t nDomande = 0, nPagine = 0;
    for (auto _ : state) {
        std::vector<ModImporta::cPagina> pagine;
        std::string motivo;
        ModPdf::LeggiPdf(pdf, "banca.pdf", pagine, motivo);
        const auto r = ModImporta::Importa(pagine, {});
        benchmark::DoNotOptimize(r.sBanco.data());
        nDomande = r.domande.size();
        nPagine = pagine.size();
    }
    state.counters["quesiti"] = static_cast<double>(nDomande);
    state.counters["pagine"] = static_cast<double>(nPagine);
}
BENCHMARK(BM_Importa)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The parser alone, on words already read.
void BM_SoloParser(benchmark::State& state) {
    const std::string pdf = Pdf();
    if (!std::filesystem::exists(pdf)) {
        state.SkipWithError(("manca " + pdf).c_str());
        return;
    }
    std::vector<ModImporta::cPagina> pagine;
    std::string motivo;
    ModPdf::LeggiPdf(pdf, "banca.pdf", pagine, motivo);
    for (auto _ : state) {
        const auto r = ModImporta::Importa(pagine, {});
        benchmark::DoNotOptimize(r.sBanco.data());
    }
}
BENCHMARK(BM_SoloParser)->Unit(benchmark::kMillisecond);

// pdftotext -layout FILE /dev/null, its CPU time (user + system) as the
// iteration's time.
void BM_Pdftotext(benchmark::State& state) {
    const std::string pdf = Pdf();
    if (!std::filesystem::exists(pdf)) {
        state.SkipWithError(("manca " + pdf).c_str());
        return;
    }
    for (auto _ : state) {
        const double prima = CpuFigli();
        std::vector<std::string> arg = {"pdftotext", "-layout", pdf, "/dev/null"};
        std::vector<char*> argv;
        for (auto& a : arg)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "pdftotext", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("pdftotext non si avvia");
            return;
        }
        int stato = 0;
        waitpid(pid, &stato, 0);
        state.SetIterationTime(CpuFigli() - prima);
    }
}
BENCHMARK(BM_Pdftotext)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
