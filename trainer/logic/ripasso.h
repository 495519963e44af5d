#pragma once
// The trainer's side of the memory model (memoria/): the history of the
// trainer's own log and statistics file, today as the trainer's clock says,
// and the texts that show the figures. The order "Ripasso programmato",
// the tooltip of the order list, the "Padronanza" page and the exam
// estimate after an exam simulation all come through here.

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

#include "bank/documento.h"
#include "memoria/padronanza.h"

class cRecordBase;

namespace ModRipasso {

// Today's day number by Orologio().
int Oggi();

// The history of the bank in use (`doc` is a copy of it; the counts are
// those of its statistics file, as `pBase` holds them).
ModMemoria::cStorico Storico(const cDocumento& doc, const cRecordBase* pBase);

// The bank as an exam would see it (language marks of g_sArea) with its
// history, as the owner of the user's state keeps them (valid until the
// next change of that state); nullopt when the bank cannot be read.
struct cStato {
    const cDocumento* documento = nullptr;
    const ModMemoria::cStorico* storico = nullptr;
    int nOggi = 0;
};
std::optional<cStato> CaricaStato();

// "da ripassare oggi: N", for the whole bank in the chosen language; empty
// when the bank cannot be read.
QString TestoDaRipassare();
QString TestoDaRipassare(const cStato& stato);

// "Se l'esame fosse oggi: ..." with the expected right answers, the 80%
// interval and the number of questions; without enough evidence, why the
// estimate is not shown yet.
QString TestoStimaEsame(const ModMemoria::cStimaEsame& stima,
                        const ModMemoria::cEvidenzaStima& evidenza = {});

// The estimate shown beside the score of a finished exam simulation, from
// the test's own bank (g_oDocumento, language marks applied) and statistics
// (g_oRecordBase); starts with a blank line. Empty without a bank.
QString TestoDopoEsame();

// What the figures rest on, when it is less than the whole log, and what
// reading the log and the statistics left out and why: empty when the log
// covers every answered question and nothing was left out.
QString TestoFonte(const ModMemoria::cStorico& storico);

// The candidate's exam date, remembered in the settings ("DataEsame",
// AAAA-MM-GG); none by default. An invalid date is none.
std::optional<QDate> DataEsame();
void ImpostaDataEsame(std::optional<QDate> data);
// The exam date as a day number of the log, 0 without one.
int GiornoEsame();

// "Il giorno dell'esame (GG/MM/AAAA), studiando come finora: ..." with the
// expected right answers and the 80% interval; without enough evidence,
// "non ancora disponibile." (TestoStimaEsame, on the line before, says
// why).
QString TestoGiornoEsame(const QDate& data, const ModMemoria::cStimaEsame& stima,
                         const ModMemoria::cEvidenzaStima& evidenza = {});

// The next session in a line (ModMemoria::TestoProssimoPasso).
QString TestoProssimoPasso(const ModMemoria::cPadronanza& p);

// Which questions the figures count: those of the chosen foreign
// language, or none of the language block when no language is chosen.
QString TestoLinguaContata();

} // namespace ModRipasso
