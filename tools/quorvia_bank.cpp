// quorvia-bank: the internal bank preparation tool. It scrambles a plain bank
// into the bank that ships, encodes and decodes single texts, joins the
// language letters, and checks or shows a bank the way the trainer reads it.
//
// Exit status: 0 success, 1 a problem (unreadable file, problems in a bank),
// 2 bad usage.

#include "tools/bancotool.h"
#include "bank/banche.h"
#include "bank/bloccodati.h"
#include "bank/cartelle.h"
#include "bank/cp1252.h"
#include "bank/documento.h"
#include "bank/edizione.h"
#include "bank/encoding.h"
#include "estrazione/estrai.h"
#include "bank/errori.h"
#include "stats/filelog.h"
#include "tools/importa_cmd.h"
#include "data/lingue.h"
#include "bank/linguebanco.h"
#include "memoria/padronanza.h"
#include "platform/piattaforma.h"
#include "bank/random.h"
#include "stats/recordbase.h"
#include "bank/sostituzione.h"
#include "memoria/storico.h"
#include "bank/versione.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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

// The commands, each with its lines of the usage text, what it is given and
// which options it takes. The whole usage is every command's lines in this
// order; `quorvia-bank COMANDO --help` prints that command's alone.
struct Opzione {
    std::string_view nome; // "--dashes"
    bool bValore = false;  // takes a value: "--nome VALORE" or "--nome=VALORE"
};

struct Comando {
    std::string_view nome;
    std::string_view uso;
    std::size_t nMin = 0, nMax = 0;  // positional arguments
    std::string_view sArgomenti;     // what it wants, for a wrong count
    std::vector<Opzione> opzioni;
};

const std::vector<Comando>& Comandi() {
    static const std::vector<Comando> comandi = {
        {"scramble",
         "  quorvia-bank scramble PIANO USCITA  cifra il banco in chiaro PIANO e scrive il banco\n"
         "                                      da distribuire in USCITA\n",
         2, 2, "PIANO e USCITA", {}},
        {"install",
         "  quorvia-bank install PIANO [--nome NOME] [CARTELLA]\n"
         "                                      controlla e cifra PIANO e ne fa il banco zel7.dat\n"
         "                                      di CARTELLA (predefinita: la cartella dei dati\n"
         "                                      dell'utente); banco, statistiche e registro che\n"
         "                                      c'erano diventano copie di sicurezza datate; con\n"
         "                                      --nome ne fa la banca NOME (file nome.dat), accanto\n"
         "                                      alle altre, con statistiche e registro suoi\n",
         1, 2, "PIANO e, se serve, CARTELLA", {{"--nome", true}}},
        {"banche",
         "  quorvia-bank banche [CARTELLA]      elenca le banche installate: nome, file, quesiti,\n"
         "                                      argomenti, esame, ultimo uso; \"*\" segna quella\n"
         "                                      in uso nel trainer; poi le banche tolte di cui\n"
         "                                      restano copie di sicurezza, con il NOME per backup\n",
         0, 1, "al pi\xC3\xB9 una CARTELLA", {}},
        {"estrai",
         "  quorvia-bank estrai [--ordine N] [--argomento N] [--lingua LINGUA] [--numero N]\n"
         "                      [--da NUMERO] [--seme N] [--oggi AAAA-MM-GG] [--log FILE]\n"
         "                      [--statistiche FILE] [BANCO]\n"
         "                                      stampa il test che il trainer estrarrebbe con quelle\n"
         "                                      scelte, un quesito per riga nell'ordine del test:\n"
         "                                      codice, TAB, numero ufficiale. ORDINE come nella\n"
         "                                      lista del trainer: 0 casuale, 1 prima le errate,\n"
         "                                      2 prima i meno proposti, 3 ufficiale (da --da),\n"
         "                                      4 solo le errate, 5 simulazione d'esame, 6 ripasso\n"
         "                                      programmato; argomento 0 = tutti; numero 0 = tutti;\n"
         "                                      --seme fissa l'estrazione casuale, --oggi il giorno\n"
         "                                      del modello di memoria. Predefiniti: banca,\n"
         "                                      statistiche e registro del trainer. Non scrive nulla\n",
         0, 1, "al pi\xC3\xB9 un BANCO",
         {{"--ordine", true}, {"--argomento", true}, {"--lingua", true}, {"--numero", true},
          {"--da", true}, {"--seme", true}, {"--oggi", true}, {"--log", true},
          {"--statistiche", true}}},
        {"uninstall",
         "  quorvia-bank uninstall [--nome NOME] [CARTELLA]\n"
         "                                      trasforma in copie di sicurezza il banco, le\n"
         "                                      statistiche e il registro di CARTELLA: torna in\n"
         "                                      uso il banco distribuito; con --nome quelli della\n"
         "                                      banca NOME (file nome.dat), che esce dall'elenco\n"
         "                                      delle banche (backup --nome la riporta)\n",
         0, 1, "al pi\xC3\xB9 una CARTELLA", {{"--nome", true}}},
        {"backup",
         "  quorvia-bank backup [--nome NOME] [CARTELLA]\n"
         "                                      elenca le copie di sicurezza di CARTELLA, la pi\xC3\xB9\n"
         "                                      recente per prima\n"
         "  quorvia-bank backup [--nome NOME] --restore AAAAMMGG-hhmmss [CARTELLA]\n"
         "                                      riporta in uso quella copia; quel che era in uso\n"
         "                                      diventa a sua volta una copia di sicurezza\n"
         "  quorvia-bank backup [--nome NOME] --pota N [CARTELLA]\n"
         "                                      tiene solo le N copie di sicurezza pi\xC3\xB9 recenti\n"
         "                                      Senza --nome: le copie del banco zel7.dat; con\n"
         "                                      --nome quelle della banca NOME (file nome.dat),\n"
         "                                      anche se tolta: ripristinandone una, la banca\n"
         "                                      torna accanto alle altre\n",
         0, 1, "al pi\xC3\xB9 una CARTELLA", {{"--nome", true}, {"--restore", true}, {"--pota", true}}},
        {"encode",
         "  quorvia-bank encode [--dashes]      cifra lo standard input sullo standard output\n"
         "                                      (--dashes: un \"-\" fra i gruppi)\n",
         0, 0, "solo --dashes", {{"--dashes"}}},
        {"decode",
         "  quorvia-bank decode                 decifra lo standard input sullo standard output\n",
         0, 0, "nessun argomento", {}},
        {"letters",
         "  quorvia-bank letters FILE           stampa l'ultimo carattere di ogni riga di FILE,\n"
         "                                      uniti in una stringa (tabella delle lingue)\n",
         1, 1, "un FILE", {}},
        {"check",
         "  quorvia-bank check BANCO            carica BANCO (cifrato o in chiaro) come il trainer,\n"
         "                                      ne stampa il riepilogo e una riga per ogni problema\n",
         1, 1, "un BANCO", {}},
        {"show",
         "  quorvia-bank show BANCO             stampa ogni quesito (di un banco cifrato o in\n"
         "                                      chiaro) in forma leggibile\n",
         1, 1, "un BANCO", {}},
        {"padronanza",
         "  quorvia-bank padronanza [--csv] [--log FILE] [--statistiche FILE] [--lingua LINGUA]\n"
         "                          [--oggi AAAA-MM-GG] [BANCO]\n"
         "                                      per argomento i quesiti nuovi, in apprendimento e\n"
         "                                      consolidati, quanti ripassare oggi e la stima\n"
         "                                      dell'esame, da registro e statistiche (predefiniti:\n"
         "                                      quelli del trainer); LINGUA inglese (predefinita),\n"
         "                                      francese, tedesco o spagnolo; --csv: righe\n"
         "                                      separate da \";\" per i fogli di calcolo;\n"
         "                                      --oggi: il giorno preso come oggi (predefinito:\n"
         "                                      la data del computer). Dice quante risposte ha\n"
         "                                      lasciato fuori e perch\xC3\xA9; esce con 1 se il\n"
         "                                      registro o le statistiche non si possono leggere\n",
         0, 1, "al pi\xC3\xB9 un BANCO",
         {{"--csv"}, {"--log", true}, {"--statistiche", true}, {"--lingua", true}, {"--oggi", true}}},
        {"importa",
         "  quorvia-bank importa [--nome NOME] [--esame N] [--minuti N] [--sempre-a] PDF... PIANO\n"
         "                                      legge i PDF ufficiali (file, o una cartella: tutti\n"
         "                                      i suoi PDF in ordine di nome) e ne scrive il banco in\n"
         "                                      chiaro PIANO, con un rapporto su quel che ha trovato.\n"
         "                                      Un PDF pu\xC3\xB2 essere anche un indirizzo https://: il\n"
         "                                      file scaricato resta accanto a PIANO. Con --sempre-a\n"
         "                                      la risposta esatta \xC3\xA8 la A dove il PDF non la segna\n"
         "                                      (il bando lo dice altrove)\n",
         2, 10000, "almeno un PDF e il PIANO da scrivere",
         {{"--nome", true}, {"--esame", true}, {"--minuti", true}, {"--sempre-a"}}},
    };
    return comandi;
}

