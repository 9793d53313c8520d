#pragma once
#include "quiz/quiz.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class AccessibleNotice;
class LetterBoxes;
class QLabel;
class QLineEdit;
class QPushButton;
class Speaker;

// The whole-word question on the main screen: the word is said (then its
// sentence, when the list has one, and the word again); a row of boxes, one
// a letter, shows what the child types; Go or Enter marks it. Right the
// first time is counted and the panel tells the main screen (right), which
// draws the design. Wrong, the letters typed are shown against the word with
// the wrong ones marked, the word is said again and the child tries again;
// a second wrong answer shows the word, says it and counts a miss (missed),
// and "Try another" asks for the next question (tryAnother).
//
// It places itself over the middle of the window it is put on, clear of
// the counters at the left, and sizes its boxes to the word.
class WholeWordPanel : public QWidget
{
    Q_OBJECT
public:
    WholeWordPanel(Quiz &quiz, Speaker &speaker, QWidget *parent);

    // Shows a new question about q's word and says it once the program is
    // back in its event loop, unless another question has come meanwhile.
    void ask(const WholeWordQuestion &q);
    // What the question says, in order: the word, its sentence and the word
    // again, or the word alone.
    QStringList spokenWords() const { return m_spoken; }
    // What was last announced without a move of the focus (a wrong spelling).
    QString lastNotice() const;
    // Whether a screen reader listens: then the words are said when asked
    // for (the hear key), not over the screen reader's reading.
    void setScreenReaderCheck(std::function<bool()> listening) { m_screenReader = std::move(listening); }

    QLabel *instruction;     // "Listen, then spell the word."
    LetterBoxes *firstTry;   // the first wrong answer, marked
    QLabel *tryAgain;        // "Listen and try again."
    LetterBoxes *boxes;      // what is typed, one box a letter; marked after a second wrong answer
    QLineEdit *answerBox;    // takes the typing (shown by the boxes)
    QPushButton *goButton;   // "Go"
    QPushButton *hearButton; // says the question again
    QLabel *revealLabel;     // "The word is:" and the word
    QPushButton *tryAnotherButton;

signals:
    void right(bool atSecondTry);
    void wrong(); // the first wrong answer: marked, and tried again
    void missed();
    void tryAnother();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void go();
    void typed();
    void say(const QStringList &words);
    // Says the words unless a screen reader is reading what just changed.
    void sayUnlessReaderReads(const QStringList &words);
    void updateHearButton();
    void place();

    Quiz &m_quiz;
    Speaker &m_speaker;
    QString m_word;
    QStringList m_spoken;
    int m_length = 0;
    bool m_secondTry = false;
    int m_asked = 0;
    std::function<bool()> m_screenReader;
    AccessibleNotice *m_notice = nullptr;
};
