// Cuts a recording of the sound server's output at its silences and tells,
// for each piece, which word of a list it is: the piece's spectrum, frame by
// frame, is compared with that of the program's own synthesis of every word.
//
//   speech_match RECORDING.raw WORDLIST [LANGUAGE]
//
// RECORDING.raw: 16-bit little-endian mono samples at the synthesiser's rate
// (parec --format=s16le --channels=1 --rate=22050). Prints one line a piece:
//   <start seconds> <length seconds> <best word> <its score> <next best score>
// and exits 1 when the words cannot be made.
#include "platform/speech/speech_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Louder than this is sound (the null sink's silence is exact zeros).
constexpr int kLoud = 300;
// A piece ends after this much silence (the pause between words is longer,
// the stops inside a word shorter).
constexpr double kGapSeconds = 0.2;
constexpr double kFrameSeconds = 0.01;
// How far the piece's start may be before the word's, and after it.
constexpr double kSlackSeconds = 0.05;
constexpr double kStopSeconds = 0.2;

struct Piece
{
    size_t begin, end;
};

std::vector<Piece> cut(const std::vector<int16_t> &pcm, int rate)
{
    const size_t frame = size_t(kFrameSeconds * rate);
    const size_t gapFrames = size_t(kGapSeconds / kFrameSeconds);
    std::vector<Piece> pieces;
    bool inPiece = false;
    size_t begin = 0, lastLoud = 0;
    for (size_t f = 0; f + frame <= pcm.size(); f += frame) {
        const bool loud = std::any_of(pcm.begin() + long(f), pcm.begin() + long(f + frame),
                                      [](int16_t s) { return std::abs(int(s)) > kLoud; });
        if (loud) {
            if (!inPiece)
                begin = f;
            inPiece = true;
            lastLoud = f + frame;
        } else if (inPiece && f >= lastLoud + gapFrames * frame) {
            pieces.push_back({begin, lastLoud});
            inPiece = false;
        }
    }
    if (inPiece)
        pieces.push_back({begin, lastLoud});
    return pieces;
}

// The sound's spectrum, frame by frame: the log energy in bands of the
// frequencies speech has, each frame less its mean (so loudness does not
// count), each band less its mean. The phase is left out: the server resamples the sound on its way.
constexpr size_t kFrame = 512, kHop = 256, kBands = 24, kBins = 192;
using Spectrum = std::vector<std::vector<double>>;

Spectrum spectrum(const int16_t *p, size_t n)
{
    static std::vector<double> cosines, sines, window;
    if (window.empty()) {
        for (size_t i = 0; i < kFrame; ++i)
            window.push_back(0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kFrame));
        for (size_t k = 0; k < kBins; ++k)
            for (size_t i = 0; i < kFrame; ++i) {
                cosines.push_back(std::cos(2 * M_PI * double(k * i) / kFrame));
                sines.push_back(std::sin(2 * M_PI * double(k * i) / kFrame));
            }
    }
    Spectrum out;
    std::vector<double> x(kFrame);
    for (size_t f = 0; f + kFrame <= n; f += kHop) {
        for (size_t i = 0; i < kFrame; ++i)
            x[i] = p[f + i] * window[i];
        std::vector<double> bands(kBands, 0.0);
        for (size_t k = 1; k < kBins; ++k) {
            double re = 0, im = 0;
            const double *c = &cosines[k * kFrame], *s = &sines[k * kFrame];
            for (size_t i = 0; i < kFrame; ++i) {
                re += x[i] * c[i];
                im += x[i] * s[i];
            }
            bands[k * kBands / kBins] += re * re + im * im;
        }
        double mean = 0;
        for (double &b : bands)
            mean += (b = std::log(1.0 + b));
        mean /= kBands;
        for (double &b : bands)
            b -= mean;
        out.push_back(std::move(bands));
    }
    // Less each band's mean over the sound: what every word of the voice
    // has in common is left out, what tells the words apart stays.
    for (size_t b = 0; b < kBands && !out.empty(); ++b) {
        double mean = 0;
        for (const auto &frame : out)
            mean += frame[b];
        mean /= double(out.size());
        for (auto &frame : out)
            frame[b] -= mean;
    }
    return out;
}

// The correlation of two spectra, the piece's frames from `offset` on
// against the word's, over the longer of the two (frames one has and the
// other has not count against the match).
double correlate(const Spectrum &piece, const Spectrum &word, long offset)
{
    double ab = 0, aa = 0, bb = 0;
    const long frames = long(std::max(piece.size(), word.size()));
    for (long f = 0; f < frames; ++f) {
        const long pf = f + offset;
        const bool inPiece = pf >= 0 && pf < long(piece.size()), inWord = f < long(word.size());
        for (size_t b = 0; b < kBands; ++b) {
            const double x = inPiece ? piece[size_t(pf)][b] : 0, y = inWord ? word[size_t(f)][b] : 0;
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// How well the piece is the word: the best correlation with the word's
// start anywhere from a little before the piece's to a little after (a
// press stopped by the next one leaves a moment of sound just before it).
double score(const Spectrum &piece, const Spectrum &word, int rate)
{
    const long before = long(kSlackSeconds * rate / kHop) + 1, after = long(kStopSeconds * rate / kHop) + 1;
    double best = 0;
    for (long offset = -before; offset <= after; ++offset)
        best = std::max(best, correlate(piece, word, offset));
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: speech_match RECORDING.raw WORDLIST [LANGUAGE]\n");
        return 2;
    }
    SpeechSynth synth;
    if (!synth.ready() || !synth.setLanguage(synth.chooseLanguage(argc > 3 ? argv[3] : "en", ""))) {
        std::fprintf(stderr, "speech_match: no voice: %s\n", synth.problem().c_str());
        return 1;
    }
    std::vector<std::string> words;
    std::vector<Spectrum> sounds;
    std::ifstream list(argv[2]);
    for (std::string w; std::getline(list, w);) {
        if (w.empty())
            continue;
        words.push_back(w);
        const std::vector<int16_t> pcm = synth.synthesise(w);
        sounds.push_back(spectrum(pcm.data(), pcm.size()));
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::copy_n(bytes.data(), pcm.size() * 2, reinterpret_cast<char *>(pcm.data()));
    const int rate = synth.sampleRate();
    for (const Piece &p : cut(pcm, rate)) {
        double best = 0, next = 0;
        size_t which = 0;
        const Spectrum heard = spectrum(pcm.data() + p.begin, p.end - p.begin);
        for (size_t w = 0; w < words.size(); ++w) {
            const double s = score(heard, sounds[w], rate);
            if (s > best) {
                next = best;
                best = s;
                which = w;
            } else {
                next = std::max(next, s);
            }
        }
        std::printf("%.3f %.3f %s %.3f %.3f\n", double(p.begin) / rate, double(p.end - p.begin) / rate,
                    words.empty() ? "-" : words[which].c_str(), best, next);
    }
    return 0;
}
