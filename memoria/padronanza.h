#pragma once
// The model applied to a bank: the history read from the log and the
// statistics file, mastery per topic, the questions due today, the exam
// estimate and the "Ripasso programmato" order. The trainer and
// quorvia-bank both call these.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "memoria/esame.h"
#include "bank/edizione.h"
#include "bank/sorter.h"
#include "memoria/storico.h"

class cDocumento;
class cQuesiti;
class cRecordBase;

namespace ModMemoria {

// The exam of this edition: 70 questions of any topic.
inline constexpr int kDomandeEsame = 70;

// Reads the history of the bank `doc`: every answer line of the log at
// `log`, in one pass; the counts of the statistics file `pBase` (may be
// null or closed) for questions the log does not have. With `bAdatta`, and
// enough answers, the weights are fitted to this history first.
// bRegistroMancante tells a missing log; nDaStatistiche how many questions
// only the counts know.
// With `nOggi`, answers dated after it are left out, and so are those
// dated before the log's first test (when that is not after today): a
// clock set wrong wrote them. cStorico::lettura counts what was left out.
cStorico LeggiStorico(const std::filesystem::path& log, const cDocumento& doc,
                      const cRecordBase* pBase, bool bAdatta = true,
                      std::optional<int> nOggi = std::nullopt);
// The same with the statistics read from their file, opened for reading
// only; a file missing, not regular or unreadable is told in `lettura`.
cStorico LeggiStorico(const std::filesystem::path& log, const std::filesystem::path& statistiche,
                      const cDocumento& doc, int nOggi, bool bAdatta = true);
// The same from answers already read.
cStorico StoricoDaEventi(const std::vector<cEvento>& eventi, const cDocumento& doc,
                         const cRecordBase* pBase, bool bAdatta = true);
// The same with the counts already read (by Codice, index 0 unused).
cStorico StoricoDaEventi(const std::vector<cEvento>& eventi, const cDocumento& doc,
                         const std::vector<cConteggio>& conteggi, bool bAdatta = true);

// What reading the history left out and why, one line each (CR LF
// ended, Windows-1252); empty when nothing was.
std::string TestoLettura(const cLettura& lettura);

// One topic: its questions (cancelled and other languages' left out) split
// into never answered, answered but not yet consolidated, and known with at
// least 90% a week from now; and those due today.
struct cFiguraPadronanza {
    std::string sTitolo; // as in the bank (Windows-1252)
    int nQuesiti = 0;
    int nNuove = 0;
    int nInApprendimento = 0;
    int nConsolidate = 0;
    int nDaRipassare = 0;
    // Answers in the log to its questions, and how many were right.
    int nRisposte = 0;
    int nEsatte = 0;
};

// The evidence "Se l'esame fosse oggi" rests on: questions of the exam
// pool with any answer (in the log or only in the statistics' counts), and
// how many it takes before the estimate is shown: as many as the exam has
// (all of a smaller pool). Before that the estimate is mostly the prior of
// unseen questions, drawn from a few first answers (40 first answers put
// the share known within about 5 points of 70), and an estimate that far
// off is worse than none.
struct cEvidenzaStima {
    int nRisposti = 0;
    int nServono = 0;
    bool Sufficiente() const { return nRisposti >= nServono; }
};
cEvidenzaStima EvidenzaStima(const cDocumento& doc, const cStorico& storico,
                             int nDomandeEsame = kDomandeEsame);
// Why no estimate is shown yet, in a few words (Windows-1252, no line
// end), e.g. "non ancora disponibile: servono risposte ad almeno 70
// quesiti diversi, tanti quanti ne ha l'esame (finora 12)."
std::string TestoStimaNonDisponibile(const cEvidenzaStima& e);

struct cPadronanza {
    std::vector<cFiguraPadronanza> argomenti; // bank order
    int nDaRipassare = 0;
    cStimaEsame esame;
    // What to do next: questions answered wrong today and not right since
    // (they come back in the next "Ripasso programmato" test), questions
    // last answered wrong that are due by tomorrow, and the topic with the
    // lowest share of right answers (-1 when none has answers).
    int nDaRiprendere = 0;
    int nErroriDomani = 0;
    int nArgomentoDebole = -1;
    // Whether `esame` rests on enough answers to be shown.
    cEvidenzaStima evidenza;
};

// The next session in one line (Windows-1252, no line end), e.g. "Domani
// tornano 23 errori; l'argomento più debole è GEOGRAFIA (2 su 20)."
std::string TestoProssimoPasso(const cPadronanza& p);

// Questions with difficulty 9 are left out: mark the other languages'
// questions first, as the extraction does.
cPadronanza CalcolaPadronanza(const cDocumento& doc, const cStorico& storico, int nOggi,
                              int nDomandeEsame = kDomandeEsame);

// "Se l'esame fosse oggi": the exam drawn from every question of `doc`
// whose difficulty is not 9, on day `nOggi` (or any later day, as the
// model expects it with no more study). The interval carries what the
// history does not tell: the prior of unseen questions and the model's
// own error (cStorico::dIncertezza*), as a shared shift of every
// question's chance, mixed over its normal spread.
cStimaEsame StimaEsameOggi(const cDocumento& doc, const cStorico& storico, int nOggi,
                           int nDomandeEsame = kDomandeEsame);
// "Il giorno dell'esame, studiando come finora": the exam on day
// `nGiornoEsame` after the days up to it are spent as the recent pace (the
// answers of the last 14 days, per day) with "Ripasso programmato", each
// planned answer right with the model's own probability. At most a year
// of days is planned; after that, no more study.
cStimaEsame StimaGiornoEsame(const cDocumento& doc, const cStorico& storico, int nOggi,
                             int nGiornoEsame, int nDomandeEsame = kDomandeEsame);

// The same from each question's recall probability (-1: never answered,
// the prior applies) and the model's guess floor.
cStimaEsame StimaEsameIncerta(const std::vector<double>& richiami, const cStorico& storico,
                              int nDomandeEsame = kDomandeEsame);

// Questions of `quesiti` (difficulty 9 left out) due on day `nOggi`.
int DaRipassareOggi(const cQuesiti& quesiti, const cStorico& storico, int nOggi);

// Days ahead that "Ripasso programmato" plans for without an exam date.
inline constexpr int kOrizzontePredefinito = 30;

// What answering a question now is expected to add to its chance of being
// answered right on day `nOrizzonte`: the chance after today's answer,
// right or wrong as the model now expects, less the chance without it.
double GuadagnoAtteso(const cStorico& storico, int nCodice, int nOggi, int nOrizzonte);

// Each question's chance of being drawn in the exam, by Codice: the quotas
// taken in turn as the exam simulation takes them, a question already
// taken by an earlier quota not counting for a later one (exact for
// quotas that share no question, a close approximation for a remainder
// open to every topic). Questions left out (another language's, difficulty
// 9) weigh 0. Empty without quotas: every question alike. These are
// cRipassoSorter::pesi for the exam the user will sit.
std::vector<double> PesiEsame(const cQuesiti& quesiti, const std::vector<cSetEsame>& quote);

// "Ripasso programmato" keeps one place in kSondaOgni of each test (the
// last of every ten) for a probe: a question last answered at least
// kGiorniSonda days ago, those answered on one day only first, the longest
// gap (up to the horizon) first. A schedule that reviews within days
// never asks a question again after weeks, so without probes the history
// cannot tell whether a first sight lasts or fades, which sets what a new
// question is worth. One in ten: about 90 such answers a month at 40 a
// day, enough to tell a tenth of recall apart, for a tenth of the places.
inline constexpr int kSondaOgni = 10;

// "Ripasso programmato": first the questions answered wrong today and not
// right since (as learning steps, until one right answer); then every
// other question by what an answer now is expected to add to the exam
// score on the exam day (`nGiornoEsame`, or kOrizzontePredefinito days
// ahead when it is 0 or past), times its weight in the exam. Questions
// never answered tie with one another: they take turns across the topics
// in proportion to each topic's weight in the exam, never in bank order.
// Questions with difficulty 9 are left out by GetRandomized; nothing else
// is.
class cRipassoSorter : public IQuesitoSorter {
public:
    cRipassoSorter(const cStorico& storico, int nOggi, int nGiornoEsame = 0)
        : m_storico(storico), m_nOggi(nOggi), m_nGiornoEsame(nGiornoEsame) {}
    // Weight of each question in the exam, by Codice (the expected number
    // of times it is drawn); empty or short: 1 for every question missing.
    std::vector<double> pesi;

    void Inizia(const cQuesiti& oQuesiti) override;
    void Finisci() override;
    std::string GetOrder(const cQuesito& oQuesito) override;

private:
    const cStorico& m_storico;
    int m_nOggi;
    int m_nGiornoEsame;
    std::vector<std::string> m_chiavi; // by Codice, made by Inizia
};

} // namespace ModMemoria
