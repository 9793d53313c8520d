/*
 * Checks that saveNewDesign puts a complete design under a free name, never touches a name that is
 * taken, and on failure leaves the folder as it was and reports the reason. Most tests work in a
 * temporary folder and compare both the bytes of the file and the full list of names, so a
 * forgotten temporary file shows up. Failures are produced by swapping entries of the table that
 * safeFileCalls() returns for plain functions steered by the g_ variables. That table and those
 * variables outlive a test, so the steering values are set before a save and the table is put back
 * afterwards. The last two tests use a folder without write permission and a small full disc
 * instead of replacements.
 */
#include "design_rig.h"

#include "files/design_file.h"
#include "platform/core/safe_file.h"

#include "support/ordinary_user.h"
#include "support/small_disc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Status = DesignFileStatus;
using Problem = DesignFileProblem;

// Replacements for the save's system calls. Plain functions, so what they
// do is steered by these values.
int g_errno = 0;         // what a failing write or flush reports
int g_linkErrno = 0;     // what a failing link reports
int g_writesLeft = 0;    // writes that succeed before writeThenFail fails
std::function<void()> g_beforeLink;

// Writes nothing and fails every time; g_errno has to be set before this is installed.
ssize_t failingWrite(int, const void *, size_t)
{
    errno = g_errno;
    return -1;
}
// Passes g_writesLeft calls to the system and fails all later ones. With 1, the first call sees 1
// and writes, the second sees 0 and fails, and the count goes on below zero, so it must be set
// anew for each use.
ssize_t writeThenFail(int fd, const void *data, size_t size)
{
    if (g_writesLeft-- > 0)
        return ::write(fd, data, size);
    errno = g_errno;
    return -1;
}
// A short write is legal for the system call: it returns 1 however much was asked, so the caller
// gets the whole design out only by looping over the rest.
ssize_t oneByteAtATime(int fd, const void *data, size_t) { return ::write(fd, data, 1); }
int failingFsync(int)
{
    errno = g_errno;
    return -1;
}
int failingLink(int, const char *, const char *)
{
    errno = g_linkErrno;
    return -1;
}
// Runs g_beforeLink once, then links as the save would have.
int (*g_link)(int, const char *, const char *) = nullptr;
// Opens the gap between a save's writing and its linking, so that a test can act there. g_link
// must already hold the real call when this is installed.
int linkAfterSomethingElse(int dirfd, const char *from, const char *to)
{
    if (g_beforeLink) {
        // The hook is taken out and cleared before it runs, because it may itself save and so come
        // back here; left in place it would call itself without end.
        const auto before = std::move(g_beforeLink);
        g_beforeLink = nullptr;
        before();
    }
    return g_link(dirfd, from, to);
}

// Keeps the system's calls for each test and offers raw access to files, past the design loader,
// so that contents are compared byte for byte.
class DesignSave : public TempDirTest
{
protected:
    void TearDown() override
    {
        // Runs even when a failed ASSERT has left the test early, so a replacement still installed
        // then cannot reach the next test.
        safeFileCalls() = m_systemCalls;
        TempDirTest::TearDown();
    }

    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string readRaw(const std::string &file) const
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeRaw(const std::string &name, const std::string &bytes = "") const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }
    // Lists the entries themselves without following links, so a dangling link and a stray
    // temporary file are both found. Subfolders are not entered.
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &entry : fs::directory_iterator(m_dir))
            found.insert(entry.path().filename().string());
        return found;
    }
    // A design as a save into an empty name puts it in a file.
    std::string asWritten(DesignState &s)
    {
        // The file is removed again so that later checks of names() do not see it. The save goes
        // through whatever calls are installed, so failing replacements must be taken out first.
        const std::string file = path("reference");
        EXPECT_TRUE(saveNewDesign(s, file).ok());
        const std::string bytes = readRaw(file);
        fs::remove(file);
        return bytes;
    }
    // The value in P[0] tells one design from another, which lets a test see whose bytes ended up
    // in a file.
    static DesignState design(double first)
    {
        DesignState s;
        s.P[0] = Variant::dbl(first);
        s.steps = Variant::dbl(0.25);
        s.aspectconstant = Variant::boolean(true);
        return s;
    }

