#include "tools/importa_cmd.h"

#include "importa/importa.h"
#include "platform/piattaforma.h"
#include "bank/sostituzione.h"

#ifdef ZEL7_IMPORTA_PDF
#include "importa/pdf/lettorepdf.h"
#endif

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

namespace ComandoImporta {

namespace {

namespace fs = std::filesystem;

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
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e == ".pdf";
}

void Errore(const std::string& s) { std::cerr << "quorvia-bank: " << s << '\n'; }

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
        }
    }
    const fs::path uscita = Piattaforma::PercorsoDaUtf8(posizionali.back());
    std::error_code ec;
    if (fs::is_directory(uscita, ec)) {
        Errore("importa: " + std::string(posizionali.back()) + " \xC3\xA8 una cartella, non il banco da scrivere");
        return 1;
    }
    // The PDFs: files as given, a folder's PDFs in name order.
    std::vector<fs::path> pdf;
    for (std::size_t i = 0; i + 1 < posizionali.size(); ++i) {
        const fs::path p = Piattaforma::PercorsoDaUtf8(posizionali[i]);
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
            pdf.push_back(p);
        }
    }
#ifndef ZEL7_IMPORTA_PDF
    Errore("importa: questa versione \xC3\xA8 stata compilata senza la lettura dei PDF; nulla \xC3\xA8 stato scritto");
    return 1;
#else
    std::vector<ModImporta::cPagina> pagine;
    for (const auto& p : pdf) {
        const std::string nome = Piattaforma::Utf8DaPercorso(p.filename());
        std::string motivo;
        if (ModPdf::LeggiPdf(p, nome, pagine, motivo) != ModPdf::eEsito::Ok) {
            Errore("importa: " + Piattaforma::Utf8DaPercorso(p) + ": " + motivo + "; nulla \xC3\xA8 stato scritto");
            return 1;
        }
    }
    if (o.sNome.empty() && !pdf.empty())
        o.sNome = Piattaforma::Utf8DaPercorso(pdf.front().stem());
    const auto r = ModImporta::Importa(pagine, o);
    std::cout << ModImporta::Rapporto(r);
    if (r.sBanco.empty()) {
        Errore("importa: nessun quesito riconosciuto; nulla \xC3\xA8 stato scritto");
        return 1;
    }
    std::string errore;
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
