#pragma once
#include "platform/core/clock.h"
#include "quiz/quiz.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

// A clock that moves on by a fixed step every time it is read. A search that
// reads it once per attempt then gives up after a known number of attempts,
// in no real time at all; a step of 0 is a clock that never moves.
class SteppingClock final : public Clock
{
public:
    explicit SteppingClock(double step) : m_step(step) {}
    double now() const override
    {
        ++m_reads;
        return m_now += m_step;
    }
    double timer() const override { return now(); }
    int reads() const { return m_reads; }

private:
    double m_step;
    mutable double m_now = 0.0;
    mutable int m_reads = 0;
};

// 120 words, each holding all five letters, so any letter drawn makes a
// question with hints.
inline std::vector<std::u32string> fiveLetterWords()
{
    std::u32string letters = U"abcot";
    std::vector<std::u32string> list;
    do
        list.push_back(letters);
    while (std::next_permutation(letters.begin(), letters.end()));
    return list;
}

// A quiz holding these words as if a list file had given them.
inline Quiz quizWith(const std::vector<std::u32string> &list)
{
    Quiz quiz;
    quiz.words.resize(std::max(quiz.words.size(), list.size() + 1));
    for (size_t i = 0; i < list.size(); ++i) {
        quiz.words[i + 1] = list[i];
        quiz.longestword = std::max(quiz.longestword, int(list[i].size()));
    }
    quiz.numofwords = int(list.size());
    return quiz;
}

inline void writeBytes(const QString &path, const std::string &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes.data(), qint64(bytes.size()));
}

inline QString q(const std::u32string &s) { return QString::fromStdU32String(s); }
