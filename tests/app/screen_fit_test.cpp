#include "app_fixture.h"
#include "platform/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The main screen in a window smaller than its layout: at 150 % and 200 %
// of a 1280 x 800 screen (853 x 533 and 640 x 400 of its pixels), or with
// a system font twice as large, which leaves as few twips.
class ScreenFitTest : public AppTest
{
protected:
    QString wrongLetter() const { return program->quiz().missingLetterText().toLower() == "z" ? "q" : "z"; }
    void answer(Form1 *f, const QString &letter)
    {
        f->questionPanel().Text1()->setText(letter);
        f->questionPanel().Command1()->click();
    }
    // No two controls shown cover one another, and none leaves the window.
    static void expectLaidOut(Form1 *f, const char *when)
    {
        std::vector<QWidget *> shown;
        for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown.push_back(w);
        ASSERT_GT(shown.size(), 10u) << when;
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(f->rect().contains(shown[i]->geometry()))
                << when << ": " << shown[i]->objectName().toStdString() << " leaves the window";
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << when << ": " << shown[i]->objectName().toStdString() << " and "
                    << shown[j]->objectName().toStdString();
        }
    }
};
} // namespace

TEST_F(ScreenFitTest, AtOneAndAHalfAndTwiceTheSizeNothingOverlapsOrLeavesTheWindow)
{
    for (QSize size : {QSize(853, 533), QSize(640, 400)}) {
        SCOPED_TRACE(size.width());
        program = std::make_unique<Program>(services, false);
        Form1 *f = startWith("banana\nband\ncab\ndog\nbeach\nbread\ncabin\n");
        const QFont designed = f->questionPanel().Label1()->font();
        f->resize(size);
        EXPECT_GT(twipsPerPixel(f), 1440.0 / f->logicalDpiX()) << "more twips to the pixel: the layout is fitted";
        EXPECT_LT(f->questionPanel().Label1()->font().pointSizeF(), designed.pointSizeF());
        expectLaidOut(f, "a question");
        answer(f, wrongLetter());
        expectLaidOut(f, "the second hint");
        answer(f, wrongLetter());
        expectLaidOut(f, "the answer shown");
    }
}

TEST_F(ScreenFitTest, AWindowWithTheRoomOfTheLayoutKeepsItAsItIs)
{
    Form1 *f = startWith("banana\nband\ncab\ndog\nbeach\nbread\ncabin\n");
    const double tpp = 1440.0 / f->logicalDpiX();
    for (QSize size : {QSize(692, 569), QSize(1280, 800)}) {
        f->resize(size);
        EXPECT_DOUBLE_EQ(twipsPerPixel(f), tpp) << size.width();
        EXPECT_DOUBLE_EQ(f->questionPanel().Label1()->font().pointSizeF(), 27.75) << size.width();
    }
    // Small and back: every place and font as it was made.
    const QRect label2 = f->questionPanel().Label2()->geometry();
    const double wordPoints = f->questionPanel().Label2()->font().pointSizeF();
    f->resize(640, 400);
    f->resize(1280, 800);
    EXPECT_EQ(f->questionPanel().Label2()->geometry(), label2);
    EXPECT_DOUBLE_EQ(f->questionPanel().Label2()->font().pointSizeF(), wordPoints);
    EXPECT_DOUBLE_EQ(f->questionPanel().Label1()->font().pointSizeF(), 27.75);
}
