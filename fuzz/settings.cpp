// The settings file as the program reads it at start (Settings, with the
// program's own INI reader behind it): whatever the file holds, the settings
// read are ones the program can use, what is read is written so that it
// reads back the same, and a change written to the file reads back as it was
// written, with the other settings kept.
#include "platform/ini_text.h"
#include "platform/settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // In memory where the system has a place for it: the target writes a file a run.
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isDir()
                                    ? QStringLiteral("/dev/shm/quillmere-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    static int run = 0;
    // A new name each time: QSettings keeps what it read of a file by name.
    const QString path = folder.filePath(QStringLiteral("quillmere-%1.conf").arg(++run));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QMap<QString, QString> values = readIniText(bytes);
    if (readIniText(iniText(values)) != values)
        __builtin_trap();
    {
        Settings read(path);
        if (read.voiceLanguage().size() > 32)
            __builtin_trap(); // no voice has a code that long
        if (read.stored()) {
            read.setReadAloud(!read.readAloud());
            const Settings back(path);
            if (back.readAloud() != read.readAloud() || back.voiceLanguage() != read.voiceLanguage() ||
                back.wordList() != read.wordList() || back.bringBackMissed() != read.bringBackMissed())
                __builtin_trap();
        }
    }
    QFile::remove(path);
    return 0;
}
