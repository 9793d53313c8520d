#include "platform/core/text_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileStatus statusFromErrno() { return (errno == ENOENT || errno == ENOTDIR) ? FileStatus::Missing : FileStatus::Failed; }
constexpr size_t kChunk = 64 * 1024;

// Opens a regular file for reading, or fails. Opening without blocking keeps
// a FIFO with no writer from stopping the program in the open itself, and the
// type is checked on what was opened, so a link swapped in between cannot
// slip a device through.
std::FILE *openRegularFile(const std::string &path, FileStatus &status)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        status = statusFromErrno();
        return nullptr;
    }
    struct stat st{};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        status = FileStatus::Failed;
        return nullptr;
    }
    std::FILE *file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        status = FileStatus::Failed;
        return nullptr;
    }
    status = FileStatus::Ok;
    return file;
}
} // namespace

ListReader::~ListReader() { close(); }

FileStatus ListReader::open(const std::string &path)
{
    close();
    FileStatus status = FileStatus::Failed;
    m_file = openRegularFile(path, status);
    return status;
}

void ListReader::openText(std::string text)
{
    close();
    m_buffer = std::move(text);
    m_pos = 0;
    m_memory = true;
}

void ListReader::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    m_buffer.clear();
    m_pos = 0;
    m_failed = false;
    m_memory = false;
    m_stopped = false;
}

int ListReader::peek()
{
    if (m_stopped)
        return EOF;
    if (m_pos < m_buffer.size())
        return static_cast<unsigned char>(m_buffer[m_pos]);
    if (!m_file || m_memory)
        return EOF;
    m_buffer.resize(kChunk);
    const size_t n = std::fread(m_buffer.data(), 1, kChunk, m_file);
    if (n < kChunk && std::ferror(m_file))
        m_failed = true;
    m_buffer.resize(n);
    m_pos = 0;
    return n ? static_cast<unsigned char>(m_buffer[0]) : EOF;
}

int ListReader::get()
{
    const int c = peek();
    if (c != EOF)
        ++m_pos;
    return c;
}

bool ListReader::atEnd() { return peek() == EOF; }

std::string ListReader::next(size_t maxValueBytes)
{
    std::string value;
    size_t skipped = 0;
    while (peek() == ' ' || peek() == '\t')
        get();
    for (;;) {
        const int c = get();
        if (c == EOF || c == ',' || c == '\n')
            break;
        if (c == '\r') {
            if (peek() == '\n')
                get();
            break;
        }
        if (value.size() < maxValueBytes) {
            value += char(c);
        } else if (++skipped > kMaxSkippedBytes) {
            m_stopped = true;
            break;
        }
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return value;
}

FileStatus writeLines(const std::string &path, const std::vector<std::string> &lines)
{
    const std::string temp = path + ".part";
    std::FILE *f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return statusFromErrno();
    bool ok = true;
    for (const auto &line : lines) {
        ok = ok && std::fwrite(line.data(), 1, line.size(), f) == line.size();
        ok = ok && std::fwrite("\r\n", 1, 2, f) == 2;
    }
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(fileno(f)) == 0 || errno == EINVAL) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return FileStatus::Failed;
    }
    return FileStatus::Ok;
}

FileStatus probeFile(const std::string &path)
{
    FileStatus status = FileStatus::Failed;
    if (std::FILE *f = openRegularFile(path, status))
        std::fclose(f);
    return status;
}
