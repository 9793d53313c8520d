#pragma once
#include <QColor>
#include <QObject>
#include <QProxyStyle>

class QWidget;

// The focus mark of every control: a solid frame at least 2 pixels wide,
// drawn over the style's own faint one, in a colour that stands out at
// least 3:1 from both the control's face and the window behind it.
class FocusMarkStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void setMarkColour(const QColor &colour) { m_mark = colour; }
    void setHighContrast(bool on) { m_high = on; }
    QColor markColour() const { return m_mark; }
    static constexpr int kMarkWidth = 2;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    // A table's frame is as wide as its mark.
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // A push button's caption keeps room on either side.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    // In high contrast a greyed icon stays dark enough to see on its face.
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const override;

private:
    void drawMark(const QRect &rect, QPainter *painter) const;
    QColor m_mark;
    bool m_high = false;
};

// The program's colours: as its windows were designed (light text on a
// mid blue), or high contrast (white text on black, at least 4.5:1 for
// every text and 3:1 for every control's edge and focus mark). One object
// for the program's run; the choice is made in Options and kept in the
// settings. In high contrast every widget that appears, or is given the
// designed colours again, takes the high-contrast ones; the designed ones
// come back when the choice is undone.
class ColourScheme : public QObject
{
    Q_OBJECT
public:
    // Installs the focus mark's style on the application.
    explicit ColourScheme(bool highContrast, QObject *parent = nullptr);
    ~ColourScheme() override;

    bool highContrast() const { return m_high; }
    void setHighContrast(bool on);

    // The focus mark's colour in each scheme: a deep blue against the
    // designed blue and the controls' light faces; against black and
    // white faces, an orange.
    static QColor focusMark(bool highContrast);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(QWidget *widget);
    void restore(QWidget *widget);

    bool m_high = false;
    FocusMarkStyle *m_style = nullptr;
};
