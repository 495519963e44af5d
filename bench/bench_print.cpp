// The print job from questions in memory to a written .docx: the row layout,
// the column layout and the answer grid alone, for 50 to 5,000 questions.
// Aim: under 50 ms for 500 questions, cost linear in the number of questions.

#include "printer/docx/application.h"
#include "bank/encoding.h"
#include "printer/job/ccarteo.h"
#include "bank/quesiti.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Texts of the lengths of real bank questions (about 120 characters for a
// question, 40 for an answer), with accented letters.
void Riempi(CCarteo& job, int n) {
    auto argomento = std::make_shared<cArgomento>(cArgomento{1, "DIRITTO COSTITUZIONALE"});
    for (int c = 1; c <= n; ++c) {
        auto q = std::make_shared<cQuesito>();
        q->Codice = c;
        q->IDGazzetta = 1000 + c;
        q->RispostaCorretta = c % 3 + 1;
        q->Descrizione =
            ModEncoding::CodificaTesto("Secondo la Costituzione, quale organo \xE8 competente a "
                                       "decidere sulla questione numero " +
                                       std::to_string(c) + " e con quale procedura pu\xF2 farlo?");
        for (int r = 1; r <= 3; ++r) {
            q->SetRisposta(r, ModEncoding::CodificaTesto("Risposta " + std::to_string(r) +
                                                         ": la Corte, con la procedura ordinaria"));
        }
        q->SetArgomento(argomento);
        job.Quesiti().AddObject(q);
    }
}

void Stampa(benchmark::State& state, int formato) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("bench_print_" + std::to_string(formato) + ".docx");
    CCarteo job([] { return docx::MakeDesktopApplication(std::make_unique<docx::NullOpener>()); });
    job.Formato = formato;
    job.PercorsoDocumento = file;
    job.ApriDocumento = false;
    Riempi(job, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const EsitoBuild e = job.Build();
        if (!e.Ok()) {
            state.SkipWithError(e.Descrizione.c_str());
            break;
        }
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}

void BM_Righe(benchmark::State& state) {
    Stampa(state, 1);
}
void BM_Colonne(benchmark::State& state) {
    Stampa(state, 2);
}
// No question layout: the answer grid (and the document set-up) alone.
void BM_Griglia(benchmark::State& state) {
    Stampa(state, 0);
}

BENCHMARK(BM_Righe)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Colonne)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Griglia)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
