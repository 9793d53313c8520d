#include "app/options_window.h"

#include "app/controls.h"
#include "platform/settings.h"
#include "platform/speaker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kBack = qColour(kWindowBackColour);
const QColor kLabelText = qColour(kIntroTextColour);
} // namespace

OptionsWindow::OptionsWindow(Settings &settings, Speaker &speaker, std::function<QStringList()> sampleWords,
                             QWidget *parent)
    : QWidget(parent, Qt::Dialog), m_settings(settings), m_speaker(speaker), m_sampleWords(std::move(sampleWords))
{
    setObjectName(QStringLiteral("OptionsWindow"));
    setWindowTitle(QStringLiteral("Options"));
    setColours(this, kLabelText, kBack);
    setAutoFillBackground(true);
    setFont(defaultControlFont());

    readAloudBox = new QCheckBox(QStringLiteral("Read each new word aloud"), this);
    readAloudBox->setChecked(m_settings.readAloud());
    m_languageLabel = new QLabel(QStringLiteral("The voice's language:"), this);
    languageBox = new QComboBox(this);
    m_languageLabel->setBuddy(languageBox);
    sampleButton = new QPushButton(QStringLiteral("Hear a sample"), this);
    m_noSpeech = new QLabel(this);
    m_noSpeech->setWordWrap(true);
    bringBackBox = new QCheckBox(QStringLiteral("Bring back the words I miss"), this);
    bringBackBox->setChecked(m_settings.bringBackMissed());
    progressButton = new QPushButton(QStringLiteral("Progress..."), this);
    closeButton = new QPushButton(QStringLiteral("Close"), this);

    auto *language = new QHBoxLayout;
    language->addWidget(m_languageLabel);
    language->addWidget(languageBox, 1);
    language->addWidget(sampleButton);
    footButtons = new QHBoxLayout;
    footButtons->addWidget(progressButton);
    footButtons->addStretch(1);
    footButtons->addWidget(closeButton);
    auto *all = new QVBoxLayout(this);
    all->addWidget(readAloudBox);
    all->addLayout(language);
    all->addWidget(m_noSpeech);
    all->addWidget(bringBackBox);
    all->addStretch(1);
    all->addLayout(footButtons);

    connect(readAloudBox, &QCheckBox::toggled, this, [this](bool on) { m_settings.setReadAloud(on); });
    connect(languageBox, qOverload<int>(&QComboBox::activated), this, [this](int index) { languageChosen(index); });
    connect(sampleButton, &QPushButton::clicked, this, [this] { m_speaker.speak(m_sampleWords()); });
    connect(bringBackBox, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.setBringBackMissed(on);
        emit bringBackChanged(on);
    });
    connect(progressButton, &QPushButton::clicked, this, &OptionsWindow::progressRequested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_speaker, &Speaker::availabilityChanged, this, [this] { refresh(); });
    refresh();
}

void OptionsWindow::refresh()
{
    const bool available = m_speaker.available();
    const QString reason = m_speaker.reason();
    languageBox->clear();
    languageBox->addItem(QStringLiteral("The system's language"), QString());
    for (const SpeakerLanguage &l : m_speaker.languages())
        languageBox->addItem(QStringLiteral("%1 (%2)").arg(l.name, l.code), l.code);
    // A language set in an earlier run but not installed now stays chosen:
    // the speaker falls back, and the choice comes back with the voice.
    const QString chosen = m_settings.voiceLanguage();
    int index = languageBox->findData(chosen);
    if (index < 0) {
        languageBox->addItem(QStringLiteral("%1 (not installed)").arg(chosen), chosen);
        index = languageBox->count() - 1;
    }
    languageBox->setCurrentIndex(index);
    sampleButton->setEnabled(available);
    sampleButton->setToolTip(available ? QString() : reason);
    m_noSpeech->setText(available ? QString() : reason);
    m_noSpeech->setVisible(!available);
}

void OptionsWindow::languageChosen(int index)
{
    const QString code = languageBox->itemData(index).toString();
    m_settings.setVoiceLanguage(code);
    m_speaker.setLanguage(code);
}
