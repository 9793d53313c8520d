/*
 * Keeps four 64-bit words of state that next() advances; each way of seeding expands one 64-bit
 * number into all four through splitmix64.
 */
#include "platform/core/random.h"

#include <cstring>

namespace {
std::uint64_t splitmix64(std::uint64_t &x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

Random::Random(std::uint64_t seed) { seedState(seed); }

void Random::seedState(std::uint64_t seed)
{
    // Each call moves seed on, so the four words differ; an all-zero state would make next()
    // return 0 for ever.
    for (auto &s : m_s)
        s = splitmix64(seed);
}

double Random::next()
{
    const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9;
    const std::uint64_t t = m_s[1] << 17;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = rotl(m_s[3], 45);
    // The top 53 bits give every double in [0, 1) that is a multiple of 2^-53.
    return double(result >> 11) * 0x1.0p-53;
}

void Random::randomize(double seed)
{
    std::uint64_t bits = 0;
    // Copies the bit pattern, so fractions count: 1.25 and 1.5 seed differently.
    std::memcpy(&bits, &seed, sizeof bits);
    seedState(bits ^ 0xa5a5a5a5deadbeefULL);
}

void Random::reseed(long long n) { seedState(std::uint64_t(n) * 0x2545f4914f6cdd1dULL + 1); }
