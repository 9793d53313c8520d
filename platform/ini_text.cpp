/*
 * Converts between INI text in the manner of QSettings and a flat map whose keys read group/key.
 * Reading goes line by line, remembers the current group and skips what it cannot read instead of
 * failing as a whole; writing gathers the keys by group and puts those without a group first. Keys
 * and values have separate spellings, each with its own decoder and encoder, so a change on one
 * side needs a matching change on the other. [General] stands for keys without a group, and
 * [%General] for a group that really bears that name.
 */
#include "platform/ini_text.h"

#include <QStringDecoder>

namespace {

const QString kGeneral = QStringLiteral("General");
// A group that is truly named General, as QSettings spells it.
const QString kLiteralGeneral = QStringLiteral("%General");

bool isHexDigit(char16_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a character that isHexDigit accepts. Setting bit 0x20 folds upper case to lower: 'B'
// (0x42) becomes 'b' (0x62), which gives 11.
int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// A key as the file spells it: %XX and %UXXXX for what is not plain, '\'
// between subkeys. False when it cannot be read.
bool decodeKey(const QString &spelled, QString &key)
{
    // Bytes are gathered first and decoded together at the end, because one character may be
    // spread over several escapes: %C3%A9 is a single é.
    QByteArray utf8;
    for (qsizetype k = 0; k < spelled.size(); ++k) {
        const QChar c = spelled[k];
        // A '%' without two hex digits or a full %U escape after it stays an ordinary character,
        // whereas %U with a bad digit among its four makes the whole key unreadable.
        if (c == u'%' && k + 2 < spelled.size() && isHexDigit(spelled[k + 1].unicode()) &&
            isHexDigit(spelled[k + 2].unicode())) {
            utf8 += char(hexValue(spelled[k + 1].unicode()) * 16 + hexValue(spelled[k + 2].unicode()));
            k += 2;
        } else if (c == u'%' && k + 5 < spelled.size() && spelled[k + 1] == u'U') {
            char16_t u = 0;
            for (int d = 2; d <= 5; ++d) {
                if (!isHexDigit(spelled[k + d].unicode()))
                    return false;
                u = char16_t(u * 16 + hexValue(spelled[k + d].unicode()));
            }
            utf8 += QString(QChar(u)).toUtf8();
            k += 5;
        } else {
            utf8 += QString(c == u'\\' ? QChar(u'/') : c).toUtf8();
        }
    }
    // A byte-order mark is a file's, not a key's: one in a key is kept.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    key = decode(utf8);
    // Empty parts are refused because '/' joins group and key in the map; a stray slash would blur
    // where one ends.
    return !decode.hasError() && !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') &&
           !key.contains(QStringLiteral("//"));
}

QByteArray encodeKey(const QString &key)
{
    QByteArray out;
    for (const char byte : key.toUtf8()) {
        const auto u = static_cast<unsigned char>(byte);
        // Works on UTF-8 bytes, so é is written as %C3%A9. '%' is not plain either and becomes
        // %25, which keeps a literal one from being read back as an escape.
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           u == '_' || u == '-' || u == '.';
        if (plain)
            out += byte;
        else if (u == '/')
            out += '\\';
        else
            out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

// A value as the file spells it: quotes around parts, '\' escapes. False for
// what is no plain text value (a list, a typed value QSettings would write
// as "@Variant(...)").
bool unescapeValue(const QString &spelled, QString &value)
{
    value.clear();
    bool quoted = false;
    for (qsizetype k = 0; k < spelled.size(); ++k) {
        const char16_t c = spelled[k].unicode();
        // Quotes only switch the mode and are never part of the value; inside them a comma is
        // text, outside it marks a list.
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            return false;
        } else if (c == '\\' && k + 1 < spelled.size()) {
            const char16_t e = spelled[++k].unicode();
            switch (e) {
            case 'a': value += u'\a'; break;
            case 'b': value += u'\b'; break;
            case 'f': value += u'\f'; break;
            case 'n': value += u'\n'; break;
            case 'r': value += u'\r'; break;
            case 't': value += u'\t'; break;
            case 'v': value += u'\v'; break;
            case 'x': {
                // Takes as many hex digits as follow, keeping the low 16 bits, which is why
                // escapeValue must guard a digit that comes after such an escape.
                char16_t u = 0;
                while (k + 1 < spelled.size() && isHexDigit(spelled[k + 1].unicode()))
                    u = char16_t(u * 16 + hexValue(spelled[++k].unicode()));
                value += QChar(u);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    // Octal, at most three digits: \101 gives 1, then 8, then 65, the letter A.
                    char16_t u = char16_t(e - '0');
                    for (int d = 0; d < 2 && k + 1 < spelled.size() && spelled[k + 1] >= u'0' && spelled[k + 1] <= u'7';
                         ++d)
                        u = char16_t(u * 8 + (spelled[++k].unicode() - '0'));
                    value += QChar(u);
                } else {
                    value += QChar(e); // \" \\ \; and the like: the character itself
                }
            }
        } else if (c != '\\') {
            value += QChar(c);
        }
    }
    // A \x escape can name half of a pair of UTF-16 units alone: no text.
    if (!value.isValidUtf16())
        return false;
    // A single leading '@' introduces a typed value; a doubled one stands for a literal '@', so
    // one is dropped.
    if (value.startsWith(u'@')) {
        if (!value.startsWith(QStringLiteral("@@")))
            return false;
        value.remove(0, 1);
    }
    return true;
}

QByteArray escapeValue(const QString &value)
{
    QByteArray out;
    // Doubled so that unescapeValue does not take the text for a typed value.
    if (value.startsWith(u'@'))
        out += '@';
    bool needsQuotes = false;
    bool hexMayFollow = false; // a digit after \x.. would be read as part of it
    for (qsizetype k = 0; k < value.size(); ++k) {
        const QChar qc = value[k];
        const char16_t c = qc.unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // The flag stays set after this escape, so a whole run of hex digits is escaped: U+0001
        // followed by "ab" becomes \x1\x61\x62, and the first other character ends the run.
        if (hexMayFollow && isHexDigit(c)) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        hexMayFollow = false;
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x" + QByteArray::number(c, 16);
                hexMayFollow = true;
            } else if (qc.isHighSurrogate() && k + 1 < value.size() && value[k + 1].isLowSurrogate()) {
                // A character beyond the first 65536 is two units: written alone,
                // each would become a '?'.
                out += value.mid(k, 2).toUtf8();
                ++k;
            } else {
                out += QString(qc).toUtf8();
            }
        }
    }
    // readIniText trims the value before unescaping it, so spaces at either end survive only
    // inside quotes.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' '))
        out = '"' + out + '"';
    return out;
}

bool holdsControlCharacters(const QString &line)
{
    for (const QChar c : line)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f)
            return true;
    return false;
}

} // namespace

