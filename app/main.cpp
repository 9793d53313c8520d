#include "app/program.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program ends itself (Quit, Exit, Esc); hiding a window never does.
    app.setQuitOnLastWindowClosed(false);

    SystemClock clock;
    Random random;
    QtDialogs dialogs;
    ProcessEnder ender;
    Services services{clock, random, dialogs, ender, processPendingEvents, waitForEvents,
                      QDir::cleanPath(QCoreApplication::applicationDirPath())};
    Program program(services);
    program.showIntro();
    return app.exec();
}
