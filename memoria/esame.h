#pragma once
// "Se l'esame fosse oggi": the number of right answers in an exam of
// `nDomande` questions drawn at random, without repetition and all subsets
// equally likely, from a pool of questions each answered right with its
// own probability (guess floor included by the caller).
//
// The distribution is exact over both the draw and the answers: no normal
// approximation, which is poor in the tails for 70 questions whose
// probabilities are far from one half.

#include <vector>

namespace ModMemoria {

// P(score = k), k = 0 .. min(nDomande, pool size). An empty pool gives {1}.
// Cost: pool size × nDomande² / 2 steps.
std::vector<double> DistribuzioneEsame(const std::vector<double>& probabilita, int nDomande);

struct cStimaEsame {
    int nDomande = 0;        // questions of the exam (fewer when the pool is smaller)
    double dAttese = 0;      // expected right answers
    int nMinimo = 0;         // the interval's ends, inclusive
    int nMassimo = 0;
    double dCopertura = 0;   // the interval's exact probability
};

// The expectation and an interval of about `dLivello` probability: grown
// from the most likely score, one score at a time towards the more likely
// neighbour, stopped where its probability is closest to `dLivello`. With
// whole scores an interval of exactly 80% rarely exists; this keeps the
// actual coverage near it rather than always above it.
cStimaEsame StimaEsame(const std::vector<double>& probabilita, int nDomande,
                       double dLivello = 0.8);
// The same from a score distribution already made (P(score = k)).
cStimaEsame StimaDaDistribuzione(const std::vector<double>& dist, double dLivello = 0.8);

} // namespace ModMemoria