QMap<QString, QString> readIniText(const QByteArray &bytes)
{
    QMap<QString, QString> values;
    QString section;
    bool sectionReadable = true;
    for (QByteArray raw : bytes.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A fresh decoder for each line confines an encoding error to the line that has it, and
        // drops a byte-order mark at the start of the text.
        QStringDecoder decode(QStringDecoder::Utf8);
        const QString line = QString(decode(raw)).trimmed();
        const bool unreadable = decode.hasError() || holdsControlCharacters(line);
        if (line.startsWith(u'[') || (unreadable && raw.trimmed().startsWith('['))) {
            // The keys under a group that cannot be read are not another group's.
            const QString spelled = line.mid(1, line.size() - 2).trimmed();
            sectionReadable = !unreadable && line.endsWith(u']');
            // decodeKey would leave "%General" as it stands, since "Ge" is not a pair of hex
            // digits, so both spellings are settled before it is called.
            if (sectionReadable && (spelled == kGeneral || spelled == kLiteralGeneral))
                section = spelled == kGeneral ? QString() : kGeneral;
            else
                sectionReadable = sectionReadable && decodeKey(spelled, section);
            continue;
        }
        if (unreadable || line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        QString key, value;
        // A failed decodeKey may have left something in section, but sectionReadable keeps it from
        // being used. A line with no '=' or with nothing before it is skipped too.
        if (!sectionReadable || equals <= 0 || !decodeKey(line.left(equals).trimmed(), key) ||
            !unescapeValue(line.mid(equals + 1).trimmed(), value))
            continue;
        // With duplicate keys the last line wins.
        values.insert(section.isEmpty() ? key : section + u'/' + key, value);
    }
    return values;
}

QByteArray iniText(const QMap<QString, QString> &values)
{
    // Group by the part before the first '/'; top-level keys come first.
    QMap<QString, QByteArray> sections;
    QByteArray general;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Only the first '/' separates the group: "a/b/c" goes under [a] as b\c, and readIniText
        // joins it back to the same key.
        const qsizetype slash = it.key().indexOf(u'/');
        const QByteArray line = encodeKey(slash < 0 ? it.key() : it.key().mid(slash + 1)) + '=' +
                                escapeValue(it.value()) + '\n';
        if (slash < 0)
            general += line;
        else
            sections[it.key().left(slash)] += line;
    }
    QByteArray out;
    if (!general.isEmpty())
        out += "[General]\n" + general;
    // QMap iterates in key order, so equal maps give identical bytes.
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        // Written plainly, a group named General would be read back as keys without a group.
        const QByteArray name = it.key() == kGeneral ? kLiteralGeneral.toLatin1() : encodeKey(it.key());
        out += '[' + name + "]\n" + it.value();
    }
    return out;
}
