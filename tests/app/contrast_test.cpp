#include "app/colour_scheme.h"
#include "app/options_window.h"
#include "app/progress_window.h"
#include "app_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <cmath>

namespace {
// Contrast measured on the windows as drawn (grabbed), in both colour
// schemes: every text against what is behind it, every control's face
// against the window around it, every focus mark against both.

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How often each colour occurs in a part of an image.
QHash<QRgb, int> colours(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> count;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[image.pixel(x, y) | 0xff000000];
    return count;
}
QRgb commonest(const QHash<QRgb, int> &count)
{
    QRgb best = 0;
    int most = -1;
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() > most)
            best = it.key(), most = it.value();
    return best;
}
// The text's colour: of the colours drawn a few times at least (not the
// blend at a letter's edge), the one that stands out most from the back.
QRgb inkOn(const QHash<QRgb, int> &count, QRgb back)
{
    QRgb ink = back;
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() >= 4 && contrast(it.key(), back) > contrast(ink, back))
            ink = it.key();
    return ink;
}

QString nameOf(QWidget *w) { return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(); }

class ContrastTest : public AppTest
{
protected:
    // The program's windows, each shown: the introduction screen, the
    // main screen on a question, Options and Progress.
    std::vector<QWidget *> windows()
    {
        Form2 *intro = program->showIntro();
        Form1 *f = startWith("banana\nband\ncab\ndog\nbeach\nbread\ncabin\n");
        OptionsWindow *options = program->showOptions(program->showIntro());
        ProgressWindow *progress = program->showProgress(options);
        f->show();
        return {intro, f, options, progress};
    }
    static bool shows(QWidget *w) { return w->isVisible() && w->isEnabled() && w->width() > 4 && w->height() > 4; }
    static QString textOf(QWidget *w)
    {
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            return b->text();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        return QString();
    }
    static QRect inWindow(QWidget *w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }
};
} // namespace

// In high contrast every text stands out 4.5:1 and every control's face
// 3:1 from the window around it; as designed, the table of what they are
// is printed (the designed colours are the program's own).
TEST_F(ContrastTest, EveryTextAndControlEdgeInHighContrastMeetsItsRatio)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "high contrast" : "as designed");
        program = std::make_unique<Program>(services, false);
        program->colours().setHighContrast(high);
        for (QWidget *window : windows()) {
            const QImage image = window->grab().toImage();
            for (QWidget *w : window->findChildren<QWidget *>()) {
                if (!shows(w) || w->window() != window)
                    continue;
                const QRect r = inWindow(w);
                const QString text = textOf(w);
                if (!text.trimmed().isEmpty() && (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w))) {
                    const QHash<QRgb, int> count = colours(image, r);
                    const QRgb back = commonest(count);
                    const double ratio = contrast(inkOn(count, back), back);
                    if (high)
                        EXPECT_GE(ratio, 4.5) << nameOf(window).toStdString() << " " << nameOf(w).toStdString()
                                              << " \"" << text.left(30).toStdString() << "\"";
                    else
                        std::printf("as designed: %-12s %-20s %5.2f:1 \"%s\"\n", qPrintable(nameOf(window)),
                                    qPrintable(nameOf(w)), ratio, qPrintable(text.left(30)));
                }
                const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
                                     qobject_cast<QComboBox *>(w);
                // Check boxes and radio buttons: their box is their edge.
                auto *button = qobject_cast<QAbstractButton *>(w);
                if (control && high && !(button && button->isCheckable())) {
                    // The face against a ring just outside the control.
                    const QRgb face = commonest(colours(image, r.adjusted(3, 3, -3, -3)));
                    QHash<QRgb, int> around = colours(image, QRect(r.left() - 3, r.top() - 3, r.width() + 6, 2));
                    around.insert(colours(image, QRect(r.left() - 3, r.bottom() + 2, r.width() + 6, 2)));
                    const QRgb outside = commonest(around);
                    EXPECT_GE(contrast(face, outside), 3.0)
                        << nameOf(window).toStdString() << " " << nameOf(w).toStdString();
                }
            }
        }
    }
}

