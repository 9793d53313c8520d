#pragma once
#include "designs/design_state.h"
#include "designs/history.h"
#include "designs/renderer.h"

#include <QCursor>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class Clock;
class DrawingLoop;
class FormWindow;
class QLabel;
class QWidget;
class Random;
class WakeUps;

// The main screen's designs: their parameters and the flags that steer
// drawing, the renderer that draws them on the window from the event loop,
// the history of the last designs, the "Paused" and notice marks over them,
// and what the design keys do. The marks are the window's own controls.
class DesignView : public QObject
{
    Q_OBJECT
public:
    // workSeconds: the program's processor time, for the drawing budget
    // (empty on a fake clock).
    DesignView(FormWindow &window, Random &random, const Clock &clock, WakeUps &wakeUps,
               std::function<double()> workSeconds);
    ~DesignView() override;

    // The marks go over every other control of the window, so they are made
    // after them.
    void createMarks();

    // The designs: parameters, and the flags that steer drawing.
    DesignState design;
    Renderer &renderer() { return *m_renderer; }
    DrawingLoop &drawingLoop() { return *m_drawing; }

    // The last designs drawn, for stepping back (B, b, Backspace, Left).
    DesignHistory history;

    // pausedMark: "Paused", over the design, never drawn into it.
    QLabel *pausedMark() const { return m_pausedMark; }
    // noticeMark: a short line under it that says what a key did (C, Q), for two seconds.
    QLabel *noticeMark() const { return m_noticeMark; }
    bool isMark(const QWidget *w) const;

    // Sets `paused`; the "Paused" mark shows while it is true.
    void setPaused(bool paused);
    void showNotice(const QString &text);
    // At the top right, clear of the buttons and the panel at the top left.
    void placeMarks();
    // A design has the window: of the controls only the marks that have
    // something to say stay.
    void showMarksOverDesign();

    // 0 the default pointer, 99 the invisible one shown while a design draws.
    void setMousePointer(int pointer);

    // The renderer: draws designs from the event loop until one is stopped
    // (auto-cycle: until auto-cycling stops). A design under way is dropped
    // and the new one begins; it has drawn to its first yield when this
    // returns. What follows a design's end runs when the drawing finishes.
    void dographics();
    // Nothing more is drawn.
    void stopDrawing();
    // After a key or a mouse move: a sleeping design looks again at what it waits for.
    void wake();

    // The design keys. Steps back to the previous design of the history and
    // draws it, or, when there is none, ends the design (designLeft).
    // designOnlyButtonShowing: "Just do the next design!" is on screen.
    void GoBackOneDesign(bool designOnlyButtonShowing);
    // The current design again from its start, once there is one.
    bool canRepeat() const;
    void repeatDesign();
    // Slower and faster by a step that shows: a pass a quarter longer or shorter.
    void slower();
    void faster();

signals:
    // A design begins and takes the window.
    void designEntered();
    // A design has been recorded in the history.
    void designRecorded();
    // The drawing ran to its end (a design stopped, or the speed test done).
    void drawingFinished();
    // A design key ended the design with no other to show: the next resting screen is wanted.
    void designLeft();

private:
    FormWindow &m_window;
    QLabel *m_pausedMark = nullptr;
    QLabel *m_noticeMark = nullptr;
    QTimer m_noticeTimer;
    QCursor m_invisibleCursor;
    std::unique_ptr<Renderer> m_renderer;
    // The drawing's stack goes before the renderer it runs in.
    std::unique_ptr<DrawingLoop> m_drawing;
};
