#include "platform/speech/speech_module.h"

#include "platform/speech/speaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <link.h>

namespace {
// Whether the file is a whole shared library of this machine's kind: every
// part the loader maps lies inside the file. The loader itself would map a
// truncated library (a download or copy cut short) and the program would
// die of a bus error at its first touch of the missing part.
bool wholeLibrary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const quint64 size = quint64(file.size());
    ElfW(Ehdr) header;
    if (file.read(reinterpret_cast<char *>(&header), sizeof header) != qint64(sizeof header))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != (sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32)
        || header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr)))
        return false;
    const auto inside = [size](quint64 offset, quint64 count, quint64 each) {
        return offset <= size && count <= (size - offset) / std::max<quint64>(each, 1);
    };
    if (!inside(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)))
        || !inside(header.e_shoff, header.e_shnum, header.e_shentsize))
        return false;
    if (!file.seek(qint64(header.e_phoff)))
        return false;
    for (int k = 0; k < header.e_phnum; ++k) {
        ElfW(Phdr) segment;
        if (file.read(reinterpret_cast<char *>(&segment), sizeof segment) != qint64(sizeof segment))
            return false;
        if (segment.p_type == PT_LOAD && !inside(segment.p_offset, segment.p_filesz, 1))
            return false;
    }
    return true;
}
} // namespace

QString speechModuleFileName() { return QStringLiteral("quillmere-speech.so"); }

QStringList speechModuleFolders(const QString &executableDir, const QString &installedFromExecutable)
{
    return {executableDir, QDir::cleanPath(QDir(executableDir).filePath(installedFromExecutable))};
}

std::unique_ptr<Speaker> loadSpeechModule(const QStringList &folders, QString &why)
{
    QString path;
    for (const QString &folder : folders) {
        const QFileInfo file(QDir(folder).filePath(speechModuleFileName()));
        if (file.isFile()) {
            path = file.filePath();
            break;
        }
    }
    if (path.isEmpty()) {
        std::fprintf(stderr, "quillmere: the speech module %s is in none of: %s\n", qPrintable(speechModuleFileName()),
                     qPrintable(folders.join(QStringLiteral(", "))));
        why = QCoreApplication::translate("SpeechModule", "Speech is not available: the program's speech module "
                                                          "is not installed.");
        return nullptr;
    }
    // Never unloaded: the speaker's code lives in it until the program ends.
    QLibrary module(path);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    const bool whole = wholeLibrary(path);
    auto make = whole ? reinterpret_cast<SpeechModuleEntry>(module.resolve(kSpeechModuleEntry)) : nullptr;
    Speaker *speaker = make ? make(kSpeechModuleInterface) : nullptr;
    if (!speaker) {
        // The details (a missing library, say) for whoever looks into it.
        std::fprintf(stderr, "quillmere: the speech module %s cannot be used: %s\n", qPrintable(path),
                     !whole                ? "it is not a whole library of this computer's kind"
                     : !module.isLoaded()  ? qPrintable(module.errorString())
                     : !make               ? "it is not the program's speech module (it has no entry)"
                                           : "it was built for another version of the program");
        why = QCoreApplication::translate("SpeechModule", "Speech is not available: the program's speech module "
                                                          "could not be loaded.");
        return nullptr;
    }
    return std::unique_ptr<Speaker>(speaker);
}
