/*
 * Reads RTF bytes in one pass and writes formatted text into a QTextDocument. The main loop splits
 * the data into braces, control sequences and text, while a stack of group states says what the
 * current text is for and how it looks. Bytes become UTF-16 through the encoding of the current
 * font and gather in a run, which is inserted when its format changes or the paragraph ends.
 * Control words only mark encoding and format as out of date; the next character works them out.
 * Text and lines are counted against a size budget, and reaching a limit ends the reading.
 */
#include "platform/help/rtf_parser.h"

#include "platform/help/rtf_code_pages.h"
#include "platform/help/rtf_keywords.h"
#include "platform/help/rtf_reader.h"
#include "platform/help/rtf_size_budget.h"

#include <QColor>
#include <QFont>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

namespace {

// Real documents nest a few dozen groups at most; the stack holds the state
// outside every group too.
constexpr size_t kMaxKeptStates = size_t(kRtfKeptGroupDepth) + 1;
// Limits that keep hostile numbers harmless.
constexpr int kMaxTwips = 31680;    // 22 inches, the largest page a word processor offers
constexpr int kMaxHalfPoints = 3276; // 1638 pt
constexpr int kMaxFallbackBytes = 64;
constexpr int kMaxFontNameChars = 256;
// The longest word in the keyword table has 18 letters, so a run of letters longer than this
// cannot match and is not looked up.
constexpr int kMaxControlWordLetters = 32;
// Bounds the format cache for documents that keep inventing new formats.
constexpr size_t kMaxCachedFormats = 4096;
// Real documents use a few dozen fonts and colours; more are ignored.
constexpr size_t kMaxTableEntries = 4096;

// ---------------------------------------------------------------- state

enum class Dest : uint8_t { Text, Skip, FontTable, ColorTable };

// Character properties as the control words give them, before fonts and colours are looked up.
// They are the key of the format cache, so a new field must go into operator== as well: refresh()
// would otherwise miss the change, and format() could return the format of other text.
struct CharProps
{
    int font = -1;       // font table number
    int halfPoints = 24; // \fs: 12 pt unless told
    int fg = -1;         // colour table index, -1 for the automatic colour
    int bg = -1;
    int8_t vertical = 0; // 1 superscript, -1 subscript
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;

    bool operator==(const CharProps &o) const
    {
        return font == o.font && halfPoints == o.halfPoints && fg == o.fg && bg == o.bg
            && vertical == o.vertical && bold == o.bold && italic == o.italic
            && underline == o.underline && strike == o.strike && hidden == o.hidden;
    }
    bool operator!=(const CharProps &o) const { return !(*this == o); }
};

struct CharPropsHash
{
    size_t operator()(const CharProps &p) const
    {
        // A font or colour of -1 wraps to a large unsigned value, which is well defined. vertical
        // + 1 gives 0 to 2 and takes the two lowest bits, with the flags above them. Different
        // properties may share a hash; operator== tells them apart.
        size_t h = size_t(p.font) * 31 + size_t(p.halfPoints);
        h = h * 131 + size_t(p.fg);
        h = h * 131 + size_t(p.bg);
        return h * 64 + size_t((p.vertical + 1) | p.bold << 2 | p.italic << 3 | p.underline << 4
                               | p.strike << 5 | p.hidden << 6);
    }
};

// Paragraph properties, which reach the document only when a paragraph or the data ends. The
// comparison lets setBlockProps() leave alone a block that has them already. first is relative to
// left and negative for a hanging indent.
struct ParaProps
{
    Qt::Alignment align = Qt::AlignLeft;
    int left = 0; // all in twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;

    bool operator==(const ParaProps &o) const
    {
        return align == o.align && left == o.left && right == o.right && first == o.first
            && before == o.before && after == o.after;
    }
};

// What a group inherits and gives back: an opening brace copies all of it, and a closing brace
// returns to the copy underneath. Anything that a closing brace must undo belongs here and not in
// the parser's own fields.
struct Group
{
    CharProps ch;
    ParaProps para;
    Dest dest = Dest::Text;
    int uc = 1; // bytes of fallback text after each \u
};

// One font table entry. A symbol kind other than None sends the font's bytes through symbolGlyph()
// and keeps its name out of the format, since the text is ordinary Unicode by then.
struct FontInfo
{
    QString name;
    int codePage = 0; // 0: the document's
    SymbolFont symbol = SymbolFont::None;
    QFont::StyleHint hint = QFont::AnyStyle;
};

// ---------------------------------------------------------------- tokens

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// The -1 lets the \' escape tell a byte that is no hex digit from the digit 0.
int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ---------------------------------------------------------------- the parser

class RtfParser
{
public:
    RtfParser(QTextDocument *doc, const Limits &limits) : m_budget(limits), m_cursor(doc)
    {
        // The first state stands for everything outside the braces. popGroup() never removes it,
        // so cur() has an element to return at all times.
        m_stack.reserve(64);
        m_stack.emplace_back();
    }

