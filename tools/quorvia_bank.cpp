// quorvia-bank: the internal bank preparation tool. It scrambles a plain bank
// into the bank that ships, encodes and decodes single texts, joins the
// language letters, and checks or shows a bank the way the trainer reads it.
//
// Exit status: 0 success, 1 a problem (unreadable file, problems in a bank),
// 2 bad usage.

#include "bancotool.h"
#include "cartelle.h"
#include "documento.h"
#include "edizione.h"
#include "encoding.h"
#include "piattaforma.h"
#include "sostituzione.h"
#include "versione.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ctime>
#include <new>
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
    "  quorvia-bank install PIANO [CARTELLA]\n"
    "                                      controlla e cifra PIANO e ne fa il banco zel7.dat\n"
    "                                      di CARTELLA (predefinita: la cartella dei dati\n"
    "                                      dell'utente); banco, statistiche e registro che\n"
    "                                      c'erano diventano copie di sicurezza datate\n"
    "  quorvia-bank uninstall [CARTELLA]   trasforma in copie di sicurezza il banco, le\n"
    "                                      statistiche e il registro di CARTELLA: torna in\n"
    "                                      uso il banco distribuito\n"
    "  quorvia-bank encode [--dashes]      cifra lo standard input sullo standard output\n"
    "                                      (--dashes: un \"-\" fra i gruppi)\n"
    "  quorvia-bank decode                 decifra lo standard input sullo standard output\n"
    "  quorvia-bank letters FILE           stampa l'ultimo carattere di ogni riga di FILE,\n"
    "                                      uniti in una stringa (tabella delle lingue)\n"
    "  quorvia-bank check BANCO            carica BANCO (cifrato o in chiaro) come il trainer,\n"
    "                                      ne stampa il riepilogo e una riga per ogni problema\n"
    "  quorvia-bank show BANCO             stampa ogni quesito in forma leggibile\n"
    "  quorvia-bank --version              stampa la versione\n"
    "\n"
    "Un banco in chiaro può essere in UTF-8 (con o senza BOM) o in Windows-1252, con\n"
    "righe terminate da LF o CR LF.\n"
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

// No input of the tool comes near this size; a larger file (a sparse one may
// claim any size) is refused rather than read into memory.
constexpr std::uintmax_t kMaxInput = std::uintmax_t{1} << 30;

