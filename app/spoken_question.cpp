/*
 * Puts together the sentences a screen reader speaks about a question, from translated templates
 * and the values the caller passes in. The functions are static and keep nothing between calls, so
 * a count must already include the latest answer when it is handed over. Words to be heard letter
 * by letter go through spelledOut, and captions shared with the main screen come from its own
 * translation context, so that what is heard matches what is shown.
 */
#include "app/spoken_question.h"

#include "app/accessibility.h"

#include <QKeySequence>

namespace {
// The main screen's own words, as its labels show them.
QString screenText(const char *text) { return QCoreApplication::translate("Form1", text); }
} // namespace

QString SpokenQuestion::letterQuestion(const QString &question, const QString &hint, const QString &secondHint)
{
    const QString asked = tr("Missing letter: %1.").arg(spelledOut(question));
    if (secondHint.isEmpty())
        return asked + u' ' + tr("Hint: %1.").arg(spelledOut(hint));
    // Both hints go in with one arg call, so a "%2" inside the first cannot be taken for the
    // second one's place.
    return asked + u' ' + tr("Hints: %1; and %2.").arg(spelledOut(hint), spelledOut(secondHint));
}

QString SpokenQuestion::letterInstructions(bool canHear)
{
    const QString what = tr("Type the missing letter, then press Enter.");
    return canHear ? what + u' ' + tr("%1 says the word.").arg(hearKeyName()) : what;
}

QString SpokenQuestion::secondHint(const QString &hint)
{
    return tr("Not this one. Here is one more hint: %1.").arg(spelledOut(hint));
}

QString SpokenQuestion::right(int correct, bool afterHint, int hintsNeeded)
{
    // With 3 correct and 2 hints needed after a hint: "Right! Correct: 3. Hints needed: 2." and
    // then the line about Space.
    QString said = tr("Right!") + u' ' + counter(screenText("Correct"), correct) + u'.';
    if (afterHint)
        said += u' ' + counter(screenText("Hints needed"), hintsNeeded) + u'.';
    return said + u' ' + tr("A design is drawn: Space brings the next word.");
}

QString SpokenQuestion::missed(const QString &answer, int missedCount)
{
    // The caption brings its own colon, so only a space goes before the answer.
    return screenText("Sorry!  The correct answer is:") + u' ' + answer + u'.' + u' ' + counter(screenText("Missed"), missedCount) + u'.';
}

QString SpokenQuestion::counter(const QString &caption, int value)
{
    return tr("%1: %2").arg(caption).arg(value);
}

QString SpokenQuestion::wholeWordInstructions(int letters, bool canHear)
{
    // One letter has a sentence of its own because a plain %1 does not choose between singular and
    // plural.
    const QString what = tr("Spell the word you hear, then press Enter.") + u' ' +
                         (letters == 1 ? tr("It has 1 letter.") : tr("It has %1 letters.").arg(letters));
    return canHear ? what + u' ' + tr("%1 says it again.").arg(hearKeyName()) : what;
}

QString SpokenQuestion::wholeWordWrong(const QString &marked, bool canHear)
{
    const QString what = tr("Not quite: %1. Listen and try again.").arg(marked);
    return canHear ? what + u' ' + tr("%1 says it again.").arg(hearKeyName()) : what;
}

QString SpokenQuestion::wholeWordMissed(const QString &word, const QString &marked, int missedCount)
{
    return tr("The word is: %1. You wrote: %2.").arg(word, marked) + u' ' + counter(screenText("Missed"), missedCount) + u'.';
}

QString SpokenQuestion::hearKeyName() { return QKeySequence(kHearKey).toString(QKeySequence::NativeText); }