    // True when the document was cut at one of the limits.
    bool parse(const char *data, size_t size)
    {
        // The pointers go straight into the caller's data, which must stay in place during the
        // call and needs no terminating zero. Bytes are read as unsigned so that 0x80 and above
        // can index the tables.
        m_p = reinterpret_cast<const unsigned char *>(data);
        m_end = m_p + size;
        if (size >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF)
            m_p += 3; // a UTF-8 byte order mark some editors put in front
        // The edit block joins the many insertions into one operation, so the document does not
        // have to be laid out after each of them.
        m_cursor.beginEditBlock();
        while (m_p < m_end) {
            const unsigned char c = *m_p++;
            switch (c) {
            case '{':
                flushBytes();
                pushGroup();
                break;
            case '}':
                flushBytes();
                popGroup();
                break;
            case '\\':
                controlSequence();
                break;
            // Line breaks in the source are no text; paragraphs end with \par. Waiting multi-byte
            // bytes are not flushed here, so a double-byte character split over two lines still
            // comes together.
            case '\r':
            case '\n':
                break;
            default:
                // c is already consumed. plainTextRun() either takes it with the bytes that follow
                // and moves m_p past them, or declines and leaves this one byte to textByte().
                if (!plainTextRun(c))
                    textByte(c, true);
            }
        }
        finish();
        m_cursor.endEditBlock();
        return m_cut;
    }

private:
    // How bytes of the current group become characters; multi goes before table when it is set.
    // The pointers lead to the static 1252 table or into maps whose entries are never erased and
    // keep their place when others are added, so an Encoding can be copied and kept.
    struct Encoding
    {
        const ByteTable *table = &cp1252Table();
        QStringDecoder *multi = nullptr; // set for multi-byte code pages
        SymbolFont symbol = SymbolFont::None;
    };

    Group &cur() { return m_stack.back(); }
    const Group &cur() const { return m_stack.back(); }

    // ------------------------------------------------------------ groups

    // Groups beyond the kept depth share one state; the state of the deepest
    // kept group is saved once and comes back when they have all closed.
    void pushGroup()
    {
        m_skip = 0;
        if (m_overflow > 0 || m_stack.size() >= kMaxKeptStates) {
            // Only the first group too many saves the state, later ones just count. With three of
            // them m_overflow goes 1, 2, 3 and back down, and the saved state returns when it
            // reaches 0.
            if (m_overflow++ == 0)
                m_overflowSaved = m_stack.back();
            return;
        }
        // The copy has its parent's encoding and format, so m_dirty need not be set on opening a
        // group, only on closing one.
        m_stack.push_back(m_stack.back());
    }

    void popGroup()
    {
        m_skip = 0;
        if (m_overflow > 0) {
            if (--m_overflow == 0) {
                m_stack.back() = m_overflowSaved;
                m_dirty = true;
            }
            return;
        }
        if (m_stack.size() <= 1)
            return; // a stray closing brace
        // Read before the pop, since it is the closing group that says which table was being
        // filled. An entry whose last ';' is missing is stored here; one that had it is already
        // stored, and the open flags prevent a second copy.
        const Dest closing = m_stack.back().dest;
        m_stack.pop_back();
        if (closing == Dest::FontTable)
            commitFont();
        else if (closing == Dest::ColorTable && m_colorStarted)
            commitColor();
        m_dirty = true;
    }

    // ------------------------------------------------------------ tokens

