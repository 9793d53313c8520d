#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// A small reader for the rich-text help document: turns RTF as written by
// common word processors into a QTextDocument. It keeps characters (code
// pages, \u escapes), paragraphs, alignment, indents, bold, italic, underline,
// strike-out, sizes, fonts and colours, and the bullet text of lists; pictures,
// document information, style sheets, headers, footers and other destinations
// are left out.
//
// Damaged data is read as far as it makes sense and never crashes: the work is
// linear in the size of the data, and group nesting costs at most a fixed
// amount of memory however deep it goes.

// Groups nested deeper than this share the state of the deepest kept group,
// whose own state comes back when they close.
constexpr int kRtfKeptGroupDepth = 512;

// Replaces the content of doc with the document read from rtf. Returns false
// when the data does not begin like RTF ("{\rtf" after any white space); the
// document then still holds whatever the reader could make of it.
bool readRtf(const QByteArray &rtf, QTextDocument *doc);

// Replaces the content of doc with the RTF file at path. When the file cannot
// be found or read, doc holds a short note that says so and names the file.
// Files above 16 MiB are read only that far.
void loadRtfFile(const QString &path, QTextDocument *doc);
