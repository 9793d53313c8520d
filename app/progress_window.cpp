#include "app/progress_window.h"

#include "app/accessibility.h"
#include "app/progress_models.h"
#include "platform/core/safe_file.h"
#include "platform/services.h"
#include "quiz/progress.h"
#include "quiz/quiz.h"
#include "quiz/review.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <algorithm>
#include <cstring>

namespace {
// "1 word" or "12 words".
QString counted(qint64 n, const QString &one, const QString &many)
{
    // Only exactly 1 takes the singular, which carries no placeholder; 0 goes through the plural
    // and reads "0 words".
    return n == 1 ? one : many.arg(n);
}

// The letters of a word spelled wrong, as a parent reads them: "ie", or
// "e too many" for letters typed that the word does not have.
QString letterText(const QString &letters)
{
    // The leading "+" marks surplus letters: "+e" becomes "e too many", while "ie" is passed on as
    // it is.
    if (letters.startsWith(u'+'))
        return ProgressWindow::tr("%1 too many").arg(letters.mid(1));
    return letters;
}

QTableView *table(QAbstractItemModel *model, QWidget *parent)
{
    auto *t = new QTableView(parent);
    t->setModel(model);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setWordWrap(false);
    // One line a row, all of one height: the view then never measures rows.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    // Columns as wide as what they show, measured on the first rows only:
    // the words of a long list are of the same lengths further down.
    t->horizontalHeader()->setResizeContentsPrecision(200);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}
} // namespace

ProgressWindow::ProgressWindow(Quiz &quiz, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_quiz(quiz), m_review(quiz.review), m_dialogs(dialogs)
{
    setWindowTitle(tr("Progress"));
    m_list = new QLabel(this);
    m_list->setWordWrap(true);
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    m_week = new QLabel(this);
    m_week->setObjectName(QStringLiteral("weekLabel"));
    m_counters = new QLabel(this);
    m_counters->setObjectName(QStringLiteral("countersLabel"));
    m_counters->setWordWrap(true);
    m_wordsModel = new ProgressWordsModel(this);
    m_words = table(m_wordsModel, this);
    // On two lines each: the three columns are added to six.
    const QStringList spelled = {tr("Whole word:\nright the first time"), tr("Whole word:\nright at the second try"),
                                 tr("Whole word:\nmissed")};
    m_daysModel = new TextTableModel(this);
    m_daysModel->setHeadings(QStringList{tr("Day"), tr("Right the first time"), tr("Right after the hint"),
                                         tr("Missed")} +
                                 spelled,
                             {false, true, true, true, true, true, true});
    m_days = table(m_daysModel, this);
    m_lettersHeading = new QLabel(tr("The letters spelled wrong most often in whole words:"), this);
    m_lettersModel = new TextTableModel(this);
    m_lettersModel->setHeadings({tr("Letters"), tr("Times"), tr("For example")}, {false, true, false});
    m_letters = table(m_lettersModel, this);
    m_export = new QPushButton(tr("Export as CSV"), this);
    m_startAgain = new QPushButton(tr("Start again"), this);
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_export, &QPushButton::clicked, this, &ProgressWindow::exportCsv);
    connect(m_startAgain, &QPushButton::clicked, this, &ProgressWindow::startAgain);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_export);
    buttons->addWidget(m_startAgain);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_summary);
    layout->addWidget(m_week);
    layout->addWidget(m_counters);
    const QString wordsCaption = tr("The words answered so far, the hardest first:");
    const QString daysCaption = tr("The last 14 days:");
    layout->addWidget(new QLabel(wordsCaption, this));
    layout->addWidget(m_words, 3);
    layout->addWidget(new QLabel(daysCaption, this));
    layout->addWidget(m_days, 2);
    // One Tab into each table and one out; the arrows move inside.
    makeTableAccessible(m_words, wordsCaption);
    makeTableAccessible(m_days, daysCaption);
    makeTableAccessible(m_letters, m_lettersHeading->text());
    layout->addWidget(m_lettersHeading);
    layout->addWidget(m_letters);
    layout->addLayout(buttons);
    // A capital's umlaut ("Übungsfenster") reaches above the font's ascent,
    // where a label drawn edge to edge cuts it off: room for it above each
    // (a selectable one draws its text lower, so room below it too).
    for (QLabel *label : findChildren<QLabel *>()) {
        const QFontMetrics metrics(label->font());
        const int above = -metrics.tightBoundingRect(QStringLiteral("\u00c4\u00d6\u00dc")).top() - metrics.ascent();
        const bool selectable = label->textInteractionFlags() & Qt::TextSelectableByMouse;
        label->setContentsMargins(0, std::max(0, above), 0, selectable ? std::max(0, above) : 0);
    }
    resize(720, 600);
    refresh();
    // Room for the whole-word columns and the letters, once there are any.
    if (!m_words->isColumnHidden(ProgressWordsModel::kFirstSpelledColumn) || !m_letters->isHidden())
        resize(1040, 720);
}

