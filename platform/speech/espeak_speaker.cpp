/*
 * Turns lists of words into sound by passing work between two threads. The speaker's own thread
 * holds the queue, the cache and the state; the synthesiser works on m_thread, reached by calls
 * posted to m_worker, and its results come back as calls posted to the speaker. speak() fills the
 * queue and playReady() empties it from the front, stopping at a word not made yet until
 * received() has cached it. Words asked for while the voice is starting stay queued until the
 * reply to start().
 */
#include "platform/speech/espeak_speaker.h"

#include "platform/speech/audio_output.h"
#include "platform/speech/speech_synth.h"

#include <QCoreApplication>
#include <QLocale>
#include <vector>

EspeakSpeaker::EspeakSpeaker(AudioOutput &output, const QString &dataPath, const QString &systemLocale,
                             QObject *parent)
    : Speaker(parent), m_output(output), m_dataPath(dataPath),
      m_systemLocale(systemLocale.isEmpty() ? QLocale::system().name() : systemLocale)
{
    m_thread.setObjectName(QStringLiteral("speech"));
    // The sound server going and coming back greys and brings back the buttons.
    connect(&m_output, &AudioOutput::changed, this, &Speaker::availabilityChanged);
}

EspeakSpeaker::EspeakSpeaker(std::unique_ptr<AudioOutput> output, QObject *parent)
    : EspeakSpeaker(*output, QString(), QString(), parent)
{
    // The reference taken above stays valid: the move changes who owns the output, not where it
    // lives.
    m_ownOutput = std::move(output);
}

EspeakSpeaker::~EspeakSpeaker()
{
    m_output.stop();
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    }
    // The thread has ended: nothing else touches the synthesiser now.
    m_synth.reset();
    // Allowed from this thread because m_thread has ended; null when start() never got to make it.
    delete m_worker;
}

void EspeakSpeaker::start()
{
    if (m_state != State::NotStarted)
        return;
    // The voices are read whether or not sound can be played now: the
    // languages can be chosen ahead, and the sound server may come later.
    // Asking the output about it starts looking for the server meanwhile.
    m_output.problem();
    m_state = State::Starting;
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    m_thread.start(QThread::LowPriority);
    const std::string dataPath = m_dataPath.toStdString();
    const std::string wanted = m_wanted.toStdString();
    const std::string locale = m_systemLocale.toStdString();
    QMetaObject::invokeMethod(m_worker, [this, dataPath, wanted, locale] {
        m_synth = std::make_unique<SpeechSynth>(dataPath);
        QList<SpeakerLanguage> languages;
        for (const VoiceLanguage &l : m_synth->languages())
            languages.append({QString::fromStdString(l.code), QString::fromStdString(l.name)});
        std::string problem = m_synth->problem();
        if (problem.empty() && !m_synth->setLanguage(m_synth->chooseLanguage(wanted, locale)))
            problem = QT_TRANSLATE_NOOP("SpeechSynth", "No espeak-ng voice could be loaded.");
        const QString language = QString::fromStdString(m_synth->language());
        const int rate = m_synth->sampleRate();
        QMetaObject::invokeMethod(
            this,
            // The synthesiser's reasons are its own English sentences: shown in the program's language.
            [this, languages, language, rate, problem = QCoreApplication::translate("SpeechSynth", problem.c_str())] {
                m_languages = languages;
                m_language = language;
                m_sampleRate = rate;
                m_problem = problem;
                m_state = problem.isEmpty() ? State::Ready : State::Failed;
                // Words queued during the start can no longer be said; on success playReady()
                // below begins them.
                if (m_state == State::Failed)
                    m_queue.clear();
                emit availabilityChanged();
                playReady();
            },
            Qt::QueuedConnection);
    });
}

bool EspeakSpeaker::available()
{
    start();
    return m_state == State::Ready && m_output.problem().isEmpty();
}

bool EspeakSpeaker::gettingReady()
{
    start();
    return m_state == State::Starting && m_output.problem().isEmpty();
}

