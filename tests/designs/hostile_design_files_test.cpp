/*
 * Puts design files that are broken, oversized, oddly valued or not files at all through
 * loadDesign, and checks that each is refused for the expected reason or loads and draws the
 * expected number of steps. The first test is driven by a table: a row makes its file, the file is
 * loaded into a fresh state between two readings of the process's byte count, and a design that
 * loads is then drawn on a NullSurface. The helpers above it build the contents, mostly by
 * swapping lines of the shipped windmill. Two further tests cover the wording of the messages and
 * a file the user has no right to read.
 */
#include "files/design_file.h"

#include "platform/core/null_surface.h"
#include "tools/render/render_job.h"

#include "support/ordinary_user.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Status = DesignFileStatus;

// The bytes this process has read so far, all files together (Linux's
// /proc/self/io), and what reading that count itself adds to it.
long long bytesReadByThisProcess()
{
    // The file is a list of "key: value" pairs, so reading word and number in turn walks it until
    // the wanted key. The kernel counts bytes returned by read calls under this key even when they
    // come from its cache, so the count does not depend on what the disk did.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    // Without this failure two missing counts would both be 0, their difference would be 0 too,
    // and the limit on bytes read would hold for each row without having been measured.
    ADD_FAILURE() << "no rchar in /proc/self/io";
    return 0;
}
// The first count is worked out before its own text has been handed over, so that text, a few
// short lines, falls into the difference between two counts. This allowance covers it.
constexpr long long kReadingTheCount = 1024;
using Problem = DesignFileProblem;

// Returns the bytes unaltered, CR LF pairs included, because windmillWith splits on those. A file
// that cannot be opened gives an empty string.
std::string readWindmill()
{
    std::ifstream in(std::string(QUILLMERE_DATA_DIR) + "/wind mill.fgr", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The shipped windmill (a ring of four copies joined by lines, steps of 0.2)
// with some of its lines replaced; lines are counted from 1 as in the file.
std::string windmillWith(const std::map<int, std::string> &lines)
{
    const std::string original = readWindmill();
    std::string text;
    int line = 1;
    // Each pass takes the text up to the next CR LF and writes either it or its replacement, with
    // the line end put back. For "a\r\nb\r\n" and {2, "x"} the passes see (start 0, end 1) and
    // (start 3, end 4) and give "a\r\nx\r\n". Text after the last CR LF is dropped, and a
    // replacement for a line past the end has no effect.
    for (std::size_t start = 0, end; (end = original.find("\r\n", start)) != std::string::npos; start = end + 2, ++line) {
        const auto it = lines.find(line);
        text += (it != lines.end() ? it->second : original.substr(start, end - start)) + "\r\n";
    }
    return text;
}

// The same text on lines first..last.
std::map<int, std::string> sameOn(int first, int last, const std::string &text)
{
    std::map<int, std::string> lines;
    // Both ends are included: 1 to 16 gives sixteen entries.
    for (int k = first; k <= last; ++k)
        lines[k] = text;
    return lines;
}

std::string repeated(const std::string &piece, std::size_t times)
{
    std::string text;
    // Reserving first avoids repeated copying as the text grows: three million pieces of 5 bytes
    // make 15,000,000 bytes.
    text.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k)
        text += piece;
    return text;
}

// The starting state is fixed, so a given size yields the same bytes on every run and a failing
// row can be repeated.
std::string junk(std::size_t size)
{
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char &c : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes the top eight bits, because the low bits of such a generator repeat after very few
        // steps. The unsigned multiplication above may wrap, which is well defined.
        c = char(state >> 24);
    }
    return bytes;
}

