#include "support/run_tests.h"

#include <QApplication>
#include <gtest/gtest.h>

// The offscreen platform on a screen scaled to two device pixels per logical
// pixel, as QT_SCALE_FACTOR=2 does for a 4K monitor.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return runTests();
}
