/*
 * Checks how command-line words and an environment string become a screen-saver choice, a window
 * id or an error text. The table tests call parseLaunchOptions directly and hand it the variable's
 * value as an argument, so the environment the tests run in plays no part. The two tests that run
 * the program through a shell judge it by its output and exit status, so the binary must already
 * be built under QUILLMERE_BIN_DIR.
 */
#include "app/launch_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

TEST(LaunchOptions, ScreenSaverTakesItsWindowFromTheOptionOrTheDaemonsVariable)
{
    struct Case
    {
        std::vector<std::string> args;
        // nullptr stands for a variable that is not set and "" for one set to nothing; with
        // --screensaver both leave windowId at 0 without an error.
        const char *environment;
        bool screenSaver;
        std::uint32_t windowId;
    } cases[] = {
        {{}, nullptr, false, 0},
        {{}, "0x2a00007", false, 0}, // the variable alone starts no screen saver
        {{"--screensaver"}, nullptr, true, 0},
        {{"--screensaver"}, "", true, 0},
        {{"--screensaver", "--window-id", "0x2a00007"}, nullptr, true, 0x2a00007},
        {{"--window-id=4194311", "--screensaver"}, nullptr, true, 4194311},
        {{"--screensaver"}, "0x2a00007", true, 0x2a00007},
        {{"--screensaver", "--window-id", "77"}, "0x2a00007", true, 77}, // the option wins
    };
    for (const Case &c : cases) {
        const LaunchOptions o = parseLaunchOptions(c.args, c.environment);
        EXPECT_EQ(o.error, "") << c.args.size();
        EXPECT_EQ(o.screenSaver, c.screenSaver) << c.args.size();
        EXPECT_EQ(o.windowId, c.windowId) << c.args.size();
    }
}

TEST(LaunchOptions, BadWindowIdsAndUnknownOptionsAreRefusedWithAMessage)
{
    struct Case
    {
        std::vector<std::string> args;
        const char *environment;
        // A piece of the message, not the whole of it. The row with 0x1ffffffff needs 33 bits, one
        // more than windowId holds, so it must be refused and not cut down to 0xffffffff. Where
        // two options are unknown, the first is the one named: --bogus, not -x.
        const char *says;
    } cases[] = {
        {{"--screensaver", "--window-id", "abc"}, nullptr, "\"abc\" is not an X window id"},
        {{"--screensaver", "--window-id", "0"}, nullptr, "not an X window id"},
        {{"--screensaver", "--window-id", "-5"}, nullptr, "not an X window id"},
        {{"--screensaver", "--window-id", "12abc"}, nullptr, "not an X window id"},
        {{"--screensaver", "--window-id", "0x1ffffffff"}, nullptr, "not an X window id"},
        {{"--screensaver", "--window-id="}, nullptr, "not an X window id"},
        {{"--screensaver"}, "junk", "\"junk\" is not an X window id"},
        {{"--screensaver", "--window-id"}, nullptr, "needs the id"},
        {{"--window-id", "0x2a00007"}, nullptr, "give --screensaver too"},
        {{"--fullscreen"}, nullptr, "unknown option \"--fullscreen\""},
        {{"-version"}, nullptr, "unknown option \"-version\""},
        {{"--screensaver=yes"}, nullptr, "unknown option \"--screensaver=yes\""},
        {{"--help", "extra"}, nullptr, "unknown option \"extra\""},
        {{"--screensaver", "--window-id", "5", "--bogus", "-x"}, nullptr, "unknown option \"--bogus\""},
        {{"-hx"}, nullptr, "unknown option \"-hx\""},
    };
    for (const Case &c : cases) {
        const LaunchOptions o = parseLaunchOptions(c.args, c.environment);
        // An accepted command line fails here too, since an empty error contains none of these
        // texts.
        EXPECT_NE(o.error.find(c.says), std::string::npos) << o.error;
    }
}

TEST(LaunchOptions, TheProgramRefusesABadWindowIdWithExitStatusTwo)
{
    // popen pipes standard output alone, so 2>&1 is needed to catch a message sent to standard
    // error. The quotes keep a directory with spaces in one word.
    const std::string command = std::string("'") + QUILLMERE_BIN_DIR +
                                "/quillmere' --screensaver --window-id nonsense 2>&1";
    FILE *out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char buffer[256];
    // Read to the end before pclose: closing the pipe early could kill the program by a signal
    // while it still writes, and WIFEXITED would then be false.
    while (std::fgets(buffer, sizeof buffer, out))
        said += buffer;
    const int status = ::pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(said.find("\"nonsense\" is not an X window id"), std::string::npos) << said;
}

TEST(LaunchOptions, VersionIsAnsweredBeforeAnyWindowOpens)
{
    EXPECT_TRUE(parseLaunchOptions({"--version"}, nullptr).version);
    // No display is needed: the answer comes before the toolkit starts.
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '") +
                                QUILLMERE_BIN_DIR + "/quillmere' --version 2>&1";
    FILE *out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        said += buffer;
    const int status = ::pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // rfind from position 0 can match only at the start, so the version line must come before all
    // other output, warnings on standard error included.
    EXPECT_EQ(said.rfind(std::string("quillmere ") + QUILLMERE_VERSION + "\n", 0), 0u) << said;
    EXPECT_NE(said.find("GPL-3.0-or-later"), std::string::npos) << said;
}
