// Word list reading and question generation at the largest list the quiz
// holds: 29500 words. Goals: reading well under 100 ms, a question well under
// 1 ms (the window builds one after every design).
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "quiz/quiz.h"
#include "quiz/journal_entry.h"
#include "quiz/record_file.h"

#include <QFile>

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

const GeneratedList &generatedList()
{
    static const GeneratedList generated;
    return generated;
}

void BM_ReadWordList(benchmark::State &state)
{
    Quiz quiz;
    for (auto _ : state) {
        const WordListRead read = quiz.readWordList(generatedList().path());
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
    quiz.readWordList(generatedList().path());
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

// The review with a record of every word of the list: a question chosen by
// the review (earlier days' words queued, this session's misses waiting)
// and the answer appended to the journal. Goals: a question under 1 ms, the
// write under 5 ms.
class ReviewBench
{
public:
    ReviewBench()
    {
        m_folder = std::filesystem::temp_directory_path() / ("bench_review_" + std::to_string(::getpid()));
        // A record kept before the journal in which every word was answered
        // on an earlier day, a third of them missed: carried into the journal.
        quiz.readWordList(generatedList().path());
        AnswerRecord record = quiz.review.record();
        for (int i = 1; i <= quiz.numofwords; ++i)
            record.add(QString::fromStdU32String(quiz.words[size_t(i)]),
                       i % 3 == 0 ? AnswerKind::Missed : AnswerKind::RightFirst, QDate(2026, 12, 1));
        quiz.review.folder = QString::fromStdString((m_folder / "records").string());
        std::filesystem::create_directories(m_folder / "records");
        QFile kept(recordFileName(quiz.review.folder, quiz.review.record().listPath));
        if (kept.open(QIODevice::WriteOnly))
            kept.write(record.toText());
        kept.close();
        quiz.readWordList(generatedList().path()); // the next session: box 1 queued first
        quiz.review.enabled = true;
    }
    ~ReviewBench() { std::filesystem::remove_all(m_folder); }
    Quiz quiz;

private:
    std::filesystem::path m_folder;
};

void BM_QuestionChosenByTheReview(benchmark::State &state)
{
    ReviewBench bench;
    Random random(3);
    const SystemClock clock;
    int n = 0;
    for (auto _ : state) {
        const QuestionResult r = bench.quiz.findQuestion(random, clock);
        benchmark::DoNotOptimize(r.wordindex);
        if (r.outcome != QuestionOutcome::Question)
            state.SkipWithError("no question");
        // Every third one missed, so the session's own reviews are in play too.
        state.PauseTiming();
        const bool miss = ++n % 3 == 0;
        bench.quiz.go(miss ? QStringLiteral("#") : bench.quiz.missingLetterText(), miss);
        state.ResumeTiming();
    }
    state.counters["records_kept"] = double(bench.quiz.review.record().words.size());
}
BENCHMARK(BM_QuestionChosenByTheReview)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_AnswerAppendedToTheJournal(benchmark::State &state)
{
    ReviewBench bench;
    int i = 0;
    for (auto _ : state) {
        bench.quiz.review.asked(bench.quiz.words[size_t(1 + i++ % bench.quiz.numofwords)]);
        bench.quiz.review.answered(AnswerKind::RightFirst);
    }
    if (!bench.quiz.review.takeMessages().isEmpty())
        state.SkipWithError("the record could not be written");
    state.counters["records_kept"] = double(bench.quiz.review.record().words.size());
}
BENCHMARK(BM_AnswerAppendedToTheJournal)->Unit(benchmark::kMillisecond)->Iterations(50);

// The list in use as the program reads it once its introduction screen is
// up: the largest list, and the record of every one of its words found and
// read. Goal: no wait a child would notice (well under 50 ms).
void BM_ListInUseWithItsRecord(benchmark::State &state)
{
    ReviewBench bench;
    for (auto _ : state) {
        const WordListRead read = bench.quiz.readWordList(generatedList().path());
        if (read.count != Quiz::kMaxWords || bench.quiz.review.record().words.empty())
            state.SkipWithError("the list or its record was not read whole");
    }
}
BENCHMARK(BM_ListInUseWithItsRecord)->Unit(benchmark::kMillisecond);

// A child's year of answers: 20000 lines in the journal (a hundred answers
// on each of 200 days, to a list of 300 words), read and worked out into the
// list's record as when the list is opened. Goal: at most 300 ms. The
// baseline, in the same run: the file's bytes read and split into lines,
// nothing more.
class YearOfAnswers
{
public:
    YearOfAnswers()
    {
        m_folder = std::filesystem::temp_directory_path() / ("bench_year_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "children" / "1");
        m_list = m_folder / "year.txt";
        std::mt19937 gen(365);
        std::uniform_int_distribution<int> length(4, 9), letter('a', 'z'), result(0, 9);
        std::vector<std::string> words;
        {
            std::ofstream list(m_list, std::ios::binary);
            for (int i = 0; i < 300; ++i) {
                std::string w(size_t(length(gen)), ' ');
                for (char &c : w)
                    c = char(letter(gen));
                words.push_back(w);
                list << w << "\n";
            }
        }
        m_journal = m_folder / "children" / "1" / "journal-0123456789abcdef.tsv";
        std::ofstream out(m_journal, std::ios::binary);
        out << kJournalHeader << "\n" << kJournalHelp << "\n";
        const QDateTime start(QDate(2026, 1, 5), QTime(16, 0), Qt::UTC);
        for (int n = 0; n < 20000; ++n) {
            JournalEntry e;
            e.when = start.addDays(n / 100).addSecs(12 * (n % 100));
            e.day = e.when.date();
            e.listPath = QString::fromStdString(m_list.string());
            e.listName = QStringLiteral("year.txt");
            e.word = QString::fromStdString(words[size_t(n * 7 % 300)]);
            e.position = 1;
            e.letter = e.word.left(1);
            const int r = result(gen);
            e.result = r < 7 ? AnswerKind::RightFirst : r < 9 ? AnswerKind::RightAfterHint : AnswerKind::Missed;
            e.seconds = 3.5;
            e.tries = r < 7 ? QStringList{e.letter} : QStringList{QStringLiteral("q"), e.letter};
            out << e.toLine().toStdString();
        }
    }
    ~YearOfAnswers() { std::filesystem::remove_all(m_folder); }
    QString records() const { return QString::fromStdString((m_folder / "records").string()); }
    QString list() const { return QString::fromStdString(m_list.string()); }
    QString journal() const { return QString::fromStdString(m_journal.string()); }

private:
    std::filesystem::path m_folder, m_list, m_journal;
};

void BM_AYearOfAnswersRead(benchmark::State &state)
{
    YearOfAnswers year;
    Quiz quiz;
    quiz.review.folder = year.records();
    for (auto _ : state) {
        quiz.readWordList(year.list());
        if (quiz.review.record().words.size() != 300u)
            state.SkipWithError("the year's answers were not read");
    }
    state.counters["lines"] = 20000;
}
BENCHMARK(BM_AYearOfAnswersRead)->Unit(benchmark::kMillisecond);

void BM_AYearOfAnswersBytesOnly(benchmark::State &state)
{
    YearOfAnswers year;
    for (auto _ : state) {
        QFile f(year.journal());
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(bytes.split('\n').size());
    }
}
BENCHMARK(BM_AYearOfAnswersBytesOnly)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
