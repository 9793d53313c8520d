#include "platform/speech/audio_output.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {
// How far ahead of the ear the server's buffer runs: small, so that a word
// pressed for starts at once and a stop is heard at once.
constexpr int kLatencyMs = 40;
// Samples asked for while the server is away or the stream is still being
// made wait for it, up to this much sound (longer than any one request).
constexpr double kMaxWaitingSeconds = 30;
// While the server is away it is looked for again, first soon (a restart
// takes a moment), then less and less often.
constexpr int kFirstRetryMs = 250;
constexpr int kLastRetryMs = 4000;

// The sound server and the one stream of the session. libpulse runs its
// own thread: everything below is touched only with its lock held, and the
// callbacks come on that thread with the lock held. What the event loop's
// thread must hear of (the server went or came back) is posted to it.
class SoundServerOutput final : public AudioOutput
{
public:
    SoundServerOutput()
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, [this] {
            Locked lock(m_loop);
            if (m_link == Link::Away)
                connectToServer();
        });
    }

    ~SoundServerOutput() override
    {
        if (!m_loop)
            return;
        // Stopping the loop ends its thread: no callback runs after this.
        pa_threaded_mainloop_stop(m_loop);
        dropStream();
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        pa_threaded_mainloop_free(m_loop);
    }

    QString problem() override
    {
        start();
        return m_problem;
    }

    void play(const int16_t *pcm, size_t count, int sampleRate) override
    {
        if (count == 0 || sampleRate <= 0)
            return;
        start();
        if (!m_loop)
            return;
        Locked lock(m_loop);
        ++m_generation;
        if (m_stream && sampleRate != m_rate)
            dropStream();
        m_rate = sampleRate;
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            write(pcm, count);
            return;
        }
        const size_t room = size_t(kMaxWaitingSeconds * sampleRate);
        count = std::min(count, room - std::min(room, m_waiting.size()));
        m_waiting.insert(m_waiting.end(), pcm, pcm + count);
        if (m_link == Link::Away)
            connectToServer(); // the word may find the server back before the retry does
        else if (m_link == Link::Ready && !m_stream)
            openStream();
    }

    void stop() override
    {
        if (!m_loop)
            return;
        Locked lock(m_loop);
        ++m_generation;
        m_waiting.clear();
        forgetDrain();
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            unref(pa_stream_flush(m_stream, nullptr, nullptr));
            cork(true);
        }
    }

