// quorvia-bank: the internal bank preparation tool. It scrambles a plain bank
// into the bank that ships, encodes and decodes single texts, joins the
// language letters, and checks or shows a bank the way the trainer reads it.
//
// Exit status: 0 success, 1 a problem (unreadable file, problems in a bank),
// 2 bad usage.

#include "bancotool.h"
#include "documento.h"
#include "encoding.h"
#include "piattaforma.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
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
    std::cerr << "quorvia-bank: impossibile leggere " << Piattaforma::Utf8DaPercorso(path) << '\n';
    return kProblema;
}

std::optional<std::string> LeggiFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return data;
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

// Writes through a temporary file and renames it, so that a failed run never
// leaves a half-written bank that a build would take as up to date.
bool ScriviFileAtomico(const fs::path& path, std::string_view data) {
    fs::path tmp = path;
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush()) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

int Scramble(const fs::path& piano, const fs::path& uscita) {
    const auto data = LeggiFile(piano);
    if (!data)
        return NonLeggibile(piano);
    if (!ScriviFileAtomico(uscita, BancoTool::CifraBancoPiano(*data))) {
        std::cerr << "quorvia-bank: impossibile scrivere " << Piattaforma::Utf8DaPercorso(uscita) << '\n';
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

// Loads as the trainer does; a file that is not there is a problem here
// rather than an empty bank.
std::optional<cDocumento> CaricaBanco(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary))
        return std::nullopt;
    std::optional<cDocumento> doc(std::in_place);
    doc->LoadFromText(path);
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

int Esegui(const std::vector<std::string>& argv) {
    if (argv.size() < 2)
        return UsoErrato("manca il comando");
    const std::string_view comando = argv[1];
    const std::vector<std::string_view> arg(argv.begin() + 2, argv.end());
    const auto percorso = [&](std::size_t i) { return Piattaforma::PercorsoDaUtf8(arg[i]); };

    if (comando == "-h" || comando == "--help" || comando == "help") {
        std::cout << kUso;
        return kOk;
    }
    if (comando == "scramble")
        return arg.size() == 2 ? Scramble(percorso(0), percorso(1))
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
        return arg.size() == 1 ? Letters(percorso(0)) : UsoErrato("letters vuole un FILE");
    if (comando == "check")
        return arg.size() == 1 ? Check(percorso(0)) : UsoErrato("check vuole un BANCO");
    if (comando == "show")
        return arg.size() == 1 ? Show(percorso(0)) : UsoErrato("show vuole un BANCO");
    return UsoErrato("comando sconosciuto: " + std::string(comando));
}

} // namespace

int main(int argc, char* argv[]) {
    // Banks, texts and reports are bytes: CR LF stays CR LF on every system.
    Piattaforma::FlussiStandardBinari();
    return Esegui(Piattaforma::ArgomentiUtf8(argc, argv));
}
