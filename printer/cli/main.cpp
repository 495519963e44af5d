// carteo-print: builds the printed test of a session file without a window,
// the same document the wizard builds, for scripts and for printing many
// tests at once. Unlike the wizard it says why a session cannot be loaded.

#include "bank/cartelle.h"
#include "printer/docx/application.h"
#include "printer/job/ccarteo.h"
#include "platform/piattaforma.h"
#include "bank/quesiti.h"
#include "bank/versione.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed for --help and after every usage error.
constexpr const char* kUso =
    "Uso: carteo-print [--layout rows|columns] [--no-topics] [--no-codes] [--no-heading]\n"
    "                  [--shuffle] SESSIONE OUT.docx\n"
    "     carteo-print --help | --version\n"
    "\n"
    "Crea OUT.docx con i quesiti della SESSIONE (un file di sessione del trainer) e la griglia\n"
    "delle risposte. Il file dei quesiti indicato nella sessione è cercato come fa il trainer:\n"
    "nella cartella dei dati, poi nella cartella del programma, poi in ../share/quorvia-zel7\n"
    "accanto a essa (Quorvia_ZEL7 --help dice quali sono).\n"
    "\n"
    "  --layout rows      una domanda sotto l'altra (predefinito)\n"
    "  --layout columns   una domanda per riga di tabella\n"
    "  --no-topics        senza l'argomento accanto alla domanda\n"
    "  --no-codes         senza il numero identificativo della domanda\n"
    "  --no-heading       senza l'intestazione (nome del banco, data, nome e cognome)\n"
    "  --shuffle          risposte in ordine casuale\n";

// Returns exit code 2 for usage errors; load or build failures return 1 and success returns 0.
int Uso(const std::string& errore) {
    std::cerr << "carteo-print: " << errore << "\n" << kUso;
    return 2;
}

} // namespace

int main(int argc, char** argv0) {
    // UTF-8 arguments on every system, so that file names keep every letter.
    const std::vector<std::string> argomenti = Piattaforma::ArgomentiUtf8(argc, argv0);
    // argv points into the strings of argomenti, so argomenti must outlive every use of argv.
    argc = static_cast<int>(argomenti.size());
    std::vector<const char*> argv;
    for (const auto& a : argomenti)
        argv.push_back(a.c_str());
    // Defaults: rows layout (Formato 1), topics and codes shown, difficulty hidden. With
    // ApriDocumento false, the document is not opened once built.
    CCarteo job([] { return docx::MakeDesktopApplication(std::make_unique<docx::NullOpener>()); });
    job.Formato = 1;
    job.MostraArgomenti = true;
    job.MostraCodici = true;
    job.MostraDifficolta = false;
    job.ApriDocumento = false;
    bool shuffle = false;

    std::string posizionali[2];
    int nPosizionali = 0;
    bool soloPosizionali = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // A lone "-" is positional because the size must exceed 1. After "--" every argument is
        // positional, so a file named -x can be given.
        if (!soloPosizionali && a.size() > 1 && a[0] == '-') {
            if (a == "--") {
                soloPosizionali = true;
            } else if (a == "-h" || a == "--help") {
                std::cout << kUso;
                return 0;
            } else if (a == "--version") {
                std::cout << "carteo-print " << Versione::kNumero << "\n";
                return 0;
            } else if (a == "--layout" || a.starts_with("--layout=")) {
                std::string_view valore;
                if (a == "--layout") {
                    // i is advanced past the value so the value is not read as a positional
                    // argument.
                    if (++i >= argc) {
                        return Uso("--layout vuole rows o columns");
                    }
                    valore = argv[i];
                } else {
                    // "--layout=columns" gives "columns".
                    valore = a.substr(std::strlen("--layout="));
                }
                if (valore == "rows") {
                    job.Formato = 1;
                } else if (valore == "columns") {
                    job.Formato = 2;
                } else {
                    return Uso("--layout vuole rows o columns, non \"" + std::string(valore) +
                               "\"");
                }
            } else if (a == "--no-topics") {
                job.MostraArgomenti = false;
            } else if (a == "--no-codes") {
                job.MostraCodici = false;
            } else if (a == "--no-heading") {
                job.Intestazione = false;
            } else if (a == "--shuffle") {
                shuffle = true;
            } else {
                return Uso("opzione sconosciuta " + std::string(a));
            }
            continue;
        }
        // A third positional argument is refused at once.
        if (nPosizionali == 2) {
            return Uso("troppi argomenti");
        }
        posizionali[nPosizionali++] = std::string(a);
    }
    if (nPosizionali != 2) {
        // The full usage follows; the first line alone already says where.
        return Uso("servono SESSIONE e OUT.docx (per l'uso: carteo-print --help)");
    }

    // Uses the converted argv[0], so a program folder with letters outside ASCII keeps them.
    job.CartellaProgramma = Cartelle::CartellaEseguibile(argv[0]);
    job.PercorsoDocumento = Piattaforma::PercorsoDaUtf8(posizionali[1]);

    // A command-line path is taken as given (relative to the current folder),
    // as every command-line tool does.
    const RisultatoCaricamento caricamento =
        job.CaricaQuesitiDaSessione(Piattaforma::PercorsoDaUtf8(posizionali[0]), shuffle);
    // Refused outcomes print only their description; other outcomes that are not Caricato get a
    // prefix. Both exit with 1.
    if (DaRifiutare(caricamento.Esito)) {
        // The wizard shows the same text in its message box.
        std::cerr << "carteo-print: " << caricamento.Descrizione << "\n";
        return 1;
    }
    if (caricamento.Esito != EsitoCaricamento::Caricato) {
        std::cerr << "carteo-print: sessione non caricata: " << caricamento.Descrizione << "\n";
        return 1;
    }

    // Build failures print the error number and its description, then exit with 1.
    const EsitoBuild esito = job.Build();
    if (!esito.Ok()) {
        std::cerr << "carteo-print: errore " << esito.Numero << " - " << esito.Descrizione << "\n";
        return 1;
    }
    return 0;
}
