#pragma once
// What the trainer records as a test runs: the lines of its append-only log
// (zel7.log in the data folder; format and reader in the core's filelog.h)
// and the per-question statistics record.

#include <string_view>

class cRecordBase;
struct cRecordSpec;

namespace ModGlobal {

// Appends `sRiga` (Windows-1252 bytes) and CR LF to the log, creating the
// file when missing. Every failure is swallowed: the log must never stop a
// test, so the caller is not told.
void ScriviLog(std::string_view sRiga);

// The extraction line of a test about to be extracted with the current
// settings: "DOM:" and the state line (StatoTest).
void RegistraEstrazione();

// An answer to the question `nCodice`, right or wrong: the answer line in
// the log (the trainer's clock gives its time) and the question's record
// in g_oRecordBase. The record is written before the call returns, so a
// program closed right after loses nothing.
void RegistraRisposta(int nCodice, bool bEsatta);

// --- The statistics record --------------------------------------------------
// A test must survive a statistics file that is not open or fails: a failed
// read gives zeros and a failed write is dropped, never a crash.

cRecordSpec LeggiStatistiche(const cRecordBase* pBase, int nCodice);
// One more view.
void ContaVisualizzazione(cRecordBase* pBase, int nCodice);
// Right: one more right answer. Wrong: one more wrong answer and the mark.
void RegistraRisposta(cRecordBase* pBase, int nCodice, bool bEsatta);
// The mark button: 2 becomes 1, any other value 2. Returns the new value
// (0 when nothing could be written).
int InvertiContrassegno(cRecordBase* pBase, int nCodice);

} // namespace ModGlobal
