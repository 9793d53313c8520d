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

// The main screen's designs: their parameters, the renderer that draws them
// on the window from the event loop (and holds the flags that steer the
// drawing), the history of the last designs, the "Paused" and notice marks
// over them, and what the design keys do. The marks are the window's own
// controls.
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

    // The designs' parameters.
    DesignState design;
    Renderer &renderer() { return *m_renderer; }
    const Renderer &renderer() const { return *m_renderer; }
    DrawingLoop &drawingLoop() { return *m_drawing; }

    // The last designs drawn, for stepping back (B, b, Backspace, Left).
    DesignHistory history;

    // pausedMark: "Paused", over the design, never drawn into it.
    QLabel *pausedMark() const { return m_pausedMark; }
    // noticeMark: a short line under it that says what a key did (C, Q), for two seconds.
    QLabel *noticeMark() const { return m_noticeMark; }
    bool isMark(const QWidget *w) const;

    // Pauses or goes on with the design; the "Paused" mark shows while it is paused.
    void setPaused(bool paused);
    // The renderer's flags, as the keys and the screens ask them.
    bool doingdesign() const { return m_renderer->doingdesign(); }
    bool paused() const { return m_renderer->paused(); }
    bool autocycle() const { return m_renderer->autocycle(); }
    bool testingMachineSpeed() const { return m_renderer->testingMachineSpeed(); }
    // The drawing that ended last was the start-up speed test.
    bool speedTestEnded() const { return m_renderer->speedTestEnded(); }
    double timeperdesign() const { return m_renderer->timeperdesign(); }
    // The design stops at its next check (doingdesign false).
    void endDesign() { m_renderer->endDesign(); }
    // Designs follow one another (C, Q), or not (K, the mouse), each for `timeperdesign` seconds.
    void setAutocycle(bool on) { m_renderer->setAutocycle(on); }
    void setTimePerDesign(double seconds) { m_renderer->setTimePerDesign(seconds); }
    void showNotice(const QString &text);
    // At the top right, clear of the buttons and the panel at the top left.
    void placeMarks();
    // A design has the window: of the controls only the marks that have
    // something to say stay.
    void showMarksOverDesign();

    // 0 the default pointer, 99 the invisible one shown while a design draws.
    void setMousePointer(int pointer);

    // Draws what `request` asks from the event loop until a design is
    // stopped (auto-cycle: until auto-cycling stops). A design under way is
    // dropped and the new one begins; it has drawn its first turn when this
    // returns. What follows a design's end runs when the drawing finishes.
    void draw(const DesignRequest &request);
    // A new random design, and the parameters as they stand (a design file
    // just loaded), each with the cycling as it is.
    void drawNewDesign();
    void drawLoadedDesign();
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
