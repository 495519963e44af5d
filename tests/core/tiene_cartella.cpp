// A stand-in for the trainer in the tests: holds a data folder's lock as the
// trainer does while a bank is open (shared, under the trainer's name), and
// appends every line of its standard input to the log named, as the trainer
// records answers, until its input ends. Prints "pronto" once it holds the
// lock; a refusal goes to standard error with exit status 1.

#include "bank/bloccodati.h"
#include "platform/piattaforma.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "Uso: zel7_tiene_cartella CARTELLA REGISTRO\n";
        return 2;
    }
    const auto cartella = Piattaforma::PercorsoDaUtf8(argv[1]);
    Cartelle::cBloccoDati blocco;
    if (!blocco.Prendi(cartella, Cartelle::ModoBlocco::Condiviso, "Quorvia_ZEL7", std::chrono::milliseconds(1500))) {
        std::cerr << blocco.Errore() << '\n';
        return 1;
    }
    std::cout << "pronto" << std::endl;
    for (std::string riga; std::getline(std::cin, riga);) {
        std::error_code ec;
        Piattaforma::AccodaAFile(cartella / argv[2], riga + "\r\n", ec);
        std::cout << "scritto" << std::endl;
    }
    return 0;
}
