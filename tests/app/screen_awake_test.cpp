#include "app_fixture.h"
#include "platform/screen_awake.h"

namespace {
// Records what the windows say, and what the screen would be: awake or not.
class FakeScreenAwake : public ScreenAwake
{
public:
    void watchingStarted() override { awake = true; ++starts; }
    void watchingStopped() override { awake = false; }
    bool awake = false;
    int starts = 0;
};

class WatchingTest : public AppTest
{
protected:
    WatchingTest() { services.screenAwake = &screen; }
    FakeScreenAwake screen;
};
} // namespace

TEST_F(WatchingTest, ScreenStaysAwakeWhileDesignsAreWatchedAndNotAtAQuestion)
{
    program->showIntro()->Command1->click();
    Form1 *f = program->existingMainScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(screen.awake) << "a question waits: the screen may sleep";

    // Design-only mode: awake during the design, and again asleep-able at the
    // "Just do the next design!" button once the design is ended.
    bool awakeDuringDesign = false;
    duringYield.push_back([&] {
        awakeDuringDesign = screen.awake;
        f->designView().design.starttime = 0; // long enough ago for Space to end it
        typeKey(f, Qt::Key_Space, QStringLiteral(" "));
    });
    typeKey(f, Qt::Key_Asterisk, QStringLiteral("*"));
    buttonNamed(f, "Command6")->click();
    EXPECT_TRUE(awakeDuringDesign);
    EXPECT_FALSE(screen.awake);
}

TEST_F(WatchingTest, AutoCycleKeepsTheScreenAwakeButScreenSaverModeDoesNot)
{
    program->showIntro()->Command1->click();
    Form1 *f = program->existingMainScreen();
    ASSERT_NE(f, nullptr);
    // A rewarded design; C makes designs follow one another, which keeps the
    // screen awake from the next design on; Q then makes them a screen
    // saver, which must let the desktop's own screen saver do its work.
    std::vector<bool> seen;
    eachYield = [&] {
        if (!seen.empty() && seen.back() == screen.awake)
            return;
        seen.push_back(screen.awake);
        if (seen.size() == 1)
            typeKey(f, Qt::Key_C, QStringLiteral("c"));
        else if (seen.size() == 2)
            typeKey(f, Qt::Key_Q, QStringLiteral("q"));
        if (seen.size() < 3) {
            f->designView().design.starttime = 0; // over time: the next design starts now
        } else {
            f->designView().setAutocycle(false);
            f->designView().endDesign();
        }
    };
    f->designView().drawNewDesign();
    eachYield = nullptr;
    EXPECT_EQ(seen, std::vector<bool>({false, true, false}));
    EXPECT_TRUE(f->state().screensavermode());
}
