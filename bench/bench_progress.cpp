// Opening the Progress window on the largest list (29500 words), every
// word answered: the time from asking for the window to its first paint,
// and the memory it holds while open, for the window as it is (a model and
// a view: a compact line a word, cells made when shown) beside the way it
// used to be filled (a table item for every cell), in one run, each way
// opened in turn several times. Goals: <= 30 ms and <= 5 MiB.
//
//   bench_progress [rounds]     (offscreen unless DISPLAY is set)
#include "app/progress_window.h"
#include "bench_support.h"
#include "quiz/progress.h"
#include "quiz/quiz.h"
#include "quiz/record_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <malloc.h>
#include <vector>

namespace {
// Bytes the program has taken from malloc and not given back.
double heapMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The way the window was filled before: the same rows, a QTableWidgetItem
// for each of the nine cells of a word, then shown.
QWidget *itemPerCell(const Quiz &quiz)
{
    auto *t = new QTableWidget(0, 9);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    const std::vector<ProgressRow> rows = progressRows(quiz.review.record());
    t->setRowCount(int(rows.size()));
    const QLocale locale;
    const auto cell = [](const QString &text) {
        auto *item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        return item;
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        const WordRecord &w = rows[size_t(r)].answers;
        const AnswerCounts letter = w.missingLetter();
        t->setItem(r, 0, cell(rows[size_t(r)].word));
        t->setItem(r, 1, cell(QString::number(w.box)));
        t->setItem(r, 2, cell(QString::number(letter.rightFirst)));
        t->setItem(r, 3, cell(QString::number(letter.afterHint)));
        t->setItem(r, 4, cell(QString::number(letter.missed)));
        t->setItem(r, 5, cell(locale.toString(w.lastAsked, QLocale::ShortFormat)));
        t->setItem(r, 6, cell(QString::number(w.spelled.rightFirst)));
        t->setItem(r, 7, cell(QString::number(w.spelled.afterHint)));
        t->setItem(r, 8, cell(QString::number(w.spelled.missed)));
    }
    t->resize(720, 600);
    return t;
}

struct Opening
{
    double ms = 0;
    double heldMiB = 0;
};

// Opens a window the given way, waits for its first paint, and measures.
Opening open(const std::function<QWidget *()> &make)
{
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
    ::malloc_trim(0);
    const double before = heapMiB();
    QElapsedTimer clock;
    clock.start();
    QWidget *window = make();
    window->show();
    QCoreApplication::processEvents();
    Opening o;
    o.ms = double(clock.nsecsElapsed()) / 1e6;
    o.heldMiB = heapMiB() - before;
    delete window;
    return o;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessADisplayIsNamed();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    QTemporaryDir folder;
    const QString listPath = folder.filePath(QStringLiteral("list.txt"));
    QByteArray list;
    AnswerRecord record;
    record.listPath = listPath;
    for (int k = 0; k < Quiz::kMaxWords; ++k) {
        const QString word = QStringLiteral("word%1").arg(k);
        list += word.toLatin1() + '\n';
        const AnswerKind kind = k % 7 == 0 ? AnswerKind::Missed : k % 3 == 0 ? AnswerKind::RightAfterHint
                                                                             : AnswerKind::RightFirst;
        record.add(word, kind, QDate(2026, 12, 1 + k % 28));
        record.add(word, AnswerKind::RightFirst, QDate(2026, 12, 2 + k % 27));
    }
    record.listHash = listDigest(list);
    QFile f(listPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(list) != list.size())
        return 1;
    f.close();
    Quiz quiz;
    // Kept as a record from before the journal: carried into it when the list is read.
    quiz.review.folder = folder.filePath(QStringLiteral("records"));
    QDir().mkpath(quiz.review.folder);
    QFile kept(recordFileName(quiz.review.folder, listPath));
    const QByteArray text = record.toText();
    if (!kept.open(QIODevice::WriteOnly) || kept.write(text) != text.size())
        return 1;
    kept.close();
    quiz.readWordList(listPath);
    if (quiz.review.record().words.size() != size_t(Quiz::kMaxWords)) {
        std::fprintf(stderr, "bench_progress: the record was not read whole\n");
        return 1;
    }
    QuietDialogs dialogs;

    const auto modelView = [&]() -> QWidget * { return new ProgressWindow(quiz, dialogs); };
    const auto perCell = [&]() -> QWidget * { return itemPerCell(quiz); };
    // A first opening of each, unmeasured: fonts and styles are loaded once.
    open(modelView);
    open(perCell);
    std::vector<double> newMs, newMiB, oldMs, oldMiB;
    for (int r = 0; r < rounds; ++r) {
        const Opening n = open(modelView);
        const Opening o = open(perCell);
        newMs.push_back(n.ms);
        newMiB.push_back(n.heldMiB);
        oldMs.push_back(o.ms);
        oldMiB.push_back(o.heldMiB);
    }
    std::printf("Progress on %d words, every word answered, median of %d openings each:\n", Quiz::kMaxWords, rounds);
    std::printf("  a table item for every cell (before): %7.1f ms, %6.1f MiB held\n", median(oldMs), median(oldMiB));
    std::printf("  a model and a view (now):              %7.1f ms, %6.1f MiB held (goals <= 30 ms, <= 5 MiB)\n",
                median(newMs), median(newMiB));
    return 0;
}