private:
    // Copied while the fixture is constructed, before the test body can replace anything.
    SafeFileCalls m_systemCalls = safeFileCalls();
};

} // namespace

TEST_F(DesignSave, WritesANewFileButNeverReplacesOne)
{
    DesignRig rig(3);
    chooseRandomDesign(rig.ctx());
    const std::string sky = path("sky.fgr");
    const std::string expected = asWritten(rig.state);

    const DesignFileResult saved = saveNewDesign(rig.state, sky);
    ASSERT_EQ(saved.status, Status::Ok) << saved.message();
    EXPECT_EQ(saved.path, sky);
    EXPECT_EQ(saved.message(), "");
    EXPECT_EQ(readRaw(sky), expected);
    EXPECT_EQ(names(), std::set<std::string>{"sky.fgr"}); // no temporary file left
    // Readable by others, to be passed on; writable by its owner alone.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st{};
    ASSERT_EQ(::stat(sky.c_str(), &st), 0);
    // The umask can be read only by setting it, hence the two calls above. With a mask of 022 the
    // file has mode 0644, with 077 it has 0600.
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);

    // The same name again, with another design: taken, nothing changes.
    rig.state.P[0] = Variant::dbl(99);
    const DesignFileResult again = saveNewDesign(rig.state, sky);
    EXPECT_EQ(again.status, Status::Taken);
    EXPECT_EQ(again.message(), "This file name has already been used.");
    EXPECT_EQ(readRaw(sky), expected);
    EXPECT_EQ(names(), std::set<std::string>{"sky.fgr"});

    // Whatever holds the name takes it; a folder is said to be one.
    fs::create_symlink("nowhere", path("dangling.fgr"));
    fs::create_directory(path("folder.fgr"));
    fs::create_symlink(path("folder.fgr"), path("linked folder.fgr"));
    writeRaw("empty.fgr");
    // The dangling link is the case that a check following links would miss: its target does not
    // exist, yet the name is in use.
    const struct
    {
        const char *name;
        Status status;
        Problem problem;
    } cases[] = {
        {"dangling.fgr", Status::Taken, Problem::None},
        {"empty.fgr", Status::Taken, Problem::None},
        {"folder.fgr", Status::Failed, Problem::Folder},
        {"linked folder.fgr", Status::Failed, Problem::Folder},
    };
    const auto before = names();
    for (const auto &c : cases) {
        const DesignFileResult r = saveNewDesign(rig.state, path(c.name));
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.problem, c.problem) << c.name;
    }
    EXPECT_EQ(names(), before);
    // Being empty does not make a file free to fill: the refused save must not have written into
    // it.
    EXPECT_EQ(fs::file_size(path("empty.fgr")), 0u);
}

TEST_F(DesignSave, OfTwoSavesUnderOneNameOnlyOneSucceeds)
{
    // Deterministically: another save takes the name while this one is
    // writing, after this one found it free.
    DesignState mine = design(1), theirs = design(2);
    const std::string sky = path("sky.fgr");
    // Taken before the replacement goes in; the other way round, g_link would be the replacement
    // and call itself.
    g_link = safeFileCalls().link;
    safeFileCalls().link = linkAfterSomethingElse;
    DesignFileResult other;
    // The inner save passes through the same replacement, finds the hook cleared and links at
    // once. The outer link then meets an existing name, which must come out as Taken and not as an
    // error.
    g_beforeLink = [&] { other = saveNewDesign(theirs, sky); };
    const DesignFileResult r = saveNewDesign(mine, sky);
    EXPECT_EQ(other.status, Status::Ok);
    EXPECT_EQ(r.status, Status::Taken);
    EXPECT_EQ(readRaw(sky), asWritten(theirs));
    EXPECT_EQ(names(), std::set<std::string>{"sky.fgr"});

    // And as it happens: two threads started together, many times over.
    safeFileCalls().link = g_link;
    for (int round = 0; round < 20; ++round) {
        const std::string name = path("race" + std::to_string(round) + ".fgr");
        DesignState a = design(10), b = design(20);
        DesignFileResult ra, rb;
        std::atomic<int> ready{0};
        // Each thread counts itself in and spins until the count is 2, so neither starts saving
        // before the other is running.
        auto racer = [&](DesignState &s, DesignFileResult &out) {
            ++ready;
            while (ready < 2) {
            }
            out = saveNewDesign(s, name);
        };
        std::thread ta(racer, std::ref(a), std::ref(ra));
        std::thread tb(racer, std::ref(b), std::ref(rb));
        ta.join();
        tb.join();
        // The two bools add up to 1 only if exactly one save succeeded: 0 would mean that both
        // gave up, 2 that one replaced the other.
        ASSERT_EQ(ra.ok() + rb.ok(), 1) << round;
        EXPECT_EQ(ra.ok() ? rb.status : ra.status, Status::Taken);
        EXPECT_EQ(readRaw(name), asWritten(ra.ok() ? a : b));
    }
    // One file from each of the 20 rounds, and sky.fgr from the first part.
    EXPECT_EQ(names().size(), 21u); // the files and nothing else
}

