#include "platform/core/safe_file.h"

#include "support/run_tests.h"
#include "support/small_disc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using P = SafeFileProblem;

// Gives an empty string for a file that cannot be opened as well as for an empty one, so the tests
// pair it with namesIn or fs::exists where the difference matters.
std::string readRaw(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates what was there. The stream closes on return, so the bytes are in the file before the
// caller goes on.
void writeRaw(const std::string &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Hidden files are listed too, and a link appears under its own name even if its target is gone. A
// temporary file left behind by a write therefore shows up as an extra name.
std::set<std::string> namesIn(const std::string &folder)
{
    std::set<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder))
        found.insert(entry.path().filename().string());
    return found;
}

// Replacements for the system calls, steered by these values.
int g_errno = 0;
// Stays true once the first call has failed, so a case that wants an interruption must set it to
// false again beforehand.
bool g_interruptedOnce = false;
ssize_t failingWrite(int, const void *, size_t)
{
    errno = g_errno;
    return -1;
}
// Ignores the size asked for and makes a short write of one byte, so the writer has to loop: the
// 16 bytes of "a byte at a time" take 16 calls.
ssize_t oneByteAtATime(int fd, const void *data, size_t) { return ::write(fd, data, 1); }
// Fails the first call with EINTR and writes nothing then, so the writer must repeat the same
// bytes; later calls go through.
ssize_t interruptedFirst(int fd, const void *data, size_t size)
{
    if (!g_interruptedOnce) {
        g_interruptedOnce = true;
        errno = EINTR;
        return -1;
    }
    return ::write(fd, data, size);
}
// Says it wrote everything and wrote half: what a disc that loses data does.
ssize_t writesHalfSaysAll(int fd, const void *data, size_t size)
{
    const ssize_t n = ::write(fd, data, size / 2);
    // A real error is passed on. Otherwise the claim is the full size: of 10000 bytes 5000 reach
    // the file, and only a look at the file's size can tell.
    return n < 0 ? n : ssize_t(size);
}
// Zero is no error and leaves errno alone. A writer that looped until all bytes were taken,
// checking only for negative results, would never end.
ssize_t writesNothing(int, const void *, size_t) { return 0; }
// The error matters here: with ENOSPC or EIO the write must fail, while EINVAL must be tolerated,
// as a file system with nothing to flush may answer so.
int failingFsync(int)
{
    errno = g_errno;
    return -1;
}
int failingRename(int, const char *, const char *)
{
    errno = g_errno;
    return -1;
}

class SafeFile : public TempDirTest
{
protected:
    void TearDown() override
    {
        safeFileCalls() = m_systemCalls;
        TempDirTest::TearDown();
    }

private:
    // A copy, taken when the fixture is built and so before the test body can change the table.
    SafeFileCalls m_systemCalls = safeFileCalls();
};

} // namespace

TEST_F(SafeFile, ReplacesOrCreatesTheWholeFileAndLeavesNothingElse)
{
    const std::string big(3 << 20, 'x'); // more than any one write may take
    const struct
    {
        const char *what;
        const char *before; // nullptr: no file yet
        std::string bytes;
    } cases[] = {
        {"a new file", nullptr, "a=1\n"},
        {"a longer file replaced by a shorter one", "0123456789\n0123456789\n", "short\n"},
        {"a file emptied", "something\n", ""},
        {"a big file", "small\n", big},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = path("file.conf");
        // Does nothing if the file is missing, as in the first round. Later rounds must not
        // inherit the previous case's file.
        fs::remove(file);
        if (c.before)
            writeRaw(file, c.before);
        const SafeFileResult r = replaceFile(file, c.bytes);
        ASSERT_TRUE(r.ok()) << r.reason();
        EXPECT_EQ(readRaw(file), c.bytes);
        EXPECT_EQ(namesIn(folder()), std::set<std::string>{"file.conf"});
    }
}

