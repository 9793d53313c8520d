#include "app/progress_window.h"

#include "app/accessibility.h"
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
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QTableWidgetItem *cell(const QString &text, bool number)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// "1 word" or "12 words".
QString counted(qint64 n, const QString &one, const QString &many)
{
    return n == 1 ? one : many.arg(n);
}

// The letters of a word spelled wrong, as a parent reads them: "ie", or
// "e too many" for letters typed that the word does not have.
QString letterText(const QString &letters)
{
    if (letters.startsWith(u'+'))
        return ProgressWindow::tr("%1 too many").arg(letters.mid(1));
    return letters;
}

QTableWidget *table(const QStringList &headings, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headings.size()), parent);
    t->setHorizontalHeaderLabels(headings);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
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
    m_summary->setWordWrap(true);
    // On two lines each: the three columns are added to six.
    const QStringList spelled = {tr("Whole word:\nright the first time"), tr("Whole word:\nright at the second try"),
                                 tr("Whole word:\nmissed")};
    m_words = table(QStringList{tr("Word"), tr("Box (1 to 5)"), tr("Right the first time"),
                                tr("Right after the hint"), tr("Missed"), tr("Last asked")} +
                        spelled,
                    this);
    m_days = table(QStringList{tr("Day"), tr("Right the first time"),
                               tr("Right after the hint"), tr("Missed")} +
                       spelled,
                   this);
    m_lettersHeading = new QLabel(tr("The letters spelled wrong most often in whole words:"), this);
    m_letters = table({tr("Letters"), tr("Times"), tr("For example")}, this);
    // One line a row.
    m_letters->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_letters->verticalHeader()->setDefaultSectionSize(m_letters->fontMetrics().height() + 8);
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
    resize(720, 600);
    refresh();
    // Room for the whole-word columns and the letters, once there are any.
    if (!m_words->isColumnHidden(6) || !m_letters->isHidden())
        resize(1040, 720);
}

void ProgressWindow::refresh()
{
    const AnswerRecord &record = m_review.record();
    const QLocale locale;
    m_list->setText(record.listPath.isEmpty()
                        ? tr("No word list has been read yet.")
                        : tr("Word list: %1").arg(QDir::toNativeSeparators(record.listPath)));

    qsizetype goneCount = 0;
    const std::vector<ProgressRow> rows = listRows(&goneCount);
    m_words->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const WordRecord &w = rows[size_t(r)].answers;
        m_words->setItem(r, 0, cell(rows[size_t(r)].word, false));
        m_words->setItem(r, 1, cell(QString::number(w.box), true));
        const AnswerCounts letter = w.missingLetter();
        m_words->setItem(r, 2, cell(QString::number(letter.rightFirst), true));
        m_words->setItem(r, 3, cell(QString::number(letter.afterHint), true));
        m_words->setItem(r, 4, cell(QString::number(letter.missed), true));
        m_words->setItem(r, 5, cell(locale.toString(w.lastAsked, QLocale::ShortFormat), false));
        m_words->setItem(r, 6, cell(QString::number(w.spelled.rightFirst), true));
        m_words->setItem(r, 7, cell(QString::number(w.spelled.afterHint), true));
        m_words->setItem(r, 8, cell(QString::number(w.spelled.missed), true));
    }
    const ProgressTotals t = progressTotals(rows);
    const bool anySpelled = t.spelled() > 0;
    for (int c = 6; c <= 8; ++c)
        m_words->setColumnHidden(c, !anySpelled);
    for (int c = 4; c <= 6; ++c)
        m_days->setColumnHidden(c, !anySpelled);
    // The words and the answers are counted apart: a word is answered as
    // often as it is asked, so the kinds of answers add up to the answers.
    QString summary = rows.empty()
                          ? tr("No answers have been recorded for this list yet.")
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

    const std::vector<DayRow> days = recentDays(record, m_review.now().date());
    m_days->setRowCount(int(days.size()));
    for (int r = 0; r < int(days.size()); ++r) {
        // Newest first, as a parent reads it.
        const DayRow &d = days[days.size() - 1 - size_t(r)];
        m_days->setItem(r, 0, cell(locale.toString(d.day, tr("ddd d MMM", "a day in the table of days, as a Qt date format")), false));
        const AnswerCounts letter = d.totals.missingLetter();
        m_days->setItem(r, 1, cell(QString::number(letter.rightFirst), true));
        m_days->setItem(r, 2, cell(QString::number(letter.afterHint), true));
        m_days->setItem(r, 3, cell(QString::number(letter.missed), true));
        m_days->setItem(r, 4, cell(QString::number(d.totals.spelled.rightFirst), true));
        m_days->setItem(r, 5, cell(QString::number(d.totals.spelled.afterHint), true));
        m_days->setItem(r, 6, cell(QString::number(d.totals.spelled.missed), true));
    }
    const std::vector<LetterRow> letters = mostMistakenLetters(record);
    m_letters->setRowCount(int(letters.size()));
    for (int r = 0; r < int(letters.size()); ++r) {
        const LetterRow &l = letters[size_t(r)];
        m_letters->setItem(r, 0, cell(letterText(l.letters), false));
        m_letters->setItem(r, 1, cell(QString::number(l.count), true));
        m_letters->setItem(r, 2, cell(QLocale().createSeparatedList(l.examples), false));
    }
    m_lettersHeading->setVisible(!letters.empty());
    m_letters->setVisible(!letters.empty());
    // All five at once, without scrolling.
    m_letters->setFixedHeight(m_letters->horizontalHeader()->sizeHint().height() +
                              m_letters->verticalHeader()->length() + 2 * m_letters->frameWidth());
    m_export->setEnabled(!rows.empty());
    m_startAgain->setEnabled(!rows.empty() || goneCount > 0);
}

