/*
 * Follows the program's icon from picture bytes to the screen: drawIconPicture turns SVG text into
 * a square image, or a null one when the text is of no use, and setDesktopIdentity gives the
 * application an icon only once a window has been painted. The last test works on settings the
 * whole process shares, so it saves the name and version first and puts them back at the end.
 */
#include "platform/desktop_identity.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DesktopIdentity, BuiltInIconIsTheTileOfTheShippedPicture)
{
    QFile file(QStringLiteral(QUILLMERE_DATA_DIR "/desktop/io.github.quillmere.Quillmere.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    for (const int side : {16, 48, 256}) {
        const QImage icon = drawIconPicture(svg, side);
        ASSERT_EQ(icon.size(), QSize(side, side));
        // Rounded corners stay clear; the tile's green shows beside its edge.
        EXPECT_LT(qAlpha(icon.pixel(0, 0)), 128) << side;
        // One sixteenth of the way down the middle: (8, 1) at 16 pixels, (128, 16) at 256.
        EXPECT_EQ(icon.pixelColor(side / 2, side / 16).rgb(), QColor(0x60, 0xb3, 0x88).rgb()) << side;
    }
    // The ellipses are drawn over the tile.
    const QImage big = drawIconPicture(svg, 256);
    // Every fourth pixel each way makes 64 x 64 = 4096 samples. Only fully opaque ones count, so
    // clear corners and half-clear edges cannot pass for ellipses.
    int notTile = 0;
    for (int y = 0; y < 256; y += 4)
        for (int x = 0; x < 256; x += 4)
            notTile += qAlpha(big.pixel(x, y)) == 255 && big.pixelColor(x, y).rgb() != QColor(0x60, 0xb3, 0x88).rgb();
    EXPECT_GT(notTile, 100);
}

TEST(DesktopIdentity, APictureThatCannotBeReadGivesNoIcon)
{
    for (const char *svg : {"", "not xml", "<svg viewBox=\"0 0 0 10\"/>", "<rect width=\"5\"/>",
                            "<svg viewBox=\"0 0 10 10\"><rect", "<svg viewBox=\"0 0 10\"/>"})
        EXPECT_TRUE(drawIconPicture(QByteArray(svg), 32).isNull()) << svg;
}

TEST(DesktopIdentity, ProgramIconIsNeverEmpty)
{
    EXPECT_FALSE(programIcon().pixmap(32).isNull());
    EXPECT_EQ(desktopId(), "io.github.quillmere.Quillmere");
}

TEST(DesktopIdentity, TheIconComesOnceTheFirstWindowHasBeenPainted)
{
    auto &app = *qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    // Starts without an icon, so one set earlier cannot upset the check for none below.
    QGuiApplication::setWindowIcon(QIcon());
    setDesktopIdentity(app, QStringLiteral("9.9"));
    QCoreApplication::processEvents();
    // Nothing painted yet: the introduction screen does not wait for the icon.
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull());
    {
        QWidget window;
        window.resize(60, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.repaint();
        QCoreApplication::processEvents();
        EXPECT_FALSE(QGuiApplication::windowIcon().pixmap(32).isNull());
        // Equal cache keys show that the window uses the application's icon itself, not another
        // that looks like it.
        EXPECT_EQ(window.windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    }
    QGuiApplication::setWindowIcon(QIcon());
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
}