TEST_F(SafeFile, ANewFileHasTheModeAskedFor)
{
    // The mask belongs to the whole process and would otherwise come from whoever started the
    // tests. It is fixed here and the former one restored at the end.
    const mode_t mask = ::umask(022);
    const struct
    {
        mode_t mode;
        const char *name;
    } cases[] = {{kPrivateFile, "private"}, {kSharedFile, "shared"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(replaceFile(path(c.name), "x", c.mode).ok());
        struct stat st{};
        ASSERT_EQ(::stat(path(c.name).c_str(), &st), 0);
        // st_mode also carries the file type; the mask keeps the permission bits alone, so 0100644
        // becomes 0644.
        EXPECT_EQ(st.st_mode & 0777, c.mode) << c.name;
    }
    ::umask(mask);
}

TEST_F(SafeFile, RefusesToWriteThroughALinkOrIntoAnythingButAFile)
{
    const std::string outside = path("outside");
    fs::create_directory(outside);
    writeRaw(outside + "/.bashrc", "export PS1='$ '\n");
    const std::string own = path("own");
    fs::create_directory(own);
    const struct
    {
        const char *what;
        // Called inside the loop, one case at a time. The traps stay in `own` for the later cases,
        // so each needs a name of its own.
        std::function<std::string()> plant; // makes the trap, gives the name to write
        FolderLinks links;
        P problem;
    } cases[] = {
        {"a link to another file",
         [&] {
             fs::create_symlink(outside + "/.bashrc", own + "/quillmere.conf");
             return own + "/quillmere.conf";
         },
         FolderLinks::Refuse, P::IsLink},
        {"a link to nothing",
         [&] {
             fs::create_symlink(outside + "/evil.desktop", own + "/record");
             return own + "/record";
         },
         FolderLinks::Refuse, P::IsLink},
        {"a link to a folder",
         [&] {
             // Follow is about the folder a file is written in. The last name of the path is still
             // refused when it is a link.
             fs::create_symlink(outside, own + "/linked");
             return own + "/linked";
         },
         FolderLinks::Follow, P::IsLink},
        {"a folder",
         [&] {
             fs::create_directory(own + "/folder");
             return own + "/folder";
         },
         FolderLinks::Refuse, P::Folder},
        {"a pipe",
         [&] {
             ::mkfifo((own + "/pipe").c_str(), 0600);
             // Nobody reads from this pipe, so a plain blocking open for writing would hang the
             // test instead of failing it.
             return own + "/pipe";
         },
         FolderLinks::Refuse, P::NotRegularFile},
        {"a folder that is a link",
         [&] {
             // This link is used again after the loop, where Follow lets a write through it land
             // in `outside`.
             fs::create_directory_symlink(outside, own + "/config");
             return own + "/config/quillmere.conf";
         },
         FolderLinks::Refuse, P::FolderIsLink},
        {"a folder that is not there", [&] { return own + "/none/quillmere.conf"; }, FolderLinks::Refuse,
         P::NoFolder},
        {"a name that is no file's", [&] { return own + "/"; }, FolderLinks::Refuse, P::Folder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = c.plant();
        // Taken after the trap is laid, so the trap itself is expected and only something the
        // refused write left behind makes a difference.
        const auto ownBefore = namesIn(own);
        const SafeFileResult r = replaceFile(target, "[General]\nreadAloud=true\n", kPrivateFile, c.links);
        EXPECT_EQ(r.problem, c.problem) << r.reason();
        EXPECT_FALSE(r.reason().empty());
        EXPECT_EQ(readRaw(outside + "/.bashrc"), "export PS1='$ '\n");
        // Writing through the link to nothing would create evil.desktop here.
        EXPECT_EQ(namesIn(outside), std::set<std::string>{".bashrc"});
        EXPECT_EQ(namesIn(own), ownBefore);
    }
    // Where the user chose a linked folder, the file is written in it.
    ASSERT_TRUE(replaceFile(own + "/config/sky.fgr", "1\r\n", kSharedFile, FolderLinks::Follow).ok());
    EXPECT_EQ(readRaw(outside + "/sky.fgr"), "1\r\n");
}

TEST_F(SafeFile, AFailureAtAnyStepLeavesTheOldFileWholeAndSaysWhy)
{
    const struct
    {
        const char *what;
        std::function<void(SafeFileCalls &)> spoil;
        P problem;
        // 0 where no system call reported a failure, as when the file merely turns out too short.
        int systemError;
        const char *reason;
    } cases[] = {
        {"a full disc", [](SafeFileCalls &c) { g_errno = ENOSPC, c.write = failingWrite; }, P::DiscFull, ENOSPC,
         "the disc is full"},
        {"a full quota", [](SafeFileCalls &c) { g_errno = EDQUOT, c.write = failingWrite; }, P::DiscFull, EDQUOT,
         "the disc is full"},
        {"a full disc found at the flush", [](SafeFileCalls &c) { g_errno = ENOSPC, c.fsync = failingFsync; },
         P::DiscFull, ENOSPC, "the disc is full"},
        {"a failing disc", [](SafeFileCalls &c) { g_errno = EIO, c.fsync = failingFsync; }, P::SystemError, EIO,
         "Input/output error"},
        {"a write that says it wrote all and wrote half", [](SafeFileCalls &c) { c.write = writesHalfSaysAll; },
         P::SizeMismatch, 0, "the disc did not keep all of it"},
        {"a write that takes nothing", [](SafeFileCalls &c) { c.write = writesNothing; }, P::SystemError, EIO,
         "Input/output error"},
        {"a rename that fails", [](SafeFileCalls &c) { g_errno = EIO, c.rename = failingRename; }, P::SystemError,
         EIO, "Input/output error"},
    };
    const std::string file = path("quillmere.conf");
    const std::string old = "[General]\nreadAloud=true\nwordList=/home/a/words.txt\n";
    // Written once for all cases: each must leave it whole, so the next one starts from the same
    // content.
    writeRaw(file, old);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SafeFileCalls &calls = safeFileCalls();
        const SafeFileCalls system = calls;
        c.spoil(calls);
        const SafeFileResult r = replaceFile(file, std::string(10000, 'n'));
        calls = system;
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.systemError, c.systemError);
        EXPECT_EQ(r.reason(), c.reason);
        EXPECT_EQ(readRaw(file), old);
        EXPECT_EQ(namesIn(folder()), std::set<std::string>{"quillmere.conf"});
    }
}