std::vector<ProgressRow> ProgressWindow::listRows(qsizetype *goneCount) const
{
    // Words taken out of the list keep their answers in the record, for
    // when they come back, but are not the list's progress.
    std::vector<ProgressRow> rows = progressRows(m_review.record());
    const auto gone =
        std::stable_partition(rows.begin(), rows.end(), [this](const ProgressRow &r) {
        return m_review.inList(r.word, m_quiz.words, m_quiz.numofwords);
    });
    if (goneCount)
        *goneCount = rows.end() - gone;
    rows.erase(gone, rows.end());
    return rows;
}

void ProgressWindow::exportCsv()
{
    const QString base = QFileInfo(m_review.record().listPath).completeBaseName();
    FileDialogRequest request;
    request.title = tr("Export the progress");
    request.fileName = (base.isEmpty() ? tr("progress") : tr("%1 progress").arg(base)) + QStringLiteral(".csv");
    request.filter = tr("CSV files (*.csv)|*.csv");
    request.initDir = QDir::homePath();
    QPointer<ProgressWindow> self(this);
    m_dialogs.chooseToSave(this, request, [self](const QString &chosen) {
        if (!self || chosen.isEmpty())
            return;
        QString path = chosen;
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
    QSaveFile out(path);
    const QByteArray csv = progressCsv(listRows(), recentDays(m_review.record(), m_review.now().date()),
                                       mostMistakenLetters(m_review.record(), AnswerRecord::kMaxMistakes));
    if (!out.open(QIODevice::WriteOnly) || out.write(csv) != csv.size() || !out.commit()) {
        m_dialogs.msgBox(this, tr("The progress could not be saved as \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(path), out.errorString()));
        return;
    }
    // Said, so that the file can be found again for the spreadsheet.
    m_dialogs.msgBox(this, tr("The progress was saved in \"%1\".").arg(QDir::toNativeSeparators(path)));
}

void ProgressWindow::startAgain()
{
    QPointer<ProgressWindow> self(this);
    m_dialogs.askThen(this, tr("Forget every answer recorded for this word list and start again?"), [self](bool yes) {
        if (!self || !yes)
            return;
        self->m_review.startAgain();
        self->refresh();
    });
}
