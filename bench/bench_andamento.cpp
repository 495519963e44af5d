// Opening the "Andamento" window and hovering the set-up screen's order
// list, on the shipped bank with a synthetic log of one million lines:
// answer lines over a year and a half of days, an extraction line before
// every 30 answers and one damaged line in a hundred, CR LF line ends.
// Offscreen, with a private settings folder.

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "trainer/logic/globals.h"
#include "trainer/logic/statoutente.h"
#include "trainer/ui/frmandamento.h"
#include "trainer/ui/ripasso_ui.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRighe = 1'000'000;

// A program folder with the shipped bank and the log, removed at exit.
class Cartella {
public:
    Cartella() {
        std::string modello = (fs::temp_directory_path() / "zel7-bench-andamento-XXXXXX").string();
        if (::mkdtemp(modello.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_dir = modello;
        fs::copy_file(fs::path(ZEL7_BANCA_DISTRIBUITA), m_dir / "zel7.dat");
        std::mt19937 gen(7);
        std::ofstream f(m_dir / "zel7.log", std::ios::binary);
        int giorno = 1, mese = 1, ora = 8, minuto = 0, secondo = 0;
        char riga[128];
        for (int i = 0; i < kRighe; ++i) {
            if (i % 500 == 499 && ++giorno > 28) {
                giorno = 1;
                mese = mese % 12 + 1;
            }
            secondo = (secondo + 17) % 60;
            minuto = (minuto + (secondo < 17 ? 1 : 0)) % 60;
            int n = 0;
            if (i % 100 == 99)
                n = std::snprintf(riga, sizeof riga, "DOM:%02d/%02d/2025 %02d:%02d|%d|\r\n", giorno,
                                  mese, ora, minuto, static_cast<int>(gen() % 3000));
            else if (i % 31 == 0)
                n = std::snprintf(riga, sizeof riga,
                                  "DOM:%02d/%02d/2025 %02d:%02d:%02d|3|zel7.dat|1|30|False|True|0|"
                                  "45|1\r\n",
                                  giorno, mese, ora, minuto, secondo);
            else
                n = std::snprintf(riga, sizeof riga, "DOM:%02d/%02d/2025 %02d:%02d:%02d|%d|%d\r\n",
                                  giorno, mese, ora, minuto, secondo,
                                  1 + static_cast<int>(gen() % 3000),
                                  static_cast<int>(gen() % 3 != 0));
            f.write(riga, n);
        }
    }
    ~Cartella() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const fs::path& Percorso() const { return m_dir; }

private:
    fs::path m_dir;
};

const Cartella& Dati() {
    static Cartella c;
    return c;
}

void Prepara() {
    ModGlobal::ImpostaCartellaProgramma(Dati().Percorso());
}

// What the window reads and works out when it opens: the bank, the
// statistics, the log, the progress figures and the model's.
void BM_ApriAndamento(benchmark::State& state) {
    Prepara();
    for (auto _ : state) {
        // Nothing kept from before: the window reads what it needs.
        state.PauseTiming();
        ModStatoUtente::Sostituisci();
        state.ResumeTiming();
        frmAndamento finestra(nullptr);
        benchmark::DoNotOptimize(&finestra);
    }
}
BENCHMARK(BM_ApriAndamento)->Unit(benchmark::kMillisecond)->Iterations(3);

// One hover of the order list, which says what "Ripasso programmato" would
// do today: the first one after the state was read anew (`freddo`), and
// any later one.
void Suggerimento(benchmark::State& state, bool bFreddo) {
    Prepara();
    QComboBox lista;
    RipassoUi::InstallaSuggerimento(&lista);
    ModStatoUtente::Sostituisci();
    for (auto _ : state) {
        if (bFreddo) {
            state.PauseTiming();
            ModStatoUtente::Sostituisci();
            state.ResumeTiming();
        }
        QHelpEvent evento(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(&lista, &evento);
        benchmark::DoNotOptimize(lista.toolTip().size());
    }
}
void BM_SuggerimentoOrdineFreddo(benchmark::State& state) {
    Suggerimento(state, true);
}
void BM_SuggerimentoOrdine(benchmark::State& state) {
    Suggerimento(state, false);
}
BENCHMARK(BM_SuggerimentoOrdineFreddo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SuggerimentoOrdine)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Offscreen, and settings of its own, never the user's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path casa = fs::temp_directory_path() / "zel7-bench-andamento-impostazioni";
    fs::create_directories(casa);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(casa.string()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(casa, ec);
    return 0;
}
