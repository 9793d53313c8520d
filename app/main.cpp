#include "app/program.h"
#include "platform/core/clock.h"
#include "platform/core/program_folder.h"
#include "platform/core/random.h"

#include <QApplication>
#include <QDir>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program ends itself (Quit, Exit, Esc); hiding a window never does.
    app.setQuitOnLastWindowClosed(false);

    const ProgramFolders folders =
        chooseProgramFolders(QDir::cleanPath(QCoreApplication::applicationDirPath()).toStdString(),
                             QUILLMERE_SHARED_DATA, dataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));

    SystemClock clock;
    Random random;
    QtDialogs dialogs;
    ProcessEnder ender;
    Services services{clock,
                      random,
                      dialogs,
                      ender,
                      processPendingEvents,
                      waitForEvents,
                      QString::fromStdString(folders.programFolder),
                      QString::fromStdString(folders.helpFolder)};
    services.waitAtMost = waitForEventsAtMost;
    Program program(services);
    program.showIntro();
    return app.exec();
}