// Text as an editor saves it in UTF-16: a byte-order mark, then two bytes
// per character.
std::string utf16(const std::string &ascii)
{
    std::string bytes = "\xff\xfe";
    // The low byte goes first, to match the mark above. The braces matter: they make a string of
    // two characters, while parentheses would ask for c copies of NUL.
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

void writeBytes(const std::string &path, const std::string &bytes)
{
    // The stream closes, and so flushes, when the function returns; the bytes are in the file
    // before the test loads it.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class HostileDesignFiles : public TempDirTest
{
};

} // namespace

TEST_F(HostileDesignFiles, AreRefusedWithTheirReasonOrDrawnWithoutFault)
{
    // How a row makes its file: given the path the test loads, it writes
    // bytes there or puts something else under that name. A row may load
    // another path instead (a device).
    using Make = std::function<void(const std::string &path)>;
    // The content is copied into the returned function, so it outlives this call and is written
    // only when the loop reaches the row.
    auto bytes = [](std::string b) -> Make { return [b](const std::string &p) { writeBytes(p, b); }; };
    auto windmill = [&](const std::map<int, std::string> &lines) { return bytes(windmillWith(lines)); };
    const std::string pipeTarget = path("a pipe");
    const std::string folderTarget = path("a folder");
    // Must succeed before the rows run: a link to a pipe that does not exist would be reported as
    // Missing, not as NotRegularFile.
    ASSERT_EQ(::mkfifo(pipeTarget.c_str(), 0644), 0);
    fs::create_directory(folderTarget);
    auto symlinkTo = [](std::string target) -> Make {
        // The target is stored as given, so the relative "nowhere.fgr" is looked up in the link's
        // own folder, where nothing has that name.
        return [target](const std::string &p) { fs::create_symlink(target, p); };
    };

    struct Row
    {
        const char *what;
        // May be empty, as in the row that loads a device directly; the loop then makes nothing.
        Make make;
        Status status;
        Problem problem = Problem::None; // Failed: why
        std::size_t line = 0;            // BadValue: where
        double steps = 0;                // Ok: steps asked of the loaded design
        double drawn = 0;                // Ok: steps it draws of them
        const char *loadPath = nullptr;  // load this instead of the made file
    };
    const Row rows[] = {
        // Not files at all: refused before anything is read.
        {"a folder", [](const std::string &p) { fs::create_directory(p); }, Status::Failed, Problem::Folder},
        {"a link to a folder", symlinkTo(folderTarget), Status::Failed, Problem::Folder},
        {"a pipe with no writer", [](const std::string &p) { ::mkfifo(p.c_str(), 0644); }, Status::Failed,
         Problem::NotRegularFile},
        {"a link to a pipe", symlinkTo(pipeTarget), Status::Failed, Problem::NotRegularFile},
        {"/dev/zero", nullptr, Status::Failed, Problem::NotRegularFile, 0, 0, 0, "/dev/zero"},
        {"a link to /dev/zero", symlinkTo("/dev/zero"), Status::Failed, Problem::NotRegularFile},
        {"a link to nowhere", symlinkTo("nowhere.fgr"), Status::Missing},
        {"a link to itself", [](const std::string &p) { fs::create_symlink(p, p); }, Status::Failed,
         Problem::SystemError},
        // Far longer than a design file: refused by size, unread.
        {"a sparse file of 64 GB",
         [](const std::string &p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0644);
             // Sets the length without writing data, so the file takes almost no disk space. The
             // cast comes before the shift because 64 << 30 does not fit an int. A failed open is
             // caught here too, as ftruncate then gets -1.
             ASSERT_EQ(::ftruncate(fd, off_t(64) << 30), 0);
             ::close(fd);
         },
         Status::Failed, Problem::TooLong},
        {"three million lines", bytes(repeated(" 1 \r\n", 3000000)), Status::Failed, Problem::TooLong},
        {"one 5 MB line of digits", bytes(std::string(5 << 20, '7')), Status::Failed, Problem::TooLong},
        {"10 MB of commas", bytes(std::string(10 << 20, ',')), Status::Failed, Problem::TooLong},
        {"10 MB of line ends", bytes(std::string(10 << 20, '\n')), Status::Failed, Problem::TooLong},
        {"1 MB of binary junk", bytes(junk(1 << 20)), Status::Failed, Problem::TooLong},
        {"one byte over the limit", bytes(std::string(kDesignFileMaxBytes + 1, '\n')), Status::Failed,
         Problem::TooLong},
        // Not text.
        {"4 KB of binary junk", bytes(junk(4096)), Status::Failed, Problem::NotText},
        {"NUL bytes between numbers", bytes(std::string("1\r\n\0\0\r\n3", 8)), Status::Failed, Problem::NotText},
        {"a design saved as UTF-16", bytes(utf16(" 23.5 \r\n 37.25 \r\n")), Status::Failed, Problem::NotText},
        {"a bell in the windmill's line 30", windmill({{30, " 1\a"}}), Status::Failed, Problem::NotText},
        // Values that are not values: refused at their line.
        {"a word on line 3", windmill({{3, "hello"}}), Status::Failed, Problem::BadValue, 3},
        {"NaN", windmill({{7, "NaN"}}), Status::Failed, Problem::BadValue, 7},
        {"infinity", windmill({{13, "inf"}}), Status::Failed, Problem::BadValue, 13},
        {"a number of 2000 digits", windmill({{5, std::string(2000, '9')}}), Status::Failed, Problem::BadValue, 5},
        {"a bad second value of a line", bytes("1,2\r\n3,x\r\n"), Status::Failed, Problem::BadValue, 2},
        {"lines ended by lone CRs", bytes("1\r2\r\r x"), Status::Failed, Problem::BadValue, 4},
        {"numbers out of range, then a point", bytes("1e308\r\n-1e999\r\n1e-999\r\n99999999999999999999\r\n.\r\n-\r\n"),
         Status::Failed, Problem::BadValue, 5},
        // Loaded as written; the engine limits what it cannot draw as it is.
        {"the windmill itself", windmill({}), Status::Ok, Problem::None, 0, 3000, 3000},
        {"an empty file: nothing to draw", bytes(""), Status::Ok, Problem::None, 0, 3000, 0},
        {"separators only, up to the limit", bytes(std::string(kDesignFileMaxBytes, ',')), Status::Ok, Problem::None,
         0, 3000, 0},
        {"80 lines: the last ten unread", bytes(windmillWith({}) + repeated(" 0 \r\n", 16) + repeated("junk\r\n", 10)),
         Status::Ok,
         Problem::None, 0, 3000, 3000},
        {"1e308 design coefficients", windmill(sameOn(1, 16, " 1E+308 ")), Status::Ok, Problem::None, 0, 3000, 3000},
        {"beyond the largest number", windmill(sameOn(1, 16, "-1e999")), Status::Ok, Problem::None, 0, 3000, 3000},
        {"zero periods", windmill(sameOn(1, 16, " 0 ")), Status::Ok, Problem::None, 0, 3000, 3000},
        {"negative values", windmill({{1, "-50"}, {4, "-3"}, {5, "-20"}, {23, "-4"}, {26, "-3"}, {27, "-9000"},
                                      {43, "-300"}, {46, "-126"}, {53, "-5"}, {54, "-2"}}),
         Status::Ok, Problem::None, 0, 3000, 3000},
        {"a huge numofimages", windmill({{23, " 1E+308 "}}), Status::Ok, Problem::None, 0, 3000, 3000},
        {"a negative numofimages", windmill({{23, "-7"}}), Status::Ok, Problem::None, 0, 3000, 3000},
        {"huge numofcenters on a line", windmill({{25, " 1 "}, {26, " 1E+308 "}}), Status::Ok, Problem::None, 0,
         300, 300},
        {"huge numofcenters on a ring", windmill({{25, " 3 "}, {26, " 1E+308 "}, {29, " 20000 "}}), Status::Ok,
         Problem::None, 0, 300, 300},
        {"huge numofcenters on a wave", windmill({{25, " 5 "}, {26, " 1E+308 "}, {29, " 1E+308 "}, {30, " 0 "}}),
         Status::Ok, Problem::None, 0, 300, 300},
        {"a grid of huge columns and rows", windmill({{2, " 1E+308 "}, {3, " 1E+308 "}, {25, " 2 "}}), Status::Ok,
         Problem::None, 0, 300, 300},
        {"zero steps", windmill({{18, " 0 "}}), Status::Ok, Problem::None, 0, 3000, 0},
        {"negative steps", windmill({{18, "-.2 "}}), Status::Ok, Problem::None, 0, 3000, 0},
        {"steps beyond the last step", windmill({{18, " 1E+308 "}}), Status::Ok, Problem::None, 0, 3000, 0},
        {"steps too small to move the counter far", windmill({{18, " 1E-300 "}}), Status::Ok, Problem::None, 0,
         3000, 3000},
        {"an unknown colour scheme and family", windmill({{19, " 99 "}, {42, " 9 "}, {49, " 7 "}}), Status::Ok,
         Problem::None, 0, 3000, 3000},
        {"a drifting colour that drifts every 0 steps", windmill({{39, "True"}, {40, " 1E+308 "}, {41, " 0 "}}),
         Status::Ok, Problem::None, 0, 3000, 3000},
        {"Booleans where numbers belong", windmill(sameOn(1, 54, "True")), Status::Ok, Problem::None, 0, 3000, 0},
        {"scattered shapes of huge sizes", windmill({{7, " 1E+308 "}, {15, " 1E+308 "}, {34, " 1 "}}), Status::Ok,
         Problem::None, 0, 3000, 3000},
        {"spiral circles of a huge seed", windmill({{8, " 1E+308 "}, {19, " 8 "}, {54, " 1E+308 "}}), Status::Ok,
         Problem::None, 0, 3000, 3000},
    };

    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Each made file gets a name of its own, since a link or pipe cannot be created over an
        // existing one. A row with loadPath uses up no number: the link to /dev/zero is the sixth
        // row but gets hostile5.fgr.
        const std::string file = row.loadPath ? row.loadPath : path("hostile" + std::to_string(++n) + ".fgr");
        if (row.make)
            row.make(file);

        // A new state for each row keeps values loaded by one row from reaching the next.
        DesignState s;
        clearForLoad(s);
        // The two counts stand directly around the load. Anything else read between them, even by
        // another thread, would be charged to the file.
        const long long readBefore = bytesReadByThisProcess();
        const DesignFileResult r = loadDesign(s, file);
        const long long read = bytesReadByThisProcess() - readBefore;
        // Stops the whole test on a wrong status, because the checks below rely on it; the rows
        // after it are then not run.
        ASSERT_EQ(r.status, row.status) << r.message();
        EXPECT_EQ(r.problem, row.problem) << r.message();
        EXPECT_EQ(r.path, file);
        // Refused by what it is, not by reading it: a folder, a pipe, a
        // device or a file longer than a design file may be is never read,
        // and no file is read past that length.
        const bool refusedUnread = row.problem == Problem::Folder || row.problem == Problem::NotRegularFile ||
                                   row.problem == Problem::TooLong;
        // The one byte beyond the limit is what it takes to notice, while reading, that a file is
        // too long. A file refused unread gets only the allowance for the count itself.
        EXPECT_LE(read, (refusedUnread ? 0 : (long long)kDesignFileMaxBytes + 1) + kReadingTheCount);
        if (r.status == Status::Failed) {
            // One message for the user that names the file.
            EXPECT_NE(r.message().find("\"" + file + "\""), std::string::npos) << r.message();
            if (row.problem == Problem::BadValue) {
                EXPECT_EQ(r.line, row.line);
                EXPECT_NE(r.message().find("line " + std::to_string(row.line) + " "), std::string::npos);
            }
        }
        // Rows that did not load end here; their steps and drawn are left at 0.
        if (!r.ok())
            continue;
        NullSurface window(28800, 16200);
        // The casts lose nothing, as the table holds whole numbers. A drawn of 0 is a real
        // expectation: such a design loads and then draws no step.
        EXPECT_EQ(drawLoadedDesign(s, window, (long long)row.steps, 1), (long long)row.drawn);
    }
}

