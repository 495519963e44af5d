#include "logic/statotest.h"

#include "logic/globals.h"
#include "logic/orologio.h"

namespace ModGlobal {

std::string StatoTest(const cImpostazioniTest& imp) {
    const auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    const auto n = [](int v) { return std::to_string(v); };
    const std::string campi[] = {
        DataOraTesto().toStdString(), // digits, "/", ":" and a blank only
        n(imp.nArgomento),
        g_sFileDati,
        n(imp.nOrdine),
        n(imp.nNumero),
        b(imp.bDontMixAnswers),
        b(imp.bRecordErrors),
        n(imp.nOre),
        n(imp.nMinuti),
        n(imp.nIDIniziale),
    };
    std::string s = campi[0];
    for (std::size_t i = 1; i < std::size(campi); ++i)
        s += '|' + campi[i];
    return s;
}

std::string StatoTest() {
    return StatoTest(g_oImpostazioni);
}

} // namespace ModGlobal