constexpr std::string_view kUsoGenerale =
    "  quorvia-bank COMANDO --help         spiega solo COMANDO\n"
    "  quorvia-bank --version              stampa la versione\n"
    "\n"
    "Un banco in chiaro pu\xC3\xB2 essere in UTF-8 (con o senza BOM) o in Windows-1252, con\n"
    "righe terminate da LF o CR LF. Dopo \"--\" ogni argomento \xC3\xA8 un nome, anche se\n"
    "comincia con \"-\".\n"
    "\n"
    "Uscita: 0 riuscito, 1 problema, 2 uso errato.\n";

std::string Uso() {
    std::string uso = "Uso:\n";
    for (const auto& c : Comandi())
        uso += c.uso;
    return uso += kUsoGenerale;
}

std::string UsoDi(const Comando& c) {
    return "Uso:\n" + std::string(c.uso) +
           "\nUscita: 0 riuscito, 1 problema, 2 uso errato. Tutti i comandi: quorvia-bank --help\n";
}

int UsoErrato(std::string_view motivo) {
    std::cerr << "quorvia-bank: " << motivo << "\n\n" << Uso();
    return kUsoErrato;
}

int UsoErrato(const Comando& c, std::string_view motivo) {
    std::cerr << "quorvia-bank: " << motivo << "\n\n" << UsoDi(c);
    return kUsoErrato;
}

// A command's arguments once its options are taken out.
struct Argomenti {
    std::vector<std::string_view> posizionali;
    std::vector<std::pair<std::string_view, std::string_view>> opzioni;

    bool Ha(std::string_view nome) const {
        return std::any_of(opzioni.begin(), opzioni.end(), [&](const auto& o) { return o.first == nome; });
    }
    // The value of option `nome` (given at most once: the parser refuses a
    // repeated one).
    std::optional<std::string_view> Valore(std::string_view nome) const {
        for (const auto& [opzione, valore] : opzioni)
            if (opzione == nome)
                return valore;
        return std::nullopt;
    }
};

