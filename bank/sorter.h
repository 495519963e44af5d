#pragma once
// Sort-key providers for cQuesiti::GetRandomized and the exam quota.

#include <string>

#include "quesito.h"

class cRecordBase;

class IQuesitoSorter {
public:
    virtual ~IQuesitoSorter() = default;
    // Order key of at most 16 characters; "_SKIP_" (blanks around it
    // ignored) leaves the question out. May throw to report a failure.
    virtual std::string GetOrder(const cQuesito& oQuesito) = 0;
};

inline constexpr const char* kSkip = "_SKIP_";

// Keys from the per-question statistics.
class cQVSorter : public IQuesitoSorter {
public:
    cRecordBase* RecordBase = nullptr; // open statistics file; none reads as zeros
    bool PrimaErrate = false;          // questions marked wrong first
    bool SoloErrate = false;           // only questions marked wrong (wins)

    std::string GetOrder(const cQuesito& oQuesito) override;
};

// One quota of an exam simulation: 0 means any topic / any difficulty.
struct cSetEsame {
    int IDArgomento = 0;
    int Difficolta = 0;
    int NumeroDomande = 0;
};

class cEsaSorter : public IQuesitoSorter {
public:
    const cSetEsame* SetEsame = nullptr;

    std::string GetOrder(const cQuesito& oQuesito) override;
};

// Seven zero-padded digits of k1 followed by seven of k2.
std::string ChiaveOrdine(int k1, int k2);
