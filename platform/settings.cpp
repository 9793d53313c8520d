#include "platform/settings.h"

#include "platform/core/safe_file.h"
#include "platform/ini_text.h"
#include "platform/safe_file_reason.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

QString keyOf(const char *name, const QString &group)
{
    const QString key = QString::fromLatin1(name);
    return group.isEmpty() ? key : group + u'/' + key;
}

QString refusal(SafeFileProblem problem)
{
    SafeFileResult r;
    r.problem = problem;
    return safeFileReason(r);
}

QString systemReason(int err)
{
    SafeFileResult r;
    r.problem = SafeFileProblem::SystemError;
    r.systemError = err;
    return safeFileReason(r);
}

QString tooLong()
{
    return QCoreApplication::translate("Settings", "it is far too long to be a settings file");
}

// Reads at most `limit` + 1 bytes of an open file: one more than allowed
// tells a file that has grown past the limit.
bool readUpTo(int fd, qint64 limit, QByteArray &bytes, int &err)
{
    bytes.resize(limit + 1);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    return true;
}

// Holds the lock that lets one copy of the program at a time read the file
// and write it again, so that two copies changing settings at the same moment
// each keep the other's change. The lock file lies beside the settings, made
// only in a folder that is no link; without it (a file system without locks)
// the write goes on unlocked.
class FileLock
{
public:
    explicit FileLock(const QString &settingsPath)
    {
        const QFileInfo info(settingsPath);
        const int folder =
            ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            return;
        const QByteArray name = QFile::encodeName(info.fileName() + QStringLiteral(".lock"));
        m_fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        ::close(folder);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // and with it the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace

bool isLanguageCode(const QString &code)
{
    if (code.size() > 32)
        return false;
    for (QChar c : code)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}

QString Settings::defaultPath()
{
    // Not QStandardPaths: without HOME it would name a folder at the root
    // of the file system.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString home = qEnvironmentVariable("HOME");
    QString folder;
    if (config.startsWith(u'/'))
        folder = config;
    else if (home.startsWith(u'/'))
        folder = home + QStringLiteral("/.config");
    else
        return QString();
    return QDir::cleanPath(folder + QStringLiteral("/quillmere/quillmere.conf"));
}

Settings::Settings(const QString &path) : m_path(path)
{
    if (m_path.isEmpty())
        return;
    if (const auto values = readFile())
        m_values = *values;
}

bool Settings::value(const BoolSetting &setting, const QString &group) const
{
    return m_values.value(keyOf(setting.name, group)) == kTrue;
}

QString Settings::value(const TextSetting &setting, const QString &group) const
{
    const QString v = m_values.value(keyOf(setting.name, group));
    return setting.acceptable && !setting.acceptable(v) ? QString() : v;
}

void Settings::setValue(const BoolSetting &setting, bool on, const QString &group)
{
    change(keyOf(setting.name, group), on ? kTrue : kFalse);
}

void Settings::setValue(const TextSetting &setting, const QString &text, const QString &group)
{
    change(keyOf(setting.name, group), setting.acceptable && !setting.acceptable(text) ? QString() : text);
}

void Settings::change(const QString &key, const QString &value)
{
    // Setting what is there already changes nothing, and must not write this
    // copy's old value over what another copy chose meanwhile.
    if (m_values.value(key) == value)
        return;
    if (value.isEmpty())
        m_values.remove(key);
    else
        m_values.insert(key, value);
    m_pending.insert(key, value);
    write();
}

void Settings::setChild(const QString &group, bool takesOver)
{
    m_child = group;
    m_childTakesOver = takesOver && !group.isEmpty();
}

QString Settings::childGroupOf(const char *name) const
{
    return m_childTakesOver && !m_values.contains(keyOf(name, m_child)) ? QString() : m_child;
}

bool Settings::childValue(const BoolSetting &setting) const { return value(setting, childGroupOf(setting.name)); }

QString Settings::childValue(const TextSetting &setting) const { return value(setting, childGroupOf(setting.name)); }

void Settings::setChildValue(const BoolSetting &setting, bool on)
{
    setValue(setting, on, m_child);
    childValueSet(setting.name);
}

void Settings::setChildValue(const TextSetting &setting, const QString &text)
{
    setValue(setting, text, m_child);
    childValueSet(setting.name);
}

void Settings::childValueSet(const char *name)
{
    // A choice removed from the group ("" for a text) would otherwise show
    // the old one again.
    if (m_childTakesOver && m_values.contains(keyOf(name, QString())))
        change(keyOf(name, QString()), QString());
}

void Settings::removeGroup(const QString &group)
{
    const QString prefix = group + u'/';
    const auto under = [&prefix](QMap<QString, QString> &values) {
        for (auto it = values.begin(); it != values.end();)
            it = it.key().startsWith(prefix) ? values.erase(it) : std::next(it);
    };
    under(m_values);
    under(m_pending);
    m_removedGroups.append(prefix);
    write();
}

void Settings::whenTroubled(std::function<void(const QString &)> tell)
{
    m_tell = std::move(tell);
    tellOnce();
}

void Settings::tellOnce()
{
    if (!m_problem.isEmpty() && !m_told && m_tell) {
        m_told = true;
        m_tell(m_problem);
    }
}

void Settings::troubled(const QString &why, bool refuse)
{
    m_refused = m_refused || refuse;
    if (!m_problem.isEmpty())
        return;
    m_problem = QCoreApplication::translate(
                    "Settings", "Quillmere cannot keep your settings in %1: %2. Your choices are kept until Quillmere ends.")
                    .arg(QDir::toNativeSeparators(m_path), why);
    tellOnce();
}

std::optional<QMap<QString, QString>> Settings::readFile()
{
    const QByteArray name = QFile::encodeName(m_path);
    const QByteArray folder = QFile::encodeName(QFileInfo(m_path).absolutePath());
    struct stat st{};
    if (::lstat(folder.constData(), &st) != 0)
        return QMap<QString, QString>(); // no folder yet: nothing stored yet
    if (S_ISLNK(st.st_mode)) {
        troubled(refusal(SafeFileProblem::FolderIsLink), true);
        return std::nullopt;
    }
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return QMap<QString, QString>();
        troubled(systemReason(errno), true);
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode) || !S_ISREG(st.st_mode)) {
        troubled(refusal(S_ISLNK(st.st_mode)  ? SafeFileProblem::IsLink
                         : S_ISDIR(st.st_mode) ? SafeFileProblem::Folder
                                               : SafeFileProblem::NotRegularFile),
                 true);
        return std::nullopt;
    }
    // Opened without following a link and without waiting: a name swapped
    // for a link or a pipe since the look above fails here.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        troubled(errno == ELOOP ? refusal(SafeFileProblem::IsLink) : systemReason(errno), true);
        return std::nullopt;
    }
    QByteArray bytes;
    int err = 0;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool read = regular && st.st_size <= kMaxBytes && readUpTo(fd, kMaxBytes, bytes, err);
    ::close(fd);
    if (!regular)
        troubled(refusal(SafeFileProblem::NotRegularFile), true);
    else if (st.st_size > kMaxBytes || bytes.size() > kMaxBytes)
        troubled(tooLong(), true);
    else if (!read)
        troubled(systemReason(err), true);
    if (m_refused)
        return std::nullopt;
    return readIniText(bytes);
}

