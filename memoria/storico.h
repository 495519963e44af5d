#pragma once
// Each question's answer history turned into the model's state. The input
// is a plain list of answers (day, code, right), in the order they were
// given, however it was read; the statistics file's counts can stand in
// for questions the list does not cover.

#include <cstdint>
#include <map>
#include <vector>

#include "stats/filelog.h"
#include "memoria/modello.h"

namespace ModMemoria {

// One answer.
struct cEvento {
    int nGiorno = 0; // day number
    int nCodice = 0; // the question's Codice
    bool bEsatta = false;
};

// A question's counters from the statistics file.
struct cConteggio {
    std::int32_t nEsatte = 0;
    std::int32_t nSbagliate = 0;
};

// What reading the history left out, and why, for the windows and the
// command line to say so.
struct cLettura {
    ModLog::eStatoFile registro = ModLog::eStatoFile::Mancante;
    ModLog::eStatoFile statistiche = ModLog::eStatoFile::Mancante;
    std::int64_t nFuture = 0;           // answers dated after today (a clock set wrong)
    std::int64_t nPrimaEstrazione = 0;  // answers dated before the log's first test
    std::int64_t nRigheIlleggibili = 0; // log lines that are no line the trainer writes
    std::int64_t nStatisticheGuaste = 0; // records with counts below zero, or a cut one
    // A file that is there but gave nothing: a folder, a device, no
    // permission.
    bool Illeggibile() const {
        return registro == ModLog::eStatoFile::NonRegolare ||
               registro == ModLog::eStatoFile::NonLeggibile ||
               statistiche == ModLog::eStatoFile::NonRegolare ||
               statistiche == ModLog::eStatoFile::NonLeggibile;
    }
};

// What is known of one question.
struct cMemoriaQuesito {
    cStatoMemoria stato;
    int nRisposte = 0; // answers found in the history
    int nEsatte = 0;   // of those, right
    // Estimated right-answer probability from the statistics file's counts,
    // for a question answered according to them but absent from the
    // history; -1 otherwise. Such a question has no date: it counts as due.
    double dDaStatistiche = -1;
    // The very last answer was right. One answered wrong today and not
    // right since comes back in the next "Ripasso programmato" test.
    bool bUltimaEsatta = false;
    // Days on which the question was answered right (every answer of the
    // day) a week or more after the answer before: how often a memory of
    // it has been shown to last a week.
    int nProveLunghe = 0;
    // Days with answers (a day's answers make one update).
    int nGiorni = 0;
};

// Days since the last answer from which a question's next answer tells how
// a memory lasts across weeks: "Ripasso programmato" probes such gaps.
inline constexpr int kGiorniSonda = 7;

class cStorico {
public:
    cStorico(int nRisposte, const cParametri& parametri = {});

    const cModello& Modello() const { return m_modello; }
    // Questions by Codice (index 0 unused).
    const std::vector<cMemoriaQuesito>& Quesiti() const { return m_quesiti; }
    const cMemoriaQuesito* Quesito(int nCodice) const;

    // Answered at least once, in the history or by the counts.
    bool Risposto(int nCodice) const;
    // Answered wrong on day `nOggi` and not answered right since.
    bool DaRiprendere(int nCodice, int nOggi) const;
    double ProbabilitaEsatta(int nCodice, int nOggi) const;
    // Recall probability on day `nOggi` (guess floor left out); -1 for a
    // question never answered, whose chance is the prior.
    double ProbabilitaRichiamo(int nCodice, int nOggi) const;
    bool Dovuta(int nCodice, int nOggi) const;
    // Recalled a week from `nOggi` with at least the target probability,
    // with 90% confidence given the model's error (dIncertezzaModello) and
    // the chance that the last right answer was a guess, and answered right
    // at least once after a gap of a week or more.
    bool Consolidata(int nCodice, int nOggi) const;
    // Day number (with fraction) when recall falls below the target; for a
    // question known only from the counts, -infinity (due since always).
    double Scadenza(int nCodice) const;

    // How the history was made, for the windows to say so.
    std::int64_t nEventi = 0;          // answers used
    int nDaStatistiche = 0;            // questions known only from the counts
    bool bRegistroMancante = false;    // set by the reader: no log at all
    cLettura lettura;                  // set by the reader
    // What the figures do not know, for the exam interval: the standard
    // error of the prior chance of knowing an unseen question (from the
    // first answers), and of the model's predictions for answered ones
    // on the log-odds scale (shrinks as the history grows).
    double dIncertezzaPrior = 0;
    double dIncertezzaModello = 0;
    std::int64_t nPrime = 0; // first answers the prior rests on
    // Answers per day number, for the pace of study so far.
    std::map<int, std::int64_t> risposteGiorno;

    // A planned answer to `nCodice` on day `nGiorno`, right with the
    // model's own probability: for projections of study to come.
    void SimulaRisposta(int nCodice, int nGiorno);

    // Rebuilds everything from `eventi` (in the order given) for codes 1 ..
    // nQuesiti; codes outside are ignored. `conteggi` (by Codice, may be
    // shorter or empty) fills in questions the history does not have.
    // Answers of one question on one day make one update, right only when
    // every one of them was right. The prior for unseen questions is
    // estimated from the user's first answers.
    void Costruisci(const std::vector<cEvento>& eventi, int nQuesiti,
                    const std::vector<cConteggio>& conteggi = {});

private:
    cModello m_modello;
    cParametri m_parametri; // as given: each build estimates its prior afresh
    int m_nRisposte = 0;
    std::vector<cMemoriaQuesito> m_quesiti;
};

// The prior chance of knowing an unseen question from the first answers of
// the history: right share on first sight less the guess floor, shrunk
// towards `dPredefinita` while there are few first answers.
double StimaConoscenzaIniziale(const std::vector<cEvento>& eventi, int nQuesiti, double dIndovinare,
                               double dPredefinita);
// The same from the counts of first answers and of those that were right.
double ConoscenzaDaPrimeRisposte(double nPrime, double nPrimeEsatte, double dIndovinare,
                                 double dPredefinita);
// Standard error of that estimate (on the recall scale).
double IncertezzaConoscenza(double nPrime, double nPrimeEsatte, double dIndovinare,
                            double dPredefinita);
// Standard error, on the log-odds scale, of the model's predictions for
// answered questions after `nPrevisioni` predicted answers.
double IncertezzaModello(double nPrevisioni);

// Mean log loss of the model on `eventi`: each answer that opens a new day
// for its question, predicted before that day's update. `pPrevisioni`, if
// given, receives how many answers were predicted.
double LogLossStorico(const std::vector<cEvento>& eventi, int nQuesiti, int nRisposte,
                      const cParametri& parametri, std::int64_t* pPrevisioni = nullptr);

// Parameters fitted to the user's own history by lowering that log loss
// plus a penalty that keeps them near `base` while the answers are few
// (a normal prior on each weight's logarithm); `base` unchanged while
// fewer than `nMinimo` answers can be predicted.
// A long history is fitted on whole histories of a subset of the questions
// (every k-th code), about `nMassimo` answers, so that fitting stays well
// under a second.
cParametri AdattaParametri(const std::vector<cEvento>& eventi, int nQuesiti, int nRisposte,
                           const cParametri& base = {}, std::int64_t nMinimo = 100,
                           std::int64_t nMassimo = 30000);

} // namespace ModMemoria
