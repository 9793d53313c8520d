/*
 * Sets the language the program speaks and finds the documents written in it. installTranslators
 * makes its locale QLocale's default, and inOwnLanguage reads that default back, so it has to run
 * first. The default changes even when no translation is found.
 */
#include "app/interface_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QList<InterfaceLanguage> interfaceLanguages()
{
    return {{QStringLiteral("de"), QStringLiteral("Deutsch")}};
}

QStringList translationFolders(const QString &programDir, const QString &sharedDataDir)
{
    return {programDir + QStringLiteral("/translations"), sharedDataDir + QStringLiteral("/translations")};
}

QString inOwnLanguage(const QString &folder, const QString &stem, const QString &suffix)
{
    // With an empty folder the path would begin with "/" and point at the root of the file system.
    if (folder.isEmpty())
        return QString();
    // Only the language part counts: "de_DE" gives "de".
    const QString language = QLocale().name().section(u'_', 0, 0);
    const QString path = QStringLiteral("%1/%2.%3.%4").arg(folder, stem, language, suffix);
    return QFileInfo(path).isFile() ? path : QString();
}

QString installTranslators(QCoreApplication &app, const QString &chosen, const QStringList &folders)
{
    const QLocale locale = chosen.isEmpty() ? QLocale::system() : QLocale(chosen);
    // Dates, numbers and the default word list follow the chosen language too.
    QLocale::setDefault(locale);
    auto *own = new QTranslator(&app);
    bool loaded = false;
    for (const QString &folder : folders) {
        // QTranslator tries "quillmere_de_DE", then "quillmere_de", for each of the locale's languages.
        if (own->load(locale, QStringLiteral("quillmere"), QStringLiteral("_"), folder)) {
            loaded = true;
            break;
        }
    }
    if (!loaded) {
        delete own;
        return QString();
    }
    app.installTranslator(own);
    // Reached only once the program's own texts are loaded, so Qt's buttons are not translated
    // beside English ones.
    auto *qt = new QTranslator(&app);
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    else
        delete qt;
    // Taken from the file that was loaded: "quillmere_de.qm" gives "de".
    return QFileInfo(own->filePath()).completeBaseName().section(QLatin1Char('_'), 1);
}
