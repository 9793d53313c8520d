#include "app/whole_word_panel.h"

#include "app/accessibility.h"
#include "app/controls.h"
#include "app/letter_boxes.h"
#include "app/spoken_question.h"
#include "platform/speech/speaker.h"
#include "platform/speaker_icon.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kArial = QString::fromLatin1(ControlStyle::kArial);
const QString kTnr = QString::fromLatin1(ControlStyle::kTimes);

QLabel *label(QWidget *parent, const char *name, double points)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(controlFont(kArial, points));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    // Plain text, so that a word from a list is shown letter for letter and not read as markup.
    l->setTextFormat(Qt::PlainText);
    setColours(l, ControlStyle::kLabelText, qColour(kWindowBackColour));
    return l;
}
} // namespace

WholeWordPanel::WholeWordPanel(Quiz &quiz, Speaker &speaker, QWidget *parent)
    : QWidget(parent), m_quiz(quiz), m_speaker(speaker)
{
    setObjectName(QStringLiteral("wholeWordPanel"));
    instruction = label(this, "wholeWordInstruction", 27.75);
    instruction->setText(tr("Listen, then spell the word."));
    firstTry = new LetterBoxes(this);
    firstTry->setObjectName(QStringLiteral("firstTry"));
    tryAgain = label(this, "tryAgain", 20.25);
    tryAgain->setText(tr("Listen and try again."));
    boxes = new LetterBoxes(this);
    boxes->setObjectName(QStringLiteral("letterBoxes"));
    boxes->setFont(controlFont(kArial, 24));
    firstTry->setFont(boxes->font());

    // The typing goes into an ordinary text box, so that every way of
    // typing a letter works (dead keys, compose, input methods); the boxes
    // show it. It keeps a line's height and is drawn over by nothing.
    answerBox = new QLineEdit(this);
    answerBox->setObjectName(QStringLiteral("wholeWordAnswer"));
    answerBox->setFont(controlFont(kArial, 24));
    answerBox->setAlignment(Qt::AlignCenter);
    answerBox->setAccessibleName(tr("Type the whole word"));
    // The main screen's own words for its own buttons.
    goButton = new CommandButton(QCoreApplication::translate("Form1", "Go"), this);
    goButton->setObjectName(QStringLiteral("wholeWordGo"));
    goButton->setFont(controlFont(kTnr, 18));
    paintGoButton(goButton);
    hearButton = new QPushButton(this);
    hearButton->setObjectName(QStringLiteral("wholeWordHear"));
    hearButton->setIcon(speakerIcon(*style()));
    hearButton->setAccessibleName(tr("Hear the word again"));
    // The focus stays in the answer box, where the letters go: a click
    // leaves it there. Tab and the hear key reach the buttons.
    hearButton->setFocusPolicy(Qt::TabFocus);
    hearButton->setShortcut(kHearKey);
    // Enter presses it once Tab has brought the focus there, as Space does.
    hearButton->setAutoDefault(true);
    goButton->setFocusPolicy(Qt::TabFocus);
    goButton->setAutoDefault(true);
    revealLabel = label(this, "wholeWordReveal", 20.25);
    m_notice = new AccessibleNotice(this);
    tryAnotherButton = new CommandButton(QCoreApplication::translate("Form1", "Try another"), this);
    tryAnotherButton->setObjectName(QStringLiteral("wholeWordTryAnother"));
    tryAnotherButton->setFont(controlFont(kTnr, 14.25));
    tryAnotherButton->setAutoDefault(true);

    const int line = QFontMetrics(answerBox->font()).height() + 12;
    for (QWidget *w : {static_cast<QWidget *>(answerBox), static_cast<QWidget *>(goButton),
                       static_cast<QWidget *>(hearButton)})
        w->setFixedHeight(line);
    goButton->setMinimumWidth(line * 3 / 2);
    hearButton->setFixedWidth(line);
    hearButton->setIconSize(QSize(line, line) * 2 / 3);
    // Room around the caption as the other buttons have it: the classic
    // button draws its text edge to edge.
    const QFontMetrics tryAnotherMetrics(tryAnotherButton->font());
    tryAnotherButton->setMinimumHeight(tryAnotherMetrics.height() + 14);
    tryAnotherButton->setMinimumWidth(tryAnotherMetrics.horizontalAdvance(tryAnotherButton->text()) +
                                      2 * tryAnotherMetrics.averageCharWidth() + 8);

    auto *typing = new QHBoxLayout;
    typing->addStretch(1);
    typing->addWidget(answerBox, 3);
    typing->addWidget(goButton);
    typing->addWidget(hearButton);
    typing->addStretch(1);
    auto *reveal = new QHBoxLayout;
    reveal->addStretch(1);
    reveal->addWidget(revealLabel);
    reveal->addWidget(tryAnotherButton);
    reveal->addStretch(1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(instruction);
    all->addWidget(firstTry);
    all->addWidget(tryAgain);
    all->addWidget(boxes);
    all->addLayout(typing);
    all->addLayout(reveal);
    all->addStretch(1);

    connect(answerBox, &QLineEdit::textChanged, this, [this] { typed(); });
    connect(answerBox, &QLineEdit::cursorPositionChanged, this, [this] { typed(); });
    connect(answerBox, &QLineEdit::returnPressed, this, [this] { go(); });
    connect(goButton, &QPushButton::clicked, this, [this] { go(); });
    connect(hearButton, &QPushButton::clicked, this, [this] { say(m_spoken); });
    connect(tryAnotherButton, &QPushButton::clicked, this, &WholeWordPanel::tryAnother);
    connect(&m_speaker, &Speaker::availabilityChanged, this, [this] { updateHearButton(); });
    if (parent) {
        parent->installEventFilter(this);
        place();
    }
    hide();
}

void WholeWordPanel::ask(const WholeWordQuestion &q)
{
    ++m_asked;
    m_word = q.word;
    m_length = int(q.word.toStdU32String().size());
    m_secondTry = false;
    m_spoken = q.sentence.isEmpty() ? QStringList{q.word} : QStringList{q.word, q.sentence, q.word};
    // Room for a few letters more than the word has, which then show as too many.
    answerBox->setMaxLength(m_length + 5);
    answerBox->setEnabled(true);
    answerBox->clear();
    typed();
    firstTry->hide();
    tryAgain->hide();
    revealLabel->hide();
    tryAnotherButton->hide();
    goButton->show();
    updateHearButton();
    place();
    show();
    answerBox->setAccessibleDescription(SpokenQuestion::wholeWordInstructions(m_length, m_speaker.available()));
    answerBox->setFocus();
    QTimer::singleShot(0, this, [this, asked = m_asked] {
        if (asked == m_asked && isVisible() && m_quiz.awaitinganswer)
            sayUnlessReaderReads(m_spoken);
    });
}

void WholeWordPanel::typed()
{
    boxes->showTyping(answerBox->text(), m_word, answerBox->cursorPosition());
    // Spaces alone do not count as an answer; go() applies the same test.
    goButton->setEnabled(!answerBox->text().trimmed().isEmpty() && answerBox->isEnabled());
}

void WholeWordPanel::go()
{
    if (!answerBox->isEnabled() || answerBox->text().trimmed().isEmpty() || !m_quiz.awaitinganswer)
        return;
    const SpellResult result = m_quiz.spell(answerBox->text(), m_secondTry);
    switch (result.outcome) {
    case Spelled::Right:
        emit right(result.atSecondTry);
        break;
    case Spelled::TryAgain:
        m_secondTry = true;
        firstTry->showMark(result.mark);
        firstTry->show();
        tryAgain->show();
        answerBox->clear();
        answerBox->setFocus();
        // Told as a notice (a screen reader does not say what changes in the
        // focused box's description, which keeps it for "where am I").
        answerBox->setAccessibleDescription(SpokenQuestion::wholeWordWrong(firstTry->describe(), m_speaker.available()));
        m_notice->announce(answerBox->accessibleDescription());
        sayUnlessReaderReads(m_spoken);
        emit wrong();
        break;
    case Spelled::Missed:
        boxes->showMark(result.mark);
        tryAgain->hide();
        answerBox->setEnabled(false);
        goButton->hide();
        revealLabel->setText(tr("The word is:  %1").arg(m_word));
        revealLabel->show();
        // Read as the focus comes to "Try another".
        tryAnotherButton->setAccessibleDescription(
            SpokenQuestion::wholeWordMissed(m_word, boxes->describe(), m_quiz.nummissed));
        tryAnotherButton->show();
        tryAnotherButton->setFocus();
        sayUnlessReaderReads({m_word});
        emit missed();
        break;
    }
}

void WholeWordPanel::say(const QStringList &words)
{
    // m_spoken is empty until the first ask().
    if (!words.isEmpty())
        m_speaker.speak(words);
}

QString WholeWordPanel::lastNotice() const { return m_notice->text(); }

void WholeWordPanel::sayUnlessReaderReads(const QStringList &words)
{
    if (!m_screenReader || !m_screenReader())
        say(words);
}

void WholeWordPanel::updateHearButton()
{
    const bool available = m_speaker.available();
    hearButton->setEnabled(available);
    // When there is no voice, the tool tip of the disabled button gives the speaker's reason.
    hearButton->setToolTip(available ? tr("Hear the word again") : m_speaker.reason());
}

void WholeWordPanel::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    // The middle of the window, from the instruction's line (as the missing
    // letter's) to below "Try another", between the counters' column at
    // the left and as much room at the right.
    const double tpp = twipsPerPixel(window);
    // The distances are in twips. At 15 twips a pixel in a window of 1024 x 768, side is 240, top
    // 384 - 233 = 151 and bottom 384 + 266 = 650, so the panel is 544 wide and 499 high. In a
    // small window the limits keep it inside the top and bottom edges and its size from going
    // below zero.
    const int side = int(3600 / tpp);
    const int cy = window->height() / 2;
    const int top = std::max(0, cy - int(3500 / tpp));
    const int bottom = std::min(window->height(), cy + int(4000 / tpp));
    setGeometry(side, top, std::max(0, window->width() - 2 * side), std::max(0, bottom - top));
}

bool WholeWordPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The panel is not in a layout of its parent, so it has to follow the window's size by itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}
