/*
 * Turns the typed arguments and the daemon's window variable into one LaunchOptions, or into one
 * line that says why they cannot be followed. Qt's parser reads the arguments first; then the
 * original list is searched for the argument to blame, and only a command line that passes both
 * has its options copied out. The window id comes last, from the option or else from the variable.
 * Nothing is printed here: main() shows the error or the texts for help and version.
 */
#include "app/launch_options.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// An X window id: decimal or 0x hexadecimal, above 0, at most 32 bits (X
// itself uses 29).
bool parseWindowId(const std::string &text, std::uint32_t &id)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    // A successful strtoull leaves errno as it was, so an old error would make a good number look
    // out of range.
    errno = 0;
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    // `end` must have reached the end of the text: "12abc" stops at the "a" and is refused. Both
    // 0x2a00007 and 44040199 pass and give the same id.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value == 0 || value > 0xffffffffULL)
        return false;
    // Written only after every check, so a refused text leaves the caller's id untouched, at 0 in
    // a new LaunchOptions.
    id = std::uint32_t(value);
    return true;
}

std::string badWindowId(const std::string &text)
{
    return "quillmere: \"" + text + "\" is not an X window id (a number such as 0x2a00007 is needed)";
}

// The first argument, as it was typed, that the parser did not take: one
// that holds an option it does not know ("--fullscreen", "-version", whose
// letters are options of one letter), a value given to an option that takes
// none ("--screensaver=yes"), or a word that is no option at all. Empty when
// every argument was taken.
QString firstRefused(const QCommandLineParser &parser, const QStringList &arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    const QStringList words = parser.positionalArguments();
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        const QString &a = arguments[k];
        if (a == QLatin1String("--"))
            break;
        // Without this, "--window-id --a=b" would be reported as an unknown option and not as a
        // bad window id.
        if (arguments[k - 1] == QLatin1String("--window-id"))
            continue; // its value, whatever it looks like
        const bool isLong = a.startsWith(QLatin1String("--"));
        const QString name = isLong ? a.mid(2).section(u'=', 0, 0) : QString();
        // "--screensaver=yes" has a known name, so it is the "=" that refuses it; "--window-id=5"
        // passes, as that option takes a value.
        if (isLong && (unknown.contains(name) || (a.contains(u'=') && name != QLatin1String("window-id"))))
            return a;
        if (!isLong && a.startsWith(u'-') && a.size() > 1 &&
            std::any_of(unknown.begin(), unknown.end(), [&a](const QString &n) { return n.size() == 1 && a.contains(n); }))
            return a;
        if (!a.startsWith(u'-') && words.contains(a))
            return a;
    }
    // Reached with words left when they follow "--", where the loop stops, or for a lone "-",
    // which no test above takes.
    return words.isEmpty() ? QString() : words.first();
}

} // namespace

LaunchOptions parseLaunchOptions(const std::vector<std::string> &args, const char *environmentWindow)
{
    const QCommandLineOption screenSaver(QStringLiteral("screensaver"));
    const QCommandLineOption windowId(QStringLiteral("window-id"), QString(), QStringLiteral("ID"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    QCommandLineParser parser;
    parser.addOptions({screenSaver, windowId, help, version});
    // The parser takes the first entry for the program's name and skips it, as does the loop in
    // firstRefused.
    QStringList arguments{QStringLiteral("quillmere")};
    for (const std::string &a : args)
        arguments << QString::fromLocal8Bit(a.c_str());

    LaunchOptions o;
    const bool parsed = parser.parse(arguments);
    // Looked at before `parsed`, which is false for unknown options too, so that the message can
    // quote the argument.
    const QString unknown = firstRefused(parser, arguments);
    if (!unknown.isEmpty()) {
        o.error = "quillmere: unknown option \"" + unknown.toStdString() + "\" (try --help)";
        return o;
    }
    if (!parsed) {
        // Nothing refused outright: the window id's value is missing.
        o.error = "quillmere: --window-id needs the id of an X window";
        return o;
    }
    o.screenSaver = parser.isSet(screenSaver);
    o.help = parser.isSet(help);
    o.version = parser.isSet(version);
    bool windowGiven = parser.isSet(windowId);
    std::string windowText = parser.value(windowId).toStdString();
    // Tested before the variable is read: an inherited variable without --screensaver is ignored,
    // not an error.
    if (windowGiven && !o.screenSaver) {
        o.error = "quillmere: --window-id is for the screen saver: give --screensaver too";
        return o;
    }
    // A typed id wins over the variable, and an empty variable counts as unset, which leaves
    // windowId 0 for full screen.
    if (o.screenSaver && !windowGiven && environmentWindow && *environmentWindow) {
        windowGiven = true;
        windowText = environmentWindow;
    }
    if (windowGiven && !parseWindowId(windowText, o.windowId))
        o.error = badWindowId(windowText);
    return o;
}

// The macro only marks the text for translation and returns it unchanged. main() looks it up by
// this context and the whole text, so any edit here needs the same edit in the translations.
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
    // The version is joined to its neighbours at compile time, so the macro must be a string
    // literal.
    return "quillmere " QUILLMERE_VERSION "\n"
           "Copyright (C) The Quillmere developers\n"
           "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}
