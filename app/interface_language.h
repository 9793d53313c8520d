#pragma once
#include <QString>
#include <QStringList>

class QCoreApplication;

// The languages the program's texts are translated into, besides English.
struct InterfaceLanguage
{
    QString code; // "de"
    QString name; // the language's own name: "Deutsch"
};
QList<InterfaceLanguage> interfaceLanguages();

// Where the program's translations lie: "translations" beside the executable
// when it runs from its build folder, else in the shared data folder.
QStringList translationFolders(const QString &programDir, const QString &sharedDataDir);

// `folder/stem.<language>.suffix` ("readme.de.rtf") for the language the
// program speaks, when that file exists; otherwise "".
QString inOwnLanguage(const QString &folder, const QString &stem, const QString &suffix);

// Installs the translators for `chosen` (a code from interfaceLanguages();
// "" follows the system's locale): the program's own texts and Qt's (the
// buttons of message boxes and file dialogs). English needs none. Returns
// the language whose translation was loaded, "" for English.
QString installTranslators(QCoreApplication &app, const QString &chosen, const QStringList &folders);
