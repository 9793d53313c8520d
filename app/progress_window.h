#pragma once
#include <QDialog>
#include <vector>

#include "quiz/progress.h"

class Dialogs;
class Quiz;
class Review;
class QLabel;
class QPushButton;
class QTableWidget;

// How the child is getting on with the list in use, for a parent or a
// teacher: every word answered so far with its box and its answers, the
// hardest first; the totals of the last 14 days; the letters most often
// spelled wrong in whole words; export as CSV, and a fresh start (after
// asking). Answers to whole-word questions are shown in columns of their
// own, which appear once there are any.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    ProgressWindow(Quiz &quiz, Dialogs &dialogs, QWidget *parent = nullptr);

    QLabel *summaryLabel() const { return m_summary; }
    QTableWidget *wordTable() const { return m_words; }
    QTableWidget *dayTable() const { return m_days; }
    // The letters spelled wrong most often in whole words, with two words each.
    QTableWidget *letterTable() const { return m_letters; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *startAgainButton() const { return m_startAgain; }

    // Fills both tables from the record as it is now.
    void refresh();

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
    QTableWidget *m_words;
    QTableWidget *m_days;
    QLabel *m_lettersHeading;
    QTableWidget *m_letters;
    QPushButton *m_export;
    QPushButton *m_startAgain;
};