TEST_F(HostileDesignFiles, MessagesSayInPlainWordsWhichFileAndWhy)
{
    DesignState s;
    // Both names serve twice: sky.fgr is a folder to load from and to save over, and words.fgr has
    // a bad third line and is also a name already taken.
    fs::create_directory(path("sky.fgr"));
    writeBytes(path("words.fgr"), " 1 \r\n 2 \r\nhello\r\n");
    // The calls run while this list is being built, in the order written, so the folder and the
    // file above must exist by then.
    const std::pair<DesignFileResult, std::string> cases[] = {
        {loadDesign(s, path("sky.fgr")), "Quillmere could not load \"" + path("sky.fgr") + "\": it is a folder, not a design file."},
        {loadDesign(s, path("words.fgr")),
         "Quillmere could not load \"" + path("words.fgr") + "\": line 3 holds something that is not a number, True or False."},
        {loadDesign(s, "/dev/null"), "Quillmere could not load \"/dev/null\": it is not an ordinary file, so it cannot be a design file."},
        {loadDesign(s, path("nowhere.fgr")), "That file could not be found."},
        {saveNewDesign(s, path("sky.fgr")), "Quillmere could not save \"" + path("sky.fgr") + "\": there is a folder of that name."},
        {saveNewDesign(s, path("words.fgr")), "This file name has already been used."},
        {saveNewDesign(s, path("no folder/sky.fgr")),
         "Quillmere could not save \"" + path("no folder/sky.fgr") + "\": its folder does not exist."},
    };
    for (const auto &[result, message] : cases)
        EXPECT_EQ(result.message(), message);

    // What the system says, when no reason of ours fits it.
    DesignFileResult other;
    // This result is filled in by hand, since a real input/output error cannot be had on demand.
    // The expected text comes from strerror because its wording belongs to the system.
    other.status = DesignFileStatus::Failed;
    other.problem = DesignFileProblem::SystemError;
    other.systemError = EIO;
    other.path = "/media/stick/sky.fgr";
    EXPECT_EQ(other.message(), std::string("Quillmere could not load \"/media/stick/sky.fgr\": ") + std::strerror(EIO) + ".");
}

