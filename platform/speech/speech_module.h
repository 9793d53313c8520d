#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class Speaker;

// Speech lives in a module of its own (quillmere-speech.so, with espeak-ng
// and libpulse), opened the first time speech is needed: a program that is
// never asked to speak never loads those libraries, and starts and stays
// smaller for it.

// The module's file name.
QString speechModuleFileName();

// The folders to look for the module in, in order: beside the executable
// (the build folder, a program folder), then where it is installed
// (`installedFromExecutable` is relative to the executable's folder).
QStringList speechModuleFolders(const QString &executableDir, const QString &installedFromExecutable);

// The speaker the first module found makes; null, with the reason in `why`
// (a sentence for the speaker button's tooltip), when there is none, it
// cannot be loaded (a library it needs is missing, a damaged file), or it
// is not the module of this build of the program. The details (the file,
// the loader's words) go to standard error.
std::unique_ptr<Speaker> loadSpeechModule(const QStringList &folders, QString &why);

// What the module exports: `kSpeechModuleEntry`, a function that takes the
// version of the interface the program was built with and returns a new
// speaker, or null when the versions differ. The version changes with any
// change to class Speaker.
extern "C" {
using SpeechModuleEntry = Speaker *(*)(int interfaceVersion);
}
constexpr const char *kSpeechModuleEntry = "quillmere_make_speaker";
constexpr int kSpeechModuleInterface = 1;
