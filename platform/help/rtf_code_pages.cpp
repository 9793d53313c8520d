/*
 * Turns what an RTF file says about encodings into ways of reading its bytes. A font's character
 * set becomes a code page number, the number decides between a byte table and a Qt converter, and
 * symbol fonts get one more lookup for their bullet glyphs. The 1252 table is the only state,
 * built on first use and shared from then on.
 */
#include "platform/help/rtf_code_pages.h"

#include <QByteArray>

#include <vector>

namespace rtf {

const ByteTable &cp1252Table()
{
    static const ByteTable table = [] {
        static constexpr char16_t high[32] = {
            0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
            0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
        // Each byte first stands for the code point of the same number, which is right for ASCII
        // and for 0xA0 to 0xFF; 0x80 to 0x9F are then overwritten. Byte 0x93 takes high[19],
        // U+201C, while 0xE9 stays U+00E9.
        ByteTable t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = char16_t(b);
        for (int b = 0; b < 32; ++b)
            t[size_t(0x80 + b)] = high[b];
        return t;
    }();
    return table;
}

bool isMultiByteCodePage(int cp)
{
    return cp == 932 || cp == 936 || cp == 949 || cp == 950 || cp == 1361 || cp == 65001;
}

bool isSingleByteCodePage(int cp)
{
    return cp == 437 || cp == 737 || cp == 775 || cp == 850 || cp == 852 || cp == 855
        || cp == 857 || (cp >= 860 && cp <= 866) || cp == 869 || cp == 874
        || (cp >= 1250 && cp <= 1258) || cp == 10000;
}

std::unique_ptr<QStringDecoder> makeDecoder(int cp)
{
    std::vector<QByteArray> names;
    switch (cp) {
    case 932: names = {"Shift_JIS", "windows-932"}; break;
    case 936: names = {"GBK", "windows-936"}; break;
    case 949: names = {"windows-949", "EUC-KR"}; break;
    case 950: names = {"Big5", "windows-950"}; break;
    case 1361: names = {"windows-1361", "cp1361"}; break;
    case 65001: names = {"UTF-8"}; break;
    case 10000: names = {"macintosh"}; break;
    default:
        names = {"windows-" + QByteArray::number(cp), "cp" + QByteArray::number(cp),
                 "IBM" + QByteArray::number(cp)};
    }
    // The first name Qt accepts wins: 850 tries windows-850, cp850 and IBM850. Stateless means
    // that a character cut off at the end of one decode() call is not carried into the next.
    for (const QByteArray &name : names) {
        auto decoder = std::make_unique<QStringDecoder>(name.constData(),
                                                        QStringConverter::Flag::Stateless);
        if (decoder->isValid())
            return decoder;
    }
    return nullptr;
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0; // the document's code page
    }
}

char16_t symbolGlyph(SymbolFont kind, unsigned char b, char16_t fallback)
{
    // The switch further down is for Wingdings, so callers must not ask about a font of kind None.
    if (kind == SymbolFont::Symbol)
        return b == 0xB7 ? char16_t(0x2022) : fallback;
    switch (b) {
    case 0x6C: return 0x25CF; // black circle
    case 0x6E: return 0x25A0; // black square
    case 0x71: return 0x2751; // shadowed square
    case 0x76: return 0x2756; // black diamond minus white X
    case 0x9F: return 0x2022;
    case 0xA7: return 0x25AA; // small black square
    case 0xA8: return 0x25FB; // white square
    case 0xD8: return 0x27A2; // arrowhead
    case 0xFC: return 0x2714; // check mark
    default: return fallback;
    }
}

} // namespace rtf
