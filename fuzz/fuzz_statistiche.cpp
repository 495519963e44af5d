// The statistics file as found on disk, corrupt or cut short, read for an
// ordering: whole records read one by one and in one go agree, and the
// ordering keeps the bank's questions, each once.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "bank/quesiti.h"
#include "bank/random.h"
#include "stats/recordbase.h"
#include "bank/sorter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    if (n < 1)
        return 0;
    // First byte: bank size and the ordering's options; the rest is the file.
    const int nQuesiti = 1 + (dati[0] & 0x3F);
    const std::string_view file(reinterpret_cast<const char*>(dati + 1), n - 1);
    const auto percorso = zel7fuzz::Cartella() / "zel7.dat.rec";
    zel7fuzz::ScriviFile(percorso, file);

    cRecordBase base;
    ZEL7_VERIFICA(base.OpenExisting(percorso));
    const auto tutti = base.ReadRecords(1, nQuesiti);
    ZEL7_VERIFICA(static_cast<int>(tutti.size()) == nQuesiti);
    for (int i = 1; i <= nQuesiti; ++i)
        ZEL7_VERIFICA(base.ReadRecord(i) == tutti[static_cast<std::size_t>(i - 1)]);

    cQuesiti banca;
    for (int i = 1; i <= nQuesiti; ++i)
        banca.Add(i)->RispostaCorretta = 1;
    cRandom::Shared().SetSeedSource([] { return std::uint64_t{42}; });
    cQVSorter sorter;
    sorter.RecordBase = &base;
    sorter.PrimaErrate = (dati[0] & 0x40) != 0;
    sorter.SoloErrate = (dati[0] & 0x80) != 0;
    std::string errore;
    const cQuesiti ordinati = banca.GetRandomized(&sorter, &errore);
    ZEL7_VERIFICA(sorter.SoloErrate || ordinati.Count() == nQuesiti);
    ZEL7_VERIFICA(ordinati.Count() <= nQuesiti);
    std::set<int> visti;
    for (const QuesitoPtr& q : ordinati) {
        ZEL7_VERIFICA(q->Codice >= 1 && q->Codice <= nQuesiti);
        ZEL7_VERIFICA(visti.insert(q->Codice).second);
    }
    return 0;
}