// `maxRiga` refuses a file with a longer line as soon as it is read, as the
// bank loader does.
std::optional<std::string> LeggiFile(const fs::path& path,
                                     std::size_t maxRiga = std::string::npos) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // A file beyond the limit is refused before reading it; room for the
    // rest is taken once rather than regrown (each regrowth copied all that
    // was read and touched fresh pages). A size that turns out wrong only
    // costs a regrowth.
    const std::uintmax_t dimensione = fs::file_size(path, ec);
    if (!ec && dimensione > kMaxInput)
        return std::nullopt;
    try {
        std::string data;
        data.reserve(ec ? 0 : static_cast<std::size_t>(dimensione));
        std::size_t inizioRiga = 0; // of the line not yet ended
        char blocco[65536];
        while (in.read(blocco, sizeof blocco) || in.gcount() > 0) {
            const std::string_view letti(blocco, static_cast<std::size_t>(in.gcount()));
            if (data.size() + letti.size() > kMaxInput)
                return std::nullopt;
            if (const auto a_capo = letti.rfind('\n'); a_capo != std::string_view::npos)
                inizioRiga = data.size() + a_capo + 1;
            data.append(letti);
            if (data.size() - inizioRiga > maxRiga)
                return std::nullopt;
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

// The plain bank `data` read from `piano`, scrambled; nullopt after saying
// why not.
std::optional<std::string> CifraPiano(const fs::path& piano, std::string_view data) {
    auto p = BancoTool::PreparaBancoPiano(data);
    if (!p.errore.empty()) {
        std::cerr << "quorvia-bank: " << Piattaforma::Utf8DaPercorso(piano) << ", " << p.errore
                  << "; nulla è stato scritto\n";
        return std::nullopt;
    }
    return std::move(p.banco);
}

// The plain bank at `piano`, scrambled; nullopt after saying why not.
std::optional<std::string> PreparaPiano(const fs::path& piano) {
    const auto data = LeggiFile(piano);
    if (!data) {
        NonLeggibile(piano);
        return std::nullopt;
    }
    return CifraPiano(piano, *data);
}

int Scramble(const fs::path& piano, const fs::path& uscita) {
    const auto cifrato = PreparaPiano(piano);
    if (!cifrato)
        return kProblema;
    // A failed run never leaves a half-written bank that a build would take
    // as up to date.
    std::string errore;
    if (!ModFile::SostituisciFile(uscita, *cifrato, &errore)) {
        std::cerr << "quorvia-bank: impossibile scrivere " << Piattaforma::Utf8DaPercorso(uscita)
                  << " (" << errore << ")\n";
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
    // One read serves telling a plain bank from a scrambled one and loading
    // it; the loader's rule on line length applies as if it read the file.
    const auto data = LeggiFile(path, cDocumento::kMaxRiga);
    if (!data)
        return NonLeggibile(path);
    cDocumento doc;
    // A plain bank is checked as it will be once scrambled.
    if (BancoTool::BancoPiano(*data)) {
        const auto cifrato = CifraPiano(path, *data);
        if (!cifrato)
            return kProblema;
        if (!doc.LoadFromBuffer(*cifrato))
            return NonLeggibile(path);
    } else if (!doc.LoadFromBuffer(*data)) {
        return NonLeggibile(path);
    }
    const auto esito = BancoTool::ControllaBanco(doc);
    std::string out = esito.riepilogo + '\n';
    for (const auto& p : esito.problemi)
        out += p + '\n';
    if (ScriviStdout(out) != kOk)
        return kProblema;
    return esito.problemi.empty() ? kOk : kProblema;
}

fs::path CartellaScelta(const std::vector<std::string_view>& arg, std::size_t i,
                        const char* argv0) {
    if (arg.size() > i)
        return Piattaforma::PercorsoDaUtf8(arg[i]);
    return Cartelle::CartellaDati(Cartelle::CartellaEseguibile(argv0));
}

int StampaEsito(const BancoTool::EsitoCartella& esito) {
    for (const auto& riga : esito.righe)
        (esito.ok ? std::cout : std::cerr) << (esito.ok ? "" : "quorvia-bank: ") << riga << '\n';
    return esito.ok ? kOk : kProblema;
}

int Install(const fs::path& piano, const fs::path& cartella) {
    const auto cifrato = PreparaPiano(piano);
    if (!cifrato)
        return kProblema;
    cDocumento doc;
    doc.LoadFromBuffer(*cifrato);
    const auto controllo = BancoTool::ControllaBanco(doc);
    if (!controllo.problemi.empty()) {
        std::cerr << "quorvia-bank: " << Piattaforma::Utf8DaPercorso(piano)
                  << " non è installato; problemi trovati:\n";
        for (const auto& p : controllo.problemi)
            std::cerr << p << '\n';
        return kProblema;
    }
    std::cout << controllo.riepilogo << '\n';
    return StampaEsito(BancoTool::InstallaBanco(*cifrato, cartella, Edizione::kFileDati,
                                                std::time(nullptr)));
}

int Uninstall(const fs::path& cartella, const char* argv0) {
    const int codice = StampaEsito(
        BancoTool::DisinstallaBanco(cartella, Edizione::kFileDati, std::time(nullptr)));
    if (codice == kOk) {
        const fs::path programma = Cartelle::CartellaEseguibile(argv0);
        const fs::path banco = Cartelle::TrovaBanco(programma, Edizione::kFileDati);
        std::error_code ec;
        if (fs::is_regular_file(banco, ec))
            std::cout << "banco in uso: " << Piattaforma::Utf8DaPercorso(banco) << '\n';
        else
            std::cout << "attenzione: nessun banco " << Edizione::kFileDati
                      << " trovato per i programmi di " << Piattaforma::Utf8DaPercorso(programma) << '\n';
    }
    return codice;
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
    if (comando == "--version") {
        std::cout << "quorvia-bank " << Versione::kNumero << '\n';
        return kOk;
    }
    if (comando == "install")
        return arg.size() == 1 || arg.size() == 2 ? Install(percorso(0), CartellaScelta(arg, 1, argv[0].c_str()))
                                                  : UsoErrato("install vuole PIANO e, se serve, CARTELLA");
    if (comando == "uninstall")
        return arg.size() <= 1 ? Uninstall(CartellaScelta(arg, 0, argv[0].c_str()), argv[0].c_str())
                               : UsoErrato("uninstall vuole al più una CARTELLA");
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