TEST_F(HostileDesignFiles, AFileThatMayNotBeReadIsRefusedAsNotAllowed)
{
    writeBytes(path("secret.fgr"), readWindmill());
    // Only the owner may read the file now. When the tests run as root that is enough, because the
    // load below runs as another user.
    ASSERT_EQ(::chmod(path("secret.fgr").c_str(), 0600), 0);
    // The ordinary user may pass through the folder but not read the file.
    ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
    // Without root the file belongs to the very user who loads it, so the owner's right has to go
    // as well. For root this would achieve nothing, as root is not held back by file modes.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(path("secret.fgr").c_str(), 0), 0);
    }
    const std::string file = path("secret.fgr");
    const int problem = asOrdinaryUser([&] {
        DesignState s;
        clearForLoad(s);
        const DesignFileResult r = loadDesign(s, file);
        // Only a number comes back from the other user's run; 100 stands for a load that did not
        // fail, so that the comparison below shows it.
        return r.status == DesignFileStatus::Failed ? int(r.problem) : 100;
    });
    // Has to come before the comparison: where root cannot be given up the load was not tried as
    // an ordinary user, and the test would fail for a reason unrelated to loading.
    if (problem == kCouldNotDropRoot)
        GTEST_SKIP() << "this system does not let the tests give up root";
    EXPECT_EQ(problem, int(DesignFileProblem::NoPermission));
}