void ProgressWindow::setChildName(const QString &name)
{
    setWindowTitle(name.isEmpty() ? tr("Progress") : tr("%1's progress").arg(name));
}

void ProgressWindow::refresh()
{
    const AnswerRecord &record = m_review.record();
    const QLocale locale;
    m_list->setText(record.listPath.isEmpty()
                        ? tr("No word list has been read yet.")
                        : tr("Word list: %1").arg(QDir::toNativeSeparators(record.listPath)));

    // Words taken out of the list keep their answers in the record, for
    // when they come back, but are not the list's progress.
    qsizetype goneCount = 0;
    std::vector<ProgressLine> lines = progressLines(record, [this, &goneCount](const QString &word) {
        const bool kept = m_review.inList(word, m_quiz.words, m_quiz.numofwords);
        goneCount += kept ? 0 : 1;
        return kept;
    });
    ProgressTotals t;
    for (const ProgressLine &l : lines) {
        t.rightFirst += l.letter.rightFirst + l.spelled.rightFirst;
        t.afterHint += l.letter.afterHint + l.spelled.afterHint;
        t.missed += l.letter.missed + l.spelled.missed;
        t.spelledRightFirst += l.spelled.rightFirst;
        t.spelledAfterHint += l.spelled.afterHint;
        t.spelledMissed += l.spelled.missed;
    }
    t.words = qint64(lines.size());
    t.answers = t.rightFirst + t.afterHint + t.missed;
    const bool empty = lines.empty();
    m_wordsModel->setLines(std::move(lines));
    const bool anySpelled = t.spelled() > 0;
    for (int c = ProgressWordsModel::kFirstSpelledColumn; c < ProgressWordsModel::kColumns; ++c)
        m_words->setColumnHidden(c, !anySpelled);
    for (int c = 4; c <= 6; ++c)
        m_days->setColumnHidden(c, !anySpelled);
    // The words and the answers are counted apart: a word is answered as
    // often as it is asked, so the kinds of answers add up to the answers.
    QString summary = empty ? tr("No answers have been recorded for this list yet.")
                            : tr("%1, %2: %3 right the first time, %4 right after the hint, %5 missed.")
                                  .arg(counted(t.words, tr("1 word"), tr("%1 words")),
                                       counted(t.answers, tr("1 answer"), tr("%1 answers")))
                                  .arg(t.rightFirst)
                                  .arg(t.afterHint)
                                  .arg(t.missed);
    if (anySpelled) {
        summary = tr("%1, %2.").arg(counted(t.words, tr("1 word"), tr("%1 words")),
                                    counted(t.answers, tr("1 answer"), tr("%1 answers"))) +
                  u' ' +
                  tr("A missing letter: %1 right the first time, %2 right after the hint, %3 missed.")
                      .arg(t.rightFirst - t.spelledRightFirst)
                      .arg(t.afterHint - t.spelledAfterHint)
                      .arg(t.missed - t.spelledMissed) +
                  u' ' +
                  tr("The whole word: %1 right the first time, %2 right at the second try, %3 missed.")
                      .arg(t.spelledRightFirst)
                      .arg(t.spelledAfterHint)
                      .arg(t.spelledMissed);
    }
    if (goneCount > 0)
        summary += u' ' + counted(goneCount, tr("1 word answered before is no longer in the list"),
                                  tr("%1 words answered before are no longer in the list")) +
                   tr("; the record keeps their answers for when they come back.");
    m_summary->setText(summary);

    const QDate today = m_review.now().date();
    const WeekTotals week = weekTotals(record, today, locale.firstDayOfWeek());
    // The week counts from its first day: named, so that a parent opening
    // this on a Thursday is not puzzled by the Sunday before left out.
    m_week->setText(tr("This week (since %1): played on %2, %3, %4.")
                        .arg(locale.toString(week.from, tr("dddd d MMM", "the week's first day, as a Qt date format")),
                             counted(week.daysPlayed, tr("1 day"), tr("%1 days")),
                             counted(week.answers, tr("1 answer"), tr("%1 answers")),
                             counted(week.learned, tr("1 word learned"), tr("%1 words learned"))));
    // The main screen counts otherwise: say how.
    m_counters->setText(tr("The main screen's counters are this session's alone: \"Correct\" (%1) counts every "
                           "right answer, those right after the hint too (\"Hints needed\": %2); \"Missed\": %3.")
                            .arg(m_quiz.numcorrect)
                            .arg(m_quiz.numhints)
                            .arg(m_quiz.nummissed));

    const std::vector<DayRow> days = recentDays(record, today);
    std::vector<QStringList> dayRows;
    // Newest first, as a parent reads it.
    for (auto d = days.rbegin(); d != days.rend(); ++d) {
        const AnswerCounts letter = d->totals.missingLetter();
        dayRows.push_back({locale.toString(d->day, tr("ddd d MMM", "a day in the table of days, as a Qt date format")),
                           QString::number(letter.rightFirst), QString::number(letter.afterHint),
                           QString::number(letter.missed), QString::number(d->totals.spelled.rightFirst),
                           QString::number(d->totals.spelled.afterHint), QString::number(d->totals.spelled.missed)});
    }
    m_daysModel->setRows(std::move(dayRows));
    const std::vector<LetterRow> letters = mostMistakenLetters(record);
    std::vector<QStringList> letterRows;
    for (const LetterRow &l : letters)
        letterRows.push_back({letterText(l.letters), QString::number(l.count), QLocale().createSeparatedList(l.examples)});
    m_lettersModel->setRows(std::move(letterRows));
    m_lettersHeading->setVisible(!letters.empty());
    m_letters->setVisible(!letters.empty());
    // All five at once, without scrolling.
    m_letters->setFixedHeight(m_letters->horizontalHeader()->sizeHint().height() +
                              m_letters->verticalHeader()->length() + 2 * m_letters->frameWidth());
    m_export->setEnabled(!empty);
    m_startAgain->setEnabled(!empty || goneCount > 0);
}

