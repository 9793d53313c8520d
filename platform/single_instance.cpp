#include "platform/single_instance.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Whether `path` is a folder of this user's alone, reached without a link.
bool ownPrivateFolder(const QByteArray &path)
{
    struct stat st{};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The user's runtime folder: $XDG_RUNTIME_DIR, or a folder of the user's
// own under /tmp; "" when neither is fit (someone else's, open to others).
QByteArray runtimeFolder()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (xdg.startsWith('/') && ownPrivateFolder(xdg))
        return xdg;
    const QByteArray own = "/tmp/quillmere-" + QByteArray::number(::getuid());
    ::mkdir(own.constData(), 0700);
    return ownPrivateFolder(own) ? own : QByteArray();
}

// A name part made of plain characters only.
QByteArray plain(const QString &text)
{
    QByteArray out = text.toUtf8();
    for (char &c : out)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            c = '_';
    return out.left(40);
}

bool fillAddress(sockaddr_un &address, const QByteArray &path)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// Asks the copy listening at `path` to come to the front: whether it was reached.
bool askToComeForward(const QByteArray &path)
{
    sockaddr_un address;
    if (!fillAddress(address, path))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The connection is the request: the running copy may take it and close
    // it at once, before anything could be sent, so nothing is.
    int connected = -1;
    do
        connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    ::close(fd);
    return connected == 0;
}

// A socket listening at `path`, made anew (what a copy that crashed left
// there goes first); -1 when none can be made.
int listenAt(const QByteArray &path)
{
    sockaddr_un address;
    if (!fillAddress(address, path))
        return -1;
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString SingleInstance::sessionFromEnvironment()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Off any screen there is no window to bring to the front.
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal")))
        return QString();
    const QString x = qEnvironmentVariable("DISPLAY");
    if (!x.isEmpty() && !platform.startsWith(QLatin1String("wayland"))) {
        // ":1" and ":1.0" are one display: the screen number goes.
        const qsizetype colon = x.lastIndexOf(u':');
        QString number = colon < 0 ? x : x.mid(colon + 1);
        number = number.left(number.indexOf(u'.') < 0 ? number.size() : number.indexOf(u'.'));
        return QStringLiteral("x11-") + x.left(std::max<qsizetype>(colon, 0)) + u'-' + number;
    }
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty())
        return QStringLiteral("wayland-") + wayland;
    return QString();
}

SingleInstance::SingleInstance(const QString &session)
{
    if (session.isEmpty()) {
        m_why = QStringLiteral("no desktop session");
        return;
    }
    const QByteArray folder = runtimeFolder();
    if (folder.isEmpty()) {
        m_why = QStringLiteral("no runtime folder of the user's own");
        return;
    }
    const QByteArray base = folder + "/quillmere-" + plain(session);
    m_lockFd = ::open((base + ".lock").constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lockFd < 0) {
        m_why = QStringLiteral("no lock: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_socketPath = base + ".socket";
    int locked = -1;
    do
        locked = ::flock(m_lockFd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        m_role = Role::First;
        // Made before the toolkit starts: a copy started meanwhile is queued
        // here and answered once the event loop runs.
        m_listenFd = listenAt(m_socketPath);
        if (m_listenFd < 0)
            m_why = QStringLiteral("cannot listen: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    ::close(m_lockFd);
    m_lockFd = -1;
    if (askToComeForward(m_socketPath)) {
        m_role = Role::Asked;
        return;
    }
    m_why = QStringLiteral("another copy runs but does not answer");
}

SingleInstance::~SingleInstance()
{
    // The socket goes while the lock is still held, so that a copy started
    // next never loses a socket of its own to this one.
    delete m_notifier;
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_socketPath.constData());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd); // and with it the lock
}

void SingleInstance::listen()
{
    if (m_role != Role::First || m_listenFd < 0 || m_notifier)
        return;
    // A local socket served from the one event loop: each connection is a
    // copy that was started, and asks no more than to be seen.
    ::fcntl(m_listenFd, F_SETFL, ::fcntl(m_listenFd, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(qintptr(m_listenFd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        int asking = -1;
        bool asked = false;
        while ((asking = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0 || errno == EINTR) {
            if (asking >= 0) {
                ::close(asking);
                asked = true;
            }
        }
        if (asked)
            emit frontRequested();
    });
}
