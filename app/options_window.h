#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class Settings;
class Speaker;

// The Options window, opened from the introduction screen: the kind of
// question, whether each new question's word is read aloud, the voice's language, a sample to hear,
// whether missed words come back, and the way to the progress window.
// Every change is kept in the settings at once.
class OptionsWindow : public QWidget
{
    Q_OBJECT
public:
    // sampleWords: what "Hear a sample" says (some words of the list in use);
    // listLanguage: the language of the list in use, which the voice speaks
    // when none is chosen ("" when nothing shows it).
    OptionsWindow(Settings &settings, Speaker &speaker, std::function<QStringList()> sampleWords,
                  QWidget *parent = nullptr, std::function<QString()> listLanguage = {});

    QCheckBox *readAloudBox;
    QComboBox *languageBox;  // first "The word list's language", then each installed voice
    QLabel *voiceInUseLabel; // the voice spoken now, whether chosen or the list's
    QComboBox *interfaceBox; // the language of the program's texts: the system's, English or a translation
    QComboBox *coloursBox;   // "Colours:": as designed, or high contrast
    QPushButton *sampleButton;
    QCheckBox *bringBackBox; // "Bring back the words I miss"
    // The question: "A missing letter" (the classic) or the whole word,
    // heard and spelled; the latter greyed, saying why, when nothing can be heard.
    QRadioButton *missingLetterButton;
    QRadioButton *wholeWordButton;
    QPushButton *progressButton; // "Progress..."
    QPushButton *childrenButton; // "Children...": who plays, and the parent's lock
    QPushButton *closeButton;
    // The row of buttons at the foot of the window: later windows' buttons
    // ("Progress...") go here, before "Close".
    QHBoxLayout *footButtons;

signals:
    void bringBackChanged(bool on);
    void progressRequested();
    void highContrastChanged(bool on);
    void childrenRequested();

private:
    // Fills the language list and the sample button from what the speaker can do now.
    void refresh();
    void languageChosen(int index);
    // The language the voice speaks now, and its name as the window shows it.
    QString voiceCode() const;
    QString voiceName(const QString &code);
    void showVoiceInUse();

    Settings &m_settings;
    Speaker &m_speaker;
    std::function<QStringList()> m_sampleWords;
    std::function<QString()> m_listLanguage;
    QLabel *m_languageLabel;
    QLabel *m_noSpeech; // why nothing can be heard, when nothing can
};