void Settings::write()
{
    if (m_path.isEmpty() || m_refused || (m_pending.isEmpty() && m_removedGroups.isEmpty()))
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const FileLock lock(m_path);
    // What the file holds now, another copy's changes with it.
    auto file = readFile();
    if (!file)
        return;
    for (const QString &prefix : std::as_const(m_removedGroups))
        for (auto it = file->begin(); it != file->end();)
            it = it.key().startsWith(prefix) ? file->erase(it) : std::next(it);
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.value().isEmpty())
            file->remove(it.key());
        else
            file->insert(it.key(), it.value());
    }
    const QByteArray bytes = iniText(*file);
    if (bytes.size() > kMaxBytes) {
        troubled(tooLong(), false);
        return;
    }
    const SafeFileResult r = replaceFile(QFile::encodeName(m_path).toStdString(),
                                         std::string_view(bytes.constData(), size_t(bytes.size())), kPrivateFile,
                                         FolderLinks::Refuse);
    if (r.ok()) {
        m_pending.clear();
        m_removedGroups.clear();
        return;
    }
    // A link or a stranger's file put there meanwhile is not ours; a full
    // disc may have room at the next change, which writes these changes too.
    using P = SafeFileProblem;
    const bool notOurs = r.problem == P::IsLink || r.problem == P::FolderIsLink || r.problem == P::Folder ||
                         r.problem == P::NotRegularFile;
    troubled(safeFileReason(r), notOurs);
}
