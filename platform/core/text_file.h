#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

// Text files as the program reads them: values read one at a time with the
// list-input rule.

enum class FileStatus { Ok, Missing, Failed };

// A file opened for reading only when it is a regular file. Its kind is
// looked at before the open, so that a device or a pipe is never opened (a
// pipe would wait for a writer, some devices act on being opened), and again
// on what was opened, so that a name swapped in between cannot slip one
// through. The open never blocks.
struct RegularFile
{
    int fd = -1;        // open for reading when the name is a regular file; the caller closes it
    int error = 0;      // the system's reason when the name could not be looked at or opened
    struct stat kind{}; // what the name is, when error is 0
};
RegularFile openRegularFile(const std::string &path);

// Reads values from a file: a value ends at a comma or a line end (CR LF, LF
// or a lone CR), and the spaces and tabs around it are dropped. Values are the
// raw bytes of the file; decoding is the caller's. The file is read through a
// small buffer, so a huge file costs only what the caller takes from it.
// Only regular files are read: a folder, a FIFO, a device such as /dev/zero
// or a link to one of them fails to open instead of blocking or never ending.
class ListReader
{
public:
    ListReader() = default;
    ~ListReader();
    ListReader(const ListReader &) = delete;
    ListReader &operator=(const ListReader &) = delete;

    FileStatus open(const std::string &path);
    // From memory: for data that did not come from a file.
    void openText(std::string text);

    bool atEnd();
    // The next value; "" at the end. An overlong value is cut at maxValueBytes
    // and the rest of it is skipped, so a file without separators cannot use
    // up memory. A value that goes on for more than kMaxSkippedBytes past its
    // cut is no text at all (a huge sparse file, say): reading stops there and
    // the reader is at its end, so neither can it use up time.
    std::string next(size_t maxValueBytes = 1 << 16);
    static constexpr size_t kMaxSkippedBytes = 1 << 20;
    bool failed() const { return m_failed; }
    void close();

private:
    int peek();
    int get();

    std::FILE *m_file = nullptr;
    std::string m_buffer;
    size_t m_pos = 0;
    bool m_failed = false;
    bool m_memory = false;
    bool m_stopped = false; // an endless value ended the reading
};

// Whether a file of that name exists (Missing), can be opened as a regular
// file (Ok) or not (Failed).
FileStatus probeFile(const std::string &path);
