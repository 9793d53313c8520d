#include "app/accessibility.h"
#include "app/interface_language.h"
#include "app/launch_options.h"
#include "app/program.h"
#include "app/visible_texts.h"
#include "platform/core/clock.h"
#include "platform/core/program_folder.h"
#include "platform/core/random.h"
#include "platform/speech/on_demand_speaker.h"
#include "platform/speech/speech_module.h"
#include "platform/settings.h"
#include "platform/desktop_identity.h"
#include "platform/screen_awake.h"
#include "platform/session_bus.h"
#include "platform/single_instance.h"
#include "platform/wake_ups.h"

#include <QApplication>
#include <QDir>
#include <QPixmapCache>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

constexpr int kDrawnControlsCacheKiB = 64;

const char *const kNoDisplay = "Quillmere needs a graphical desktop: no display was found.\n";

bool named(const char *variable)
{
    const char *value = std::getenv(variable);
    return value && *value;
}

// While the application connects to the display: a display that is named but
// cannot be reached ends the program with the same words, not with an abort.
// Other messages are written as Qt writes them.
void noDisplayHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs(kNoDisplay, stderr);
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char **argv)
{
    const LaunchOptions options =
        parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("XSCREENSAVER_WINDOW"));
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s\n", options.error.c_str());
        return 2;
    }
    if (options.help) {
        // In the language the windows would speak; no display is needed for it.
        QCoreApplication text(argc, argv);
        const QString exeDir = QCoreApplication::applicationDirPath();
        installTranslators(text, Settings(Settings::defaultPath()).interfaceLanguage(),
                           translationFolders(exeDir, QDir(exeDir).filePath(QStringLiteral(QUILLMERE_SHARED_DATA))));
        std::fputs(QCoreApplication::translate("LaunchOptions", launchUsage().c_str()).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(launchVersion().c_str(), stdout);
        return 0;
    }

    // One malloc arena for the whole program: its few helper threads (the
    // display connection's reader) allocate little, and an arena of their
    // own each would cost resident memory for nothing.
    ::mallopt(M_ARENA_MAX, 1);
    // A platform named outright (offscreen, for one) is Qt's to find.
    if (!named("QT_QPA_PLATFORM") && !named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("WAYLAND_SOCKET")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // One program, one window: started while it runs in this session, the
    // program brings the running one to the front and ends, before it
    // connects to the display. The screen savers run alongside.
    std::unique_ptr<SingleInstance> oneWindow;
    if (options.windowId == 0 && !options.screenSaver) {
        oneWindow = std::make_unique<SingleInstance>(SingleInstance::sessionFromEnvironment());
        if (oneWindow->role() == SingleInstance::Role::Asked)
            return 0;
    }
    // The first control given its text connects Qt's accessibility bridge to
    // the session bus, before the first window is shown: where there is no
    // bus and none can be started, it is known at once, without a fork.
    skipSessionBusSearchInVain();
    qInstallMessageHandler(noDisplayHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    // Qt keeps the pictures of drawn controls (a button's face at each size
    // and state) up to 10 MB, for the whole run; the program's few controls
    // draw again at once, so little is kept.
    QPixmapCache::setCacheLimit(kDrawnControlsCacheKiB);
    // The program ends itself (Quit, Exit, Esc); hiding a window never does.
    app.setQuitOnLastWindowClosed(false);
    setDesktopIdentity(app, QStringLiteral(QUILLMERE_VERSION));
    installAccessibility();

    const ProgramFolders folders =
        chooseProgramFolders(QDir::cleanPath(QCoreApplication::applicationDirPath()).toStdString(),
                             QUILLMERE_SHARED_DATA, dataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));

    SystemClock clock;
    Random random;
    QtDialogs dialogs;
    EventLoopEnder ender;
    QtWakeUps wakeUps;
    Services services{clock,
                      random,
                      dialogs,
                      ender,
                      wakeUps,
                      QString::fromStdString(folders.programFolder),
                      QString::fromStdString(folders.helpFolder)};
    services.workSeconds = [&clock] { return clock.workSeconds(); };
    Settings settings(Settings::defaultPath());
    const QString exeDir = QCoreApplication::applicationDirPath();
    installTranslators(app, settings.interfaceLanguage(),
                       translationFolders(exeDir, QDir(exeDir).filePath(QStringLiteral(QUILLMERE_SHARED_DATA))));
    const std::unique_ptr<VisibleTextsFile> visibleTextsFile = VisibleTextsFile::fromEnvironment(app);
    // Speech: nothing of it is loaded here. Its module (with espeak-ng and
    // libpulse) is opened, and the voice and the sound server looked for,
    // when words are first to be said or the Options window lists the voices.
    const QStringList speechFolders = speechModuleFolders(exeDir, QStringLiteral(QUILLMERE_SPEECH_MODULE));
    OnDemandSpeaker speaker([speechFolders](QString &why) { return loadSpeechModule(speechFolders, why); });
    services.settings = &settings;
    services.speaker = &speaker;
    // The records of answers are the user's own, wherever the program runs from.
    const std::string home = dataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!home.empty())
        services.recordFolder = QString::fromStdString(home) + QStringLiteral("/quillmere/records");
    // Without a home folder nothing can be kept between runs, and nothing
    // is written at the root of the file system instead.
    services.keepsBetweenRuns = !home.empty() && !Settings::defaultPath().isEmpty();
    DbusScreenAwake screenAwake;
    services.screenAwake = &screenAwake;
    Program program(services);
    // Ending leaves app.exec() below; nothing draws once end() has been asked.
    ender.beforeLeaving = [&program] { program.stopDrawing(); };
    if (options.windowId != 0) {
        if (!program.startScreenSaverIn(options.windowId))
            return 2;
    } else if (options.screenSaver) {
        program.startScreenSaver();
    } else {
        program.showIntro();
        QObject::connect(oneWindow.get(), &SingleInstance::frontRequested, [&program] { program.comeToFront(); });
        oneWindow->listen();
    }
    const int status = app.exec();
    // Its socket goes while the toolkit still runs.
    oneWindow.reset();
    return status;
}