    void controlSequence()
    {
        if (m_p >= m_end)
            return;
        const unsigned char c = *m_p;
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++m_p;
        switch (c) {
        case '\'': {
            // \'e9 gives 14 * 16 + 9 = 233. The byte is passed on as not literal, so \'3b is a
            // semicolon within a font's name and not the end of it. Nothing is flushed, because
            // the byte may be half of a double-byte character.
            const int hi = m_p < m_end ? hexValue(m_p[0]) : -1;
            const int lo = m_p + 1 < m_end ? hexValue(m_p[1]) : -1;
            if (hi < 0 || lo < 0)
                return; // a broken escape is dropped
            m_p += 2;
            textByte(static_cast<unsigned char>(hi * 16 + lo), false);
            return;
        }
        case '\\':
        case '{':
        case '}':
            // Part of the text, so also possibly the second byte of a
            // double-byte character.
            textByte(c, false);
            return;
        }
        // What follows is no byte of text, so the bytes that wait are decoded first. They keep
        // their place in the text and the encoding they arrived in.
        flushBytes();
        switch (c) {
        case '*':
            // The word after \* is read with the group already in Skip, so destinations that the
            // keyword table knows are skipped as well when they are marked this way.
            cur().dest = Dest::Skip;
            break;
        case '~':
            special(0x00A0);
            break;
        case '-':
            special(0x00AD);
            break;
        case '_':
            special(0x2011);
            break;
        case '\r':
        case '\n':
            // A backslash before a line break means \par. With CR LF the LF is left to the main
            // loop, which ignores it, so one paragraph ends and not two.
            if (cur().dest == Dest::Text)
                endParagraph();
            break;
        default:
            break; // \| \: and the like mean nothing on screen
        }
    }

    void controlWord()
    {
        const unsigned char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const size_t length = size_t(m_p - start);
        bool negative = false;
        // A hyphen is a sign only before a digit; in \b-x it stays in the data as text.
        if (m_p + 1 < m_end && *m_p == '-' && isDigit(m_p[1])) {
            negative = true;
            ++m_p;
        }
        bool hasParam = false;
        long long value = 0;
        while (m_p < m_end && isDigit(*m_p)) {
            hasParam = true;
            // Digits past the range are consumed but no longer counted. value is at most INT_MAX
            // when it is multiplied, so long long has room for the result, and the clamp below
            // also keeps the negation within int.
            if (value <= INT_MAX)
                value = value * 10 + (*m_p - '0');
            ++m_p;
        }
        // One space ends the control word and belongs to it; a second one is text.
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        value = std::min<long long>(value, INT_MAX);
        const int param = negative ? int(-value) : int(value);

        // An overlong word has been consumed all the same and counts as unknown. The lookup is
        // made in skipped groups too, because \bin has to be recognised there.
        Kw kw = Kw::Unknown;
        if (length <= size_t(kMaxControlWordLetters))
            kw = keyword(std::string_view(reinterpret_cast<const char *>(start), length));
        flushBytes();

        // The raw bytes may contain braces and backslashes, so they are stepped over before the
        // main loop can take them for groups. The count is cut to what is left of the data.
        if (kw == Kw::Bin) {
            // Raw bytes follow, even inside a skipped group.
            if (hasParam && param > 0)
                m_p += std::min<size_t>(size_t(param), size_t(m_end - m_p));
            return;
        }
        switch (cur().dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            fontTableWord(kw, hasParam, param);
            return;
        case Dest::ColorTable:
            colorTableWord(kw, param);
            return;
        case Dest::Text:
            textWord(kw, hasParam, param);
            return;
        }
    }

    void fontTableWord(Kw kw, bool hasParam, int param)
    {
        switch (kw) {
        case Kw::SkipDest:
            cur().dest = Dest::Skip;
            break;
        case Kw::Font:
            // A new \f also ends an entry whose ';' never came. m_newFont then starts empty, so no
            // charset or hint passes from one font to the next.
            commitFont();
            m_fontOpen = true;
            m_fontNumber = param;
            m_newFont = FontInfo();
            m_dirty = true;
            break;
        case Kw::FontCharset:
            // Charset 2 means symbols and names no code page. commitFont() decides later, by the
            // name, whether the font is of the Wingdings kind.
            if (param == 2)
                m_newFont.symbol = SymbolFont::Symbol;
            else
                m_newFont.codePage = codePageOfCharset(param);
            // A font's name is written in the font's own code page, so the bytes after this word
            // need a new encoding.
            m_dirty = true;
            break;
        case Kw::FontCodePage:
            if (param > 0)
                m_newFont.codePage = param;
            m_dirty = true;
            break;
        case Kw::FRoman: m_newFont.hint = QFont::Serif; break;
        case Kw::FSwiss: m_newFont.hint = QFont::SansSerif; break;
        case Kw::FModern: m_newFont.hint = QFont::TypeWriter; break;
        case Kw::FScript: m_newFont.hint = QFont::Cursive; break;
        case Kw::FDecor: m_newFont.hint = QFont::Decorative; break;
        case Kw::U:
            if (hasParam)
                unicode(param);
            break;
        case Kw::Uc:
            cur().uc = std::clamp(param, 0, kMaxFallbackBytes);
            break;
        default:
            break;
        }
    }

