/*
 * Takes words, stops and language choices without effect and keeps only the reason it was given,
 * so a caller still holds a working Speaker; gettingReady() stays at the inherited false.
 */
#pragma once
#include "platform/speech/speaker.h"

// The speaker of a program without speech: never available, says why.
class SilentSpeaker final : public Speaker
{
public:
    explicit SilentSpeaker(QString why, QObject *parent = nullptr) : Speaker(parent), m_why(std::move(why)) {}
    void speak(const QStringList &) override {}
    void stop() override {}
    bool available() override { return false; }
    QString reason() override { return m_why; }
    QList<SpeakerLanguage> languages() override { return {}; }
    QString language() override { return QString(); }
    void setLanguage(const QString &) override {}

private:
    QString m_why;
};
