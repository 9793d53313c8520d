/*
 * Turns text into a form without raw tabs or line ends, and back. Reading is a single pass that
 * refuses an escape it does not know.
 */
#include "quiz/escaped_text.h"

namespace {
void appendEscapedByte(QByteArray &out, char c)
{
    // The bytes of a multi-byte UTF-8 character are 0x80 or above, so none is mistaken for these
    // four.
    switch (c) {
    case '\\': out.append("\\\\", 2); break;
    case '\t': out.append("\\t", 2); break;
    case '\n': out.append("\\n", 2); break;
    case '\r': out.append("\\r", 2); break;
    default: out.append(c);
    }
}
} // namespace

void appendEscaped(QByteArray &out, QStringView text)
{
    // Most words are plain ASCII and go straight in, without a UTF-8 copy.
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            for (char b : text.toUtf8())
                appendEscapedByte(out, b);
            return;
        }
    }
    for (QChar c : text)
        appendEscapedByte(out, char(c.unicode()));
}

std::optional<QString> unescaped(QStringView text)
{
    if (!text.contains(u'\\'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash, using up both: an escaped backslash
        // followed by t gives a backslash and a t, not a tab.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\': out += u'\\'; break;
        case u't': out += u'\t'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}
