// How often a question of a word list has a second right answer: a letter
// other than the removed one that makes the question word and the hint words
// shown entries of the list ("_ere" with "t_ins": h and w). Draws questions
// as the program does, from a fixed seed, and tries every letter of the list.
//
//   ./build/bin/bench_alternatives [list] [questions]   (default: data/wordlist.txt beside the program, 2000)

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "quiz/quiz.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString list = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QCoreApplication::applicationDirPath() + QStringLiteral("/wordlist.txt");
    const int questions = argc > 2 ? std::atoi(argv[2]) : 2000;

    Quiz quiz;
    if (quiz.readWordList(list).status != FileStatus::Ok || !quiz.canMakeQuestions()) {
        std::fprintf(stderr, "bench_alternatives: cannot make questions from %s\n", qPrintable(list));
        return 1;
    }
    std::set<char32_t> letters;
    for (int i = 1; i <= quiz.numofwords; ++i)
        for (char32_t c : lowerChars(quiz.words[size_t(i)]))
            if (c != U' ')
                letters.insert(c);

    Random random(7);
    ManualClock clock;
    int asked = 0, withFirstHint = 0, withBothHints = 0;
    for (int k = 0; k < questions; ++k) {
        const QuestionResult q = quiz.findQuestion(random, clock);
        if (q.outcome != QuestionOutcome::Question)
            continue;
        ++asked;
        const char32_t removed = lowerChars(quiz.missingletter)[0];
        bool first = false, both = false;
        for (char32_t c : letters) {
            if (c == removed)
                continue;
            first = first || quiz.fitsEveryBlank(c, false);
            both = both || quiz.fitsEveryBlank(c, true);
        }
        withFirstHint += first;
        withBothHints += both;
    }
    std::printf("%s: %d words, %d questions\n", qPrintable(list), quiz.numofwords, asked);
    std::printf("  another letter right with the first hint:  %d (%.2f %%)\n", withFirstHint,
                100.0 * withFirstHint / asked);
    std::printf("  another letter right with both hints:      %d (%.2f %%)\n", withBothHints,
                100.0 * withBothHints / asked);
    return 0;
}
