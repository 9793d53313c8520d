// How many words a class learns to spell in four weeks under three ways of
// choosing the questions, in one run, on the same simulated children:
//
//   days     the program's own schedule ("Bring back the words I miss" on):
//            boxes that move at most one step a word a day, box 2 to 5 due
//            after 1, 3, 7, 14 days, missed words back after two to four
//            others. The real Quiz and Review answer every question, their
//            journal on disc between days, as at home.
//   answers  the boxes the program had before: a box up at every right
//            first answer, box k due every 2^(k-2) sessions (a session a
//            day), missed words back after two to four others.
//   random   a random drill: every word drawn at random (the option off).
//
// 30 learners, 28 days, 15 minutes a day; a question costs 12 s answered
// right (the answer and a short look at the design), 16 s right after the
// hint, 18 s missed. A list of 300 words, of which each learner knows some
// already.
//
// The memory model: each word's memory fades on a forgetting curve,
// p = 2^(-t/h), the chance of spelling it t days after it was last seen,
// as in the half-life regression of Settles & Meeder (2016, "A trainable
// spaced repetition model for language learning"). Each right answer
// lengthens the half-life h, and the more so the further the memory had
// faded when it was asked (h *= 1 + G (1 - p) + g): Pimsleur's and
// Wozniak's expanding intervals, and the spacing effect they rest on (a word
// asked again while it is still fresh gains little), as in the
// two-component model of Wozniak, Gorzelanczyk & Murakowski (1995), where
// a memory's stability grows the more, the lower its retrievability was. A wrong answer shows
// the word: it is seen afresh, its half-life halved (never below the
// learner's first one). Learners differ in their first half-life.
//
// The figure: the words a learner spells on day 28, counted the morning
// after the 28th day's play as the sum of p over the list; the class's mean,
// its lowest and its highest, for each schedule.
//
//   bench_learning [learners] [days] [words]
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "quiz/quiz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {
int kWords = 300; // the list's words (the third argument)
constexpr double kMinutesADay = 15;
constexpr double kSecondsRight = 12, kSecondsHint = 16, kSecondsMissed = 18;
// The gain of a right answer: G (1 - p) for how far it had faded, g for any.
constexpr double kGain = 3.0, kBaseGain = 0.1;
constexpr double kSecondTryChance = 0.4; // right after the second hint, when not recalled

// A clock for the question search, which is never near its time limit here.
class StillClock final : public Clock
{
public:
    double now() const override { return 0; }
    double timer() const override { return 0; }
};

struct Memory
{
    bool seen = false;
    double halfLife = 0; // days
    double last = 0;     // day (fractional) last seen
};

// One simulated child: a memory of each word, and the dice of their answers.
class Learner
{
public:
    Learner(int id, const std::vector<std::u32string> &words) : m_dice(std::uint32_t(1000 + id))
    {
        std::lognormal_distribution<double> firstHalfLife(std::log(1.0), 0.5); // about a day
        m_first = std::clamp(firstHalfLife(m_dice), 0.05, 2.0);
        std::uniform_real_distribution<double> unit(0, 1);
        for (const auto &w : words) {
            Memory m;
            // A fifth of the list known already, a little.
            if (unit(m_dice) < 0.2) {
                m.seen = true;
                m.halfLife = 2.0 * m_first * 4;
                m.last = -3;
            }
            m_memory[w] = m;
        }
    }

    double recall(const std::u32string &w, double day) const
    {
        const Memory &m = m_memory.at(w);
        return m.seen ? std::exp2(-(day - m.last) / m.halfLife) : 0.0;
    }

    // Answers a question about `w` on `day`; the kind of answer.
    AnswerKind answer(const std::u32string &w, double day)
    {
        Memory &m = m_memory.at(w);
        const double p = recall(w, day);
        std::uniform_real_distribution<double> unit(0, 1);
        AnswerKind kind = AnswerKind::Missed;
        if (unit(m_dice) < p)
            kind = AnswerKind::RightFirst;
        else if (unit(m_dice) < kSecondTryChance)
            kind = AnswerKind::RightAfterHint;
        if (kind == AnswerKind::RightFirst) {
            m.halfLife *= 1 + kGain * (1 - p) + kBaseGain;
        } else if (!m.seen) {
            m.halfLife = m_first;
        } else {
            m.halfLife = std::max(m_first, m.halfLife / 2);
        }
        m.seen = true;
        m.last = day;
        return kind;
    }