    void colorTableWord(Kw kw, int param)
    {
        const int v = std::clamp(param, 0, 255);
        switch (kw) {
        case Kw::Red: m_red = v; break;
        case Kw::Green: m_green = v; break;
        case Kw::Blue: m_blue = v; break;
        case Kw::SkipDest: cur().dest = Dest::Skip; return;
        default: return;
        }
        // Naming a component is what counts, not its value: \red0\green0\blue0; is a real black,
        // while a bare ';' is the automatic colour.
        m_colorStarted = m_colorSet = true;
    }

    void textWord(Kw kw, bool hasParam, int param)
    {
        Group &g = cur();
        CharProps &ch = g.ch;
        ParaProps &para = g.para;
        // \b and \b1 turn a property on, \b0 turns it off.
        const bool on = !hasParam || param != 0;
        const int twips = std::clamp(param, -kMaxTwips, kMaxTwips);
        switch (kw) {
        case Kw::Unknown:
        case Kw::Field:
        case Kw::FieldResult:
        case Kw::Bin:
        case Kw::FRoman: case Kw::FSwiss: case Kw::FModern: case Kw::FScript:
        case Kw::FDecor: case Kw::FTech: case Kw::FNil:
        case Kw::FontCharset: case Kw::FontCodePage:
        case Kw::Red: case Kw::Green: case Kw::Blue:
            return;
        case Kw::SkipDest:
            g.dest = Dest::Skip;
            return;
        case Kw::FontTable:
            g.dest = Dest::FontTable;
            // Until the first \f no font is open, and put() takes no text as a name.
            m_fontOpen = false;
            return;
        case Kw::ColorTable:
            g.dest = Dest::ColorTable;
            // A second colour table replaces the first. Cached formats hold colours of the old
            // one, so they are marked invalid too.
            m_colors.clear();
            m_colorStarted = m_colorSet = false;
            m_red = m_green = m_blue = 0;
            m_formatsValid = false;
            return;
        case Kw::Ansi: setDocCodePage(1252); return;
        case Kw::AnsiCpg: if (param > 0) setDocCodePage(param); return;
        case Kw::Mac: setDocCodePage(10000); return;
        case Kw::Pc: setDocCodePage(437); return;
        case Kw::Pca: setDocCodePage(850); return;
        case Kw::DefFont:
            m_defaultFont = param;
            // The current group gets it as well, since text may follow without any \f or \plain.
            ch.font = param;
            break;
        case Kw::Uc: g.uc = std::clamp(param, 0, kMaxFallbackBytes); return;
        case Kw::U:
            if (hasParam)
                unicode(param);
            return;
        case Kw::Font: ch.font = param; break;
        case Kw::Plain:
            ch = CharProps();
            // A fresh CharProps has no font, but \plain goes back to the document's default one.
            ch.font = m_defaultFont;
            break;
        case Kw::Bold: ch.bold = on; break;
        case Kw::Italic: ch.italic = on; break;
        case Kw::Underline: ch.underline = on; break;
        case Kw::UnderlineNone: ch.underline = false; break;
        case Kw::Strike: ch.strike = on; break;
        case Kw::Hidden: ch.hidden = on; break;
        case Kw::Super: ch.vertical = 1; break;
        case Kw::Sub: ch.vertical = -1; break;
        case Kw::NoSuperSub: ch.vertical = 0; break;
        case Kw::FontSize:
            // No number, 0 or a negative one gives 24, that is 12 pt. \fs1 is raised to 2, or 1
            // pt, and large sizes stop at the maximum.
            ch.halfPoints = hasParam && param > 0 ? std::min(std::max(param, 2), kMaxHalfPoints) : 24;
            break;
        // The index is not checked here; color() treats one outside the table as automatic.
        case Kw::Foreground: ch.fg = hasParam ? param : -1; break;
        case Kw::Background: ch.bg = hasParam ? param : -1; break;
        // The paragraph words return without setting m_dirty, as they play no part in the encoding
        // or the character format.
        case Kw::Pard: para = ParaProps(); return;
        case Kw::AlignLeft: para.align = Qt::AlignLeft; return;
        case Kw::AlignCenter: para.align = Qt::AlignHCenter; return;
        case Kw::AlignRight: para.align = Qt::AlignRight; return;
        case Kw::AlignJustify: para.align = Qt::AlignJustify; return;
        case Kw::LeftIndent: para.left = twips; return;
        case Kw::RightIndent: para.right = twips; return;
        case Kw::FirstIndent: para.first = twips; return;
        case Kw::SpaceBefore: para.before = std::max(twips, 0); return;
        case Kw::SpaceAfter: para.after = std::max(twips, 0); return;
        case Kw::Par: endParagraph(); return;
        case Kw::Line: special(0x2028); return;
        // With rows ending paragraphs, a table reads as lines of tabbed text.
        case Kw::Tab:
        case Kw::Cell: special(u'\t'); return;
        case Kw::Bullet: special(0x2022); return;
        case Kw::EmDash: special(0x2014); return;
        case Kw::EnDash: special(0x2013); return;
        case Kw::EmSpace: special(0x2003); return;
        case Kw::EnSpace: special(0x2002); return;
        case Kw::QmSpace: special(0x2005); return;
        case Kw::LQuote: special(0x2018); return;
        case Kw::RQuote: special(0x2019); return;
        case Kw::LDblQuote: special(0x201C); return;
        case Kw::RDblQuote: special(0x201D); return;
        case Kw::Zwj: special(0x200D); return;
        case Kw::Zwnj: special(0x200C); return;
        }
        m_dirty = true; // a character property changed
    }

