// The help-document reader: RTF into the QTextDocument that the help window
// shows, then laid out as the window would, since the layout is where an
// oversized document used to hang. Runs on Qt's offscreen platform.
#include "platform/help/rtf_reader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTextDocument doc;
    doc.setTextWidth(400);
    readRtf(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), &doc);
    (void)doc.documentLayout()->documentSize();
    return 0;
}
