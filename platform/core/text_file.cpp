#include "platform/core/text_file.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileStatus statusFromErrno() { return (errno == ENOENT || errno == ENOTDIR) ? FileStatus::Missing : FileStatus::Failed; }
constexpr size_t kChunk = 64 * 1024;
} // namespace

ListReader::~ListReader() { close(); }

FileStatus ListReader::open(const std::string &path)
{
    close();
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return statusFromErrno();
    if (S_ISDIR(st.st_mode))
        return FileStatus::Failed;
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return statusFromErrno();
    return FileStatus::Ok;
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
}

int ListReader::peek()
{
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
        if (value.size() < maxValueBytes)
            value += char(c);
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
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return statusFromErrno();
    std::fclose(f);
    return FileStatus::Ok;
}
