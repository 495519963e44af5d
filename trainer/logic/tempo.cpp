/*
 * Turns the typed hours and minutes into whole numbers and carries whole hours out of the minutes.
 * A field that is not an accepted number is reported, and the outputs are left untouched.
 */
#include "trainer/logic/tempo.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace ModGlobal {

namespace {

constexpr double kMassimo = 1'000'000.0;

std::optional<long long> Numero(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Tries the user's locale first, then the C locale, so "1,5" and "1.5" both read. The cap
    // keeps hours plus carried minutes within int.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || v < 0.0 || v > kMassimo)
        return std::nullopt;
    return static_cast<long long>(std::nearbyint(v));
}

} // namespace

eErroreTempo LeggiTempoLimite(const QString& sOre, const QString& sMinuti, int& nOre,
                              int& nMinuti) {
    const std::optional<long long> ore = Numero(sOre);
    if (!ore)
        return eErroreTempo::Ore;
    const std::optional<long long> minuti = Numero(sMinuti);
    if (!minuti)
        return eErroreTempo::Minuti;
    nOre = static_cast<int>(*ore + *minuti / 60);
    nMinuti = static_cast<int>(*minuti % 60);
    return eErroreTempo::Nessuno;
}

} // namespace ModGlobal
