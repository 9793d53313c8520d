#pragma once
#include "platform/core/clock.h"
#include "platform/dirty_tiles.h"
#include "platform/image_surface.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QKeyEvent;

// A window with a drawing surface that keeps what was drawn until Cls, and
// key preview: every key press inside the window reaches keyPreview() first
// and then goes on to the control that has the focus.
class FormWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FormWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    Surface &surface() { return *m_surface; }
    // The backing image, at the screen's device pixels.
    const QImage &image() const { return m_surface->image(); }
    double twipsPerPixel() const { return m_surface->twipsPerPixel(); }

    // The window's background colour: the window is cleared to it.
    void setBackColor(Rgb colour);

    // The clock that times the repaints (the program's own, so tests can
    // move it); a clock of the system until one is given.
    void setFrameClock(const Clock &clock) { m_clock = &clock; }
    // Windows repaints of what was drawn: how many so far (for tests and
    // benchmarks), and whether something drawn waits for the next one.
    int drawingRepaints() const { return m_drawingRepaints; }
    bool repaintPending() const { return !m_dirty.isEmpty(); }
    // Something is about to sleep (a design between its passes): what was
    // drawn is repainted now if a display frame has passed since the last
    // repaint, so that the drawing and its repaint share one wake-up.
    void presentDrawn();
    // While the drawing is not shown, the window shows its background colour
    // alone and the drawing goes on off the screen (the start-up speed test
    // is counted, not watched). Showing it again clears the window first, so
    // nothing drawn meanwhile ever reaches the screen (nor counts as seen
    // by the surface's watcher).
    void setDrawingShown(bool shown);
    bool drawingShown() const { return m_drawingShown; }

protected:
    // Call once the child controls exist: they all pass their keys here first.
    void installKeyPreview();
    // Return true to swallow the key (nothing here does: keys go on).
    virtual bool keyPreview(QKeyEvent *event) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followDevicePixelRatio();
    void setPaletteColour(Rgb colour);
    // What the surface drew is repainted at most once per display frame,
    // all of it at once: each stroke repainted (and sent to the display
    // server) on its own would cost both a core when a design draws fast.
    void scheduleRepaint();
    void repaintDrawn();

    std::unique_ptr<ImageSurface> m_surface;
    SystemClock m_systemClock;
    const Clock *m_clock = &m_systemClock;
    DirtyTiles m_dirty;
    QTimer m_repaintTimer;
    double m_lastRepaint = -1e9; // Clock::now() seconds
    int m_drawingRepaints = 0;
    bool m_drawingShown = true;
    Rgb m_hiddenBack; // what the window shows while the drawing is not shown
};

// The character code of a key press as the program's key handlers see it:
// the typed character, or 8, 13, 27 for Backspace, Enter and Esc; 0 for keys
// that type nothing.
int characterCode(const QKeyEvent *event);
