/*
 * Chooses the folder a file dialog opens in and remembers the last one used, under a single
 * settings key.
 */
#include "app/dialog_folder.h"

#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString dialogFolder(const QString &lastUsed, const QString &documents, const QString &home)
{
    // A remembered folder may be gone by now, so each candidate is checked on disk; home is
    // returned unchecked.
    for (const QString &folder : {lastUsed, documents})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return home;
}

namespace {
const QString kLastFolder = QStringLiteral("dialogs/lastFolder");
}

QString dialogFolder(const Settings &settings)
{
    return dialogFolder(settings.value(kLastFolder), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                        QDir::homePath());
}

void rememberDialogFolder(Settings &settings, const QString &chosenFile)
{
    // An empty name, as from a cancelled dialog, keeps the remembered folder.
    if (chosenFile.isEmpty())
        return;
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (folder != settings.value(kLastFolder))
        settings.setValue(kLastFolder, folder);
}
