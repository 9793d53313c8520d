/*
 * Picks between a full-screen window on the primary screen and, on X11, an unmanaged one spanning
 * the virtual desktop.
 */
#include "platform/every_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void showOverEveryScreen(QWidget *window)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary) {
        window->showFullScreen();
        return;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        window->setGeometry(primary->geometry());
        window->showFullScreen();
        return;
    }
    // Changing a flag hides a window already shown, so it is done only when needed and before
    // show().
    if (!(window->windowFlags() & Qt::X11BypassWindowManagerHint))
        window->setWindowFlag(Qt::X11BypassWindowManagerHint);
    window->setGeometry(primary->virtualGeometry());
    window->show();
    window->raise();
    window->activateWindow();
    window->grabKeyboard();
}
