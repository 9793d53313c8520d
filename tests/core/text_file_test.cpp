/*
 * Checks how ListReader cuts text into values and how opening a path reports what it found. Text
 * enters through openText or open, and next() then hands out one value per call until atEnd(). The
 * tests in the temporary folder use real files, pipes and links, and expect probeFile to agree
 * with open on the paths given to both.
 */
#include "platform/core/text_file.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// Asks atEnd() before each value, so empty text gives no values at all. The reader is used up
// afterwards.
std::vector<std::string> readAll(ListReader &r)
{
    std::vector<std::string> out;
    while (!r.atEnd())
        out.push_back(r.next());
    return out;
}

using TempDir = TempDirTest;
} // namespace

TEST(ListReader, SplitsAtCommasAndLineEndsAndDropsSurroundingSpaces)
{
    const struct
    {
        const char *text;
        // A separator closes a value, even an empty one, so "\n" holds one value and "" none.
        // "\r\n" counts as a single end.
        std::vector<std::string> values;
    } cases[] = {
        {"cat,dog\r\nfish\r\n", {"cat", "dog", "fish"}},
        {"cat,dog\nfish", {"cat", "dog", "fish"}},
        {"  ice cream  ,\tx \n", {"ice cream", "x"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"", {}},
        {"\n", {""}},
        {"a,,b", {"a", "", "b"}},
    };
    for (const auto &c : cases) {
        ListReader r;
        r.openText(c.text);
        EXPECT_EQ(readAll(r), c.values) << c.text;
    }
}

TEST(ListReader, CutsOverlongValuesInsteadOfGrowingWithoutBound)
{
    ListReader r;
    r.openText(std::string(1 << 20, 'x') + "\nend");
    // Of 1048576 characters 100 are kept. The rest is skipped up to the line end, so the following
    // call starts at "end".
    EXPECT_EQ(r.next(100).size(), 100u);
    EXPECT_EQ(r.next(100), "end");
}

TEST(ListReader, StopsAtAValueThatGoesOnFarPastItsCut)
{
    // What a huge sparse file looks like: no separator for many megabytes.
    ListReader r;
    r.openText(std::string(ListReader::kMaxSkippedBytes + 1000, '\0') + "\nend");
    // After the 100 bytes kept, kMaxSkippedBytes + 900 remain before the line end. That is over
    // the limit, so the reader stops for good and never reaches "end", without calling it a
    // failure.
    EXPECT_EQ(r.next(100).size(), 100u);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(r.next(100), "");
    EXPECT_FALSE(r.failed());
}

TEST_F(TempDir, RefusesAnythingThatIsNotARegularFileWithoutBlocking)
{
    // Opening a pipe for reading normally waits for a writer, and none comes here: a blocking open
    // would hang the test.
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", m_dir / "zero-link");
    fs::create_symlink(fifo, m_dir / "fifo-link");
    fs::create_directory(m_dir / "folder");
    fs::create_symlink(m_dir / "folder", m_dir / "folder-link");
    for (const std::string &name : {fifo, std::string("/dev/zero"), path("zero-link"), path("fifo-link"),
                                   path("folder"), path("folder-link")}) {
        ListReader r;
        EXPECT_EQ(r.open(name), FileStatus::Failed) << name;
        // A failed open must leave the reader at its end, so that a loop like readAll stops at
        // once.
        EXPECT_TRUE(r.atEnd()) << name;
        EXPECT_EQ(probeFile(name), FileStatus::Failed) << name;
    }
}

TEST_F(TempDir, OpeningTellsAMissingFileFromAnUnreadableOne)
{
    ListReader r;
    EXPECT_EQ(r.open((m_dir / "nothing.txt").string()), FileStatus::Missing);
    EXPECT_EQ(r.open(m_dir.string()), FileStatus::Failed);
    EXPECT_EQ(probeFile((m_dir / "nothing.txt").string()), FileStatus::Missing);
}

TEST_F(TempDir, ReadsAFileLargerThanItsBuffer)
{
    const fs::path path = m_dir / "big.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (int k = 0; k < 50000; ++k)
            out << "word" << k << "\r\n";
    }
    ListReader r;
    ASSERT_EQ(r.open(path.string()), FileStatus::Ok);
    const auto values = readAll(r);
    // The file has 538890 bytes. A word or a "\r\n" torn where the buffer is refilled would add
    // values and spoil this count.
    ASSERT_EQ(values.size(), 50000u);
    EXPECT_EQ(values.back(), "word49999");
}

