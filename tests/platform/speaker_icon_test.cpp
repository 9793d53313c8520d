/*
 * Compares speakerIcon with the media volume icon of Qt's Fusion and Windows styles, pixel by
 * pixel. Each style is checked under the theme name the fixture found, then under a small theme
 * written to the temporary directory. Theme settings are process-wide, so the fixture saves them
 * at construction and restores them after the test.
 */
#include "platform/speaker_icon.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The icon as each kind of button shows it, in every state.
void expectDrawnAlike(const QIcon &ours, const QIcon &styles)
{
    for (const int side : {16, 21, 24, 32})
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            SCOPED_TRACE(testing::Message() << side << " px, mode " << int(mode));
            // Images of different formats never compare equal, so both go to one format first.
            const QImage a = ours.pixmap(side, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage b = styles.pixmap(side, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            // Two null images would compare equal, so the comparison alone could pass with nothing
            // drawn.
            EXPECT_FALSE(a.isNull());
            EXPECT_EQ(a, b);
        }
}

class SpeakerIconTest : public TempDirTest
{
protected:
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_searchPaths);
        QIcon::setThemeName(m_theme);
        TempDirTest::TearDown();
    }
    // An icon theme of the test's own that has a speaker of its own.
    void useThemeWithASpeaker()
    {
        const QString root = QString::fromStdString(folder()) + QStringLiteral("/icons");
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/speakers/16x16/status")));
        QFile index(root + QStringLiteral("/speakers/index.theme"));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=speakers\nDirectories=16x16/status\n\n[16x16/status]\nSize=16\nType=Fixed\n");
        // Closing flushes the index to disk before Qt is told to look for the theme.
        index.close();
        QImage red(16, 16, QImage::Format_ARGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(root + QStringLiteral("/speakers/16x16/status/audio-volume-medium.png")));
        QIcon::setThemeSearchPaths({root});
        QIcon::setThemeName(QStringLiteral("speakers"));
    }

    const QStringList m_searchPaths = QIcon::themeSearchPaths();
    const QString m_theme = QIcon::themeName();
};

} // namespace

TEST_F(SpeakerIconTest, IsDrawnAsQtsOwnStylesDrawTheirSpeakerWithOrWithoutAThemeThatHasOne)
{
    for (const char *styleName : {"Fusion", "Windows"}) {
        SCOPED_TRACE(styleName);
        const std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLatin1(styleName)));
        ASSERT_TRUE(style);
        // On the second pass the theme set for the first style is still active.
        QIcon::setThemeName(m_theme);
        expectDrawnAlike(speakerIcon(*style), style->standardIcon(QStyle::SP_MediaVolume));
        useThemeWithASpeaker();
        const QIcon themed = speakerIcon(*style);
        // Without this check a theme that failed to load would go unnoticed, as the two icons
        // could still match.
        EXPECT_EQ(themed.name(), QStringLiteral("audio-volume-medium")) << "the theme's own speaker";
        expectDrawnAlike(themed, style->standardIcon(QStyle::SP_MediaVolume));
    }
}
