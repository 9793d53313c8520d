#pragma once
#include "platform/speech/speaker.h"

#include <functional>
#include <memory>

// The program's speaker: the real one (espeak-ng and the sound output, with
// their libraries) is made the first time speech is really needed — words to
// say, or a window about to list the voices — and everything is handed on to
// it from then on. Until then nothing of speech is loaded or started: asking
// whether it is available (the speaker button at every question) answers
// yes, since nothing says otherwise yet, and the answer is corrected by
// availabilityChanged() once the speaker has been made and has looked.
class OnDemandSpeaker final : public Speaker
{
    Q_OBJECT
public:
    // Makes the real speaker; null when it cannot, with the reason (a
    // sentence for a tooltip) in `why`.
    using Maker = std::function<std::unique_ptr<Speaker>(QString &why)>;
    explicit OnDemandSpeaker(Maker make, QObject *parent = nullptr);
    ~OnDemandSpeaker() override;

    void speak(const QStringList &words) override;
    void stop() override;
    bool available() override;
    QString reason() override;
    bool gettingReady() override;
    void getReady() override;
    QList<SpeakerLanguage> languages() override;
    QString language() override;
    void setLanguage(const QString &code) override;

    // Whether the real speaker (or, failing it, the silent one) has been made.
    bool made() const { return m_speaker != nullptr; }

private:
    Speaker &speaker();

    Maker m_make;
    std::unique_ptr<Speaker> m_speaker;
    QString m_wanted;
    bool m_wantedSet = false;
};
