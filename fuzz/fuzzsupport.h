#pragma once
// Helpers shared by the fuzz targets: a private folder for the files they
// write, and a comparison of two loaded banks.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bank/documento.h"

namespace zel7fuzz {

// A folder of this process, removed at exit.
inline const std::filesystem::path& Cartella() {
    static const std::filesystem::path cartella = [] {
        std::string modello = (std::filesystem::temp_directory_path() / "zel7fuzz-XXXXXX").string();
        if (::mkdtemp(modello.data()) == nullptr)
            std::abort();
        static std::filesystem::path daTogliere = modello;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(daTogliere, ec);
        });
        return std::filesystem::path(modello);
    }();
    return cartella;
}

inline void ScriviFile(const std::filesystem::path& percorso, std::string_view dati) {
    std::ofstream out(percorso, std::ios::binary | std::ios::trunc);
    out.write(dati.data(), static_cast<std::streamsize>(dati.size()));
    if (!out.flush())
        std::abort();
}

// Stops the run with a message: the fuzzer reports it as a finding.
[[noreturn]] inline void Fallito(const char* cosa) {
    std::fprintf(stderr, "fuzz: %s\n", cosa);
    std::abort();
}

#define ZEL7_VERIFICA(cond)                                                                        \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::zel7fuzz::Fallito(#cond);                                                            \
    } while (0)

// Same topics, answer count and questions (the first `nRisposte` answer
// slots compared).
inline bool Uguali(const cDocumento& a, const cDocumento& b, int nRisposte) {
    if (a.NumRisposte() != b.NumRisposte() || a.Argomenti().Count() != b.Argomenti().Count() ||
        a.Quesiti().Count() != b.Quesiti().Count())
        return false;
    for (int i = 1; i <= a.Argomenti().Count(); ++i) {
        if (a.Argomenti().Item(i)->Descrizione != b.Argomenti().Item(i)->Descrizione)
            return false;
    }
    for (int i = 1; i <= a.Quesiti().Count(); ++i) {
        const cQuesito& x = *a.Quesiti().Item(i);
        const cQuesito& y = *b.Quesiti().Item(i);
        const auto argomento = [](const cQuesito& q) {
            return q.Argomento() ? q.Argomento()->Codice : 0;
        };
        if (x.Codice != y.Codice || x.IDGazzetta != y.IDGazzetta || argomento(x) != argomento(y) ||
            x.Difficolta != y.Difficolta || x.RispostaCorretta != y.RispostaCorretta ||
            x.Descrizione != y.Descrizione)
            return false;
        for (int r = 1; r <= nRisposte; ++r) {
            if (x.Risposta(r) != y.Risposta(r))
                return false;
        }
    }
    return true;
}

} // namespace zel7fuzz