// In both schemes the control that has the focus shows it: a mark at
// least 2 pixels wide, 3:1 against the control's face and the window.
TEST_F(ContrastTest, EveryFocusMarkIsTwoPixelsWideAndStandsOutThreeToOne)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "high contrast" : "as designed");
        program = std::make_unique<Program>(services, false);
        program->colours().setHighContrast(high);
        const QRgb mark = ColourScheme::focusMark(high).rgb();
        for (QWidget *window : windows()) {
            QList<QWidget *> focusable;
            for (QWidget *w : window->findChildren<QWidget *>())
                if (shows(w) && w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
                    focusable << w;
            ASSERT_FALSE(focusable.isEmpty()) << nameOf(window).toStdString();
            QApplication::setActiveWindow(window);
            for (QWidget *w : focusable) {
                const std::string what = nameOf(window).toStdString() + " " + nameOf(w).toStdString();
                QWidget *other = focusable.front() == w ? focusable.back() : focusable.front();
                other->setFocus();
                const QImage before = window->grab().toImage();
                w->setFocus();
                ASSERT_TRUE(w->hasFocus()) << what;
                const QImage after = window->grab().toImage();
                const QRect r = inWindow(w);
                // The mark: the colour the focus brought, drawn whole pixels.
                int marked = 0;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        marked += before.pixel(x, y) != after.pixel(x, y) && (after.pixel(x, y) | 0xff000000) == (mark | 0xff000000);
                EXPECT_GT(marked, 0) << what << ": no mark in the focus colour";
                // At least 2 pixels wide where it crosses the middle row.
                const int y = r.center().y();
                int widest = 0;
                for (int x = r.left(), run = 0; x <= r.right(); ++x) {
                    run = (after.pixel(x, y) | 0xff000000) == (mark | 0xff000000) ? run + 1 : 0;
                    widest = std::max(widest, run);
                }
                const int x = r.center().x();
                for (int yy = r.top(), run = 0; yy <= r.bottom(); ++yy) {
                    run = (after.pixel(x, yy) | 0xff000000) == (mark | 0xff000000) ? run + 1 : 0;
                    widest = std::max(widest, run);
                }
                EXPECT_GE(widest, 2) << what;
                const QRgb face = commonest(colours(before, r.adjusted(3, 3, -3, -3)));
                const QRgb outside = commonest(colours(before, QRect(r.left() - 3, r.top() - 3, r.width() + 6, 2)));
                EXPECT_GE(contrast(mark, face), 3.0) << what;
                EXPECT_GE(contrast(mark, outside), 3.0) << what;
            }
        }
    }
}

// The answer box shows its letter whole, descender and all, clear of its
// frame, in both schemes, whether open for typing or greyed after a miss.
TEST_F(ContrastTest, TheAnswerBoxShowsItsLetterWholeInsideItsFrame)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "high contrast" : "as designed");
        program = std::make_unique<Program>(services, false);
        program->colours().setHighContrast(high);
        Form1 *f = startWith("banana\nband\ncab\ndog\nbeach\nbread\ncabin\n");
        QLineEdit *box = f->questionPanel().Text1();
        box->clearFocus();
        // Inside the frame and the focus mark over it, with a pixel to spare.
        const int edge = FocusMarkStyle::kMarkWidth + 1;
        const QRect inside = box->rect().adjusted(edge, edge, -edge, -edge);
        for (bool enabled : {true, false}) {
            box->setEnabled(enabled);
            for (const QString &letter : {QStringLiteral("q"), QStringLiteral("z"), QStringLiteral("x"),
                                          QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("j"),
                                          QStringLiteral("w"), QStringLiteral("\u00fc")}) {
                box->clear();
                const QImage empty = box->grab().toImage();
                box->setText(letter);
                const QImage shown = box->grab().toImage();
                QRect ink;
                for (int y = 0; y < shown.height(); ++y)
                    for (int x = 0; x < shown.width(); ++x)
                        if (shown.pixel(x, y) != empty.pixel(x, y))
                            ink |= QRect(x, y, 1, 1);
                const QRect glyph = QFontMetrics(box->font()).tightBoundingRect(letter);
                const std::string what = letter.toStdString() + (enabled ? " open" : " greyed");
                EXPECT_GE(ink.height(), glyph.height() - 1) << what;
                EXPECT_GE(ink.width(), glyph.width() - 1) << what;
                EXPECT_TRUE(inside.contains(ink)) << what << ": ink " << ink.left() << "," << ink.top() << " to "
                                                  << ink.right() << "," << ink.bottom() << " in a " << box->width()
                                                  << "x" << box->height() << " box";
            }
        }
    }
}

// In high contrast a greyed control still shows what it is: the speaker's
// icon on a greyed speaker button stands out 3:1 from the button's face.
TEST_F(ContrastTest, AGreyedSpeakerButtonInHighContrastStillShowsItsIcon)
{
    program = std::make_unique<Program>(services, false);
    program->colours().setHighContrast(true);
    Form1 *f = startWith("banana\nband\ncab\ndog\nbeach\nbread\ncabin\n");
    QPushButton *speaker = buttonNamed(f, "hearButton");
    ASSERT_NE(speaker, nullptr);
    speaker->show();
    speaker->setEnabled(false);
    const QImage image = speaker->grab().toImage();
    const QHash<QRgb, int> count = colours(image, image.rect().adjusted(3, 3, -3, -3));
    const QRgb face = commonest(count);
    EXPECT_GE(contrast(inkOn(count, face), face), 3.0);
}

// A button a window's layout sizes keeps room either side of its caption,
// as the main screen's buttons have it, in any language.
TEST_F(ContrastTest, LaidOutButtonsKeepRoomAroundTheirCaptions)
{
    program = std::make_unique<Program>(services, false);
    const std::vector<QWidget *> shown = windows();
    for (QWidget *window : {shown[2], shown[3]}) {
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            const QFontMetrics metrics(button->font());
            const int caption = metrics.horizontalAdvance(QString(button->text()).remove(u'&'));
            EXPECT_GE(button->width() - caption, 2 * metrics.averageCharWidth())
                << nameOf(window).toStdString() << " \"" << button->text().toStdString() << "\"";
        }
    }
}