private:
    enum class Link { Connecting, Ready, Away };

    struct Locked
    {
        explicit Locked(pa_threaded_mainloop *loop) : loop(loop)
        {
            if (loop)
                pa_threaded_mainloop_lock(loop);
        }
        ~Locked()
        {
            if (loop)
                pa_threaded_mainloop_unlock(loop);
        }
        pa_threaded_mainloop *loop;
    };

    static void unref(pa_operation *o)
    {
        if (o)
            pa_operation_unref(o);
    }

    // The first use connects; the connection then lasts the session.
    void start()
    {
        if (m_loop || m_loopFailed)
            return;
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            if (m_loop)
                pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            m_loopFailed = true;
            m_problem = QCoreApplication::translate("SoundServerOutput", "The sound output could not start.");
            return;
        }
        Locked lock(m_loop);
        connectToServer();
    }

    void connectToServer()
    {
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        m_link = Link::Connecting;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Quillmere");
        if (!m_context) {
            lost();
            return;
        }
        pa_context_set_state_callback(m_context, &SoundServerOutput::contextChanged, this);
        // Never start a server of our own: libpulse would spawn one and wait
        // for it inside this call, on the window's thread. The desktop starts
        // its server; the retries find one that comes late.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            lost();
    }

    static void contextChanged(pa_context *c, void *self)
    {
        auto *out = static_cast<SoundServerOutput *>(self);
        if (c != out->m_context)
            return;
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            out->m_link = Link::Ready;
            if (!out->m_waiting.empty())
                out->openStream();
            out->tell(QString());
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            out->lost();
            break;
        default:
            break;
        }
    }

    // The server is gone (or never was): what waited for it is dropped, and
    // it is looked for again.
    void lost()
    {
        m_link = Link::Away;
        m_waiting.clear();
        dropStream();
        tell(QCoreApplication::translate("SoundServerOutput", "No sound server is running (PipeWire or PulseAudio)."));
    }

    void openStream()
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, uint32_t(m_rate), 1};
        m_stream = pa_stream_new(m_context, "Quillmere speech", &spec, nullptr);
        if (!m_stream)
            return;
        pa_stream_set_state_callback(m_stream, &SoundServerOutput::streamChanged, this);
        const uint32_t bytesPerMs = uint32_t(pa_bytes_per_second(&spec) / 1000);
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = bytesPerMs * kLatencyMs;
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        m_corked = true;
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
            dropStream();
    }

    static void streamChanged(pa_stream *s, void *self)
    {
        auto *out = static_cast<SoundServerOutput *>(self);
        if (s != out->m_stream)
            return;
        switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            if (!out->m_waiting.empty()) {
                const std::vector<int16_t> waiting = std::move(out->m_waiting);
                out->m_waiting.clear();
                out->write(waiting.data(), waiting.size());
            }
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            // The server has no sound device to play on: the next play() tries again.
            out->m_waiting.clear();
            out->dropStream();
            break;
        default:
            break;
        }
    }

    void dropStream()
    {
        forgetDrain();
        if (!m_stream)
            return;
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }

    void write(const int16_t *pcm, size_t count)
    {
        cork(false);
        pa_stream_write(m_stream, pcm, count * sizeof(int16_t), nullptr, 0, PA_SEEK_RELATIVE);
        // A short sound would otherwise wait for the buffer to fill first.
        unref(pa_stream_trigger(m_stream, nullptr, nullptr));
        // Once all of it has been heard, the stream is paused: an idle stream
        // lets the server put the sound device to sleep.
        forgetDrain();
        m_drainOf = m_generation;
        m_drain = pa_stream_drain(m_stream, &SoundServerOutput::drained, this);
    }

    static void drained(pa_stream *, int, void *self)
    {
        auto *out = static_cast<SoundServerOutput *>(self);
        if (out->m_drainOf == out->m_generation)
            out->cork(true);
    }

    void forgetDrain()
    {
        if (!m_drain)
            return;
        pa_operation_cancel(m_drain);
        pa_operation_unref(m_drain);
        m_drain = nullptr;
    }

    void cork(bool corked)
    {
        if (m_corked == corked || !m_stream)
            return;
        m_corked = corked;
        unref(pa_stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr));
    }

    // Tells the event loop's thread what problem() is now.
    void tell(const QString &problem)
    {
        QMetaObject::invokeMethod(
            this,
            [this, problem] {
                if (problem.isEmpty())
                    m_retryMs = kFirstRetryMs;
                else if (!m_retry.isActive()) {
                    m_retry.start(m_retryMs);
                    m_retryMs = std::min(m_retryMs * 2, kLastRetryMs);
                }
                if (problem == m_problem)
                    return;
                m_problem = problem;
                emit changed();
            },
            Qt::QueuedConnection);
    }

    // On the event loop's thread.
    QString m_problem;
    QTimer m_retry;
    int m_retryMs = kFirstRetryMs;
    bool m_loopFailed = false;

    // Under the loop's lock.
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    Link m_link = Link::Connecting;
    int m_rate = 0;
    bool m_corked = true;
    std::vector<int16_t> m_waiting;
    unsigned m_generation = 0; // counts play() and stop()
    unsigned m_drainOf = 0;    // the generation the pending drain was asked in
    pa_operation *m_drain = nullptr;
};
} // namespace

std::unique_ptr<AudioOutput> makeSoundServerOutput() { return std::make_unique<SoundServerOutput>(); }