    double wordsSpelled(const std::vector<std::u32string> &words, double day) const
    {
        double sum = 0;
        for (const auto &w : words)
            sum += recall(w, day);
        return sum;
    }

private:
    std::mt19937 m_dice;
    double m_first = 0.3;
    std::map<std::u32string, Memory> m_memory;
};

double secondsFor(AnswerKind kind)
{
    switch (kind) {
    case AnswerKind::RightFirst: return kSecondsRight;
    case AnswerKind::RightAfterHint: return kSecondsHint;
    case AnswerKind::Missed: return kSecondsMissed;
    }
    return kSecondsMissed;
}

// The boxes the program had before: moved at every answer, due by sessions.
class BoxesByAnswer
{
public:
    explicit BoxesByAnswer(const std::vector<std::u32string> &words) : m_words(words) {}

    void beginSession()
    {
        ++m_session;
        m_questions = 0;
        m_pending.clear();
        m_first.clear();
        m_higher.clear();
        // As the program had them: box 1 first, then the due words, lowest box
        // first, each the longest unasked first.
        std::vector<std::pair<std::u32string, Box>> first, higher;
        for (const auto &[w, b] : m_boxes) {
            if (b.box <= 1)
                first.emplace_back(w, b);
            else if (m_session - b.lastSession >= 1 << std::clamp(b.box - 2, 0, 3))
                higher.emplace_back(w, b);
        }
        const auto older = [](const auto &a, const auto &b) {
            return a.second.box != b.second.box ? a.second.box < b.second.box
                                                : a.second.lastSession < b.second.lastSession;
        };
        std::stable_sort(first.begin(), first.end(), older);
        std::stable_sort(higher.begin(), higher.end(), older);
        for (const auto &e : first)
            m_first.push_back(e.first);
        for (const auto &e : higher)
            m_higher.push_back(e.first);
    }

    std::u32string choose(std::mt19937 &dice)
    {
        const int upcoming = m_questions + 1;
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
            if (it->second <= upcoming) {
                const std::u32string w = it->first;
                m_pending.erase(it);
                return w;
            }
        }
        if (!m_first.empty()) {
            const std::u32string w = m_first.front();
            m_first.pop_front();
            return w;
        }
        if (upcoming % 2 == 0 && !m_higher.empty()) {
            const std::u32string w = m_higher.front();
            m_higher.pop_front();
            return w;
        }
        return m_words[std::uniform_int_distribution<size_t>(0, m_words.size() - 1)(dice)];
    }

    void answered(const std::u32string &w, AnswerKind kind, std::mt19937 &dice)
    {
        ++m_questions;
        Box &b = m_boxes[w];
        b.box = kind == AnswerKind::RightFirst ? std::min(b.box + 1, 5) : 1;
        b.lastSession = m_session;
        if (kind != AnswerKind::RightFirst)
            m_pending.emplace_back(w, m_questions + 2 + std::uniform_int_distribution<int>(0, 2)(dice) + 1);
    }

private:
    struct Box
    {
        int box = 1;
        int lastSession = 0;
    };
    const std::vector<std::u32string> &m_words;
    std::map<std::u32string, Box> m_boxes;
    std::deque<std::pair<std::u32string, int>> m_pending; // word, the question it is due at
    std::deque<std::u32string> m_first, m_higher;
    int m_session = 0;
    int m_questions = 0;
};

enum class Schedule { Days, Answers, Random };

struct Outcome
{
    double spelled = 0;
    int questions = 0;
    int wordsAsked = 0; // different words asked at least once
};

QString writeList(const QString &folder, const std::vector<std::u32string> &words)
{
    const QString path = folder + QStringLiteral("/words.txt");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        for (const auto &w : words)
            f.write(QString::fromStdU32String(w).toUtf8() + '\n');
    }
    return path;
}

