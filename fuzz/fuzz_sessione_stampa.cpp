// The printer's session loader on any session file, with a bank of the
// edition beside it: the list it leaves holds bank questions, each once,
// and only when it says it loaded them.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "printer/docx/application.h"
#include "printer/job/ccarteo.h"
#include "bank/edizione.h"
#include "fuzz/fuzzsupport.h"
#include "bank/quesiti.h"

namespace {

// The written bank has this many questions, with codes 1 to kQuesiti; the checks below rely on
// that range.
constexpr int kQuesiti = 6;

const std::filesystem::path& CartellaConBanco() {
    // The bank is written only once per process, under the edition's data file name, with one
    // topic line for every topic of the edition, so the loader finds a bank beside each session.
    static const std::filesystem::path cartella = [] {
        std::string banco;
        for (int i = 1; i <= Edizione::kNumeroArgomenti; ++i)
            banco += "AM:Argomento " + std::to_string(i) + "\r\n";
        for (int i = 1; i <= kQuesiti; ++i)
            banco += "QI:" + std::to_string(100 + i) + "," + std::to_string(i) +
                     ",1,2\r\nQD:Q7MZK\r\nR1:Q7MZK\r\nR2:Q7MZK\r\nR3:Q7MZK\r\nR4:Q7MZK\r\n";
        zel7fuzz::ScriviFile(zel7fuzz::Cartella() / std::string(Edizione::kFileDati), banco);
        return zel7fuzz::Cartella();
    }();
    return cartella;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::filesystem::path& cartella = CartellaConBanco();
    const auto sessione = cartella / "s.test";
    zel7fuzz::ScriviFile(sessione, std::string_view(reinterpret_cast<const char*>(dati), n));

    // The factory returns an empty pointer, so the job has no document application while it loads
    // the session.
    CCarteo job([] { return std::unique_ptr<docx::IApplication>(); });
    job.CartellaProgramma = cartella;
    const RisultatoCaricamento r = job.CaricaQuesitiDaSessione(sessione, false);
    // Any outcome other than Caricato must leave the list empty and give a description.
    if (r.Esito != EsitoCaricamento::Caricato) {
        ZEL7_VERIFICA(job.Quesiti().Count() == 0);
        ZEL7_VERIFICA(!r.Descrizione.empty());
        return 0;
    }
    std::set<int> visti;
    for (const QuesitoPtr& q : job.Quesiti()) {
        ZEL7_VERIFICA(q->Codice >= 1 && q->Codice <= kQuesiti);
        // `insert` returns false for a code already seen, which catches a question listed twice.
        ZEL7_VERIFICA(visti.insert(q->Codice).second);
        // Every correct answer must be between 1 and 3.
        ZEL7_VERIFICA(q->RispostaCorretta >= 1 && q->RispostaCorretta <= 3);
    }
    return 0;
}
