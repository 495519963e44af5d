#pragma once
// The memory model: how likely a candidate is to answer a question right,
// now or on a given day, and when it falls due for review.
//
// It is FSRS-5 (free spaced-repetition scheduler, version 5) with its
// published default weights, written from the published formulas, with two
// changes for a multiple-choice trainer:
//  - the guess floor: with n answers a question that is not recalled is
//    still answered right 1 time in n. Predictions are g + (1 - g) R, and a
//    right answer counts as recalled only with the posterior probability
//    R / (R + (1 - R) g), so that a lucky guess does not teach the model
//    that a question is known;
//  - one update per question per day (the caller gathers a day's answers;
//    see storico.h): after each answer the trainer shows the correct one,
//    so a second answer on the same day tests what was just read.
// Right counts as recalled ("Good"), wrong as forgotten ("Again").
//
// Time is counted in whole days (day numbers, as the log gives them).

#include <array>

namespace ModMemoria {

// Recall probability that a review aims at: a question falls due when the
// chance of recalling it drops to this.
inline constexpr double kRitenzioneObiettivo = 0.9;
// "Consolidated": recalled with at least kRitenzioneObiettivo this many
// days from now.
inline constexpr int kGiorniConsolidamento = 7;

struct cParametri {
    // FSRS-5 default weights w0..w18.
    std::array<double, 19> w = {0.40255, 1.18385, 3.173,  15.69105, 7.1949,  0.5345, 1.4604,
                                0.0046,  1.54575, 0.1192, 1.01925,  1.9395,  0.11,   0.29605,
                                2.2698,  0.2315,  2.9898, 0.51655,  0.6621};
    // Chance that a question never answered is already known (recall, the
    // guess left out). Storico estimates it from the user's first answers.
    // With no answers at all it is near nothing: blind guessing is the
    // honest start.
    double dConoscenzaIniziale = 0.1;
    // Decay of the forgetting curve R = (1 + F t / S)^-decay: FSRS-5 fixes
    // it at 0.5; a later version of the same model fits it, and so may we.
    double dDecadimento = 0.5;
    // The question's own difficulty as its history shows it: after each
    // review the new stability is also moved, on a log scale, by this step
    // times the slope of the log likelihood of that answer with respect to
    // the log of the old stability. FSRS's difficulty only slows the
    // growth of stability; this lets a question failed again and again be
    // predicted as failing, and one predicted too low recover. 0 is FSRS
    // as published.
    double dPassoDifficolta = 1.0;
};

// What the model knows of one question.
struct cStatoMemoria {
    bool bRisposto = false;  // at least one day of answers
    double dStabilita = 0;   // days after the last answer until recall drops to 90%
    double dDifficolta = 0;  // 1 (easy) to 10 (hard)
    int nUltimoGiorno = 0;   // day number of the last answer day
    // Recall on the last answer day itself, after that day's answers: the
    // chance the question was truly recalled (0 when answered wrong). An
    // answer is evidence about its own day, not a fresh certain memory.
    double dRichiamoGiorno = 0;
};

class cModello {
public:
    // `nRisposte`: answers per question (NumRisposte of the bank); the guess
    // floor is 1 / nRisposte (none below 2 answers).
    explicit cModello(int nRisposte, const cParametri& parametri = {});

    const cParametri& Parametri() const { return m_p; }
    double Indovinare() const { return m_dIndovinare; }

    // FSRS power forgetting curve: recall probability `dGiorni` after the
    // last answer of a memory of stability `dStabilita`; 0.9 at dGiorni = S.
    double Richiamo(double dGiorni, double dStabilita) const;


    // Recall probability on day `nGiorno`; for a question never answered,
    // the prior dConoscenzaIniziale; on the last answer day, what that
    // day's answers showed.
    double ProbabilitaRichiamo(const cStatoMemoria& s, int nGiorno) const;
    // Probability of a right answer on day `nGiorno`, guess floor included.
    double ProbabilitaEsatta(const cStatoMemoria& s, int nGiorno) const;
    // Guess floor applied to a recall probability.
    double ConIndovinare(double dRichiamo) const;

    // The moment (as a day number with a fraction) when recall falls below
    // kRitenzioneObiettivo; meaningless when never answered.
    static double Scadenza(const cStatoMemoria& s);
    // First whole day on which the question is due (recall at or below
    // the target), at least the day after the last answer.
    static int GiornoScadenza(const cStatoMemoria& s);
    // Answered and due on day `nOggi` or earlier.
    static bool Dovuta(const cStatoMemoria& s, int nOggi);
    // Recalled with at least the target probability a week after `nOggi`.
    bool Consolidata(const cStatoMemoria& s, int nOggi) const;

    // One day's outcome: right only when every answer of that day was right.
    void Aggiorna(cStatoMemoria& s, int nGiorno, bool bEsatta) const;

    // An answer expected right with probability `pEsatta`, for plans of
    // study that have not happened: stability and difficulty mixed as the
    // two outcomes weigh (stability on a log scale); the day's recall that
    // probability's share of a right answer's.
    void AggiornaAtteso(cStatoMemoria& s, int nGiorno, double pEsatta) const;

    // Lowest stability the model keeps: a few minutes, so that a question
    // failed again and again is predicted as failing the next day.
    static constexpr double kStabilitaMinima = 0.01;

private:
    double DifficoltaIniziale(int nVoto) const;
    double DifficoltaSuccessiva(double d, int nVoto) const;

    cParametri m_p;
    double m_dIndovinare = 0;
    double m_dFattore = 0; // F, so that R(S) = 0.9 whatever the decay
};

} // namespace ModMemoria
