#pragma once
#include <cstdint>
#include <string_view>

// The control words the help-document reader acts on. Several words share a
// meaning (every kind of underline, every destination whose text is never
// shown); any other word is Unknown and ignored.
namespace rtf {

enum class Kw : uint8_t {
    Unknown,
    // destinations
    SkipDest, FontTable, ColorTable, Field, FieldResult,
    // document
    Ansi, AnsiCpg, Mac, Pc, Pca, DefFont, Bin, Uc, U,
    // font table
    Font, FontCharset, FontCodePage, FRoman, FSwiss, FModern, FScript, FDecor, FTech, FNil,
    // colour table
    Red, Green, Blue,
    // character
    Plain, Bold, Italic, Underline, UnderlineNone, Strike, Hidden, Super, Sub, NoSuperSub,
    FontSize, Foreground, Background,
    // paragraph
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify, LeftIndent, RightIndent,
    FirstIndent, SpaceBefore, SpaceAfter,
    // breaks and special characters
    Par, Line, Tab, Cell, Bullet, EmDash, EnDash, EmSpace, EnSpace, QmSpace,
    LQuote, RQuote, LDblQuote, RDblQuote, Zwj, Zwnj,
};

// The meaning of a control word, given without its backslash and parameter.
Kw keyword(std::string_view word);

} // namespace rtf
