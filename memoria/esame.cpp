#include "memoria/esame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ModMemoria {

std::vector<double> DistribuzioneEsame(const std::vector<double>& probabilita, int nDomande) {
    const std::size_t N = probabilita.size();
    const std::size_t m = std::min<std::size_t>(N, static_cast<std::size_t>(std::max(0, nDomande)));
    // f[j][k]: probability of k right answers on a random j-subset of the
    // questions seen so far. Adding question i (1-based), a random j-subset
    // of the first i leaves it out with probability (i - j) / i, so every
    // step is a convex combination and nothing overflows, whatever the pool.
    std::vector<std::vector<double>> f(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        f[j].assign(j + 1, 0.0);
    f[0][0] = 1.0;
    for (std::size_t i = 1; i <= N; ++i) {
        const double p = std::min(1.0, std::max(0.0, probabilita[i - 1]));
        const double q = 1.0 - p;
        const double di = static_cast<double>(i);
        for (std::size_t j = std::min(i, m); j >= 1; --j) {
            const double fuori = static_cast<double>(i - j) / di;
            const double dentro = static_cast<double>(j) / di;
            std::vector<double>& fj = f[j];
            const std::vector<double>& fp = f[j - 1];
            // k = j: only from k - 1 of the smaller subset.
            fj[j] = fuori * fj[j] + dentro * fp[j - 1] * p;
            for (std::size_t k = j - 1; k >= 1; --k)
                fj[k] = fuori * fj[k] + dentro * (fp[k] * q + fp[k - 1] * p);
            fj[0] = fuori * fj[0] + dentro * fp[0] * q;
        }
    }
    return f[m];
}

cStimaEsame StimaEsame(const std::vector<double>& probabilita, int nDomande, double dLivello) {
    return StimaDaDistribuzione(DistribuzioneEsame(probabilita, nDomande), dLivello);
}

cStimaEsame StimaDaDistribuzione(const std::vector<double>& dist, double dLivello) {
    cStimaEsame stima;
    const int m = static_cast<int>(dist.size()) - 1;
    stima.nDomande = m;
    for (int k = 0; k <= m; ++k)
        stima.dAttese += k * dist[k];

    int a = static_cast<int>(std::max_element(dist.begin(), dist.end()) - dist.begin());
    int b = a;
    double massa = dist[a];
    int migliorA = a, migliorB = b;
    double migliorMassa = massa;
    while (massa < dLivello && (a > 0 || b < m)) {
        const double sinistra = a > 0 ? dist[a - 1] : -1.0;
        const double destra = b < m ? dist[b + 1] : -1.0;
        if (destra > sinistra)
            massa += dist[++b];
        else
            massa += dist[--a];
        if (std::abs(massa - dLivello) < std::abs(migliorMassa - dLivello)) {
            migliorA = a;
            migliorB = b;
            migliorMassa = massa;
        }
    }
    stima.nMinimo = migliorA;
    stima.nMassimo = migliorB;
    stima.dCopertura = migliorMassa;
    return stima;
}

} // namespace ModMemoria
