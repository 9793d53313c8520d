#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// A language the speaker can speak in: its code ("de") and a name to show.
struct SpeakerLanguage
{
    QString code;
    QString name;
};

// Speaks words aloud. The windows ask it through this interface, so tests put
// in one that only records what it was asked to say.
class Speaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Says the words in order, a short pause between them, after stopping
    // whatever was being said. Returns at once: the speaking goes on while
    // the event loop runs. Only the words of the latest speak() are heard.
    virtual void speak(const QStringList &words) = 0;
    virtual void stop() = 0;

    // Whether speak() can be heard; when not, reason() says why in a
    // sentence for a tooltip. The first call may start getting the voice
    // ready; availabilityChanged() tells when that has ended.
    virtual bool available() = 0;
    virtual QString reason() = 0;
    // Whether it cannot be heard yet only because the voice is still being
    // made ready: words asked for meanwhile are said once it is.
    virtual bool gettingReady() { return false; }
    // Starts getting the voice ready now, for a window about to list the
    // languages or offer a sample; availabilityChanged() tells when that has
    // ended.
    virtual void getReady() {}

    // The installed languages (empty until the voice is ready), and the one
    // spoken: the one asked for when installed, else a fallback.
    virtual QList<SpeakerLanguage> languages() = 0;
    virtual QString language() = 0;
    // "" asks for the system's language.
    virtual void setLanguage(const QString &code) = 0;

signals:
    void availabilityChanged();
};
