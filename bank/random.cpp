#include "bank/random.h"

#include <chrono>

cRandom& cRandom::Shared() {
    static cRandom instance;
    return instance;
}

double cRandom::Next() {
    // 53 random bits give every double of [0, 1) an equal chance.
    return static_cast<double>(m_gen() >> 11) * 0x1.0p-53;
}

void cRandom::Seed(std::uint64_t seed) { m_gen.seed(seed); }

void cRandom::ReseedFromClock() {
    if (m_source) {
        Seed(m_source());
        return;
    }
    using namespace std::chrono;
    // Time of day down to the nanosecond: reseeding twice within one second
    // must not repeat a sequence.
    const auto now = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    constexpr long long kGiorno = 86'400'000'000'000LL;
    Seed(static_cast<std::uint64_t>(now % kGiorno));
}

void cRandom::SetSeedSource(std::function<std::uint64_t()> source) { m_source = std::move(source); }