// Options anywhere among the arguments, until "--"; an unknown one is a
// usage error rather than a file name (a folder called "--force" is never
// what was meant). nullopt after printing help (`codice` 0) or a usage error
// (`codice` 2).
std::optional<Argomenti> Analizza(const Comando& c, const std::vector<std::string_view>& arg, int& codice) {
    Argomenti a;
    bool bSoloNomi = false;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const std::string_view x = arg[i];
        if (bSoloNomi || x.size() < 2 || x[0] != '-') {
            a.posizionali.push_back(x);
            continue;
        }
        if (x == "--") {
            bSoloNomi = true;
            continue;
        }
        if (x == "-h" || x == "--help") {
            std::cout << UsoDi(c);
            codice = kOk;
            return std::nullopt;
        }
        const std::string_view nome = x.substr(0, x.find('='));
        const auto o = std::find_if(c.opzioni.begin(), c.opzioni.end(),
                                    [&](const Opzione& op) { return op.nome == nome; });
        if (o == c.opzioni.end()) {
            codice = UsoErrato(c, std::string(c.nome) + ": opzione sconosciuta " + std::string(x));
            return std::nullopt;
        }
        const bool bUguale = nome.size() < x.size();
        if (!o->bValore && bUguale) {
            codice = UsoErrato(c, std::string(c.nome) + ": " + std::string(nome) + " non vuole un valore");
            return std::nullopt;
        }
        // Given twice, which one was meant is a guess.
        if (a.Ha(nome)) {
            codice = UsoErrato(c, std::string(c.nome) + ": " + std::string(nome) + " ripetuta");
            return std::nullopt;
        }
        std::string_view valore;
        if (o->bValore) {
            if (bUguale) {
                valore = x.substr(nome.size() + 1);
            } else if (i + 1 < arg.size()) {
                valore = arg[++i];
            } else {
                codice = UsoErrato(c, std::string(c.nome) + ": " + std::string(nome) + " vuole un valore");
                return std::nullopt;
            }
            if (valore.empty()) {
                codice = UsoErrato(c, std::string(c.nome) + ": " + std::string(nome) + " vuole un valore non vuoto");
                return std::nullopt;
            }
        }
        a.opzioni.emplace_back(nome, valore);
    }
    if (a.posizionali.size() < c.nMin || a.posizionali.size() > c.nMax) {
        codice = UsoErrato(c, std::string(c.nome) + " vuole " + std::string(c.sArgomenti));
        return std::nullopt;
    }
    return a;
}

int NonLeggibile(const fs::path& path, std::string_view motivo) {
    std::cerr << "quorvia-bank: impossibile leggere " << Piattaforma::Utf8DaPercorso(path) << ": "
              << motivo << '\n';
    return kProblema;
}

// No input of the tool comes near this size; a larger file (a sparse one may
// claim any size) is refused rather than read into memory.
constexpr std::uintmax_t kMaxInput = std::uintmax_t{1} << 30;

// A whole input file, or why it cannot be read (Italian, for a message).
struct Lettura {
    std::optional<std::string> dati;
    std::string motivo;
};

// `maxRiga` refuses a file with a longer line as soon as it is read, as the
// bank loader does.
Lettura LeggiFile(const fs::path& path, std::size_t maxRiga = std::string::npos) {
    Lettura esito;
    const auto fallisci = [&esito](std::error_code ec) {
        esito.dati.reset();
        esito.motivo = ModErrori::Motivo(ec);
        return std::move(esito);
    };
    Piattaforma::cFileLettura file;
    std::error_code ec;
    if (!file.Apri(path, ec))
        return fallisci(ec);
    // A file beyond the limit is refused before reading it; room for the
    // rest is taken once rather than regrown (each regrowth copied all that
    // was read and touched fresh pages).
    if (file.Dimensione() > kMaxInput)
        return fallisci(std::make_error_code(std::errc::file_too_large));
    try {
        std::string data;
        data.reserve(static_cast<std::size_t>(file.Dimensione()));
        std::size_t inizioRiga = 0; // of the line not yet ended
        char blocco[65536];
        for (;;) {
            std::size_t n = 0;
            if (!file.Leggi(blocco, sizeof blocco, n, ec))
                return fallisci(ec);
            if (n == 0)
                break;
            const std::string_view letti(blocco, n);
            if (const auto a_capo = letti.rfind('\n'); a_capo != std::string_view::npos)
                inizioRiga = data.size() + a_capo + 1;
            data.append(letti);
            if (data.size() - inizioRiga > maxRiga) {
                esito.motivo = "una riga supera " + std::to_string(maxRiga) + " byte";
                return esito;
            }
        }
        esito.dati = std::move(data);
        return esito;
    } catch (const std::bad_alloc&) {
        return fallisci(std::make_error_code(std::errc::not_enough_memory));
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
                  << "; nulla \xC3\xA8 stato scritto\n";
        return std::nullopt;
    }
    return std::move(p.banco);
}

// The plain bank at `piano`, scrambled; nullopt after saying why not.
std::optional<std::string> PreparaPiano(const fs::path& piano) {
    const auto letto = LeggiFile(piano);
    if (!letto.dati) {
        NonLeggibile(piano, letto.motivo);
        return std::nullopt;
    }
    return CifraPiano(piano, *letto.dati);
}

