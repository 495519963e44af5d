// Stands in for the print wizard in the trainer's tests: writes the
// arguments it was started with, one a line, to argomenti.txt beside
// itself, and ends. A compiled program rather than a script, so that it
// runs as the wizard does on every system.
#include "platform/piattaforma.h"

#include <fstream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    const std::vector<std::string> argomenti = Piattaforma::ArgomentiUtf8(argc, argv);
    std::filesystem::path cartella = Piattaforma::EseguibileCorrente().parent_path();
    if (cartella.empty() && !argomenti.empty())
        cartella = Piattaforma::PercorsoDaUtf8(argomenti.front()).parent_path();
    std::string testo;
    for (std::size_t i = 1; i < argomenti.size(); ++i)
        testo += argomenti[i] + '\n';
    std::ofstream uscita(cartella / "argomenti.txt", std::ios::binary);
    uscita << testo;
    return uscita.flush() ? 0 : 1;
}
