#include "app/options_window.h"

#include "app/accessibility.h"
#include "app/controls.h"
#include "app/interface_language.h"
#include "app/voice_language.h"
#include "platform/settings.h"
#include "platform/speech/speaker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QColor kBack = qColour(kWindowBackColour);
const QColor kLabelText = qColour(kIntroTextColour);
} // namespace

OptionsWindow::OptionsWindow(Settings &settings, Speaker &speaker, std::function<QStringList()> sampleWords,
                             QWidget *parent, std::function<QString()> listLanguage)
    : QWidget(parent, Qt::Dialog), m_settings(settings), m_speaker(speaker), m_sampleWords(std::move(sampleWords)),
      m_listLanguage(std::move(listLanguage))
{
    setObjectName(QStringLiteral("OptionsWindow"));
    setWindowTitle(tr("Options"));
    setColours(this, kLabelText, kBack);
    setAutoFillBackground(true);
    setFont(defaultControlFont());

    auto *questionLabel = new QLabel(tr("The question:"), this);
    missingLetterButton = new QRadioButton(tr("A missing letter"), this);
    wholeWordButton = new QRadioButton(tr("The whole word (hear it and spell it)"), this);
    missingLetterButton->setChecked(!m_settings.wholeWord());
    wholeWordButton->setChecked(m_settings.wholeWord());
    readAloudBox = new QCheckBox(tr("Read each new word aloud"), this);
    readAloudBox->setChecked(m_settings.readAloud());
    m_languageLabel = new QLabel(tr("The voice's language:"), this);
    languageBox = new QComboBox(this);
    // Some voices' names are wider than the window: the boxes keep to a
    // modest width (their lists still show them whole) and leave the labels
    // and "Hear a sample" their room, in every language.
    languageBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    languageBox->setMinimumContentsLength(16);
    m_languageLabel->setBuddy(languageBox);
    sampleButton = new QPushButton(tr("Hear a sample"), this);
    voiceInUseLabel = new QLabel(this);
    voiceInUseLabel->setObjectName(QStringLiteral("voiceInUseLabel"));
    m_noSpeech = new QLabel(this);
    m_noSpeech->setWordWrap(true);
    bringBackBox = new QCheckBox(tr("Bring back the words I miss"), this);
    bringBackBox->setChecked(m_settings.bringBackMissed());
    auto *interfaceLabel = new QLabel(tr("The program's language (from the next start):"), this);
    interfaceBox = new QComboBox(this);
    interfaceBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    interfaceBox->setMinimumContentsLength(12);
    interfaceLabel->setBuddy(interfaceBox);
    interfaceBox->addItem(tr("The system's language"), QString());
    interfaceBox->addItem(QStringLiteral("English"), QStringLiteral("en"));
    for (const InterfaceLanguage &l : interfaceLanguages())
        interfaceBox->addItem(l.name, l.code);
    interfaceBox->setCurrentIndex(qMax(0, interfaceBox->findData(m_settings.interfaceLanguage())));
    progressButton = new QPushButton(tr("Progress..."), this);
    childrenButton = new QPushButton(tr("Children..."), this);
    closeButton = new QPushButton(tr("Close"), this);

    auto *language = new QHBoxLayout;
    language->addWidget(m_languageLabel);
    language->addWidget(languageBox, 1);
    language->addWidget(sampleButton);
    footButtons = new QHBoxLayout;
    footButtons->addWidget(progressButton);
    footButtons->addWidget(childrenButton);
    footButtons->addStretch(1);
    footButtons->addWidget(closeButton);
    auto *all = new QVBoxLayout(this);
    // The two choices in a group named by its caption, which a screen
    // reader says with each of them.
    auto *questionGroup = new QWidget(this);
    questionGroup->setObjectName(QStringLiteral("questionGroup"));
    questionGroup->setAccessibleName(questionLabel->text());
    // A screen reader names a radio button's group only from a label of its
    // own or a group box's title: each choice says its question itself.
    for (QRadioButton *choice : {missingLetterButton, wholeWordButton})
        choice->setAccessibleName(questionLabel->text() + u' ' + choice->text());
    auto *question = new QHBoxLayout(questionGroup);
    question->setContentsMargins(0, 0, 0, 0);
    question->addWidget(questionLabel);
    question->addWidget(missingLetterButton);
    question->addWidget(wholeWordButton);
    question->addStretch(1);
    all->addWidget(questionGroup);
    all->addWidget(readAloudBox);
    all->addLayout(language);
    all->addWidget(voiceInUseLabel);
    all->addWidget(m_noSpeech);
    all->addWidget(bringBackBox);
    auto *interface = new QHBoxLayout;
    interface->addWidget(interfaceLabel);
    interface->addWidget(interfaceBox, 1);
    all->addLayout(interface);
    // The colours: as the windows were designed, or white on black.
    auto *coloursLabel = new QLabel(tr("Colours:"), this);
    coloursBox = new QComboBox(this);
    coloursBox->setObjectName(QStringLiteral("coloursBox"));
    coloursBox->addItem(tr("as designed"));
    coloursBox->addItem(tr("high contrast"));
    coloursBox->setCurrentIndex(m_settings.highContrast() ? 1 : 0);
    coloursLabel->setBuddy(coloursBox);
    auto *colours = new QHBoxLayout;
    colours->addWidget(coloursLabel);
    colours->addWidget(coloursBox);
    colours->addStretch(1);
    all->addLayout(colours);
    // Tab goes as the window reads: the colours after the language, before the buttons.
    setTabOrder(interfaceBox, coloursBox);
    all->addStretch(1);
    all->addLayout(footButtons);

    connect(wholeWordButton, &QRadioButton::toggled, this, [this](bool on) { m_settings.setWholeWord(on); });
    connect(readAloudBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.setReadAloud(on); });
    connect(languageBox, qOverload<int>(&QComboBox::activated), this, [this](int index) { languageChosen(index); });
    connect(sampleButton, &QPushButton::clicked, this, [this] { m_speaker.speak(m_sampleWords()); });
    connect(bringBackBox, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.setBringBackMissed(on);
        emit bringBackChanged(on);
    });
    connect(interfaceBox, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_settings.setInterfaceLanguage(interfaceBox->itemData(index).toString()); });
    connect(progressButton, &QPushButton::clicked, this, &OptionsWindow::progressRequested);
    connect(coloursBox, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_settings.setHighContrast(index == 1);
        emit highContrastChanged(index == 1);
    });
    connect(childrenButton, &QPushButton::clicked, this, &OptionsWindow::childrenRequested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_speaker, &Speaker::availabilityChanged, this, [this] { refresh(); });
    // The voices are listed here: the speaker gets ready now, whatever it has done before.
    m_speaker.getReady();
    refresh();
    pressButtonsWithEnter(this);
}