TEST_F(SafeFile, WritesWhateverWayTheSystemTakesTheBytes)
{
    const struct
    {
        const char *what;
        std::function<void(SafeFileCalls &)> change;
    } cases[] = {
        {"a byte at a time", [](SafeFileCalls &c) { c.write = oneByteAtATime; }},
        {"interrupted by a signal", [](SafeFileCalls &c) { g_interruptedOnce = false, c.write = interruptedFirst; }},
        {"on a file system that keeps nothing to flush",
         [](SafeFileCalls &c) { g_errno = EINVAL, c.fsync = failingFsync; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SafeFileCalls &calls = safeFileCalls();
        const SafeFileCalls system = calls;
        c.change(calls);
        // The content is the case's own name, so bytes left from the previous round cannot pass
        // for this round's.
        const SafeFileResult r = replaceFile(path("file"), c.what);
        calls = system;
        ASSERT_TRUE(r.ok()) << r.reason();
        EXPECT_EQ(readRaw(path("file")), c.what);
        EXPECT_EQ(namesIn(folder()), std::set<std::string>{"file"});
    }
}

TEST_F(SafeFile, CreatesOnlyWhereNothingIsYet)
{
    writeRaw(path("taken"), "theirs");
    fs::create_directory(path("folder"));
    // The link's target does not exist, yet the name is in use: createFile must answer Taken and
    // not create "nowhere" through it.
    fs::create_symlink(path("nowhere"), path("dangling"));
    const struct
    {
        const char *name;
        P problem;
    } cases[] = {{"taken", P::Taken}, {"folder", P::Folder}, {"dangling", P::Taken}, {"new", P::None}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(createFile(path(c.name), "mine").problem, c.problem);
    }
    EXPECT_EQ(readRaw(path("taken")), "theirs");
    EXPECT_EQ(readRaw(path("new")), "mine");
    EXPECT_FALSE(fs::exists(path("nowhere")));
    EXPECT_EQ(namesIn(folder()), (std::set<std::string>{"taken", "folder", "dangling", "new"}));
}

// On a real disc that fills up: the system's own full disc, not a stand-in.
TEST_F(SafeFile, OnARealFullDiscTheOldFileStaysWholeAndWritingResumesWithRoom)
{
    const std::string disc = path("disc");
    fs::create_directory(disc);
    const SmallDiscRun run = onSmallDisc(disc, 128 * 1024, [&disc]() -> std::string {
        std::string wrong;
        // Collects complaints, a line each, for the lambda to return; an empty string means every
        // expectation held.
        const auto expect = [&wrong](bool ok, const std::string &what) {
            if (!ok)
                wrong += what + "\n";
        };
        const std::string file = disc + "/quillmere.conf";
        const std::string old = "[General]\nreadAloud=true\n" + std::string(8000, '#') + "\n";
        SafeFileResult r = replaceFile(file, old);
        expect(r.ok(), "the first write failed: " + r.reason());

        // Fill the rest of the disc.
        {
            std::ofstream filler(disc + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            // 64 blocks of 4096 bytes are 262144, twice the disc's 131072, so the disc fills
            // first. Flushing each block makes the stream fail at once, which ends the loop.
            for (int k = 0; k < 64 && filler; ++k)
                filler.write(block.data(), std::streamsize(block.size())), filler.flush();
        }
        const struct
        {
            const char *what;
            // Even 40 bytes must fail, because the old file keeps its space while the new one is
            // being written. 200000 bytes would not fit on the empty disc either.
            std::size_t size;
        } sizes[] = {{"a few bytes", 40}, {"more than a block", 9000}, {"more than the disc", 200000}};
        for (const auto &s : sizes) {
            r = replaceFile(file, std::string(s.size, 'n'));
            expect(r.problem == P::DiscFull, std::string(s.what) + ": not the full disc but " + r.reason());
            expect(readRaw(file) == old, std::string(s.what) + ": the old file was not kept whole");
            expect(namesIn(disc) == std::set<std::string>{"filler", "quillmere.conf"},
                   std::string(s.what) + ": a file was left behind");
        }
        r = createFile(disc + "/sky.fgr", std::string(9000, 'd'));
        expect(r.problem == P::DiscFull, "a new design on the full disc: " + r.reason());
        // There is no old file to fall back on here, so a failed creation has to remove what it
        // had begun.
        expect(!fs::exists(disc + "/sky.fgr"), "a half-made design was left behind");

        // With room again, writing works again.
        fs::remove(disc + "/filler");
        const std::string now = "[General]\nbringBackMissed=true\n";
        r = replaceFile(file, now);
        expect(r.ok() && readRaw(file) == now, "with room again the file was not written: " + r.reason());
        return wrong;
    });
    expectRanWell(run);
}

TEST_F(SafeFile, InAFolderAlreadyOpenOnlyAPlainNameIsWritten)
{
    fs::create_directory(path("inner"));
    const int dir = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    const struct
    {
        const char *name;
        bool written;
    } cases[] = {{"record", true}, {"inner/record", false}, {"..", false}, {".", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceFileIn(dir, c.name, "r").ok(), c.written);
        // "record" was just made by replaceFileIn, so creating needs the free name "record2".
        // Refused names stay unchanged, since "..2" would be a plain name and be accepted.
        EXPECT_EQ(createFileIn(dir, std::string(c.name) + (c.written ? "2" : ""), "c").ok(), c.written);
    }
    ::close(dir);
    EXPECT_EQ(readRaw(path("record")), "r");
    EXPECT_EQ(readRaw(path("record2")), "c");
    EXPECT_TRUE(fs::is_empty(path("inner")));
}