    // ------------------------------------------------------------ characters

    // One byte of text, literal or escaped. In the font table a literal ';'
    // ends a font's name, in the colour table an entry.
    void textByte(unsigned char b, bool literal)
    {
        switch (cur().dest) {
        case Dest::Skip:
            return;
        case Dest::ColorTable:
            if (literal && b == ';')
                commitColor();
            return;
        case Dest::FontTable:
            if (literal && b == ';') {
                // The last bytes of a multi-byte name must reach m_newFont before it is stored.
                flushBytes();
                commitFont();
                return;
            }
            break;
        case Dest::Text:
            break;
        }
        // Tested before the fallback is counted, so a stray byte does not use up one of the bytes
        // to skip.
        if (literal && b < 0x20 && b != '\t')
            return; // stray control bytes, NULs included
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_dirty)
            refresh();
        // One byte may be half a character, so the bytes wait for flushBytes(), which runs at the
        // next brace, control word or symbol.
        if (m_enc.multi) {
            m_bytes.append(char(b));
            return;
        }
        char16_t u = (*m_enc.table)[b];
        if (m_enc.symbol != SymbolFont::None)
            u = symbolGlyph(m_enc.symbol, b, u);
        put(u);
    }

    // Most of a document is plain ASCII text in one format: taken in one go.
    bool plainTextRun(unsigned char c)
    {
        if (cur().dest == Dest::Skip) {
            // Pictures and other skipped data can be megabytes of hex digits.
            while (m_p < m_end && *m_p != '\\' && *m_p != '{' && *m_p != '}')
                ++m_p;
            return true;
        }
        // Bytes 0x20 to 0x7E mean themselves in every single-byte table built here, so a run of
        // them can be copied without a lookup.
        if (c < 0x20 || c >= 0x7F || m_skip > 0 || cur().dest != Dest::Text)
            return false;
        if (m_dirty)
            refresh();
        // These cases need each byte on its own: to decode it, look up a glyph, leave it out or
        // settle a waiting surrogate. The test must follow refresh(), which sets m_enc.
        if (m_enc.multi || m_enc.symbol != SymbolFont::None || cur().ch.hidden || m_highSurrogate)
            return false;
        // The main loop has consumed c already, so the run starts one byte back.
        const unsigned char *start = m_p - 1;
        while (m_p < m_end && *m_p >= 0x20 && *m_p < 0x7F && *m_p != '\\' && *m_p != '{'
               && *m_p != '}')
            ++m_p;
        const size_t length = size_t(m_p - start);
        // The run is counted as a whole. If only part of it fits, that part is kept and the
        // reading ends.
        const size_t kept = affordableChars(length);
        m_run.append(QLatin1String(reinterpret_cast<const char *>(start), qsizetype(kept)));
        noteText();
        if (kept < length)
            cutHere();
        return true;
    }

