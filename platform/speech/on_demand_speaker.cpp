/*
 * Forwards calls to a speaker that speaker() makes once. speak(), getReady() and languages() bring
 * it about; the other calls do without it until then, and a language set early is kept and handed
 * over at the making.
 */
#include "platform/speech/on_demand_speaker.h"

#include "platform/speech/silent_speaker.h"

OnDemandSpeaker::OnDemandSpeaker(Maker make, QObject *parent) : Speaker(parent), m_make(std::move(make)) {}

OnDemandSpeaker::~OnDemandSpeaker() = default;

Speaker &OnDemandSpeaker::speaker()
{
    if (!m_speaker) {
        QString why;
        m_speaker = m_make ? m_make(why) : nullptr;
        // Covers both an empty m_make and a maker that returned null; either way m_speaker is set,
        // so the making is not tried again.
        if (!m_speaker)
            m_speaker = std::make_unique<SilentSpeaker>(why.isEmpty() ? tr("Speech is not available.") : why);
        connect(m_speaker.get(), &Speaker::availabilityChanged, this, &Speaker::availabilityChanged);
        // The flag tells a choice of "" from no choice at all.
        if (m_wantedSet)
            m_speaker->setLanguage(m_wanted);
        // What was answered before may be wrong now.
        QMetaObject::invokeMethod(this, &Speaker::availabilityChanged, Qt::QueuedConnection);
    }
    return *m_speaker;
}

void OnDemandSpeaker::speak(const QStringList &words) { speaker().speak(words); }

void OnDemandSpeaker::stop()
{
    // Nothing made, nothing to stop.
    if (m_speaker)
        m_speaker->stop();
}

bool OnDemandSpeaker::available() { return !m_speaker || m_speaker->available(); }

QString OnDemandSpeaker::reason() { return m_speaker ? m_speaker->reason() : QString(); }

bool OnDemandSpeaker::gettingReady() { return m_speaker && m_speaker->gettingReady(); }

void OnDemandSpeaker::getReady() { speaker().getReady(); }

QList<SpeakerLanguage> OnDemandSpeaker::languages() { return speaker().languages(); }

QString OnDemandSpeaker::language() { return m_speaker ? m_speaker->language() : QString(); }

void OnDemandSpeaker::setLanguage(const QString &code)
{
    m_wanted = code;
    m_wantedSet = true;
    if (m_speaker)
        m_speaker->setLanguage(code);
}
