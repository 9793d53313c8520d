#include "support/run_tests.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Test programs that touch Qt run on the offscreen platform: no display needed.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return runTests();
}
