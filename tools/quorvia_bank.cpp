// quorvia-bank: the internal bank preparation tool. It scrambles a plain bank
// into the bank that ships, encodes and decodes single texts, joins the
// language letters, and checks or shows a bank the way the trainer reads it.
//
// Exit status: 0 success, 1 a problem (unreadable file, problems in a bank),
// 2 bad usage.

#include "bancotool.h"
#include "documento.h"
#include "encoding.h"
#include "sostituzione.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kOk = 0;
constexpr int kProblema = 1;
constexpr int kUsoErrato = 2;

constexpr std::string_view kUso =
    "Uso:\n"
    "  quorvia-bank scramble PIANO USCITA  cifra il banco in chiaro PIANO e scrive il banco\n"
    "                                      da distribuire in USCITA\n"
    "  quorvia-bank encode [--dashes]      cifra lo standard input sullo standard output\n"
    "                                      (--dashes: un \"-\" fra i gruppi)\n"
    "  quorvia-bank decode                 decifra lo standard input sullo standard output\n"
    "  quorvia-bank letters FILE           stampa l'ultimo carattere di ogni riga di FILE,\n"
    "                                      uniti in una stringa (tabella delle lingue)\n"
    "  quorvia-bank check BANCO            carica BANCO come il trainer, ne stampa il riepilogo\n"
    "                                      e una riga per ogni problema trovato\n"
    "  quorvia-bank show BANCO             stampa ogni quesito in forma leggibile\n"
    "\n"
    "Uscita: 0 riuscito, 1 problema, 2 uso errato.\n";

int UsoErrato(std::string_view motivo) {
    std::cerr << "quorvia-bank: " << motivo << "\n\n" << kUso;
    return kUsoErrato;
}

int NonLeggibile(const fs::path& path) {
    std::cerr << "quorvia-bank: impossibile leggere " << path.string() << '\n';
    return kProblema;
}

// No input of the tool comes near this size; a larger file (a sparse one may
// claim any size) is refused rather than read into memory.
constexpr std::uintmax_t kMaxInput = std::uintmax_t{1} << 30;

std::optional<std::string> LeggiFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    try {
        std::string data;
        char blocco[65536];
        while (in.read(blocco, sizeof blocco) || in.gcount() > 0) {
            if (data.size() + static_cast<std::size_t>(in.gcount()) > kMaxInput)
                return std::nullopt;
            data.append(blocco, static_cast<std::size_t>(in.gcount()));
        }
        if (in.bad())
            return std::nullopt;
        return data;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::string LeggiStdin() {
    std::string data;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        data.append(buffer, n);
    return data;
}

int ScriviStdout(std::string_view data) {
    const bool ok =
        std::fwrite(data.data(), 1, data.size(), stdout) == data.size() && std::fflush(stdout) == 0;
    return ok ? kOk : kProblema;
}

int Scramble(const fs::path& piano, const fs::path& uscita) {
    const auto data = LeggiFile(piano);
    if (!data)
        return NonLeggibile(piano);
    // A failed run never leaves a half-written bank that a build would take
    // as up to date.
    std::string errore;
    if (!ModFile::SostituisciFile(uscita, BancoTool::CifraBancoPiano(*data), &errore)) {
        std::cerr << "quorvia-bank: impossibile scrivere " << uscita.string() << " (" << errore
                  << ")\n";
        return kProblema;
    }
    std::cout << "ok\n";
    return kOk;
}

int Letters(const fs::path& file) {
    const auto data = LeggiFile(file);
    if (!data)
        return NonLeggibile(file);
    return ScriviStdout(BancoTool::UltimeLettere(*data) + '\n');
}

// Loads as the trainer does; a file that is not there, or that cannot be
// read as a bank at all, is a problem here rather than an empty bank.
std::optional<cDocumento> CaricaBanco(const fs::path& path) {
    std::optional<cDocumento> doc(std::in_place);
    if (!doc->LoadFromText(path))
        return std::nullopt;
    return doc;
}

int Check(const fs::path& path) {
    const auto doc = CaricaBanco(path);
    if (!doc)
        return NonLeggibile(path);
    const auto esito = BancoTool::ControllaBanco(*doc);
    std::string out = esito.riepilogo + '\n';
    for (const auto& p : esito.problemi)
        out += p + '\n';
    if (ScriviStdout(out) != kOk)
        return kProblema;
    return esito.problemi.empty() ? kOk : kProblema;
}

int Show(const fs::path& path) {
    const auto doc = CaricaBanco(path);
    if (!doc)
        return NonLeggibile(path);
    return ScriviStdout(BancoTool::MostraBanco(*doc));
}

int Esegui(std::span<char*> argv) {
    if (argv.size() < 2)
        return UsoErrato("manca il comando");
    const std::string_view comando = argv[1];
    const std::vector<std::string_view> arg(argv.begin() + 2, argv.end());

    if (comando == "-h" || comando == "--help" || comando == "help") {
        std::cout << kUso;
        return kOk;
    }
    if (comando == "scramble")
        return arg.size() == 2 ? Scramble(arg[0], arg[1])
                               : UsoErrato("scramble vuole PIANO e USCITA");
    if (comando == "encode") {
        if (arg.size() > 1 || (arg.size() == 1 && arg[0] != "--dashes"))
            return UsoErrato("encode accetta solo --dashes");
        return ScriviStdout(ModEncoding::CodificaTesto(LeggiStdin(), arg.size() == 1));
    }
    if (comando == "decode")
        return arg.empty() ? ScriviStdout(ModEncoding::DecodificaTesto(LeggiStdin()))
                           : UsoErrato("decode non vuole argomenti");
    if (comando == "letters")
        return arg.size() == 1 ? Letters(arg[0]) : UsoErrato("letters vuole un FILE");
    if (comando == "check")
        return arg.size() == 1 ? Check(arg[0]) : UsoErrato("check vuole un BANCO");
    if (comando == "show")
        return arg.size() == 1 ? Show(arg[0]) : UsoErrato("show vuole un BANCO");
    return UsoErrato("comando sconosciuto: " + std::string(comando));
}

} // namespace

int main(int argc, char* argv[]) {
    return Esegui(std::span<char*>(argv, static_cast<std::size_t>(argc)));
}
