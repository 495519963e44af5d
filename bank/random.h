#pragma once
// The program's one shared pseudo-random generator. Shuffles and random
// orders reseed it from the time of day; tests replace the seed source to
// get repeatable sequences.

#include <cstdint>
#include <functional>
#include <random>

class cRandom {
public:
    static cRandom& Shared();

    // Uniform in [0, 1).
    double Next();

    void Seed(std::uint64_t seed);

    // Seeds from the seed source: by default the time of day with its
    // sub-second part, so that two reseeds within one second differ.
    void ReseedFromClock();

    // Replaces the clock as seed source; an empty function restores it.
    void SetSeedSource(std::function<std::uint64_t()> source);

private:
    std::mt19937_64 m_gen{5489u};
    std::function<std::uint64_t()> m_source;
};
