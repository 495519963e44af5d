#pragma once
// The statistics file of the bank in use as the statistics screen lists and
// resets it: opened, never created (a missing file lists zeros and has
// nothing to reset). A reset marks the user's state stale, so that every
// figure shown after it counts it.

#include <memory>

#include "stats/recordbase.h"

namespace ModStatistiche {

class cStatisticheBanca {
public:
    cStatisticheBanca();
    ~cStatisticheBanca();
    cStatisticheBanca(const cStatisticheBanca&) = delete;
    cStatisticheBanca& operator=(const cStatisticheBanca&) = delete;

    // Opens the file of the bank in use; false when it is missing or
    // cannot be opened.
    bool Apri();
    bool Aperto() const;

    // The record of the question `nCodice`; throws when it cannot be read.
    cRecordSpec Leggi(int nCodice) const;
    // Every counter of `nCodice` back to zero; throws when it cannot be
    // written.
    void Azzera(int nCodice);
    // The wrong-answer mark of `nCodice` taken off (2 becomes 1); throws
    // when the record cannot be read or written.
    void TogliContrassegno(int nCodice);

private:
    std::unique_ptr<cRecordBase> m_base;
};

} // namespace ModStatistiche
