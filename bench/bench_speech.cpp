// Speech: how soon a word asked for is handed to the sound output, and what
// the words kept for the session cost in memory.
//
//   bench_speech                        the figures below
//   bench_speech --wav FILE WORD [LANG] writes the program's own synthesis of
//                                       WORD as a 16-bit mono WAV file (to be
//                                       measured with sox --i and sox FILE -n stat)
//   bench_speech --server [WORDS]       through the sound server in
//                                       PULSE_SERVER / the session (see
//                                       bench_speech_server.sh, which starts one)
//
// Goals: from speak() (what the speaker button does) to the first sample
// handed to the sound output under 150 ms for a word never heard before and
// under 10 ms for one heard before; resident memory after 500 different words
// under 5 MiB above what it was before them. The sound output is a stand-in
// that only notes the time: nothing is played.
//
// With --server the words are played through the real sound output, and the
// server's monitor of its default sink is recorded: the time from speak() to
// the first sound recorded (under 150 ms; the recording's own delay is in
// it), each word stopped as soon as it is heard, and then the streams of
// this process the server holds (at most one).
#include "platform/speech/audio_output.h"
#include "platform/speech/espeak_speaker.h"
#include "bench_support.h"
#include "platform/services.h"
#include "platform/speech/speech_synth.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <malloc.h>
#include <vector>

namespace {
class TimingOutput final : public AudioOutput
{
public:
    QString problem() override { return QString(); }
    void play(const int16_t *, size_t, int) override
    {
        if (firstAt < 0)
            firstAt = double(clock.nsecsElapsed()) / 1e6;
    }
    void stop() override {}
    QElapsedTimer clock;
    double firstAt = -1; // milliseconds after clock started
};

double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Milliseconds from speak() to the first sample handed over.
double timeToFirstSample(EspeakSpeaker &speaker, TimingOutput &out, const QString &word)
{
    out.firstAt = -1;
    out.clock.start();
    speaker.speak({word});
    EventWaiter waiter; // sleeps until the sample's event comes
    while (out.firstAt < 0)
        waiter.waitAtMost(0.1);
    return out.firstAt;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int writeWav(const char *path, const char *word, const char *language)
{
    SpeechSynth synth;
    if (!synth.ready()) {
        std::fprintf(stderr, "%s\n", synth.problem().c_str());
        return 1;
    }
    if (!synth.setLanguage(synth.chooseLanguage(language, ""))) {
        std::fprintf(stderr, "no voice for %s\n", language);
        return 1;
    }
    const std::vector<int16_t> pcm = synth.synthesise(word);
    const uint32_t rate = uint32_t(synth.sampleRate()), bytes = uint32_t(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char *>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char *>(pcm.data()), std::streamsize(bytes));
    std::printf("%s: \"%s\" in %s, %zu samples at %u Hz (%.3f s)\n", path, word, synth.language().c_str(),
                pcm.size(), rate, double(pcm.size()) / rate);
    return out ? 0 : 1;
}
using Clock = std::chrono::steady_clock;

// Records the server's monitor in 5 ms pieces and notes when sound is heard.
class MonitorEar
{
public:
    bool open()
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, 22050, 1};
        pa_buffer_attr attr{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), kPiece * 2};
        int error = 0;
        m_in = pa_simple_new(nullptr, "bench_speech", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "monitor", &spec,
                             nullptr, &attr, &error);
        if (!m_in) {
            std::fprintf(stderr, "cannot record the sound server: %s\n", pa_strerror(error));
            return false;
        }
        m_thread = std::thread([this] { listen(); });
        return true;
    }
    ~MonitorEar()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_in)
            pa_simple_free(m_in);
    }
    // The time sound was last heard.
    Clock::time_point lastSound() const { return Clock::time_point(Clock::duration(m_lastSound.load())); }

private:
    static constexpr uint32_t kPiece = 110; // 5 ms at 22050 Hz
    void listen()
    {
        int16_t piece[kPiece];
        while (!m_stop) {
            if (pa_simple_read(m_in, piece, sizeof piece, nullptr) < 0)
                return;
            if (std::any_of(piece, piece + kPiece, [](int16_t s) { return std::abs(int(s)) > 300; }))
                m_lastSound = Clock::now().time_since_epoch().count();
        }
    }
    pa_simple *m_in = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<Clock::rep> m_lastSound{0};
};

