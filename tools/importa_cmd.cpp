/*
 * Runs the "importa" command, which turns official PDFs into a plain bank. Options go into the
 * import settings first. Then every positional argument but the last becomes a list of PDF paths:
 * a file as given, a folder's PDFs in name order, or, in builds with downloading, an http(s)
 * address fetched into the output's folder. The pages of all PDFs are read in that order,
 * imported, reported on standard output, and written to the last argument by
 * ModFile::SostituisciFile. Every failure before that write returns 1 with a message ending "nulla
 * è stato scritto", and a bad number option returns 2.
 */
#include "tools/importa_cmd.h"

#include "importa/importa.h"
#include "platform/piattaforma.h"
#include "bank/sostituzione.h"

#ifdef ZEL7_IMPORTA_PDF
#include "importa/pdf/lettorepdf.h"
#endif
#ifdef ZEL7_SCARICA_PDF
#include "importa/scarica/scaricapdf.h"

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <memory>
#endif

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

namespace ComandoImporta {

namespace {

namespace fs = std::filesystem;

// Accepts only ASCII digits, with no sign. The limit of six characters keeps n at most 999999, so
// it cannot overflow, and zero is refused: "007" gives 7 and true, while "0" gives false.
bool Intero(std::string_view s, int& n) {
    if (s.empty() || s.size() > 6)
        return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return n > 0;
}

bool FinisceConPdf(const fs::path& p) {
    std::string e = p.extension().string();
    // Lower-casing the extension lets "A.PDF" and "b.Pdf" count as PDFs when a folder is scanned.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e == ".pdf";
}

void Errore(const std::string& s) { std::cerr << "quorvia-bank: " << s << '\n'; }

bool Indirizzo(std::string_view s) {
    const auto inizia = [s](std::string_view p) {
        if (s.size() < p.size())
            return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(s[i])) != p[i])
                return false;
        return true;
    };
    return inizia("https://") || inizia("http://");
}

#ifdef ZEL7_SCARICA_PDF
// Fetches `indirizzo` into `cartella`; the file's path, or empty after
// saying why on standard error.
fs::path ScaricaPdf(std::string_view indirizzo, const fs::path& cartella) {
    // Qt's network module needs an application object for its event loop
    // and to find its TLS backend beside the program.
    static int argc = 1;
    // These are static because Qt's application object keeps references to argc and argv for as
    // long as it lives. An application object that already exists is reused, and one made here is
    // destroyed when this function returns.
    static char nome[] = "quorvia-bank";
    static char* argv[] = {nome, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    const QUrl url(QString::fromUtf8(indirizzo.data(), static_cast<qsizetype>(indirizzo.size())), QUrl::TolerantMode);
    std::cerr << "Scaricamento di " << indirizzo << '\n';
    // Starting at -1 makes the first report with a known size print at 0%. For example, with a 20
    // MB total and 4 MB received, d is 2, so "20%" prints once.
    int nDecimo = -1;
    qint64 nProssimiMb = 0;
    const auto avanzamento = [&](qint64 ricevuti, qint64 totale) {
        // A line every tenth, or every 5 MB when the size is not known.
        if (totale > 0) {
            const int d = static_cast<int>(ricevuti * 10 / totale);
            if (d > nDecimo) {
                nDecimo = d;
                std::cerr << "  " << ricevuti / 1024 << " kB di " << totale / 1024 << " kB (" << d * 10 << "%)\n";
            }
        } else if (ricevuti >= nProssimiMb) {
            std::cerr << "  " << ricevuti / 1024 << " kB\n";
            // When the size is unknown, the next line waits for 5 MB more than what has been
            // received so far.
            nProssimiMb = ricevuti + 5 * 1024 * 1024;
        }
        return true;
    };
    const auto e = ModScaricaPdf::Scarica(url, QString::fromStdString(Piattaforma::Utf8DaPercorso(cartella)), {},
                                          avanzamento);
    if (e.esito != ModScaricaPdf::eEsito::Ok) {
        Errore("importa: " + std::string(indirizzo) + ": " + e.sMotivo.toStdString() +
               "; nulla \xC3\xA8 stato scritto");
        return {};
    }
    std::cerr << "Scaricato in " << e.sFile.toStdString() << " (resta l\xC3\xAC per importarlo di nuovo)\n";
    return Piattaforma::PercorsoDaUtf8(e.sFile.toStdString());
}
#endif

} // namespace

