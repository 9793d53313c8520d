#include "platform/help/rtf_reader.h"

#include <QApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <random>
#include <string>

// The help-text reader on generated documents of about 1 MB.

namespace {

const char *const kWords[] = {"spelling", "design", "colour", "banana", "quill",
                              "circle", "triangle", "window", "letter", "answer"};

// Paragraphs of words in varied formats: bold, italic and coloured groups,
// size changes, code-page and Unicode escapes, special characters, bullets,
// and a skipped picture now and then. The mix a word processor writes.
std::string mixedDocument(size_t targetBytes)
{
    std::mt19937 random(2024);
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                      "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
                      "{\\f2\\fcharset2 Symbol;}}"
                      "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;\\red0\\green90\\blue160;}"
                      "{\\info{\\title Generated}}\\uc1\n";
    while (rtf.size() < targetBytes) {
        const unsigned kind = random() % 10;
        if (kind == 0)
            rtf += "\\pard\\sb240\\sa80\\f0\\fs30\\b\\cf3 A heading\\b0\\par\n";
        else if (kind == 1)
            rtf += "{\\pntext\\f2\\'b7\\tab}\\pard\\fi-360\\li720\\f1\\fs22 ";
        else if (kind == 2)
            rtf += "{\\pict\\pngblip\\picw64\\pich64 89504e470d0a1a0a0000000d49484452}";
        else
            rtf += "\\pard\\qj\\f1\\fs22\\cf1 ";
        const unsigned words = 8 + random() % 40;
        for (unsigned w = 0; w < words; ++w) {
            const char *word = kWords[random() % 10];
            switch (random() % 12) {
            case 0: rtf += std::string("{\\b ") + word + "}"; break;
            case 1: rtf += std::string("{\\i\\cf2 ") + word + "}"; break;
            case 2: rtf += std::string("{\\ul\\fs28 ") + word + "}"; break;
            case 3: rtf += "caf\\'e9"; break;
            case 4: rtf += "\\u8364?"; break;
            case 5: rtf += "\\ldblquote quoted\\rdblquote"; break;
            default: rtf += word;
            }
            rtf += ' ';
        }
        rtf += "\\par\n";
    }
    rtf += "}";
    return rtf;
}

// The worst case for the document: every word in a format of its own.
std::string runPerWordDocument(size_t targetBytes)
{
    std::string rtf = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}";
    unsigned n = 0;
    while (rtf.size() < targetBytes) {
        rtf += (n % 2) ? "{\\b word}" : "{\\i\\cf1 word}";
        if (++n % 12 == 0)
            rtf += "\\par\n";
    }
    return rtf + "}";
}

void readDocument(benchmark::State &state, const std::string &rtf)
{
    const QByteArray data(rtf.data(), qsizetype(rtf.size()));
    QTextDocument doc;
    for (auto _ : state) {
        readRtf(data, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
    state.counters["characters"] = double(doc.characterCount());
    state.counters["paragraphs"] = double(doc.blockCount());
}

void BM_MixedDocument1MB(benchmark::State &state)
{
    readDocument(state, mixedDocument(1 << 20));
}
BENCHMARK(BM_MixedDocument1MB)->Unit(benchmark::kMillisecond);

void BM_RunPerWordDocument1MB(benchmark::State &state)
{
    readDocument(state, runPerWordDocument(1 << 20));
}
BENCHMARK(BM_RunPerWordDocument1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Text formats need fonts, and fonts need a GUI application; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
