// Word list reading and question generation at the largest list the quiz
// holds: 29500 words. Goals: reading well under 100 ms, a question well under
// 1 ms (the window builds one after every design).
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "quiz/quiz.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <chrono>

namespace {
// 29500 words of 3 to 12 small letters, one per line, in a temporary file
// that lives as long as the benchmark program.
class GeneratedList
{
public:
    GeneratedList()
    {
        m_path = std::filesystem::temp_directory_path() / ("bench_quiz_" + std::to_string(::getpid()) + ".txt");
        std::mt19937 gen(42);
        std::uniform_int_distribution<int> length(3, 12), letter('a', 'z');
        std::ofstream out(m_path, std::ios::binary);
        for (int i = 0; i < Quiz::kMaxWords; ++i) {
            std::string word(size_t(length(gen)), ' ');
            for (char &c : word)
                c = char(letter(gen));
            out << word << "\r\n";
        }
    }
    ~GeneratedList() { std::filesystem::remove(m_path); }
    QString path() const { return QString::fromStdString(m_path.string()); }

private:
    std::filesystem::path m_path;
};

const GeneratedList &list()
{
    static const GeneratedList generated;
    return generated;
}

void BM_ReadWordList(benchmark::State &state)
{
    Quiz quiz;
    for (auto _ : state) {
        const WordListRead read = quiz.readWordList(list().path());
        if (read.count != Quiz::kMaxWords)
            state.SkipWithError("the list was not read whole");
    }
    state.SetItemsProcessed(state.iterations() * Quiz::kMaxWords);
}
BENCHMARK(BM_ReadWordList)->Unit(benchmark::kMillisecond);

// 10000 questions per iteration; the time per question is the reported
// time divided by 10000 (also shown as items per second).
void BM_TenThousandQuestions(benchmark::State &state)
{
    Quiz quiz;
    quiz.readWordList(list().path());
    Random random(1);
    const SystemClock clock;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < 10000; ++n) {
            const QuestionResult r = quiz.findQuestion(random, clock);
            benchmark::DoNotOptimize(r.wordindex);
            if (r.outcome != QuestionOutcome::Question)
                state.SkipWithError("no question");
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["us_per_question"] = seconds * 1e6 / (double(state.iterations()) * 10000);
}
BENCHMARK(BM_TenThousandQuestions)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