QString EspeakSpeaker::reason()
{
    start();
    // A failed voice comes first, since the sound server's return would not cure it; then missing
    // sound, then the wait.
    if (m_state == State::Failed)
        return m_problem;
    if (const QString noSound = m_output.problem(); !noSound.isEmpty())
        return noSound;
    if (m_state == State::Ready)
        return QString();
    return tr("The voice is getting ready.");
}

QList<SpeakerLanguage> EspeakSpeaker::languages()
{
    start();
    return m_languages;
}

QString EspeakSpeaker::language()
{
    start();
    return m_language;
}

void EspeakSpeaker::setLanguage(const QString &code)
{
    m_wanted = code;
    if (m_state != State::Ready)
        return; // the start reads m_wanted
    const std::string wanted = code.toStdString();
    const std::string locale = m_systemLocale.toStdString();
    QMetaObject::invokeMethod(m_worker, [this, wanted, locale] {
        // On failure nothing is posted back: m_language keeps its value and no signal is sent.
        if (!m_synth->setLanguage(m_synth->chooseLanguage(wanted, locale)))
            return;
        const QString language = QString::fromStdString(m_synth->language());
        QMetaObject::invokeMethod(
            this,
            [this, language] {
                m_language = language;
                emit availabilityChanged();
            },
            Qt::QueuedConnection);
    });
}

void EspeakSpeaker::speak(const QStringList &words)
{
    start();
    if (m_state == State::Failed)
        return;
    stop();
    for (const QString &w : words)
        if (!w.trimmed().isEmpty())
            m_queue.push_back(w.trimmed());
    playReady();
}

void EspeakSpeaker::stop()
{
    // A word already handed to the synthesiser is not called back: its sound still reaches the
    // cache, but with the queue empty nothing is played.
    m_queue.clear();
    m_firstOfSpeech = true;
    m_output.stop();
}

void EspeakSpeaker::playReady()
{
    if (m_state != State::Ready)
        return;
    while (!m_queue.empty()) {
        const QString k = key(m_queue.front());
        const auto found = m_cache.constFind(k);
        // The first word without a cached sound ends the pass, which keeps the order. For "cat",
        // "dog", "cat": cat is asked for, its arrival plays it and asks for dog, whose arrival
        // plays dog and then cat from the cache.
        if (found == m_cache.constEnd()) {
            if (!m_asked.contains(k)) {
                m_asked.insert(k, true);
                const std::string word = m_queue.front().toStdString();
                const std::string language = m_language.toStdString();
                QMetaObject::invokeMethod(m_worker, [this, k, word, language] {
                    // A setLanguage() job may have run before this one while m_language still held
                    // the old code; the sound must match the language in its key.
                    if (m_synth->language() != language)
                        m_synth->setLanguage(language);
                    const std::vector<int16_t> pcm = m_synth->synthesise(word);
                    const AdpcmSound sound = encodeAdpcm(pcm.data(), pcm.size());
                    QMetaObject::invokeMethod(this, [this, k, sound] { received(k, sound); }, Qt::QueuedConnection);
                });
            }
            return;
        }
        // A word that makes no sound is passed over without a pause and leaves m_firstOfSpeech as
        // it was.
        if (found->samples > 0) {
            if (!m_firstOfSpeech) {
                // Put before a word and not after, so none trails the last. At 22050 Hz, 0.35 s
                // gives 7717 samples, the fraction cut off.
                const std::vector<int16_t> pause(size_t(kPauseSeconds * m_sampleRate), 0);
                m_output.play(pause.data(), pause.size(), m_sampleRate);
            }
            const std::vector<int16_t> pcm = decodeAdpcm(*found);
            m_output.play(pcm.data(), pcm.size(), m_sampleRate);
            m_firstOfSpeech = false;
        }
        m_queue.pop_front();
    }
}

void EspeakSpeaker::received(const QString &key, const AdpcmSound &sound)
{
    m_asked.remove(key);
    // Kept even when empty: a word that makes no sound is not asked for again.
    m_cache.insert(key, sound);
    // No word is counted twice: a key is asked for only when neither cached nor in m_asked, so the
    // insert replaces nothing.
    m_cachedBytes += sound.nibbles.size();
    playReady();
}
