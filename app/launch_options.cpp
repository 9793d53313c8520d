/*
 * Turns the command line, and a window id from the environment, into a LaunchOptions, and holds
 * the help and version texts. parseLaunchOptions walks the arguments once and leaves until
 * afterwards what depends on several of them. A failure comes back as text in `error`; fields set
 * before it keep their values, so `error` has to be looked at first.
 */
#include "app/launch_options.h"

#include <QtGlobal>
#include <cerrno>
#include <cstdlib>

namespace {

// An X window id: decimal or 0x hexadecimal, above 0, at most 32 bits (X
// itself uses 29).
bool parseWindowId(const std::string &text, std::uint32_t &id)
{
    // strtoull would accept a sign, and negate a "-" number in unsigned arithmetic.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    // strtoull reports overflow through errno but does not clear it on success, so an old error
    // would look like a new one.
    errno = 0;
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    // `end` must have reached the end of the text: "12ab" stops at "a" and is refused. `id` is
    // untouched on failure.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value == 0 || value > 0xffffffffULL)
        return false;
    id = std::uint32_t(value);
    return true;
}

std::string badWindowId(const std::string &text)
{
    return "quillmere: \"" + text + "\" is not an X window id (a number such as 0x2a00007 is needed)";
}

} // namespace

LaunchOptions parseLaunchOptions(const std::vector<std::string> &args, const char *environmentWindow)
{
    LaunchOptions o;
    std::string windowText;
    bool windowGiven = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &a = args[k];
        if (a == "--screensaver") {
            o.screenSaver = true;
        } else if (a == "--window-id" || a.rfind("--window-id=", 0) == 0) {
            // Kept apart from the text, so "--window-id=" with nothing after it still counts as
            // given and is refused as a bad id, instead of giving way to the environment.
            windowGiven = true;
            if (a == "--window-id") {
                if (k + 1 == args.size()) {
                    o.error = "quillmere: --window-id needs the id of an X window";
                    return o;
                }
                // Takes the next argument whatever it looks like, and steps past it so that the
                // loop does not read it as an option.
                windowText = args[++k];
            } else {
                windowText = a.substr(std::string("--window-id=").size());
            }
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            o.error = "quillmere: unknown option \"" + a + "\" (try --help)";
            return o;
        }
    }
    // Tested after the loop, so --screensaver may also follow --window-id.
    if (windowGiven && !o.screenSaver) {
        o.error = "quillmere: --window-id is for the screen saver: give --screensaver too";
        return o;
    }
    // The command line wins over the environment, and an empty variable counts as none.
    if (o.screenSaver && !windowGiven && environmentWindow && *environmentWindow) {
        windowGiven = true;
        windowText = environmentWindow;
    }
    if (windowGiven && !parseWindowId(windowText, o.windowId))
        o.error = badWindowId(windowText);
    return o;
}

std::string launchUsage()
{
    // The English source text; main() shows its translation.
    return QT_TRANSLATE_NOOP("LaunchOptions",
                             "Usage: quillmere [--screensaver [--window-id ID]] | --help | --version\n"
                             "\n"
                             "Without options Quillmere opens its introduction screen.\n"
                             "  --screensaver      draw designs one after another, full screen, until a key\n"
                             "                     or a movement of the mouse ends it\n"
                             "  --window-id ID     draw them inside the X window ID instead (as a module of\n"
                             "                     a screen-saver daemon, which also names it in the\n"
                             "                     XSCREENSAVER_WINDOW variable); ends on SIGTERM or when\n"
                             "                     that window is destroyed\n"
                             "  --help             show this text\n"
                             "  --version          show the version\n");
}

std::string launchVersion()
{
    // The macro has to be a string literal, since it is joined to its neighbours at compile time.
    return "quillmere " QUILLMERE_VERSION "\n"
           "Copyright (C) The Quillmere developers\n"
           "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