int Esegui(const std::vector<std::string_view>& posizionali,
           const std::vector<std::pair<std::string_view, std::string_view>>& opzioni) {
    ModImporta::cOpzioni o;
    for (const auto& [nome, valore] : opzioni) {
        if (nome == "--nome") {
            o.sNome = std::string(valore);
        } else if (nome == "--esame" || nome == "--minuti") {
            int n = 0;
            if (!Intero(valore, n)) {
                Errore("importa: " + std::string(nome) + " vuole un numero intero maggiore di zero");
                return 2;
            }
            (nome == "--esame" ? o.nEsame : o.nMinuti) = n;
        } else if (nome == "--sempre-a") {
            o.bSempreA = true;
        }
    }
    // The last positional argument is always the bank to write. A folder there is refused before
    // any download or read, so nothing is fetched for nothing.
    const fs::path uscita = Piattaforma::PercorsoDaUtf8(posizionali.back());
    std::error_code ec;
    if (fs::is_directory(uscita, ec)) {
        Errore("importa: " + std::string(posizionali.back()) + " \xC3\xA8 una cartella, non il banco da scrivere");
        return 1;
    }
    // The PDFs: files as given, a folder's PDFs in name order.
    std::vector<fs::path> pdf;
    std::vector<fs::path> scaricati;
    // The condition i + 1 < size leaves out the last argument, which is the output.
    for (std::size_t i = 0; i + 1 < posizionali.size(); ++i) {
        if (Indirizzo(posizionali[i])) {
#ifdef ZEL7_SCARICA_PDF
            // Kept beside the bank, so that the import can be repeated
            // without the network.
            fs::path cartella = uscita.parent_path();
            // A bare file name such as "banco.txt" has an empty parent, so the download goes to
            // the current folder.
            if (cartella.empty())
                cartella = ".";
            const fs::path p = ScaricaPdf(posizionali[i], cartella);
            if (p.empty())
                return 1;
            pdf.push_back(p);
            scaricati.push_back(p);
            continue;
#else
            Errore("importa: questa versione \xC3\xA8 stata compilata senza lo scaricamento dei PDF: scaricare " +
                   std::string(posizionali[i]) + " e indicare il file; nulla \xC3\xA8 stato scritto");
            return 1;
#endif
        }
        const fs::path p = Piattaforma::PercorsoDaUtf8(posizionali[i]);
        // Iteration errors land in `ec` and only shorten the listing. Sorting makes the page order
        // the same on every system, since directory order is unspecified.
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> dentro;
            for (const auto& e : fs::directory_iterator(p, ec))
                if (e.is_regular_file(ec) && FinisceConPdf(e.path()))
                    dentro.push_back(e.path());
            if (dentro.empty()) {
                Errore("importa: nessun file PDF nella cartella " + std::string(posizionali[i]) +
                       "; nulla \xC3\xA8 stato scritto");
                return 1;
            }
            std::sort(dentro.begin(), dentro.end());
            pdf.insert(pdf.end(), dentro.begin(), dentro.end());
        } else {
            // Any other argument is passed on as a PDF without checking its extension or whether
            // it exists; LeggiPdf reports the failure.
            pdf.push_back(p);
        }
    }
#ifndef ZEL7_IMPORTA_PDF
    Errore("importa: questa versione \xC3\xA8 stata compilata senza la lettura dei PDF; nulla \xC3\xA8 stato scritto");
    return 1;
#else
    // `pagine` collects the pages of all the PDFs, so the imported questions follow the order of
    // the arguments.
    std::vector<ModImporta::cPagina> pagine;
    for (const auto& p : pdf) {
        const std::string nome = Piattaforma::Utf8DaPercorso(p.filename());
        std::string motivo;
        if (ModPdf::LeggiPdf(p, nome, pagine, motivo) != ModPdf::eEsito::Ok) {
            // A fetched file that does not open is of no use to keep.
            if (std::find(scaricati.begin(), scaricati.end(), p) != scaricati.end())
                fs::remove(p, ec);
            Errore("importa: " + Piattaforma::Utf8DaPercorso(p) + ": " + motivo + "; nulla \xC3\xA8 stato scritto");
            return 1;
        }
    }
    // Without --nome, the bank takes the first PDF's name without its extension: "quiz.pdf" gives
    // "quiz".
    if (o.sNome.empty() && !pdf.empty())
        o.sNome = Piattaforma::Utf8DaPercorso(pdf.front().stem());
    const auto r = ModImporta::Importa(pagine, o);
    std::cout << ModImporta::Rapporto(r);
    // This check comes before the empty-bank test, so a result that only lacks marked answers gets
    // the advice about --sempre-a rather than "nessun quesito".
    if (ModImporta::SempreADaChiedere(r)) {
        // Whole questions, no mark: the notice may say the first is right.
        Errore("importa: " + std::to_string(r.nSenzaEsatta) +
               " quesiti riconosciuti, ma in nessuno la risposta esatta \xC3\xA8 segnata; se il bando dice che "
               "\xC3\xA8 sempre la A, ripetere con --sempre-a; nulla \xC3\xA8 stato scritto");
        return 1;
    }
    if (r.sBanco.empty()) {
        Errore("importa: nessun quesito riconosciuto; nulla \xC3\xA8 stato scritto");
        return 1;
    }
    std::string errore;
    // The output is written only after every check has passed. Any failure before this point
    // leaves an existing bank at `uscita` as it was.
    if (!ModFile::SostituisciFile(uscita, r.sBanco, &errore)) {
        Errore("importa: impossibile scrivere " + Piattaforma::Utf8DaPercorso(uscita) + " (" + errore + ")");
        return 1;
    }
    std::cout << "Scritto " << Piattaforma::Utf8DaPercorso(uscita) << ": " << r.domande.size() << " quesiti, "
              << r.argomenti.size() << " argomenti\n";
    return 0;
#endif
}

} // namespace ComandoImporta
