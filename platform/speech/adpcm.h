#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Spoken words kept for the whole session take a quarter of their 16-bit
// size as IMA ADPCM: four bits a sample, each the step from a prediction.
// Speech comes back indistinguishable by ear; a word of half a second at
// 22050 Hz keeps 5.5 KB instead of 22 KB.
struct AdpcmSound
{
    std::vector<uint8_t> nibbles; // two samples a byte, the first in the low four bits
    size_t samples = 0;
};

AdpcmSound encodeAdpcm(const int16_t *pcm, size_t count);
std::vector<int16_t> decodeAdpcm(const AdpcmSound &sound);
