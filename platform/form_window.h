#pragma once
#include "platform/image_surface.h"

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
    std::unique_ptr<ImageSurface> m_surface;
};

// The character code of a key press as the program's key handlers see it:
// the typed character, or 8, 13, 27 for Backspace, Enter and Esc; 0 for keys
// that type nothing.
int characterCode(const QKeyEvent *event);
