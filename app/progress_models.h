#pragma once
#include "quiz/progress.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

// The progress window's table of words: one compact line a word, each cell
// made when the view asks for it, so that a list of 29500 words costs no
// object per cell. Columns: the word, its box, the three kinds of answers
// to missing letters, the day last asked, and the three kinds of answers
// to whole words.
class ProgressWordsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    static constexpr int kColumns = 9;
    static constexpr int kFirstSpelledColumn = 6;

    void setLines(std::vector<ProgressLine> lines);
    const std::vector<ProgressLine> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<ProgressLine> m_lines;
};

// A small table of text (the days, the letters): a heading a column, and
// the columns whose cells are numbers, set right.
class TextTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setHeadings(const QStringList &headings, const std::vector<bool> &numbers = {});
    void setRows(std::vector<QStringList> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headings;
    std::vector<bool> m_numbers;
    std::vector<QStringList> m_rows;
};
