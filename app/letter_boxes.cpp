/*
 * Shows a word as a centred row of boxes, while it is typed or after it is marked. showTyping()
 * and showMark() each rebuild m_boxes from nothing, set m_marked and m_cursor to match, then renew
 * the accessible description and ask for a repaint. describe() and paintEvent() only read that
 * state; m_marked tells them whether right and wrong are to be shown.
 */
#include "app/letter_boxes.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
const QColor kBoxBack(255, 255, 255);
const QColor kInk(0, 0, 0);
const QColor kRightFrame(0, 110, 0);
const QColor kWrong(190, 0, 0);
const QColor kCursor(24, 24, 140);
constexpr int kLargestBox = 64;
constexpr int kSmallestBox = 14;
constexpr int kGap = 6;

QString letterText(char32_t c) { return c ? QString::fromStdU32String(std::u32string(1, c)) : QString(); }
} // namespace

LetterBoxes::LetterBoxes(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LetterBoxes::showTyping(const QString &typed, const QString &wordText, int cursor)
{
    // UTF-32 gives one element a code point, so a letter that takes two UTF-16 units still fills
    // one box.
    const std::u32string letters = typed.toStdU32String();
    const std::u32string word = wordText.toStdU32String();
    // The longer of the two decides: "cat" typed as "catss" gives five boxes, the last two Extra.
    m_boxes.assign(std::max(word.size(), letters.size()), Box{});
    for (size_t k = 0; k < m_boxes.size(); ++k) {
        Box &b = m_boxes[k];
        b.letter = k < letters.size() ? letters[k] : 0;
        // A space in the word stays a gap while nothing or a space is typed at its place; another
        // letter typed there gets a box, so that it can be seen.
        if (k >= word.size())
            b.mark = LetterMark::Extra; // more letters than the word has
        else
            b.gap = word[k] == U' ' && (b.letter == 0 || b.letter == U' ');
    }
    m_marked = false;
    m_cursor = cursor;
    setAccessibleDescription(describe());
    update();
}

void LetterBoxes::showMark(const SpellingMark &mark)
{
    m_boxes.clear();
    // A missing letter is stored as 0, which leaves its box empty. Only a space typed rightly
    // becomes a gap; a missing or wrong one keeps its box and shows its mark.
    for (const MarkedLetter &l : mark.letters)
        m_boxes.push_back(Box{l.mark, l.mark == LetterMark::Missing ? char32_t(0) : l.typed,
                              l.mark == LetterMark::Right && l.expected == U' '});
    m_marked = true;
    m_cursor = -1;
    setAccessibleDescription(describe());
    update();
}

QString LetterBoxes::describe() const
{
    QStringList parts;
    for (const Box &b : m_boxes) {
        if (b.gap) {
            parts << tr("(space)");
            continue;
        }
        const QString letter = b.letter ? letterText(b.letter) : QStringLiteral("_");
        // While typing, "ca" for "cat" reads "c a _", and letters past the word's end are read
        // plainly.
        if (!m_marked || b.mark == LetterMark::Right)
            parts << letter;
        else if (b.mark == LetterMark::Wrong)
            parts << tr("(wrong: %1)").arg(letter);
        else if (b.mark == LetterMark::Missing)
            parts << tr("(missing)");
        else
            parts << tr("(too many: %1)").arg(letter);
    }
    return parts.join(u' ');
}

int LetterBoxes::boxSize() const
{
    // At least 1, so that an empty row does not divide by zero. Eight boxes in 400 pixels get (400
    // - 42) / 8 = 44; twenty in 200 would get 4 and are held at 14.
    const int n = std::max(int(m_boxes.size()), 1);
    return std::clamp((width() - kGap * (n - 1)) / n, kSmallestBox, kLargestBox);
}

// The 8 pixels over the largest box are 4 above it and 4 below, where the cursor's line is drawn.
QSize LetterBoxes::sizeHint() const { return QSize(kLargestBox * 8, kLargestBox + 8); }
QSize LetterBoxes::minimumSizeHint() const { return QSize(kSmallestBox, kLargestBox + 8); }

void LetterBoxes::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int size = boxSize();
    const int n = int(m_boxes.size());
    // Letters typed too many take half a box: they are not the word's places.
    const auto widthOf = [&](const Box &b) { return m_marked && b.mark == LetterMark::Extra ? size * 2 / 3 : size; };
    int total = 0;
    for (const Box &b : m_boxes)
        total += widthOf(b) + kGap;
    // No gap follows the last box: five of 64 make 5 * 70 - 6 = 344 and start at x = 28 in 400
    // pixels. A row too wide starts at 0 and is cut at its right end.
    total -= n > 0 ? kGap : 0;
    int x = std::max(0, (width() - total) / 2);
    const int y = 4;
    QFont font = this->font();
    font.setPixelSize(std::max(8, size * 2 / 3));
    p.setFont(font);
    for (int k = 0; k < n; ++k) {
        const Box &b = m_boxes[size_t(k)];
        const int w = widthOf(b);
        if (b.gap) {
            x += w + kGap;
            continue;
        }
        const QRectF box(x + 0.5, y + 0.5, w - 1, size - 1);
        const bool wrong = m_marked && b.mark != LetterMark::Right;
        p.setBrush(kBoxBack);
        QPen frame(m_marked ? (wrong ? kWrong : kRightFrame) : kInk);
        frame.setWidthF(wrong && b.mark == LetterMark::Wrong ? 4 : 2);
        // Not tied to m_marked: a letter past the word's end has a dashed frame while typing too,
        // but in ink.
        if (b.mark == LetterMark::Missing || b.mark == LetterMark::Extra)
            frame.setStyle(Qt::DashLine);
        p.setPen(frame);
        p.drawRect(box);
        p.setPen(wrong ? kWrong : kInk);
        p.drawText(box, Qt::AlignCenter, letterText(b.letter));
        if (wrong && b.mark != LetterMark::Missing) {
            // Struck through, corner to corner.
            QPen strike(kWrong);
            strike.setWidthF(3);
            p.setPen(strike);
            p.drawLine(box.bottomLeft() + QPointF(4, -4), box.topRight() + QPointF(-4, 4));
        }
        if (m_marked && b.mark == LetterMark::Missing) {
            // The gap where a letter belongs: a caret under the empty box.
            QPainterPath caret;
            caret.moveTo(box.center().x() - size / 6.0, box.bottom() - size / 6.0);
            caret.lineTo(box.center().x(), box.bottom() - size / 3.0);
            caret.lineTo(box.center().x() + size / 6.0, box.bottom() - size / 6.0);
            QPen pen(kWrong);
            pen.setWidthF(3);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(caret);
        }
        // A cursor of -1, or one past the last box, matches no box and draws no line.
        if (k == m_cursor) {
            QPen pen(kCursor);
            pen.setWidthF(3);
            p.setPen(pen);
            p.drawLine(QPointF(x + 4, y + size + 2), QPointF(x + w - 4, y + size + 2));
        }
        x += w + kGap;
    }
}
