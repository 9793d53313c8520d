/*
 * Checks which folders chooseProgramFolders() picks and what it copies, using a small installation
 * built in a temporary folder. The program folder is the executable's own if that is writable and
 * holds the data, otherwise a per-user folder filled from the shipped data, or the shipped data's
 * folder if no per-user one can be made. The last test covers dataHome(), which works out the data
 * home from two values that may be unset.
 */
#include "platform/core/program_folder.h"

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Makes the parent folders first, since ofstream creates a file but not the folders above it. An
// existing file is replaced.
void write(const std::string &path, const std::string &text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An installed program: prefix/bin holds only the executable, the data lie in
// prefix/share/quillmere, and the user's data home is home/.local/share.
class ProgramFolderTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        write(path("prefix/bin/quillmere"), "");
        write(path("prefix/share/quillmere/wordlist.txt"), "apple,banana,cherry");
        write(path("prefix/share/quillmere/wind mill.fgr"), "23.5\r\n");
        write(path("prefix/share/quillmere/readme.rtf"), "{\\rtf1 help}");
        // Done last, because without write permission nothing more could be created in this
        // folder.
        fs::permissions(path("prefix/bin"), fs::perms::owner_read | fs::perms::owner_exec);
    }
    void TearDown() override
    {
        // Entries cannot be deleted from a folder without write permission, so it is given back
        // before the base class cleans up.
        fs::permissions(path("prefix/bin"), fs::perms::owner_all);
        TempDirTest::TearDown();
    }

    ProgramFolders installed() const
    {
        // The data folder is given relative to the executable's: prefix/bin with
        // ../share/quillmere leads to prefix/share/quillmere.
        return chooseProgramFolders(path("prefix/bin"), "../share/quillmere", dataHomeFolder());
    }
    std::string dataHomeFolder() const { return path("home/.local/share"); }
    std::string userFolder() const { return path("home/.local/share/quillmere"); }
};
} // namespace

TEST_F(ProgramFolderTest, AWritableFolderWithTheDataBesideTheExecutableIsTheProgramFolder)
{
    write(path("build/bin/wordlist.txt"), "apple");
    // The trailing slash is deliberate: the folder comes back without it.
    const ProgramFolders f = chooseProgramFolders(path("build/bin/"), "../share/quillmere", dataHomeFolder());
    EXPECT_EQ(f.programFolder, path("build/bin"));
    EXPECT_EQ(f.helpFolder, path("build/bin"));
    EXPECT_FALSE(fs::exists(userFolder()));
}

TEST_F(ProgramFolderTest, AnInstalledProgramMakesAPerUserFolderWithCopiesOfTheShippedListAndTestDesign)
{
    const ProgramFolders f = installed();
    EXPECT_EQ(f.programFolder, userFolder());
    EXPECT_EQ(f.helpFolder, path("prefix/share/quillmere"));
    EXPECT_EQ(read(userFolder() + "/wordlist.txt"), "apple,banana,cherry");
    EXPECT_EQ(read(userFolder() + "/wind mill.fgr"), "23.5\r\n");
    // The help document is read where it was installed; nothing else is copied.
    EXPECT_EQ(std::distance(fs::directory_iterator(userFolder()), fs::directory_iterator()), 2);
}

TEST_F(ProgramFolderTest, TheUsersOwnFilesInThePerUserFolderAreKept)
{
    // All three are there before the first start: an edited list, a folder under a shipped file's
    // name and a design the program does not ship.
    write(userFolder() + "/wordlist.txt", "my,own,words");
    fs::create_directories(userFolder() + "/wind mill.fgr"); // whatever the user put there, even a folder
    write(userFolder() + "/castle.fgr", "1\r\n");
    const ProgramFolders f = installed();
    EXPECT_EQ(f.programFolder, userFolder());
    EXPECT_EQ(read(userFolder() + "/wordlist.txt"), "my,own,words");
    EXPECT_TRUE(fs::is_directory(userFolder() + "/wind mill.fgr"));
    EXPECT_EQ(read(userFolder() + "/castle.fgr"), "1\r\n");
    EXPECT_FALSE(fs::exists(userFolder() + "/wordlist.txt.part"));
}

TEST_F(ProgramFolderTest, ARemovedTestDesignIsCopiedAgainAtTheNextStart)
{
    installed();
    write(userFolder() + "/wordlist.txt", "edited");
    fs::remove(userFolder() + "/wind mill.fgr");
    // Each shipped file is judged by itself: the list is there and stays as edited, the design is
    // missing and is copied.
    installed();
    EXPECT_EQ(read(userFolder() + "/wordlist.txt"), "edited");
    EXPECT_EQ(read(userFolder() + "/wind mill.fgr"), "23.5\r\n");
}

TEST_F(ProgramFolderTest, WithoutAPerUserFolderTheShippedDataServeAsTheProgramFolder)
{
    // A data home that is a file cannot hold a folder; no home at all gives "".
    write(path("home/.local/share"), "not a folder");
    for (const std::string &home : {dataHomeFolder(), std::string()}) {
        const ProgramFolders f = chooseProgramFolders(path("prefix/bin"), "../share/quillmere", home);
        // Used where they lie, for the help as well, with no copies made.
        EXPECT_EQ(f.programFolder, path("prefix/share/quillmere")) << home;
        EXPECT_EQ(f.helpFolder, path("prefix/share/quillmere")) << home;
    }
}

TEST(ProgramFolderDataHome, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath)
{
    // An unset, empty or relative first value falls back to home plus /.local/share. If home is
    // unset or empty too, the result is "", which chooseProgramFolders() takes as no data home.
    const struct
    {
        const char *xdg, *home, *expected;
    } cases[] = {
        {"/data/me", "/home/me", "/data/me"},
        {"/data/me/", "/home/me", "/data/me"},
        {"", "/home/me", "/home/me/.local/share"},
        {nullptr, "/home/me", "/home/me/.local/share"},
        {"relative/share", "/home/me", "/home/me/.local/share"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    // The texts for unset values are needed because streaming a null char pointer is undefined.
    for (const auto &c : cases)
        EXPECT_EQ(dataHome(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}
