/*
 * Writes the log lines and per-question statistics of a running test and swallows every failure,
 * so neither can stop the test. Each write tells ModStatoUtente through Cambiati that something
 * changed. RegistraRisposta(int, bool) writes the answer line and then updates the record in
 * g_oRecordBase.
 */
#include "trainer/logic/registro.h"

#include <exception>

#include "stats/filelog.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/orologio.h"
#include "trainer/logic/statotest.h"
#include "trainer/logic/statoutente.h"
#include "stats/recordbase.h"

namespace ModGlobal {

void ScriviLog(std::string_view sRiga) {
    try {
        // A log line is worth less than the test it describes.
        (void)ModLog::AggiungiRiga(PercorsoDati(NomeFileLog()), sRiga);
    } catch (...) {
    }
    // Cambiati runs whether or not the append succeeded.
    ModStatoUtente::Cambiati();
}

void RegistraEstrazione() {
    ScriviLog(ModLog::RigaEstrazione(StatoTest()));
}

void RegistraRisposta(int nCodice, bool bEsatta) {
    ScriviLog(ModLog::RigaRisposta(DataOra(Orologio().Adesso()), nCodice, bEsatta));
    // This resolves to the pointer overload below, which updates the statistics record.
    RegistraRisposta(g_oRecordBase.get(), nCodice, bEsatta);
}

namespace {

bool Aperta(const cRecordBase* pBase) {
    return pBase != nullptr && pBase->Initialized();
}

// Read, change and write back one record; nothing happens when the file is
// not usable, so a broken statistics file costs the counters, not the test.
template <typename F> void Aggiorna(cRecordBase* pBase, int nCodice, F cambia) {
    // Codes start at 1, so a code of 0 or below, a null base or an uninitialized one does nothing.
    if (!Aperta(pBase) || nCodice < 1)
        return;
    // The change is signalled before the read, so it happens even when the read or the write then
    // throws.
    ModStatoUtente::Cambiati();
    try {
        // Only std::exception is caught, and the record is written back whole after the change.
        cRecordSpec rec = pBase->ReadRecord(nCodice);
        cambia(rec);
        pBase->WriteRecord(nCodice, rec);
    } catch (const std::exception&) {
    }
}

} // namespace

cRecordSpec LeggiStatistiche(const cRecordBase* pBase, int nCodice) {
    if (!Aperta(pBase) || nCodice < 1)
        return {};
    try {
        return pBase->ReadRecord(nCodice);
    } catch (const std::exception&) {
        return {};
    }
}

void ContaVisualizzazione(cRecordBase* pBase, int nCodice) {
    Aggiorna(pBase, nCodice, [](cRecordSpec& r) { ++r.nVisualizzate; });
}

void RegistraRisposta(cRecordBase* pBase, int nCodice, bool bEsatta) {
    Aggiorna(pBase, nCodice, [bEsatta](cRecordSpec& r) {
        if (bEsatta) {
            ++r.nEsatte;
        } else {
            // A wrong answer sets the mark to 2, the value the mark button toggles. A right answer
            // leaves the mark as it is.
            r.bnUltimoEsito = 2;
            ++r.nSbagliate;
        }
    });
}

int InvertiContrassegno(cRecordBase* pBase, int nCodice) {
    int nNuovo = 0;
    Aggiorna(pBase, nCodice, [&nNuovo](cRecordSpec& r) {
        // Example: 2 becomes 1, while 0 or 1 become 2.
        r.bnUltimoEsito = r.bnUltimoEsito == 2 ? 1 : 2;
        nNuovo = r.bnUltimoEsito;
    });
    // Stays 0 when Aggiorna returned early.
    return nNuovo;
}

} // namespace ModGlobal