int throughServer(const QStringList &words)
{
    MonitorEar ear;
    if (!ear.open())
        return 1;
    const std::unique_ptr<AudioOutput> output = makeSoundServerOutput();
    EspeakSpeaker speaker(*output, QString(), QStringLiteral("en_GB"));
    // Waits sleep in the event loop: a busy wait would take the processor
    // from the speech and sound threads being timed.
    EventWaiter waiter;
    const auto runFor = [&waiter](double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
            waiter.waitAtMost(0.005);
    };
    // The monitor's recording takes a moment to get going.
    runFor(2.0);
    std::vector<double> delays;
    int unheard = 0;
    for (const QString &word : words) {
        const auto pressed = Clock::now();
        speaker.speak({word});
        const auto give_up = pressed + std::chrono::seconds(2);
        while (ear.lastSound() < pressed && Clock::now() < give_up)
            waiter.waitAtMost(0.002);
        if (ear.lastSound() < pressed) {
            ++unheard;
            std::fprintf(stderr, "not heard: %s (%s)\n", qPrintable(word), qPrintable(speaker.reason()));
            continue;
        }
        delays.push_back(std::chrono::duration<double, std::milli>(ear.lastSound() - pressed).count());
        // Heard: stopped at once, as a new press or a design would.
        runFor(0.1);
        speaker.stop();
        runFor(0.1);
    }
    runFor(0.5);
    int streams = -1;
    if (FILE *list = popen("pactl list sink-inputs", "r")) {
        const std::string mine = "application.process.id = \"" + std::to_string(getpid()) + "\"";
        streams = 0;
        char line[512];
        while (std::fgets(line, sizeof line, list))
            if (std::strstr(line, mine.c_str()))
                ++streams;
        pclose(list);
    }
    if (delays.size() < 2) {
        std::fprintf(stderr, "no word was heard\n");
        return 1;
    }
    std::printf("words spoken and stopped:               %7d (%d not heard)\n", int(words.size()), unheard);
    const double first = delays.front();
    delays.erase(delays.begin());
    std::printf("the first word, the voice and the stream starting: %.1f ms\n", first);
    std::printf("speak() to the first sound at the server: %5.1f ms median, %.1f ms max  goal < 150\n",
                median(delays), *std::max_element(delays.begin(), delays.end()));
    std::printf("streams of this program at the server:  %7d  goal <= 1\n", streams);
    return unheard == 0 && streams <= 1 && median(delays) < 150 ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--wav") == 0)
        return writeWav(argv[2], argv[3], argc >= 5 ? argv[4] : "en");

    ::mallopt(M_ARENA_MAX, 1); // as the program does
    QCoreApplication app(argc, argv);
    QStringList words;
    // The default list, beside the benchmark in the program folder.
    QFile list(QCoreApplication::applicationDirPath() + QStringLiteral("/wordlist.txt"));
    if (list.open(QIODevice::ReadOnly)) {
        QTextStream in(&list);
        while (!in.atEnd())
            if (const QString w = in.readLine().trimmed(); !w.isEmpty())
                words << w;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--server") == 0)
        return throughServer(words.mid(0, argc >= 3 ? std::atoi(argv[2]) : 100));
    if (words.size() < 520) {
        std::fprintf(stderr, "the word list has too few words\n");
        return 1;
    }

    TimingOutput out;
    EspeakSpeaker speaker(out, QString(), QStringLiteral("en_GB"));
    out.clock.start();
    const double cold = timeToFirstSample(speaker, out, words[0]);
    if (!speaker.available()) {
        std::fprintf(stderr, "no speech: %s\n", qPrintable(speaker.reason()));
        return 1;
    }

    std::vector<double> fresh, cached;
    for (int k = 1; k <= 15; ++k) {
        fresh.push_back(timeToFirstSample(speaker, out, words[k]));
        cached.push_back(timeToFirstSample(speaker, out, words[k]));
    }
    const double before = residentMiB();
    for (int k = 16; k < 516; ++k)
        timeToFirstSample(speaker, out, words[k]);
    const double after = residentMiB();

    std::printf("first word with the voice starting:    %7.1f ms\n", cold);
    std::printf("a new word, median of 15 (max):        %7.1f ms (%.1f)  goal < 150\n", median(fresh),
                *std::max_element(fresh.begin(), fresh.end()));
    std::printf("a word heard before, median of 15 (max): %5.3f ms (%.3f)  goal < 10\n", median(cached),
                *std::max_element(cached.begin(), cached.end()));
    std::printf("resident memory before 500 new words:  %7.1f MiB\n", before);
    std::printf("resident memory after them:            %7.1f MiB (+%.2f, goal < 5)\n", after, after - before);
    std::printf("their kept sounds:                     %7.2f MiB for %d words\n",
                double(speaker.cachedBytes()) / (1024.0 * 1024.0), speaker.cachedWords());
    return 0;
}
