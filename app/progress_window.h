#pragma once
#include <QDialog>
#include <vector>

#include "quiz/progress.h"

class Dialogs;
class Quiz;
class Review;
class QLabel;
class ProgressWordsModel;
class QPushButton;
class QTableView;
class TextTableModel;

// How the child is getting on with the list in use, for a parent or a
// teacher: every word answered so far with its box and its answers, the
// hardest first; the week so far; the totals of the last 14 days; the letters most often
// spelled wrong in whole words; export as CSV, and a fresh start (after
// asking). Answers to whole-word questions are shown in columns of their
// own, which appear once there are any.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    ProgressWindow(Quiz &quiz, Dialogs &dialogs, QWidget *parent = nullptr);

    QLabel *summaryLabel() const { return m_summary; }
    // "This week (since Monday 28 Dec): played on 4 days, 63 answers, 9 words learned".
    QLabel *weekLabel() const { return m_week; }
    // What the main screen's counters count, beside what this window counts.
    QLabel *countersLabel() const { return m_counters; }
    QTableView *wordTable() const { return m_words; }
    QTableView *dayTable() const { return m_days; }
    // The letters spelled wrong most often in whole words, with two words each.
    QTableView *letterTable() const { return m_letters; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *startAgainButton() const { return m_startAgain; }

    // Fills the tables from the record as it is now.
    void refresh();
    // Whose progress it is ("" when there are no children): the title names them.
    void setChildName(const QString &name);

private:
    // The record's rows of the words in the list; how many words answered
    // before are no longer in it goes to `goneCount`.
    std::vector<ProgressRow> listRows(qsizetype *goneCount = nullptr) const;
    void exportCsv();
    void writeCsv(const QString &path);
    void startAgain();

    Quiz &m_quiz;
    Review &m_review;
    Dialogs &m_dialogs;
    QLabel *m_list;
    QLabel *m_summary;
    QLabel *m_week;
    QLabel *m_counters;
    QTableView *m_words;
    ProgressWordsModel *m_wordsModel;
    QTableView *m_days;
    TextTableModel *m_daysModel;
    QLabel *m_lettersHeading;
    QTableView *m_letters;
    TextTableModel *m_lettersModel;
    QPushButton *m_export;
    QPushButton *m_startAgain;
};