Outcome play(Schedule schedule, int id, int days, const std::vector<std::u32string> &words, const QString &folder)
{
    Learner learner(id, words);
    BoxesByAnswer boxes(words);
    std::mt19937 dice(std::uint32_t(7000 + id));
    const QString data = folder + QStringLiteral("/learner-%1").arg(id);
    QDir().mkpath(data);
    const QString list = writeList(data, words);
    const StillClock clock;
    Outcome out;
    std::set<std::u32string> asked;
    for (int d = 0; d < days; ++d) {
        // A session at five in the afternoon; the time goes on with each answer.
        double seconds = 0;
        const auto dayNow = [d, &seconds] {
            return QDateTime(QDate(2027, 1, 4).addDays(d), QTime(17, 0)).addMSecs(qint64(seconds * 1000));
        };
        Quiz quiz;
        Random random(std::uint64_t(100000 * id + d + 1));
        if (schedule == Schedule::Days) {
            quiz.review.folder = data + QStringLiteral("/records");
            quiz.review.enabled = true;
        }
        quiz.review.now = dayNow;
        quiz.readWordList(list);
        if (schedule == Schedule::Answers)
            boxes.beginSession();
        while (seconds < kMinutesADay * 60) {
            const double day = d + (17 * 3600 + seconds) / 86400.0;
            std::u32string w;
            if (schedule == Schedule::Answers) {
                w = boxes.choose(dice);
            } else {
                quiz.awaitinganswer = true;
                const QuestionResult r = quiz.findQuestion(random, clock);
                if (r.outcome != QuestionOutcome::Question)
                    break;
                w = quiz.words[size_t(r.wordindex[1])];
            }
            const AnswerKind kind = learner.answer(w, day);
            asked.insert(w);
            if (schedule == Schedule::Answers) {
                boxes.answered(w, kind, dice);
            } else {
                const QString right = quiz.missingLetterText();
                if (kind == AnswerKind::RightFirst) {
                    quiz.go(right, false);
                } else {
                    quiz.go(QStringLiteral("#"), false);
                    quiz.go(kind == AnswerKind::RightAfterHint ? right : QStringLiteral("#"), true);
                }
            }
            seconds += secondsFor(kind);
            ++out.questions;
        }
    }
    // The morning after the last day.
    out.spelled = learner.wordsSpelled(words, days + 9.0 / 24);
    out.wordsAsked = int(asked.size());
    return out;
}

std::vector<std::u32string> listOfWords()
{
    std::mt19937 gen(28);
    std::uniform_int_distribution<int> length(4, 9), letter(0, 25);
    // Letters as often as in English words, so that every letter drawn is in three words.
    const std::u32string common = U"eeeeeeaaaaoooiiinnnssrrtttlldduccmmhhppgbbfywkv";
    std::vector<std::u32string> words;
    while (words.size() < size_t(kWords)) {
        std::u32string w(size_t(length(gen)), U'a');
        for (char32_t &c : w)
            c = common[size_t(std::uniform_int_distribution<size_t>(0, common.size() - 1)(gen))];
        if (std::find(words.begin(), words.end(), w) == words.end())
            words.push_back(w);
    }
    return words;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int learners = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int days = argc > 2 ? std::max(1, std::atoi(argv[2])) : 28;
    if (argc > 3)
        kWords = std::clamp(std::atoi(argv[3]), 10, 5000);
    // The journals on a memory-backed folder where there is one: each answer is flushed to the disc.
    QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/bench_learning-XXXXXX")
                                                                   : QDir::tempPath() + QStringLiteral("/bench_learning-XXXXXX"));
    const std::vector<std::u32string> words = listOfWords();
    std::printf("%d learners, %d days, %.0f minutes a day, %d words; memory: p = 2^(-t/h) (Settles & Meeder "
                "2016), h lengthened at each right answer by how far it had faded (Wozniak)\n",
                learners, days, kMinutesADay, kWords);
    std::printf("%-8s %12s %8s %8s %16s %12s\n", "schedule", "words (mean)", "lowest", "highest", "questions a day",
                "words asked");
    const struct
    {
        Schedule schedule;
        const char *name;
    } schedules[] = {{Schedule::Days, "days"}, {Schedule::Answers, "answers"}, {Schedule::Random, "random"}};
    for (const auto &s : schedules) {
        double sum = 0, lowest = 1e9, highest = 0;
        long questions = 0, asked = 0;
        for (int id = 0; id < learners; ++id) {
            const Outcome o = play(s.schedule, id, days, words, folder.path() + u'/' + QLatin1String(s.name));
            sum += o.spelled;
            lowest = std::min(lowest, o.spelled);
            highest = std::max(highest, o.spelled);
            questions += o.questions;
            asked += o.wordsAsked;
        }
        std::printf("%-8s %12.1f %8.1f %8.1f %16.1f %12.1f\n", s.name, sum / learners, lowest, highest,
                    double(questions) / learners / days, double(asked) / learners);
    }
    return 0;
}
