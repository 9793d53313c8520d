// The main screen's whole-word question: the panel that asks it, and when
// it is asked instead of the missing letter.

#include "app/form1.h"

#include "app/whole_word_panel.h"
#include "app/word_list_reading.h"
#include "platform/core/clock.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/speech/speaker.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void Form1::createWholeWordPanel()
{
    m_letterControls = questionControls;
    wholeWordPanel = new WholeWordPanel(m_quiz, speaker(), this);
    connect(wholeWordPanel, &WholeWordPanel::right, this, [this](bool atSecondTry) {
        tellRecordMessages(m_services, quiz(), this);
        if (atSecondTry)
            Label13->setText(QString::number(quiz().numhints));
        Label12->setText(QString::number(quiz().numcorrect));
        // What "Go" does with a right letter.
        m_view->design.fileloaded = false;
        m_view->dographics();
    });
    connect(wholeWordPanel, &WholeWordPanel::wrong, this, [this] { tellRecordMessages(m_services, quiz(), this); });
    connect(wholeWordPanel, &WholeWordPanel::missed, this, [this] {
        tellRecordMessages(m_services, quiz(), this);
        Label14->setText(QString::number(quiz().nummissed));
    });
    connect(wholeWordPanel, &WholeWordPanel::tryAnother, this, [this] { Command3_Click(); });
}

bool Form1::wholeWordWanted()
{
    // A word that cannot be heard cannot be spelled: the missing letter
    // meanwhile (Options grey the choice and say why). A voice still being
    // made ready says the word as soon as it is.
    return m_services.settings && m_services.settings->wholeWord() &&
           (speaker().available() || speaker().gettingReady());
}

void Form1::useQuestionControls(bool wholeWord)
{
    if (wholeWord) {
        hideControls(m_letterControls);
        hideControls({Command1, Label8, Label9});
        questionControls = {wholeWordPanel};
    } else {
        wholeWordPanel->hide();
        questionControls = m_letterControls;
    }
}

bool Form1::askWholeWord()
{
    ++m_questionsAsked;
    // The question before is no longer asked: its words are not to be said
    // while this one waits for the window to clear.
    wholeWordPanel->hide();
    m_wholeWordQuestion = quiz().findWholeWord(m_services.random);
    if (!m_wholeWordQuestion.found) {
        // A list whose entries hold no letter has no word to spell.
        useQuestionControls(false);
        return askQuestion();
    }
    m_view->design.starttime = m_services.clock.now();
    setBackColor(kWindowBackColour);
    // The tick clears the last design away, then shows the question.
    Timer1.start();
    return true;
}

bool Form1::showWholeWordQuestion()
{
    if (questionControls.size() != 1 || questionControls.front() != wholeWordPanel)
        return false;
    hideControls(revealControls);
    showControls(counters);
    wholeWordPanel->ask(m_wholeWordQuestion);
    return true;
}
