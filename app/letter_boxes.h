#pragma once
#include "quiz/spelling.h"

#include <QWidget>
#include <vector>

// A row of boxes, one a letter of a word, as a spelling test's lines: while
// the child types, the letters typed so far in their boxes and the place of
// the next; once marked, each letter against the word, the wrong ones shown
// by their colour and by a shape of their own too (so that no one needs to
// tell red from green): a wrong letter struck through in a thick box, a
// missing letter as an empty box with a dashed frame and a gap mark, a
// letter typed too many struck through in a narrow dashed box.
class LetterBoxes : public QWidget
{
    Q_OBJECT
public:
    explicit LetterBoxes(QWidget *parent = nullptr);

    struct Box
    {
        LetterMark mark = LetterMark::Right; // Right for a box of typing
        char32_t letter = 0;                 // what the box shows; 0 empty
        bool gap = false;                    // the space between the words of an entry: no box
    };

    // Boxes for `word`, one a letter, holding what is typed so far (more
    // boxes when more is typed), the next place marked at `cursor`. The
    // word's spaces ("ice cream") are gaps between its boxes.
    void showTyping(const QString &typed, const QString &word, int cursor);
    // The letters of a marked answer against the word.
    void showMark(const SpellingMark &mark);

    const std::vector<Box> &boxes() const { return m_boxes; }
    bool marked() const { return m_marked; }
    // The boxes in words, for a screen reader: "b a n (wrong: e) n a".
    QString describe() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int boxSize() const;

    std::vector<Box> m_boxes;
    bool m_marked = false;
    int m_cursor = -1;
};
