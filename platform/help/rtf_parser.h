#pragma once
#include <cstddef>

class QTextDocument;

namespace rtf {

// How much of a document the reader builds. Qt lays a document out in
// fixed-point pixels that end at about 33 million, which a few megabytes of
// empty paragraphs pass; long before that, the layout takes seconds and
// hundreds of megabytes. The help document is a few pages.
struct Limits
{
    std::size_t paragraphs = 20000;   // paragraph ends and line breaks
    std::size_t characters = 1000000; // of shown text
    double heightPixels = 3.0e6;      // estimated on the safe side
};

// Adds the document read from the bytes to doc at its start, as far as the
// limits allow. Returns true when the document was cut at a limit; the rest
// of the data is then not read at all.
bool parse(const char *data, std::size_t size, QTextDocument *doc, const Limits &limits = Limits());

} // namespace rtf