TEST_F(DesignSave, AFailedSaveLeavesNothingAndSaysWhy)
{
    writeRaw("file.txt");
    // A case without a spoil function fails by its path alone. Cases that leave out systemError
    // expect 0: the error number is reported only with Problem::SystemError.
    const struct
    {
        const char *what;
        const char *name;
        std::function<void(SafeFileCalls &)> spoil;
        Status status;
        Problem problem;
        int systemError = 0;
    } cases[] = {
        {"a folder that does not exist", "no folder/sky.fgr", nullptr, Status::Failed, Problem::NoFolder},
        {"a file where the folder should be", "file.txt/sky.fgr", nullptr, Status::Failed, Problem::NoFolder},
        {"a full disc", "sky.fgr",
         [](SafeFileCalls &c) { g_errno = ENOSPC, c.write = failingWrite; }, Status::Failed, Problem::DiscFull},
        {"a full disc found at the flush", "sky.fgr",
         [](SafeFileCalls &c) { g_errno = ENOSPC, c.fsync = failingFsync; }, Status::Failed, Problem::DiscFull},
        {"a full quota", "sky.fgr",
         [](SafeFileCalls &c) { g_errno = EDQUOT, c.write = failingWrite; }, Status::Failed, Problem::DiscFull},
        {"a failing disc", "sky.fgr",
         [](SafeFileCalls &c) { g_errno = EIO, c.fsync = failingFsync; }, Status::Failed, Problem::SystemError, EIO},
        {"a file system without hard links and a full disc", "sky.fgr",
         [](SafeFileCalls &c) {
             // EPERM from the link sends the save to its way without hard links, where it writes
             // the file under its own name. Failing there leaves two files to clean up, while the
             // EIO of the next case is reported at once.
             g_linkErrno = EPERM, c.link = failingLink;
             g_errno = ENOSPC, g_writesLeft = 1, c.write = writeThenFail; // the temporary file is written, the file itself not
         },
         Status::Failed, Problem::DiscFull},
        {"a link that fails for no reason of ours", "sky.fgr",
         [](SafeFileCalls &c) { g_linkErrno = EIO, c.link = failingLink; }, Status::Failed, Problem::SystemError, EIO},
    };
    const auto before = names();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SafeFileCalls &calls = safeFileCalls();
        const SafeFileCalls system = calls;
        if (c.spoil)
            c.spoil(calls);
        DesignState s = design(5);
        const DesignFileResult r = saveNewDesign(s, path(c.name));
        // Put back before the checks, so that each case starts from the system's calls.
        calls = system;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.problem, c.problem);
        EXPECT_EQ(r.systemError, c.systemError);
        EXPECT_TRUE(r.saving);
        EXPECT_EQ(names(), before);
    }
    DesignState s = design(5);
    g_errno = ENOSPC;
    // Stays installed to the end of the test; TearDown takes it out.
    safeFileCalls().write = failingWrite;
    EXPECT_EQ(saveNewDesign(s, path("sky.fgr")).message(),
              "Quillmere could not save \"" + path("sky.fgr") + "\": the disc is full.");
}

