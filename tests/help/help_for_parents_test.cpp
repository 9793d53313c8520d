#include "platform/help/rtf_reader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

// The help and the manual page are what a parent reads: what they name must
// be what the program offers. A list added, or an option, and not told of,
// is a fault of the program as much as a wrong word on a button.
namespace {
QString shipped(const QString &name) { return QStringLiteral(QUILLMERE_DATA_DIR "/") + name; }

QString helpText(const QString &name)
{
    QTextDocument doc;
    loadRtfFile(shipped(name), &doc);
    return doc.toPlainText();
}

QString manualPage()
{
    QFile page(shipped(QStringLiteral("man/quillmere.6")));
    if (!page.open(QIODevice::ReadOnly))
        return QString();
    // The page's words without its escapes ("\-" is a "-").
    return QString::fromUtf8(page.readAll()).replace(QLatin1String("\\-"), QLatin1String("-"));
}

QStringList schoolYearListNames()
{
    QStringList names;
    for (const QString &file : QDir(shipped(QStringLiteral("lists"))).entryList({QStringLiteral("*.txt")}, QDir::Files))
        if (!file.endsWith(QLatin1String(".sentences.txt")))
            names << file.chopped(4).remove(QRegularExpression(QStringLiteral("\\.[a-z]{2,3}$"))); // "Year 3-4.en"
    return names;
}
} // namespace

TEST(HelpForParents, BothHelpsAndTheManualPageNameEverySchoolYearListAndWhereTheFilesAre)
{
    const QStringList lists = schoolYearListNames();
    ASSERT_EQ(lists.size(), 5);
    const struct
    {
        const char *document;
        QString text;
    } documents[] = {
        {"readme.rtf", helpText(QStringLiteral("readme.rtf"))},
        {"readme.de.rtf", helpText(QStringLiteral("readme.de.rtf"))},
        {"quillmere.6", manualPage()},
    };
    for (const auto &d : documents) {
        SCOPED_TRACE(d.document);
        ASSERT_GT(d.text.size(), 2000);
        for (const QString &list : lists)
            EXPECT_TRUE(d.text.contains(list)) << list.toStdString();
        for (const char *told : {".sentences.txt", ".kvtml", "/usr/share/apps/kvtml", "children/", "journal-",
                                 "quillmere/records", "/usr/share/quillmere/lists"})
            EXPECT_TRUE(d.text.contains(QLatin1String(told))) << told;
    }
}

TEST(HelpForParents, TheManualPageNamesEveryOptionAndTheSettingsFile)
{
    const QString page = manualPage();
    for (const char *named : {"--screensaver", "--window-id", "-h", "--help", "--version", "XSCREENSAVER_WINDOW",
                              "quillmere.conf", "wordlist.txt", "wind mill.fgr", "readme.rtf", "F2", "Backspace"})
        EXPECT_TRUE(page.contains(QLatin1String(named))) << named;
    // "+" undoes the presses of "-", a step at a time: it is not "fastest".
    EXPECT_FALSE(page.contains(QLatin1String("fastest")));
}