    // A character given by a control word or symbol: it stands in for one
    // byte of \u fallback text too.
    void special(char16_t u)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_dirty)
            refresh();
        put(u);
    }

    // \uN: N is a signed 16-bit UTF-16 unit; some writers give the code point
    // itself. The next \uc bytes are the fallback for readers without Unicode.
    void unicode(int n)
    {
        if (n < 0)
            n += 65536;
        if (m_dirty)
            refresh();
        if (n >= 0 && n <= 0xFFFF) {
            put(char16_t(n));
        } else if (n <= 0x10FFFF && n > 0) {
            put(QChar::highSurrogate(char32_t(n)));
            put(QChar::lowSurrogate(char32_t(n)));
        } else {
            put(0xFFFD);
        }
        m_skip = cur().uc;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // m_bytes fills only while multi is set, and it is emptied before anything marks the
        // encoding as changed. The decoder is therefore still there and is the one these bytes
        // were read for.
        const QString text = m_enc.multi->decode(m_bytes);
        m_bytes.clear();
        for (const QChar ch : text)
            put(ch.unicode());
    }

    void put(char16_t u)
    {
        const Group &g = cur();
        if (g.dest == Dest::FontTable) {
            // Control characters and surrogates are left out of a name, and whatever exceeds the
            // length limit is dropped.
            if (m_fontOpen && m_newFont.name.size() < kMaxFontNameChars
                && !QChar::isSurrogate(u) && u >= 0x20)
                m_newFont.name.append(QChar(u));
            return;
        }
        // Hidden text is left out before it is charged, so it uses none of the budget.
        if (g.dest != Dest::Text || g.ch.hidden)
            return;
        const bool lineBreak = u == 0x2028;
        if (!charge(lineBreak ? 0 : 1, lineBreak ? 1 : 0))
            return;
        // A high surrogate waits until the next character shows whether they form a pair. If they
        // do not, U+FFFD takes its place and the new character goes on through the tests below.
        if (m_highSurrogate) {
            const char16_t high = m_highSurrogate;
            m_highSurrogate = 0;
            if (QChar::isLowSurrogate(u)) {
                m_run.append(QChar(high));
                m_run.append(QChar(u));
                noteText();
                return;
            }
            m_run.append(QChar(0xFFFD));
        }
        if (QChar::isHighSurrogate(u)) {
            m_highSurrogate = u;
            return;
        }
        // A low surrogate that gets this far had no high one before it.
        if (QChar::isLowSurrogate(u))
            u = 0xFFFD;
        else if ((u < 0x20 && u != '\t') || u == 0x7F)
            return;
        m_run.append(QChar(u));
        noteText();
    }

    // ------------------------------------------------------------ limits

    // The size of the current group's text, for the size budget.
    TextSize textSize() const
    {
        const Group &g = cur();
        // The indents are added without their signs, so that a hanging indent does not cancel the
        // left one: 720 and -360 count as 1080 twips.
        return {g.ch.halfPoints, std::abs(g.para.left) + std::abs(g.para.right) + std::abs(g.para.first),
                g.para.before + g.para.after};
    }

    // Counts what is about to be added to the document; once it would pass a
    // limit the document is cut there and the rest of the data is not read.
    bool charge(size_t chars, size_t lines)
    {
        // m_cut comes first because a caller may go on after the cut, as flushBytes() does with
        // the rest of its decoded text; nothing more may be added then.
        if (m_cut || !m_budget.charge(chars, lines, textSize())) {
            cutHere();
            return false;
        }
        return true;
    }

    // How many of `wanted` characters of the current group fit; they are counted.
    size_t affordableChars(size_t wanted) { return m_budget.affordableChars(wanted, textSize()); }

    void cutHere()
    {
        m_cut = true;
        // This stops the main loop. finish() still runs and inserts the text accepted so far.
        m_p = m_end;
    }

    void noteText()
    {
        // Kept for finish(): by the end of the data the closing braces have taken the group's own
        // paragraph properties away.
        m_lastTextPara = cur().para;
        m_blockHasText = true;
    }

    void dropLoneSurrogate()
    {
        if (m_highSurrogate) {
            m_highSurrogate = 0;
            m_run.append(QChar(0xFFFD));
        }
    }

    // The encoding and character format of the current group, worked out
    // again only after something that can change them.
    void refresh()
    {
        m_dirty = false;
        const Group &g = cur();
        int cp = m_docCodePage;
        SymbolFont symbol = SymbolFont::None;
        if (g.dest == Dest::FontTable) {
            if (m_newFont.codePage)
                cp = m_newFont.codePage;
        } else if (const FontInfo *f = font(g.ch.font)) {
            // The font's own code page goes before the document's.
            if (f->codePage)
                cp = f->codePage;
            symbol = f->symbol;
        }
        m_enc = encoding(cp);
        m_enc.symbol = symbol;
        // The waiting text belongs to the old properties and must go out before m_runProps
        // changes. Neighbouring groups that look alike share one run: {\b x}{\b y} is inserted
        // once, as xy.
        if (g.dest == Dest::Text && g.ch != m_runProps) {
            flushRun();
            m_runProps = g.ch;
        }
    }

    Encoding encoding(int cp)
    {
        Encoding e;
        if (cp == 1252 || (!isMultiByteCodePage(cp) && !isSingleByteCodePage(cp)))
            return e;
        if (isMultiByteCodePage(cp)) {
            auto it = m_decoders.find(cp);
            // A failed search is stored as a null pointer, so the names are not tried again at
            // each change of font.
            if (it == m_decoders.end())
                it = m_decoders.emplace(cp, makeDecoder(cp)).first;
            e.multi = it->second.get(); // null: read as 1252
            return e;
        }
        auto it = m_tables.find(cp);
        if (it == m_tables.end()) {
            // Starting from 1252 keeps the bytes below 0x80 as ASCII and leaves a usable table
            // when there is no converter. A byte that does not decode to exactly one UTF-16 unit
            // becomes U+FFFD.
            ByteTable table = cp1252Table();
            if (auto decoder = makeDecoder(cp)) {
                for (int b = 0x80; b < 0x100; ++b) {
                    const char byte = char(b);
                    const QString s = decoder->decode(QByteArrayView(&byte, 1));
                    table[size_t(b)] = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
                }
            }
            it = m_tables.emplace(cp, table).first;
        }
        e.table = &it->second;
        return e;
    }

    void setDocCodePage(int cp)
    {
        m_docCodePage = cp;
        m_dirty = true;
    }

    const FontInfo *font(int number) const
    {
        const auto it = m_fonts.find(number);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    void commitFont()
    {
        // A font can come here twice, at its ';' and at the closing brace; the flag makes the
        // second call do nothing.
        if (!m_fontOpen)
            return;
        m_fontOpen = false;
        FontInfo info = m_newFont;
        info.name = info.name.trimmed();
        // The name can mark a symbol font whose charset did not say so.
        if (info.symbol == SymbolFont::None) {
            const QString lower = info.name.toLower();
            if (lower == QLatin1String("symbol"))
                info.symbol = SymbolFont::Symbol;
            else if (lower.startsWith(QLatin1String("wingdings")) || lower == QLatin1String("webdings"))
                info.symbol = SymbolFont::Wingdings;
        } else if (info.name.contains(QLatin1String("ing"), Qt::CaseInsensitive)) {
            info.symbol = SymbolFont::Wingdings; // Wingdings, Webdings
        }
        // In a full table, a number that is already there can still be redefined.
        if (m_fonts.size() < kMaxTableEntries || m_fonts.count(m_fontNumber))
            m_fonts[m_fontNumber] = info;
        m_newFont = FontInfo();
        // Cached formats may hold the name or style hint that this entry replaces.
        m_formatsValid = false;
        m_dirty = true;
    }

    void commitColor()
    {
        // In \colortbl;\red255; the first ';' stores an invalid QColor, so index 0 is the
        // automatic colour and index 1 is red.
        if (m_colors.size() < kMaxTableEntries)
            m_colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorStarted = m_colorSet = false;
        m_formatsValid = false;
    }

    QColor color(int index) const
    {
        return index >= 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)] : QColor();
    }

    // ------------------------------------------------------------ output

    // Documents use only a handful of distinct formats, so each is built once.
    const QTextCharFormat &format(const CharProps &p)
    {
        // The cache is emptied here and not at each table entry, so a long font table costs one
        // clearing.
        if (!m_formatsValid) {
            m_formats.clear();
            m_formatsValid = true;
        }
        const auto found = m_formats.find(p);
        if (found != m_formats.end())
            return found->second;
        if (m_formats.size() > kMaxCachedFormats)
            m_formats.clear();
        QTextCharFormat f;
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        f.setFontUnderline(p.underline);
        f.setFontStrikeOut(p.strike);
        // Half points allow sizes such as \fs21, which is 10.5 pt.
        f.setFontPointSize(p.halfPoints / 2.0);
        if (p.vertical)
            f.setVerticalAlignment(p.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                  : QTextCharFormat::AlignSubScript);
        if (const FontInfo *info = font(p.font)) {
            // Symbol fonts were turned into Unicode above.
            if (!info->name.isEmpty() && info->symbol == SymbolFont::None)
                f.setFontFamilies(QStringList{info->name});
            if (info->hint != QFont::AnyStyle)
                f.setFontStyleHint(info->hint);
        }
        const QColor fg = color(p.fg);
        // An invalid colour leaves the property unset, so the default colour shows.
        if (fg.isValid())
            f.setForeground(fg);
        const QColor bg = color(p.bg);
        if (bg.isValid())
            f.setBackground(bg);
        // The reference leads into the cache and holds only until a later call clears it, so it
        // has to be used at once, as flushRun() does.
        return m_formats.emplace(p, f).first->second;
    }

    void flushRun()
    {
        if (m_run.isEmpty())
            return;
        m_cursor.insertText(m_run, format(m_runProps));
        m_run.clear();
    }

    static QTextBlockFormat blockFormat(const ParaProps &p)
    {
        // Twips to the document's pixels at 96 per inch: 1440 / 96 = 15.
        QTextBlockFormat f;
        // With left 720 and first -360 the margin is 48 pixels and the first line starts 24 pixels
        // before it. The tab stop, 24 pixels from that start, falls on the margin.
        f.setAlignment(p.align);
        f.setLeftMargin(p.left / 15.0);
        f.setRightMargin(p.right / 15.0);
        f.setTextIndent(p.first / 15.0);
        f.setTopMargin(p.before / 15.0);
        f.setBottomMargin(p.after / 15.0);
        // A hanging indent (a list item) implies a tab stop at the indent, so
        // that the text after "bullet, tab" lines up with the wrapped lines.
        // Qt measures tab stops from the start of the first line.
        if (p.first < 0)
            f.setTabPositions({QTextOption::Tab(-p.first / 15.0, QTextOption::LeftTab)});
        return f;
    }

    // A paragraph takes the properties that hold at its end. The next one
    // starts with the same, which saves setting them again when they stay.
    void endParagraph()
    {
        if (!charge(0, 1))
            return;
        // The order matters: a lone surrogate joins the run, the run goes into the block, and the
        // block gets its format before insertBlock() moves the cursor on.
        dropLoneSurrogate();
        flushRun();
        setBlockProps(cur().para);
        m_cursor.insertBlock(m_blockFormat);
        m_blockHasText = false;
    }

    void setBlockProps(const ParaProps &p)
    {
        // insertBlock() gives the new block m_blockFormat, so m_blockProps describes the cursor's
        // block after a paragraph end too.
        if (p == m_blockProps)
            return;
        m_blockProps = p;
        m_blockFormat = blockFormat(p);
        m_cursor.setBlockFormat(m_blockFormat);
    }

    void finish()
    {
        // Data may stop anywhere, so waiting bytes, half a pair, an open font and the last run are
        // settled here, in the order in which each feeds the next.
        flushBytes();
        dropLoneSurrogate();
        if (cur().dest == Dest::FontTable)
            commitFont();
        flushRun();
        // In {\qc Title} the brace brings back left alignment before the data ends, so a last
        // block with text takes the properties its text had. An empty one takes those of the
        // current group.
        setBlockProps(m_blockHasText ? m_lastTextPara : cur().para);
    }

    SizeBudget m_budget;
    bool m_cut = false;

    const unsigned char *m_p = nullptr;
    const unsigned char *m_end = nullptr;

    std::vector<Group> m_stack;
    size_t m_overflow = 0; // groups opened beyond kRtfKeptGroupDepth
    Group m_overflowSaved;
    int m_skip = 0;        // fallback bytes still to skip after \u

    int m_docCodePage = 1252;
    int m_defaultFont = -1;
    // Up to date only while m_dirty is false.
    Encoding m_enc;
    QByteArray m_bytes; // bytes of a multi-byte code page waiting to be decoded
    std::unordered_map<int, ByteTable> m_tables;
    std::unordered_map<int, std::unique_ptr<QStringDecoder>> m_decoders;

    std::unordered_map<int, FontInfo> m_fonts;
    bool m_fontOpen = false;
    int m_fontNumber = 0;
    FontInfo m_newFont;

    std::vector<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorStarted = false, m_colorSet = false;

    QTextCursor m_cursor;
    QString m_run;          // text waiting to be inserted with m_runProps
    CharProps m_runProps;
    bool m_dirty = true;    // the group's state changed since the last refresh
    std::unordered_map<CharProps, QTextCharFormat, CharPropsHash> m_formats;
    bool m_formatsValid = true; // false after the font or colour table changed
    // The first half of a pair, waiting for the second; 0 when there is none.
    char16_t m_highSurrogate = 0;
    ParaProps m_lastTextPara;
    bool m_blockHasText = false;
    ParaProps m_blockProps; // those of the cursor's block, a fresh one at first
    QTextBlockFormat m_blockFormat;
};

} // namespace

// Each call has a parser of its own, so nothing passes from one document to the next. Text goes in
// at the start of doc, whose first block is taken to have the default format. The result is true
// when a limit cut the text.
bool parse(const char *data, size_t size, QTextDocument *doc, const Limits &limits)
{
    return RtfParser(doc, limits).parse(data, size);
}

} // namespace rtf