// The bank at `path` in its scrambled form, whether it is stored so or
// plain (a plain one is taken as it will be once scrambled); nullopt after
// saying why not. The loader's rule on line length applies as if it read
// the file.
std::optional<std::string> BancoCifrato(const fs::path& path) {
    auto letto = LeggiFile(path, cDocumento::kMaxRiga);
    if (!letto.dati) {
        NonLeggibile(path, letto.motivo);
        return std::nullopt;
    }
    // A UTF-16 file shows no bank lines at all; the plain route says what
    // it is.
    if (BancoTool::BancoPiano(*letto.dati) || Cp1252::SembraUtf16(*letto.dati))
        return CifraPiano(path, *letto.dati);
    return std::move(letto.dati);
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
    const auto letto = LeggiFile(file);
    if (!letto.dati)
        return NonLeggibile(file, letto.motivo);
    return ScriviStdout(BancoTool::UltimeLettere(*letto.dati) + '\n');
}

BancoTool::Esito Controlla(std::string_view banco, const cDocumento& doc) {
    return BancoTool::ControllaTutto(banco, doc);
}

std::string Memoria() { return ModErrori::Motivo(std::make_error_code(std::errc::not_enough_memory)); }

int Check(const fs::path& path) {
    const auto banco = BancoCifrato(path);
    if (!banco)
        return kProblema;
    cDocumento doc;
    if (!doc.LoadFromBuffer(*banco))
        return NonLeggibile(path, Memoria());
    const auto esito = Controlla(*banco, doc);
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

// The bank the programs of `programma` use when `cartella` holds no file
// `sFile`: the first other folder of the look-up order that holds one (the
// shipped bank); empty when none does.
fs::path BancoAltrove(const fs::path& programma, const fs::path& cartella,
                      std::string_view sFile = Edizione::kFileDati) {
    for (const fs::path& c : Cartelle::CartelleBanco(programma)) {
        std::error_code ec;
        if (fs::equivalent(c, cartella, ec) || c.lexically_normal() == cartella.lexically_normal())
            continue;
        const fs::path banco = c / sFile;
        if (fs::is_regular_file(banco, ec))
            return banco;
    }
    return {};
}

// The data folder's lock, held exclusively while the bank's files change;
// nullopt after saying who holds it.
bool Blocca(Cartelle::cBloccoDati& blocco, const fs::path& cartella) {
    if (!blocco.Prendi(cartella, Cartelle::ModoBlocco::Esclusivo, "quorvia-bank", Cartelle::kAttesaBlocco)) {
        std::cerr << "quorvia-bank: " << blocco.Errore() << '\n';
        return false;
    }
    for (const auto& riga : blocco.Pulizia())
        std::cout << riga << '\n';
    return true;
}

// The bank file `--nome NOME` stands for, the built-in edition's without
// one; nullopt after saying why the name will not do.
std::optional<std::string> FileDellaBanca(const std::optional<std::string_view>& nome) {
    if (!nome)
        return std::string(Edizione::kFileDati);
    auto file = ModBanche::FileDaNome(*nome);
    if (!file)
        std::cerr << "quorvia-bank: nome di banca non valido: \"" << *nome
                  << "\" (lettere, cifre, \"-\" e \"_\", al pi\xC3\xB9 40)\n";
    return file;
}

int Install(const fs::path& piano, const fs::path& cartella, const char* argv0,
            const std::optional<std::string_view>& nome = std::nullopt) {
    // A named bank gets its own file; without a name the bank replaces the
    // built-in edition's file, as it always did.
    const auto file = FileDellaBanca(nome);
    if (!file)
        return kUsoErrato;
    const std::string& sFile = *file;
    const auto cifrato = PreparaPiano(piano);
    if (!cifrato)
        return kProblema;
    cDocumento doc;
    if (!doc.LoadFromBuffer(*cifrato))
        return NonLeggibile(piano, Memoria());
    const auto controllo = Controlla(*cifrato, doc);
    if (!controllo.problemi.empty()) {
        std::cerr << "quorvia-bank: " << Piattaforma::Utf8DaPercorso(piano)
                  << " non \xC3\xA8 installato; problemi trovati:\n";
        for (const auto& p : controllo.problemi)
            std::cerr << p << '\n';
        return kProblema;
    }
    if (!Cartelle::PreparaCartella(cartella)) {
        std::error_code ec;
        fs::create_directories(cartella, ec);
        std::cerr << "quorvia-bank: impossibile creare la cartella " << Piattaforma::Utf8DaPercorso(cartella)
                  << ": " << ModErrori::Motivo(ec ? ec : std::make_error_code(std::errc::permission_denied))
                  << '\n';
        return kProblema;
    }
    Cartelle::cBloccoDati blocco;
    if (!Blocca(blocco, cartella))
        return kProblema;
    std::cout << controllo.riepilogo << '\n';
    const fs::path altrove = sFile == Edizione::kFileDati
                                 ? BancoAltrove(Cartelle::CartellaEseguibile(argv0), cartella)
                                 : fs::path();
    const int codice = StampaEsito(
        BancoTool::InstallaBanco(*cifrato, cartella, sFile, std::time(nullptr), altrove));
    if (codice == kOk && nome && !ModBanche::ScriviNome(cartella, sFile, Cp1252::FromUtf8(*nome)))
        std::cerr << "quorvia-bank: attenzione: il nome della banca non \xC3\xA8 stato registrato\n";
    return codice;
}

// The bank file the trainer has in use, as its settings name it; the
// built-in edition's when they name none or a bank that is not there.
std::string FileInUso(const fs::path& programma) {
    const auto file = Piattaforma::ImpostazioneUtente("ZEL7", "Banca");
    if (file && ModBanche::FileBancaValido(*file)) {
        std::error_code ec;
        if (fs::is_regular_file(Cartelle::TrovaBanco(programma, *file), ec))
            return *file;
    }
    return std::string(Edizione::kFileDati);
}

// The lines on banks of `cartella` that only backups hold (removed ones),
// other than those `banche` lists; empty when there are none.
std::string BancheTolte(const fs::path& cartella, const std::vector<ModBanche::cBanca>& banche) {
    std::string out;
    const auto nomi = ModBanche::LeggiNomi(cartella);
    for (const BancoTool::BancaTolta& t : BancoTool::BancheTolte(cartella)) {
        if (std::any_of(banche.begin(), banche.end(), [&](const ModBanche::cBanca& b) { return b.sFile == t.file; }))
            continue;
        if (out.empty())
            out = "banche tolte, di cui restano copie di sicurezza (quorvia-bank backup --nome NOME):\n";
        const std::string nome = fs::path(t.file).stem().string();
        // the name the user gave it, kept when it was removed, else its title
        const auto dato = nomi.find(t.file);
        const std::string titolo = dato != nomi.end() ? Cp1252::ToUtf8(dato->second)
                                   : t.titolo.empty() ? nome
                                                      : Cp1252::ToUtf8(t.titolo);
        out += "  " + titolo + " (" + t.file + "): --nome " +
               nome + ", " + std::to_string(t.nCopie) +
               (t.nCopie == 1 ? " copia" : " copie") + ", la pi\xC3\xB9 recente " + t.timbro + '\n';
    }
    return out;
}

int Banche(const fs::path& cartella, const char* argv0) {
    const fs::path programma = Cartelle::CartellaEseguibile(argv0);
    const std::string inUso = FileInUso(programma);
    const auto banche = ModBanche::Elenca(cartella, BancoAltrove(programma, cartella));
    const std::string nomeCartella = Piattaforma::Utf8DaPercorso(cartella);
    const std::string tolte = BancheTolte(cartella, banche);
    if (banche.empty())
        return ScriviStdout("nessuna banca installata in " + nomeCartella + '\n' + tolte);
    std::string out = "banche in " + nomeCartella + " (\"*\" = in uso nel trainer):\n";
    for (const ModBanche::cBanca& b : banche) {
        out += b.sFile == inUso ? "* " : "  ";
        out += Cp1252::ToUtf8(b.sNome) + " (" + b.sFile + ")";
        if (!b.bLeggibile) {
            out += ": non leggibile come banca\n";
            continue;
        }
        out += ": " + std::to_string(b.nQuesiti) + " quesiti, " + std::to_string(b.nArgomenti) +
               (b.nArgomenti == 1 ? " argomento" : " argomenti") + ", esame di " +
               std::to_string(b.nDomandeEsame) + " domande in " + std::to_string(b.nMinutiEsame) +
               " minuti, ultimo uso: " + (b.sUltimoUso.empty() ? "mai" : b.sUltimoUso) + '\n';
    }
    return ScriviStdout(out + tolte);
}

// Which bank is in use after a change in `cartella`.
void BancoInUso(const fs::path& cartella, const fs::path& altrove, const fs::path& programma) {
    std::error_code ec;
    if (fs::is_regular_file(cartella / Edizione::kFileDati, ec))
        std::cout << "banco in uso: " << Piattaforma::Utf8DaPercorso(cartella / Edizione::kFileDati) << '\n';
    else if (!altrove.empty())
        std::cout << "banco in uso: " << Piattaforma::Utf8DaPercorso(altrove) << '\n';
    else
        std::cout << "attenzione: nessun banco " << Edizione::kFileDati << " trovato per i programmi di "
                  << Piattaforma::Utf8DaPercorso(programma) << '\n';
}

// True when the programs of `programma` look for their bank in `cartella`.
bool CartellaDeiProgrammi(const fs::path& programma, const fs::path& cartella) {
    for (const fs::path& c : Cartelle::CartelleBanco(programma)) {
        std::error_code ec;
        if (fs::equivalent(c, cartella, ec) || c.lexically_normal() == cartella.lexically_normal())
            return true;
    }
    return false;
}

int Uninstall(const Argomenti& a, const fs::path& cartella, const char* argv0) {
    const fs::path programma = Cartelle::CartellaEseguibile(argv0);
    const auto file = FileDellaBanca(a.Valore("--nome"));
    if (!file)
        return kUsoErrato;
    Cartelle::cBloccoDati blocco;
    std::error_code ec;
    if (fs::is_directory(cartella, ec) && !Blocca(blocco, cartella))
        return kProblema;
    if (*file != Edizione::kFileDati) {
        // A named bank leaves the list of banks as "Togli…" in the trainer
        // takes it out: its files become backups (a trainer that
        // remembered it falls back to the built-in edition's bank); the
        // name the user gave it stays on record for a restore.
        return StampaEsito(BancoTool::DisinstallaBanco(cartella, *file, std::time(nullptr),
                                                       BancoAltrove(programma, cartella, *file)));
    }
    const fs::path altrove = BancoAltrove(programma, cartella);
    const int codice = StampaEsito(BancoTool::DisinstallaBanco(
        cartella, Edizione::kFileDati, std::time(nullptr), altrove,
        altrove.empty() && CartellaDeiProgrammi(programma, cartella)));
    if (codice == kOk)
        BancoInUso(cartella, altrove, programma);
    return codice;
}

int Backup(const Comando& comando, const Argomenti& a, const fs::path& cartella, const char* argv0) {
    const fs::path programma = Cartelle::CartellaEseguibile(argv0);
    std::optional<std::string_view> timbro, pota, nome;
    for (const auto& [opzione, valore] : a.opzioni)
        (opzione == "--restore" ? timbro : opzione == "--pota" ? pota : nome) = valore;
    if (timbro && pota)
        return UsoErrato(comando, "backup: --restore e --pota non vanno insieme");
    std::size_t nTenute = 0;
    if (pota) {
        const std::string n(*pota);
        if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
            return UsoErrato(comando, "backup: --pota vuole un numero, non " + n);
        nTenute = static_cast<std::size_t>(std::stoul(n));
    }
    // The same names as install --nome: a removed bank's backups are found
    // by the name it was installed with.
    const auto file = FileDellaBanca(nome);
    if (!file)
        return kUsoErrato;
    const std::string& sFile = *file;
    const bool bIncorporata = sFile == Edizione::kFileDati;
    Cartelle::cBloccoDati blocco;
    std::error_code ec;
    if ((timbro || pota) && fs::is_directory(cartella, ec) && !Blocca(blocco, cartella))
        return kProblema;
    if (pota)
        return StampaEsito(BancoTool::PotaBackup(cartella, sFile, nTenute));
    const fs::path altrove = BancoAltrove(programma, cartella, sFile);
    if (timbro) {
        const int codice =
            StampaEsito(BancoTool::RipristinaBackup(cartella, sFile, *timbro, std::time(nullptr), altrove));
        if (codice != kOk)
            return codice;
        if (bIncorporata)
            BancoInUso(cartella, altrove, programma);
        else if (fs::is_regular_file(cartella / sFile, ec))
            std::cout << "banca di nuovo installata: " << Piattaforma::Utf8DaPercorso(cartella / sFile) << '\n';
        else
            std::cout << "attenzione: la copia non conteneva un banco: nessuna banca " << sFile << " in "
                      << Piattaforma::Utf8DaPercorso(cartella) << '\n';
        return codice;
    }
    const auto elenco = BancoTool::ElencaBackup(cartella, sFile);
    const std::string nomeCartella = Piattaforma::Utf8DaPercorso(cartella);
    // Without --nome the words stay as they always were.
    const std::string di = bIncorporata ? std::string() : "di " + sFile + " ";
    if (elenco.empty())
        return ScriviStdout("nessuna copia di sicurezza " + di + "in " + nomeCartella + '\n');
    std::string out = "copie di sicurezza " + di + "in " + nomeCartella + ", la pi\xC3\xB9 recente per prima:\n";
    for (const auto& c : elenco) {
        out += c.timbro + "  ";
        out += !c.bBanco ? "senza banco"
               : BancoTool::BancoDistribuito(c, altrove) ? "banco distribuito"
                                                         : "banco proprio";
        if (c.bStatistiche)
            out += ", statistiche";
        if (c.bRegistro)
            out += ", registro";
        out += '\n';
    }
    out += "per riportarne una in uso: quorvia-bank backup " +
           (bIncorporata ? std::string() : "--nome " + fs::path(sFile).stem().string() + " ") +
           "--restore AAAAMMGG-hhmmss\n";
    return ScriviStdout(out);
}

int Show(const fs::path& path) {
    const auto banco = BancoCifrato(path);
    if (!banco)
        return kProblema;
    cDocumento doc;
    if (!doc.LoadFromBuffer(*banco))
        return NonLeggibile(path, Memoria());
    return ScriviStdout(BancoTool::MostraBanco(doc));
}

// The languages of the set-up screen: name and letter of the language table.
struct Lingua {
    std::string_view nome;
    std::string_view lettera;
};
constexpr Lingua kLingue[] = {
    {"inglese", "I"}, {"francese", "F"}, {"tedesco", "T"}, {"spagnolo", "S"}};

// The language named by its Italian name or its letter, in any case; null
// for any other text.
const Lingua* LinguaDi(std::string_view testo) {
    const auto l = std::find_if(std::begin(kLingue), std::end(kLingue), [&](const Lingua& x) {
        return Cp1252::EqualsNoCase(testo, x.nome) || Cp1252::EqualsNoCase(testo, x.lettera);
    });
    return l == std::end(kLingue) ? nullptr : &*l;
}

// A day given as AAAA-MM-GG, as a day number of the log; nullopt when it is
// no date of the calendar.
std::optional<int> GiornoDaTesto(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    int v[3] = {};
    const std::size_t inizio[] = {0, 5, 8}, lunghezza[] = {4, 2, 2};
    for (int i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < lunghezza[i]; ++k) {
            const char ch = s[inizio[i] + k];
            if (ch < '0' || ch > '9')
                return std::nullopt;
            v[i] = v[i] * 10 + (ch - '0');
        }
    const int nGiorno = ModLog::NumeroGiorno(v[0], v[1], v[2]);
    int a = 0, m = 0, g = 0;
    ModLog::DataDaNumero(nGiorno, a, m, g);
    if (v[0] < 1900 || a != v[0] || m != v[1] || g != v[2])
        return std::nullopt;
    return nGiorno;
}

// Today as a day number of the log: the user's local date.
int Oggi() {
    const std::time_t adesso = std::time(nullptr);
    const std::tm* t = std::localtime(&adesso);
    return t == nullptr ? 0 : ModLog::NumeroGiorno(t->tm_year + 1900, t->tm_mon + 1, t->tm_mday);
}

// The bank a command reads (BANCO, or the one the trainer has in use) and
// the statistics and log the trainer keeps for it, named after its file in
// the trainer's data folder.
struct FileDelTrainer {
    fs::path banco;
    fs::path statistiche;
    fs::path log;
};
FileDelTrainer FileDi(const Argomenti& a, const char* argv0) {
    const fs::path programma = Cartelle::CartellaEseguibile(argv0);
    const fs::path dati = Cartelle::CartellaDati(programma);
    FileDelTrainer f;
    f.banco = a.posizionali.empty() ? Cartelle::TrovaBanco(programma, FileInUso(programma))
                                    : Piattaforma::PercorsoDaUtf8(a.posizionali[0]);
    const std::string sFile = Piattaforma::Utf8DaPercorso(f.banco.filename());
    f.statistiche = dati / ModBanche::FileStatistiche(sFile);
    f.log = dati / ModBanche::FileRegistro(sFile);
    return f;
}

int Padronanza(const Comando& c, const Argomenti& a, const char* argv0) {
    // The trainer's files by default: the bank by the same look-up,
    // statistics and log in the same data folder.
    const FileDelTrainer file = FileDi(a, argv0);
    const fs::path& banco = file.banco;
    fs::path statistiche = file.statistiche;
    fs::path log = file.log;
    const Lingua* lingua = &kLingue[0];
    int nOggi = Oggi();
    for (const auto& [opzione, valore] : a.opzioni) {
        if (opzione == "--oggi") {
            const std::optional<int> n = GiornoDaTesto(valore);
            if (!n)
                return UsoErrato(c, "padronanza: data non valida " + std::string(valore) +
                                        " (AAAA-MM-GG)");
            nOggi = *n;
        } else if (opzione == "--log") {
            log = Piattaforma::PercorsoDaUtf8(valore);
        } else if (opzione == "--statistiche") {
            statistiche = Piattaforma::PercorsoDaUtf8(valore);
        } else if (opzione == "--lingua") {
            lingua = LinguaDi(valore);
            if (lingua == nullptr)
                return UsoErrato(c, "padronanza: lingua sconosciuta " + std::string(valore));
        }
    }
    const auto cifrato = BancoCifrato(banco);
    if (!cifrato)
        return kProblema;
    cDocumento doc;
    if (!doc.LoadFromBuffer(*cifrato))
        return NonLeggibile(banco, Memoria());
    // The exam and the figures see the bank as the trainer does for that
    // language.
    ModLingue::ApplicaLingue(doc.Quesiti(), lingua->lettera, doc.Edizione());
    // Both files read only: a user who may only read them sees the same
    // figures as their owner. A missing one means no history.
    const ModMemoria::cStorico storico = ModMemoria::LeggiStorico(log, statistiche, doc, nOggi);
    const ModMemoria::cPadronanza p = ModMemoria::CalcolaPadronanza(doc, storico, nOggi);
    const int nScritto = ScriviStdout(BancoTool::TestoPadronanza(p, storico, lingua->nome, a.Ha("--csv")));
    // A file that is there and cannot be read is a problem, not an empty
    // history: say so and fail.
    bool bIlleggibile = false;
    const auto segnala = [&](ModLog::eStatoFile stato, const fs::path& file, const char* cosa) {
        if (stato != ModLog::eStatoFile::NonRegolare && stato != ModLog::eStatoFile::NonLeggibile)
            return;
        bIlleggibile = true;
        std::cerr << "quorvia-bank: padronanza: " << cosa << ' ' << Piattaforma::Utf8DaPercorso(file)
                  << (stato == ModLog::eStatoFile::NonRegolare ? " non \xC3\xA8 un file regolare"
                                                               : " non si pu\xC3\xB2 leggere")
                  << '\n';
    };
    segnala(storico.lettura.registro, log, "il registro");
    segnala(storico.lettura.statistiche, statistiche, "le statistiche");
    return bIlleggibile ? kProblema : nScritto;
}

// A whole number option within [nMin, nMax].
std::optional<int> NumeroOpzione(std::string_view valore, int nMin, int nMax) {
    int n = 0;
    if (!LeggiIntero(valore, n) || n < nMin || n > nMax)
        return std::nullopt;
    return n;
}

int Estrai(const Comando& c, const Argomenti& a, const char* argv0) {
    const FileDelTrainer file = FileDi(a, argv0);
    const fs::path& banco = file.banco;
    fs::path statistiche = file.statistiche;
    fs::path log = file.log;
    ModEstrazione::cImpostazioniTest scelte;
    scelte.nIDIniziale = 1;
    std::optional<std::uint64_t> seme;
    int nOggi = Oggi();
    for (const auto& [opzione, valore] : a.opzioni) {
        const auto numero = [&, o = opzione, v = valore](int nMin, int nMax) -> std::optional<int> {
            const auto n = NumeroOpzione(v, nMin, nMax);
            if (!n)
                UsoErrato(c, "estrai: " + std::string(o) + " vuole un numero da " +
                                 std::to_string(nMin) + " a " + std::to_string(nMax) + ", non \"" +
                                 std::string(v) + "\"");
            return n;
        };
        std::optional<int> n = 0;
        if (opzione == "--ordine") {
            n = numero(0, static_cast<int>(ModEstrazione::kVociOrdine.size()) - 1);
            scelte.nOrdine = n.value_or(0);
        } else if (opzione == "--argomento") {
            n = numero(0, Edizione::kMaxArgomenti);
            scelte.nArgomento = n.value_or(0);
        } else if (opzione == "--numero") {
            n = numero(0, std::numeric_limits<int>::max());
            scelte.nNumero = n.value_or(0);
        } else if (opzione == "--da") {
            n = numero(1, std::numeric_limits<int>::max());
            scelte.nIDIniziale = n.value_or(1);
        } else if (opzione == "--seme") {
            n = numero(0, std::numeric_limits<int>::max());
            seme = static_cast<std::uint64_t>(n.value_or(0));
        } else if (opzione == "--oggi") {
            const auto g = GiornoDaTesto(valore);
            if (!g)
                return UsoErrato(c, "estrai: --oggi vuole una data AAAA-MM-GG, non \"" +
                                        std::string(valore) + "\"");
            nOggi = *g;
        } else if (opzione == "--log") {
            log = Piattaforma::PercorsoDaUtf8(valore);
        } else if (opzione == "--statistiche") {
            statistiche = Piattaforma::PercorsoDaUtf8(valore);
        } else if (opzione == "--lingua") {
            const Lingua* l = LinguaDi(valore);
            if (l == nullptr)
                return UsoErrato(c, "estrai: lingua sconosciuta " + std::string(valore));
            scelte.sArea = std::string(l->lettera);
        }
        if (!n)
            return kUsoErrato;
    }
    const auto cifrato = BancoCifrato(banco);
    if (!cifrato)
        return kProblema;
    cDocumento doc;
    if (!doc.LoadFromBuffer(*cifrato))
        return NonLeggibile(banco, Memoria());
    if (seme) {
        // Every reseed of the shared generator takes the next number, so
        // the whole extraction repeats for one seed.
        cRandom::Shared().SetSeedSource([n = *seme]() mutable { return n++; });
    }
    cRecordBase base; // only opened: a missing file means no counts
    base.OpenExisting(statistiche);
    ModEstrazione::cContesto contesto;
    contesto.pStatistiche = &base;
    contesto.quote = doc.Edizione().QuoteEsame();
    contesto.storico = [&log, nOggi](const cDocumento& d, const cRecordBase* b) {
        return ModMemoria::LeggiStorico(log, d, b, true, nOggi);
    };
    contesto.nOggi = nOggi;
    const ModEstrazione::cEsito esito = ModEstrazione::Estrai(doc, scelte, contesto);
    for (const std::string& e : esito.errori)
        std::cerr << "quorvia-bank: " << Cp1252::ToUtf8(e) << '\n';
    std::string out;
    out.reserve(static_cast<std::size_t>(esito.quesiti.Count()) * 12);
    for (const QuesitoPtr& q : esito.quesiti)
        out += std::to_string(q->Codice) + '\t' + std::to_string(q->IDGazzetta) + '\n';
    const int codice = ScriviStdout(out);
    return esito.errori.empty() ? codice : kProblema;
}

int Esegui(const std::vector<std::string>& argv) {
    if (argv.size() < 2)
        return UsoErrato("manca il comando");
    const std::string_view nome = argv[1];
    if (nome == "-h" || nome == "--help" || nome == "help") {
        // "help COMANDO" is that command's help.
        if (nome == "help" && argv.size() == 3)
            return Esegui({argv[0], argv[2], "--help"});
        std::cout << Uso();
        return kOk;
    }
    if (nome == "--version") {
        std::cout << "quorvia-bank " << Versione::kNumero << '\n';
        return kOk;
    }
    const auto c = std::find_if(Comandi().begin(), Comandi().end(),
                                [&](const Comando& k) { return k.nome == nome; });
    if (c == Comandi().end())
        return UsoErrato((nome.starts_with('-') ? "opzione sconosciuta: " : "comando sconosciuto: ") +
                         std::string(nome));
    int codice = kOk;
    const auto a = Analizza(*c, std::vector<std::string_view>(argv.begin() + 2, argv.end()), codice);
    if (!a)
        return codice;
    const auto& arg = a->posizionali;
    const auto percorso = [&](std::size_t i) { return Piattaforma::PercorsoDaUtf8(arg[i]); };
    const char* argv0 = argv[0].c_str();

    if (nome == "install") {
        return Install(percorso(0), CartellaScelta(arg, 1, argv0), argv0, a->Valore("--nome"));
    }
    if (nome == "banche")
        return Banche(CartellaScelta(arg, 0, argv0), argv0);
    if (nome == "estrai")
        return Estrai(*c, *a, argv0);
    if (nome == "uninstall")
        return Uninstall(*a, CartellaScelta(arg, 0, argv0), argv0);
    if (nome == "backup")
        return Backup(*c, *a, CartellaScelta(arg, 0, argv0), argv0);
    if (nome == "padronanza")
        return Padronanza(*c, *a, argv0);
    if (nome == "scramble")
        return Scramble(percorso(0), percorso(1));
    if (nome == "encode")
        return ScriviStdout(ModEncoding::CodificaTesto(LeggiStdin(), a->Ha("--dashes")));
    if (nome == "decode")
        return ScriviStdout(ModEncoding::DecodificaTesto(LeggiStdin()));
    if (nome == "letters")
        return Letters(percorso(0));
    if (nome == "check")
        return Check(percorso(0));
    if (nome == "importa")
        return ComandoImporta::Esegui(arg, a->opzioni);
    return Show(percorso(0));
}

} // namespace

int main(int argc, char* argv[]) {
    // Banks, texts and reports are bytes: CR LF stays CR LF on every system.
    Piattaforma::FlussiStandardBinari();
    return Esegui(Piattaforma::ArgomentiUtf8(argc, argv));
}
