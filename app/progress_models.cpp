/*
 * Two read-only table models feed the views here: one keeps a compact record per row and makes the
 * text of a cell on request, the other hands out rows of text made beforehand. Their setters swap
 * the whole content inside a model reset, so attached views drop their old indexes and ask again.
 * In the first model a column's number is its only link between heading, alignment and value, so a
 * column moved in one place must be moved in the others and in the header's constants.
 */
#include "app/progress_models.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
// Does not check `column`; headerData() lets only 0 to kColumns - 1 through. The macro merely
// marks the texts for translation, and the lookup happens at each call.
QString heading(int column)
{
    // The same texts (and translations) as the window's other tables.
    const char *const texts[ProgressWordsModel::kColumns] = {
        QT_TRANSLATE_NOOP("ProgressWindow", "Word"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Box (1 to 5)"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Right the first time"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Right after the hint"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Missed"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Last asked"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Whole word:\nright the first time"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Whole word:\nright at the second try"),
        QT_TRANSLATE_NOOP("ProgressWindow", "Whole word:\nmissed"),
    };
    return QCoreApplication::translate("ProgressWindow", texts[column]);
}
} // namespace

void ProgressWordsModel::setLines(std::vector<ProgressLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int ProgressWordsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ProgressWordsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ProgressWordsModel::data(const QModelIndex &index, int role) const
{
    // The column is not tested here: one past the last falls to the default of the switch below
    // and gives an empty value.
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return {};
    // The word and the date read from the left; the counts line up on the right.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 || index.column() == 5 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                          : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const ProgressLine &l = m_lines[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return l.word;
    case 1:
        return QString::number(l.box);
    case 2:
        return QString::number(l.letter.rightFirst);
    case 3:
        return QString::number(l.letter.afterHint);
    case 4:
        return QString::number(l.letter.missed);
    case 5:
        return QLocale().toString(l.lastAsked, QLocale::ShortFormat);
    case 6:
        return QString::number(l.spelled.rightFirst);
    case 7:
        return QString::number(l.spelled.afterHint);
    case 8:
        return QString::number(l.spelled.missed);
    default:
        return {};
    }
}

QVariant ProgressWordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return heading(section);
}

void TextTableModel::setHeadings(const QStringList &headings, const std::vector<bool> &numbers)
{
    beginResetModel();
    m_headings = headings;
    m_numbers = numbers;
    // One flag for each heading, since data() reads m_numbers after checking the column against
    // the headings alone: three headings with no flags given become three times false.
    m_numbers.resize(size_t(headings.size()), false);
    endResetModel();
}

void TextTableModel::setRows(std::vector<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int TextTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TextTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant TextTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= int(m_headings.size()))
        return {};
    if (role == Qt::TextAlignmentRole)
        return m_numbers[size_t(index.column())] ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const QStringList &row = m_rows[size_t(index.row())];
    // A row may be shorter than the headings: with two cells under three headings, column 2 shows
    // empty text. Cells beyond the headings are not shown.
    return index.column() < row.size() ? row[index.column()] : QString();
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_headings.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_headings[section];
}
