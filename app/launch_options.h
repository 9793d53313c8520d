#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the command line asks for. Without options the program opens its
// introduction screen. As a screen saver it draws auto-cycled designs: full
// screen with --screensaver alone, or inside a window the screen-saver daemon
// made, named by --window-id or by the XSCREENSAVER_WINDOW variable the
// daemon sets.
struct LaunchOptions
{
    bool screenSaver = false;
    std::uint32_t windowId = 0; // 0: full screen
    bool help = false;
    bool version = false;
    // Not empty: the command line cannot be followed; say this and exit with status 2.
    std::string error;
};

// `args` without the program's name; `environmentWindow` is the value of
// XSCREENSAVER_WINDOW, or null when it is not set.
LaunchOptions parseLaunchOptions(const std::vector<std::string> &args, const char *environmentWindow);

// The text of --help.
std::string launchUsage();
// The text of --version.
std::string launchVersion();
