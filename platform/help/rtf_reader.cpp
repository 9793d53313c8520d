#include "platform/help/rtf_reader.h"

#include "platform/help/rtf_parser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Help files larger than this are shown only up to here.
constexpr qint64 kMaxHelpFileBytes = 16 * 1024 * 1024;

bool looksLikeRtf(const QByteArray &data)
{
    qsizetype i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

QTextCharFormat noteFormat()
{
    QTextCharFormat format;
    format.setFontItalic(true);
    return format;
}

void showNote(QTextDocument *doc, const QString &text)
{
    doc->clear();
    QTextCursor(doc).insertText(text, noteFormat());
}

// A paragraph of its own at the end, where the document was cut.
void appendNote(QTextDocument *doc, const QString &text)
{
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(text, noteFormat());
}

// Replaces the content of doc; true when the document was cut at a limit.
bool replaceWith(const QByteArray &rtf, QTextDocument *doc)
{
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    const bool cut = rtf::parse(rtf.constData(), size_t(rtf.size()), doc);
    doc->setUndoRedoEnabled(undo);
    return cut;
}

} // namespace

bool readRtf(const QByteArray &rtf, QTextDocument *doc)
{
    if (!doc)
        return false;
    if (replaceWith(rtf, doc))
        appendNote(doc, QCoreApplication::translate("RtfReader", "The help document is too long to show all of it."));
    return looksLikeRtf(rtf);
}

void loadRtfFile(const QString &path, QTextDocument *doc)
{
    if (!doc)
        return;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists()) {
        showNote(doc, QCoreApplication::translate("RtfReader", "The help file %1 could not be found beside the program.").arg(name));
        return;
    }
    // A folder, a FIFO or a device (or a link to one) is no help file: a FIFO
    // would block the open, a device never end.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        showNote(doc, QCoreApplication::translate("RtfReader", "The help file %1 could not be read.").arg(name));
        return;
    }
    const QByteArray data = file.read(kMaxHelpFileBytes);
    if (data.isEmpty() && file.error() != QFileDevice::NoError) {
        showNote(doc, QCoreApplication::translate("RtfReader", "The help file %1 could not be read.").arg(name));
        return;
    }
    const bool tooLong = !file.atEnd();
    if (replaceWith(data, doc) || tooLong)
        appendNote(doc, QCoreApplication::translate("RtfReader", "The help file %1 is too long to show all of it.").arg(name));
}