void OptionsWindow::refresh()
{
    const bool available = m_speaker.available();
    const QString reason = m_speaker.reason();
    // Rebuilt from nothing, since refresh() can run many times. The first entry's empty code means
    // that no language has been chosen for the voice.
    languageBox->clear();
    languageBox->addItem(tr("The word list's language"), QString());
    for (const SpeakerLanguage &l : m_speaker.languages())
        languageBox->addItem(voiceName(l.code), l.code);
    // A language set in an earlier run but not installed now stays chosen:
    // the speaker falls back, and the choice comes back with the voice.
    const QString chosen = m_settings.voiceLanguage();
    int index = languageBox->findData(chosen);
    // With "cy" saved and no such voice, the entry "cy (not installed)" is added with "cy" as its
    // data. An empty choice does not get here, as the first entry matches it.
    if (index < 0) {
        languageBox->addItem(tr("%1 (not installed)").arg(chosen), chosen);
        index = languageBox->count() - 1;
    }
    languageBox->setCurrentIndex(index);
    // A choice made in a run with sound stays made: the main screen asks
    // the missing letter while nothing can be heard.
    wholeWordButton->setEnabled(available);
    wholeWordButton->setToolTip(available ? QString() : reason);
    sampleButton->setEnabled(available);
    sampleButton->setToolTip(available ? QString() : reason);
    m_noSpeech->setText(available ? QString() : reason);
    m_noSpeech->setVisible(!available);
    showVoiceInUse();
}

void OptionsWindow::languageChosen(int index)
{
    const QString code = languageBox->itemData(index).toString();
    // Stored first, because voiceCode() reads the setting. The speaker is given the settled
    // language, not the entry's own code, which is empty for the first entry.
    m_settings.setVoiceLanguage(code);
    m_speaker.setLanguage(voiceCode());
    showVoiceInUse();
}

QString OptionsWindow::voiceCode() const
{
    // listLanguage may be left out by the caller, and calling an empty std::function throws, so an
    // empty text takes its place.
    return voiceInUse(m_settings.voiceLanguage(), m_listLanguage ? m_listLanguage() : QString(),
                      m_settings.interfaceLanguage());
}

QString OptionsWindow::voiceName(const QString &code)
{
    // The code itself serves as the name when the speaker lists no such language.
    QString name = code;
    for (const SpeakerLanguage &l : m_speaker.languages())
        if (l.code == code)
            name = l.name;
    // The voices' names are English: in another language the window names
    // a voice in its own language ("Deutsch"), as the language choice does.
    const QLocale language(code);
    const QLocale::Language shown = QLocale().language();
    // With German as the default locale, "fr" becomes "Français (fr)"; with English it keeps the
    // speaker's name. A code that QLocale does not know gives the C locale and keeps that name
    // too.
    if (shown != QLocale::English && shown != QLocale::C && language.language() != QLocale::C) {
        name = language.nativeLanguageName();
        // Some languages write their own name with a small first letter, as "français"; an empty
        // name has no first letter to change.
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
    }
    return QStringLiteral("%1 (%2)").arg(name, code);
}

void OptionsWindow::showVoiceInUse()
{
    const QString code = voiceCode();
    voiceInUseLabel->setText(tr("The voice in use: %1")
                                 .arg(code.isEmpty() ? tr("the system's language") : voiceName(code)));
}
