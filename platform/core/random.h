#pragma once
#include <cstdint>

// The program's random numbers: Rnd, Randomize and the repeatable reseed.
// A small xoshiro256** generator, so that a design that reseeds from its own
// number draws the same values on every machine and every run.
class Random
{
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    // Rnd: uniform in [0, 1).
    double next();

    // Randomize from a value such as the clock. The same value gives the same
    // sequence, which keeps runs with a fixed test clock repeatable.
    void randomize(double seed);

    // Rnd -1 followed by Randomize n: the sequence that follows depends on n alone.
    void reseed(long long n);

private:
    void seedState(std::uint64_t seed);
    std::uint64_t m_s[4];
};
