/*
 * Turns a regular file, or a string in memory, into a run of trimmed values. Opening goes through
 * openRegularFile, whose descriptor openStream wraps in a stdio stream. Reading goes from next
 * through get to peek, which alone refills the buffer. Both open and openText begin with close, so
 * one reader can serve several sources in turn.
 */
#include "platform/core/text_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kChunk = 64 * 1024;

// A regular file as a stream, or the status that says why not.
std::FILE *openStream(const std::string &path, FileStatus &status)
{
    const RegularFile f = openRegularFile(path);
    if (f.fd < 0) {
        // A name that is no regular file leaves error at 0, so a folder or a pipe gives Failed,
        // not Missing.
        status = (f.error == ENOENT || f.error == ENOTDIR) ? FileStatus::Missing : FileStatus::Failed;
        return nullptr;
    }
    std::FILE *file = ::fdopen(f.fd, "rb");
    if (!file)
        ::close(f.fd);
    status = file ? FileStatus::Ok : FileStatus::Failed;
    return file;
}
} // namespace

RegularFile openRegularFile(const std::string &path)
{
    RegularFile f;
    const auto fail = [&f] {
        f.error = errno;
        return f;
    };
    if (::stat(path.c_str(), &f.kind) != 0)
        return fail();
    if (!S_ISREG(f.kind.st_mode))
        return f;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return fail();
    if (::fstat(fd, &f.kind) != 0) {
        // Stores errno before the close, which could overwrite it.
        fail();
        ::close(fd);
        return f;
    }
    if (!S_ISREG(f.kind.st_mode)) {
        ::close(fd);
        return f;
    }
    // O_NONBLOCK means nothing to a regular file's reads: nothing to undo.
    f.fd = fd;
    return f;
}

ListReader::~ListReader() { close(); }

FileStatus ListReader::open(const std::string &path)
{
    close();
    FileStatus status = FileStatus::Failed;
    m_file = openStream(path, status);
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

// Refills only once m_pos has reached the buffer's end, so no unread byte is lost. Bytes go out as
// unsigned char, so that 0xFF is not taken for EOF.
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
    // Bytes read before the error are still handed out.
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

// The separator is consumed with its value: "a, b," gives "a", then "b", and then atEnd() is true,
// with no empty value for the last comma.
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
        // With maxValueBytes 3, "abcdef," gives "abc" and skips 3 bytes, so the next call starts
        // after the comma.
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

FileStatus probeFile(const std::string &path)
{
    FileStatus status = FileStatus::Failed;
    if (std::FILE *f = openStream(path, status))
        std::fclose(f);
    return status;
}
