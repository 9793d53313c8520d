#pragma once
#include "designs/renderer.h"
#include "platform/form_window.h"

#include <memory>

struct Services;
class X11WindowWatch;
class QWindow;
class DrawingLoop;

// The screen-saver module: random designs one after another, inside a window
// that a screen-saver daemon made and names by its id. It draws with the same
// renderer, run loop and pacing as the main screen, but has no controls and
// no quiz; the daemon handles the keyboard and the mouse and ends it with
// SIGTERM, or by destroying its window, which ends the program too.
class ScreenSaverWindow : public FormWindow
{
    Q_OBJECT
public:
    // `host` is the daemon's window, of X id `hostId`; this window fills it
    // and follows its size, drawing the design afresh around the new centre.
    ScreenSaverWindow(Services &services, QWindow *host, unsigned long hostId);
    ~ScreenSaverWindow() override;

    // The speed test (on the test design, none of it shown), then designs
    // changing every 90 seconds until the process ends. Returns at once: the
    // drawing goes on from the event loop.
    void run();
    // The program ends: nothing more is drawn.
    void stopDrawing();

    DesignState design;
    Renderer &renderer() { return *m_renderer; }

protected:
    bool keyPreview(QKeyEvent *) override { return false; }

private:
    void followHost(QSize devicePixels);
    void cycleDesigns();

    Services &m_services;
    QWindow *m_host;
    unsigned long m_hostId;
    X11WindowWatch *m_watch = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    DrawingLoop *m_drawing = nullptr;
};
