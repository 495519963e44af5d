#pragma once
// Sort-key providers for cQuesiti::GetRandomized and the exam quota.

#include <cstdint>
#include <string>
#include <vector>

#include "bank/edizione.h"
#include "bank/quesito.h"
#include "bank/quesitosorter.h"
#include "stats/recordbase.h"

class cQuesiti;

// Keys from the per-question statistics.
class cQVSorter : public IQuesitoSorter {
public:
    cRecordBase* RecordBase = nullptr; // open statistics file; none reads as zeros
    bool PrimaErrate = false;          // questions marked wrong first
    bool SoloErrate = false;           // only questions marked wrong (wins)

    std::string GetOrder(const cQuesito& oQuesito) override;
    // Reads the records of all the questions in one positioned read instead
    // of one read each; they serve GetOrder until Finisci, so every ordering
    // still sees the file as it is.
    void Inizia(const cQuesiti& oQuesiti) override;
    void Finisci() override;

private:
    std::vector<cRecordSpec> m_letti; // records m_primo, m_primo + 1, ...
    std::int64_t m_primo = 0;
};

// One quota of an exam simulation: 0 means any topic / any difficulty.
class cEsaSorter : public IQuesitoSorter {
public:
    const cSetEsame* SetEsame = nullptr;

    std::string GetOrder(const cQuesito& oQuesito) override;
};

// Seven zero-padded digits of k1 followed by seven of k2.
std::string ChiaveOrdine(std::int64_t k1, std::int64_t k2);
