/*
 * Starts the program three times in one test: with all in order, without a home folder, and with
 * settings that are a symbolic link. After two settings are changed, the messages must number none
 * or one, and that one must hold the case's reason. The cases share the fixture's settings and
 * services, so their order matters.
 */
#include "app_fixture.h"

#include <QFile>
#include <filesystem>
#include <fstream>

namespace {
class NotKeptTest : public AppTest
{
protected:
    void showIntroAndItsList()
    {
        program->showIntro();
        // Stops after 100 rounds, so a list that is never read fails the test's assertion instead
        // of hanging it.
        for (int k = 0; k < 100 && !program->quiz().startingListRead; ++k)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};
} // namespace

// What keeps the settings or the answers from lasting past this run is told
// once, over the introduction screen; the program works on all the same.
TEST_F(NotKeptTest, WhatCannotBeKeptAfterTheRunIsToldOnceOverTheIntroduction)
{
    const std::string folder = QFileInfo(settings.path()).absolutePath().toStdString();
    const std::string bashrc = folder + "/bashrc";
    // Copied before any case runs: the second replaces the settings, and the third needs this path
    // again.
    const QString conf = settings.path();
    const struct
    {
        const char *what;
        std::function<void()> arrange;
        QString told; // a part of the one message; "" for none
    } cases[] = {
        {"all is well", [] {}, QString()},
        {"no home folder",
         [this] {
             settings = Settings();
             services.keepsBetweenRuns = false;
         },
         QStringLiteral("there is no home folder (HOME is not set)")},
        {"settings that are a link to another file",
         [&] {
             std::ofstream(bashrc) << "umask 022\n";
             // create_symlink throws if something already exists at the path.
             std::filesystem::remove(conf.toStdString());
             std::filesystem::create_symlink(bashrc, conf.toStdString());
             // Undoes the second case, leaving the link as the one thing to tell.
             services.keepsBetweenRuns = true;
             settings = Settings(conf);
         },
         QStringLiteral("it is a link to somewhere else")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        program = std::make_unique<Program>(services, false);
        dialogs.messages.clear();
        showIntroAndItsList();
        ASSERT_TRUE(program->quiz().startingListRead);
        // Two changes, yet still at most one message.
        program->settings().setReadAloud(true);
        program->settings().setBringBackMissed(true);
        EXPECT_TRUE(program->settings().readAloud()) << "kept for the run";
        if (c.told.isEmpty()) {
            EXPECT_EQ(dialogs.messages, QStringList());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join(u'|').toStdString();
            EXPECT_TRUE(dialogs.messages[0].contains(c.told)) << dialogs.messages[0].toStdString();
        }
    }
    // A write that followed the link would have altered this text.
    std::ifstream in(bashrc);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "umask 022\n");
}
