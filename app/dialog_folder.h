#pragma once
#include <QString>

class Settings;

// The folder a file dialog opens in: the one used last, when it still is a
// folder; else the user's documents folder (XDG's, "Documents" or its name
// in the user's language), when there is one; else the home folder.
QString dialogFolder(const QString &lastUsed, const QString &documents, const QString &home);
QString dialogFolder(const Settings &settings);

// Keeps the folder of a file chosen in a dialog for the next dialog.
void rememberDialogFolder(Settings &settings, const QString &chosenFile);
