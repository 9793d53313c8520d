#include "platform/speech/adpcm.h"

#include <algorithm>

namespace {
// The IMA steps: each about 1.1 times the one before.
constexpr int kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// How the step index moves after each code: small codes shrink the step, big ones grow it.
constexpr int kIndexMoves[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// The state both sides keep in step: the prediction and the step's index.
struct Predictor
{
    int value = 0;
    int index = 0;

    // Applies one code; encoder and decoder share it, so they never drift apart.
    int apply(int code)
    {
        const int step = kSteps[index];
        int delta = step >> 3;
        if (code & 4)
            delta += step;
        if (code & 2)
            delta += step >> 1;
        if (code & 1)
            delta += step >> 2;
        value = std::clamp(value + ((code & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexMoves[code], 0, 88);
        return value;
    }
};
} // namespace

AdpcmSound encodeAdpcm(const int16_t *pcm, size_t count)
{
    AdpcmSound out;
    out.samples = count;
    out.nibbles.assign((count + 1) / 2, 0);
    Predictor p;
    for (size_t k = 0; k < count; ++k) {
        int diff = pcm[k] - p.value;
        int code = 0;
        if (diff < 0) {
            code = 8;
            diff = -diff;
        }
        int step = kSteps[p.index];
        for (int bit = 4; bit >= 1; bit >>= 1) {
            if (diff >= step) {
                code |= bit;
                diff -= step;
            }
            step >>= 1;
        }
        p.apply(code);
        out.nibbles[k / 2] |= uint8_t(code << ((k % 2) * 4));
    }
    return out;
}

std::vector<int16_t> decodeAdpcm(const AdpcmSound &sound)
{
    std::vector<int16_t> out(sound.samples);
    Predictor p;
    for (size_t k = 0; k < sound.samples && k / 2 < sound.nibbles.size(); ++k)
        out[k] = int16_t(p.apply((sound.nibbles[k / 2] >> ((k % 2) * 4)) & 15));
    return out;
}
