/*
 * Serves the statistics screen: opens the bank's statistics file, then reads, zeroes or unmarks
 * one question's record by code, each change first flagging the user's state as changed.
 */
#include "trainer/logic/statistiche.h"

#include "trainer/logic/globals.h"
#include "trainer/logic/statoutente.h"

namespace ModStatistiche {

cStatisticheBanca::cStatisticheBanca() = default;
cStatisticheBanca::~cStatisticheBanca() = default;

bool cStatisticheBanca::Apri() {
    m_base = std::make_unique<cRecordBase>();
    return m_base->OpenExisting(ModGlobal::PercorsoDati(ModGlobal::NomeFileStatistiche()));
}

bool cStatisticheBanca::Aperto() const {
    return m_base && m_base->Initialized();
}

cRecordSpec cStatisticheBanca::Leggi(int nCodice) const {
    return m_base->ReadRecord(nCodice);
}

void cStatisticheBanca::Azzera(int nCodice) {
    ModStatoUtente::Cambiati();
    m_base->WriteRecord(nCodice, cRecordSpec());
}

// Only a last outcome of 2 is rewritten, as 1; other records are left as they were, but the state
// is flagged changed either way.
void cStatisticheBanca::TogliContrassegno(int nCodice) {
    ModStatoUtente::Cambiati();
    cRecordSpec r = m_base->ReadRecord(nCodice);
    if (r.bnUltimoEsito == 2) {
        r.bnUltimoEsito = 1;
        m_base->WriteRecord(nCodice, r);
    }
}

} // namespace ModStatistiche
