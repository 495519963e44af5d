#pragma once
// The figures of the progress window: per topic from the statistics file,
// per day from the log's answer lines, and the questions answered wrong most
// often. Plain values, no drawing; texts stay Windows-1252.

#include <cstdint>
#include <string>
#include <vector>

#include "stats/filelog.h"

class cDocumento;
class cRecordBase;
struct cRecordSpec;

namespace ModAndamento {

// One topic: how many of its questions were ever shown, and the answers
// given to them.
struct cFiguraArgomento {
    std::string sTitolo;
    int nQuesiti = 0; // questions of the topic, officially cancelled ones left out
    int nVisti = 0;   // of those, shown at least once
    std::int64_t nEsatte = 0;
    std::int64_t nSbagliate = 0;
    // Share of right answers in per cent, or -1 without answers.
    double Quota() const;
};

// Every topic of `doc` in bank order. `pBase` may be null or closed: the
// counters then read as zero. Questions with difficulty 9 are not counted,
// as the statistics screen does not list them.
std::vector<cFiguraArgomento> FigureArgomenti(const cDocumento& doc, const cRecordBase* pBase);
// The same from the records already read (record k-1 for Codice k; missing
// ones read as zero).
std::vector<cFiguraArgomento> FigureArgomenti(const cDocumento& doc,
                                              const std::vector<cRecordSpec>& records);

struct cQuesitoSbagliato {
    int nCodice = 0;
    int nIDGazzetta = 0;
    std::string sArgomento;
    int nSbagliate = 0;
    int nEsatte = 0;
};

// The `nMax` questions with the most wrong answers (at least one), most
// first; ties by the most recent wrong answer (`ultimoErrore`: day number
// by Codice, from the log; missing or 0 = unknown, oldest), then by fewer
// right answers, then by official number. `pTotale`, when given, receives
// how many questions have a wrong answer at all.
std::vector<cQuesitoSbagliato> PiuSbagliati(const cDocumento& doc, const cRecordBase* pBase,
                                            int nMax = 20, const std::vector<int>& ultimoErrore = {},
                                            std::size_t* pTotale = nullptr);
std::vector<cQuesitoSbagliato> PiuSbagliati(const cDocumento& doc,
                                            const std::vector<cRecordSpec>& records, int nMax = 20,
                                            const std::vector<int>& ultimoErrore = {},
                                            std::size_t* pTotale = nullptr);

// One bar of the daily chart: the days nDa..nA (day numbers, inclusive).
struct cBarraGiorni {
    int nDa = 0;
    int nA = 0;
    std::int64_t nRisposte = 0;
    std::int64_t nEsatte = 0;
    double Quota() const; // per cent, -1 without answers
};

// Answers dated before the log's first extraction line: a PC whose clock
// was reset writes 01/01/2000 or earlier, and one such line would stretch
// "Tutto" over decades. The log is written in time order, so nothing can be
// older than the first test it records; these answers are left out of the
// daily bars (the topic figures come from the statistics file and keep
// them). Nothing is left out when the log has no extraction line, or when
// that line is dated after today.
struct cFuoriData {
    int nPrimoGiorno = 0;        // the first day counted (valid when nRisposte > 0)
    std::int64_t nRisposte = 0;  // answers left out
};
cFuoriData RisposteFuoriData(const ModLog::cRiepilogoLog& log, int nOggi);

// Bars for the last `nGiorni` days up to `nOggi` (day numbers), one per day;
// nGiorni 0 = from the first day of the log that counts (or today, for an
// empty log). Answers left out by RisposteFuoriData are in no bar. When the
// span has more than `nMaxBarre` days, consecutive days are grouped so that
// there are at most that many bars, the last ending today.
std::vector<cBarraGiorni> BarreGiorni(const ModLog::cRiepilogoLog& log, int nOggi, int nGiorni,
                                      int nMaxBarre = 120);

} // namespace ModAndamento