std::vector<ProgressRow> ProgressWindow::listRows(qsizetype *goneCount) const
{
    // Words taken out of the list keep their answers in the record, for
    // when they come back, but are not the list's progress.
    std::vector<ProgressRow> rows = progressRows(m_review.record());
    // The stable partition keeps the order of progressRows() within the kept rows: A, B, C with B
    // no longer listed becomes A, C, then B, and `gone` points at B.
    const auto gone =
        std::stable_partition(rows.begin(), rows.end(), [this](const ProgressRow &r) {
        return m_review.inList(r.word, m_quiz.words, m_quiz.numofwords);
    });
    // Counted before the erase, which removes these rows and invalidates `gone`.
    if (goneCount)
        *goneCount = rows.end() - gone;
    rows.erase(gone, rows.end());
    return rows;
}

void ProgressWindow::exportCsv()
{
    // Only the last suffix is dropped: "animals.txt" suggests "animals progress.csv", and
    // "week.1.txt" suggests "week.1 progress.csv".
    const QString base = QFileInfo(m_review.record().listPath).completeBaseName();
    FileDialogRequest request;
    request.title = tr("Export the progress");
    request.fileName = (base.isEmpty() ? tr("progress") : tr("%1 progress").arg(base)) + QStringLiteral(".csv");
    request.filter = tr("CSV files (*.csv)|*.csv");
    request.initDir = QDir::homePath();
    // The window may be deleted before the dialog is answered; the QPointer then turns null and
    // the callbacks do nothing.
    QPointer<ProgressWindow> self(this);
    m_dialogs.chooseToSave(this, request, [self](const QString &chosen) {
        if (!self || chosen.isEmpty())
            return;
        QString path = chosen;
        // A name without a suffix gets one, so "marks" becomes "marks.csv", but "marks.txt" is
        // kept. This comes before the test for an existing file, so the question about replacing
        // is asked for the name really written.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".csv");
        if (!QFileInfo::exists(path)) {
            self->writeCsv(path);
            return;
        }
        self->m_dialogs.askThen(self, tr("\"%1\" already exists. Replace it?").arg(QDir::toNativeSeparators(path)),
                                [self, path](bool yes) {
                                    if (self && yes)
                                        self->writeCsv(path);
                                });
    });
}

void ProgressWindow::writeCsv(const QString &path)
{
    const QByteArray csv = progressCsv(listRows(), recentDays(m_review.record(), m_review.now().date()),
                                       mostMistakenLetters(m_review.record(), AnswerRecord::kMaxMistakes));
    // Where the parent chose, a folder reached through a link included.
    const SafeFileResult written = replaceFile(QFile::encodeName(path).toStdString(),
                                               std::string_view(csv.constData(), size_t(csv.size())), kSharedFile,
                                               FolderLinks::Follow);
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (!written.ok()) {
        const char *source = written.reasonSource();
        const QString why = source ? QCoreApplication::translate(kSafeFileTextContext, source)
                                   : QString::fromLocal8Bit(std::strerror(written.systemError));
        m_dialogs.msgBox(this, tr("The progress could not be saved as \"%1\": %2").arg(shown, why));
        return;
    }
    m_dialogs.msgBox(this, tr("The progress was saved as \"%1\".").arg(shown));
}

void ProgressWindow::startAgain()
{
    QPointer<ProgressWindow> self(this);
    m_dialogs.askThen(this, tr("Forget every answer recorded for this word list and start again?"), [self](bool yes) {
        if (!self || !yes)
            return;
        // The record is cleared first, as refresh() would otherwise fill the tables with the old
        // answers again.
        self->m_review.startAgain();
        self->refresh();
    });
}
