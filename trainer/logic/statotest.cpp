#include "logic/statotest.h"

#include "logic/globals.h"
#include "logic/orologio.h"

namespace ModGlobal {

std::string StatoTest() {
    const auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    const auto n = [](int v) { return std::to_string(v); };
    const std::string campi[] = {
        DataOraTesto().toStdString(), // digits, "/", ":" and a blank only
        n(g_nArgomento),
        g_sFileDati,
        n(g_nOrdine),
        n(g_nNumero),
        b(g_bDontMixAnswers),
        b(g_bRecordErrors),
        n(g_nOre),
        n(g_nMinuti),
        n(g_nIDIniziale),
    };
    std::string s = campi[0];
    for (std::size_t i = 1; i < std::size(campi); ++i)
        s += '|' + campi[i];
    return s;
}

} // namespace ModGlobal