TEST_F(DesignSave, SavesWhateverWayTheSystemTakesTheBytes)
{
    // These errors must not fail the save: EPERM and EOPNOTSUPP from the link lead to another way
    // of making the file, and EINVAL from the flush is passed over, unlike the EIO of the test
    // above.
    const struct
    {
        const char *what;
        std::function<void(SafeFileCalls &)> change;
    } cases[] = {
        {"a byte at a time", [](SafeFileCalls &c) { c.write = oneByteAtATime; }},
        {"without hard links: the file is made exclusively itself",
         [](SafeFileCalls &c) { g_linkErrno = EPERM, c.link = failingLink; }},
        {"without hard links or support for them",
         [](SafeFileCalls &c) { g_linkErrno = EOPNOTSUPP, c.link = failingLink; }},
        {"nothing to flush", [](SafeFileCalls &c) { g_errno = EINVAL, c.fsync = failingFsync; }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SafeFileCalls &calls = safeFileCalls();
        const SafeFileCalls system = calls;
        c.change(calls);
        DesignState s = design(++n);
        const std::string name = "saved" + std::to_string(n) + ".fgr";
        const DesignFileResult r = saveNewDesign(s, path(name));
        calls = system;
        ASSERT_EQ(r.status, Status::Ok) << r.message();
        // The reference is saved with the system's calls back in place, so both ways of writing
        // must give the same bytes.
        EXPECT_EQ(readRaw(path(name)), asWritten(s));
        EXPECT_EQ(names().count(name), 1u);
        // Case n has added one file to the n - 1 before it, so any leftover would make the count
        // too high.
        EXPECT_EQ(names().size(), std::size_t(n));
    }
}

TEST_F(DesignSave, AFolderThatMayNotBeWrittenToIsSaidToBeSo)
{
    // The folder is open to all to enter, to none to write; root may write
    // anywhere, so the save runs as an ordinary user.
    ASSERT_EQ(::chmod(folder().c_str(), 0555), 0);
    const std::string sky = path("sky.fgr");
    // The outcome comes back as one number: 101 for a wrong message, 100 for a status other than
    // Failed, otherwise the Problem itself.
    const int problem = asOrdinaryUser([&] {
        DesignState s = design(1);
        const DesignFileResult r = saveNewDesign(s, sky);
        if (r.message() != "Quillmere could not save \"" + sky + "\": the folder cannot be written to.")
            return 101;
        return r.status == Status::Failed ? int(r.problem) : 100;
    });
    ::chmod(folder().c_str(), 0700);
    // The folder's mode is already restored here, since the skip leaves the test at once.
    if (problem == kCouldNotDropRoot)
        GTEST_SKIP() << "this system does not let the tests give up root";
    EXPECT_EQ(problem, int(Problem::NoPermission));
    EXPECT_TRUE(names().empty());
}

TEST_F(DesignSave, OnARealFullDiscTheSaveSaysSoAndLeavesNothing)
{
    const std::string disc = path("disc");
    fs::create_directory(disc);
    const SmallDiscRun run = onSmallDisc(disc, 64 * 1024, [&disc]() -> std::string {
        // Faults are gathered as text, because the string is what this body hands back to the run.
        std::string wrong;
        {
            std::ofstream filler(disc + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            // Up to 32 blocks of 4096 bytes make 128 KiB, twice the disc's 64 KiB, so the loop
            // ends when the stream fails. Flushing each block makes that failure show at once, and
            // the enclosing scope closes the file before the save.
            for (int k = 0; k < 32 && filler; ++k)
                filler.write(block.data(), std::streamsize(block.size())), filler.flush();
        }
        DesignState s = design(7);
        const DesignFileResult full = saveNewDesign(s, disc + "/sky.fgr");
        if (full.problem != Problem::DiscFull || full.message() != "Quillmere could not save \"" + disc +
                                                                      "/sky.fgr\": the disc is full.")
            wrong += "not told the disc is full: " + full.message() + "\n";
        // The one entry allowed is the filler, so a leftover temporary file counts as a fault too.
        if (fs::exists(disc + "/sky.fgr") || std::distance(fs::directory_iterator(disc), {}) != 1)
            wrong += "something was left on the full disc\n";
        fs::remove(disc + "/filler");
        // The same name must still be free after the failed save, and the same design must now
        // fit.
        if (!saveNewDesign(s, disc + "/sky.fgr").ok())
            wrong += "with room again the design was not saved\n";
        return wrong;
    });
    expectRanWell(run);
}
