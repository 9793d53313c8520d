/*
 * Plays 16-bit mono samples by queueing their bytes for a QAudioSink to pull. play() builds a sink
 * for the sample rate when needed, appends to the queue and starts the sink unless it is active;
 * the sink then reads through readData(). One object owns both queue and sink, and stop() halts
 * the sink before it empties the queue.
 */
#include "platform/audio_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <cstring>

namespace {
// The samples waiting to be played; the sink pulls them as it needs them.
class PcmQueue final : public QIODevice
{
public:
    void append(const char *bytes, qint64 count)
    {
        // What has been played is dropped first, so the queue holds only what is to come.
        if (m_read > 0) {
            m_data.remove(0, qsizetype(m_read));
            m_read = 0;
        }
        m_data.append(bytes, qsizetype(count));
    }
    void clear()
    {
        m_data.clear();
        m_read = 0;
    }
    bool isSequential() const override { return true; }
    // Unread bytes of the array plus what QIODevice holds in its own buffer: 960 stored and 480
    // read leaves 480 before that buffer is added.
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = std::min(max, qint64(m_data.size()) - m_read);
        std::memcpy(out, m_data.constData() + m_read, size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

class QtAudioOutput final : public AudioOutput
{
public:
    QtAudioOutput() { m_queue.open(QIODevice::ReadOnly); }

    QString problem() override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return QStringLiteral("No sound device was found.");
        return QString();
    }

    void play(const int16_t *pcm, size_t count, int sampleRate) override
    {
        // A sink keeps the format it was made with, so a new rate needs a new sink; the same rate
        // reuses it.
        if (!m_sink || m_rate != sampleRate) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull())
                return;
            QAudioFormat format;
            format.setSampleRate(sampleRate);
            format.setChannelCount(1);
            format.setSampleFormat(QAudioFormat::Int16);
            if (!device.isFormatSupported(format))
                return;
            // The old sink goes before the queue is emptied, since it reads from it and the bytes
            // left are at the old rate.
            m_sink.reset();
            m_queue.clear();
            m_sink = std::make_unique<QAudioSink>(device, format);
            m_rate = sampleRate;
        }
        m_queue.append(reinterpret_cast<const char *>(pcm), qint64(count * sizeof(int16_t)));
        // A sink that ran dry went idle: start it again on what is queued now.
        if (m_sink->state() != QAudio::ActiveState)
            m_sink->start(&m_queue);
    }

    void stop() override
    {
        if (m_sink)
            m_sink->stop();
        m_queue.clear();
    }

private:
    // Declared before m_sink so that it is destroyed after it: the sink is started with a pointer
    // to this queue.
    PcmQueue m_queue;
    std::unique_ptr<QAudioSink> m_sink;
    int m_rate = 0;
};
} // namespace

std::unique_ptr<AudioOutput> makeQtAudioOutput() { return std::make_unique<QtAudioOutput>(); }
