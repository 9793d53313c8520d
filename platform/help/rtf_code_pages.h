#pragma once
#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <memory>

// Code pages of the help-document reader: byte-to-Unicode tables for the
// single-byte code pages, Qt's converters for the multi-byte ones, and the
// character sets that font tables name.
namespace rtf {

using ByteTable = std::array<char16_t, 256>;

// Windows-1252 is the code page of nearly every RTF file, so it is built in;
// the others come from Qt's converters when it has them.
const ByteTable &cp1252Table();

bool isMultiByteCodePage(int cp);

// The single-byte code pages worth a table; any other number reads as 1252,
// which also keeps a document full of made-up numbers from building tables.
bool isSingleByteCodePage(int cp);

// A converter for the code page, or null when Qt has none.
std::unique_ptr<QStringDecoder> makeDecoder(int cp);

// Windows character sets named by \fcharset, as code pages; 0 for the
// document's own.
int codePageOfCharset(int charset);

// Symbol fonts place their glyphs on ordinary byte values; only the glyphs that
// word processors use as list bullets are worth turning into Unicode.
enum class SymbolFont : uint8_t { None, Symbol, Wingdings };

char16_t symbolGlyph(SymbolFont kind, unsigned char b, char16_t fallback);

} // namespace rtf
