// The session reader of the core: lines by the trainer's and the printer's
// rules, fields, and the items of a codes line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bank/filesessione.h"
#include "fuzz/fuzzsupport.h"
#include "bank/quesito.h"

using namespace ModFileSessione;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);

    std::size_t lunghezza = 0;
    for (std::string_view riga : DividiRighe(testo, kRegoleTrainer)) {
        ZEL7_VERIFICA(riga.find_first_of("\r\n") == std::string_view::npos);
        lunghezza += riga.size();
    }
    ZEL7_VERIFICA(lunghezza <= n);
    const auto stampa = DividiRighe(testo, kRegoleStampa);
    ZEL7_VERIFICA(stampa.size() <= kRegoleStampa.nRighe);
    for (std::string_view riga : stampa)
        ZEL7_VERIFICA(riga.find('\n') == std::string_view::npos);

    // Everything, printer's line ends: joining the lines back with LF gives
    // the text without the CR before each LF and without a CR at the end.
    RegoleLettura tutte = kRegoleStampa;
    tutte.nRighe = 0;
    std::string unite;
    for (std::string_view riga : DividiRighe(testo, tutte)) {
        unite += riga;
        unite += '\n';
    }
    std::string atteso;
    for (std::size_t i = 0; i < n; ++i) {
        if (testo[i] == '\r' && (i + 1 == n || testo[i + 1] == '\n'))
            continue;
        atteso += testo[i];
    }
    // Text after the last LF is one more line, even a lone CR (an empty one).
    const std::size_t ultimaLf = testo.rfind('\n');
    if (ultimaLf == std::string_view::npos ? n > 0 : ultimaLf + 1 < n)
        atteso += '\n';
    ZEL7_VERIFICA(unite == atteso);

    const auto campi = DividiCampi(testo, '|');
    std::size_t separatori = 0;
    for (char c : testo)
        separatori += c == '|';
    ZEL7_VERIFICA(campi.size() == separatori + 1);

    using Tipo = VoceCodice::Tipo;
    for (const VoceCodice& v : VociCodici(testo)) {
        ZEL7_VERIFICA(v.sTesto.find(';') == std::string_view::npos);
        if (v.tipo == Tipo::Codice) {
            int letto = 0;
            ZEL7_VERIFICA(LeggiIntero(v.sTesto, letto) && letto == v.nCodice);
        } else if (v.tipo == Tipo::FuoriIntervallo) {
            ZEL7_VERIFICA(v.sTesto.size() >= 10);
        } else if (v.tipo == Tipo::Vuota) {
            ZEL7_VERIFICA(v.sTesto.empty());
        }
    }
    return 0;
}
