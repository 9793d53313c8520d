/*
 * Builds the English form of a text recursively: arguments are rendered first, then put in place
 * of their markers in the source.
 */
#include "files/user_text.h"

UserText UserText::of(const std::string &plain)
{
    UserText t;
    t.plain = plain;
    return t;
}

std::string UserText::english() const
{
    if (!source)
        return plain;
    std::vector<std::string> filled;
    for (const UserText &a : arguments)
        filled.push_back(a.english());
    return fillArguments(source, filled);
}

std::string fillArguments(const std::string &text, const std::vector<std::string> &arguments)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            // With one argument, "%2" gives n = 1, fails this test and is copied unchanged.
            if (n < arguments.size()) {
                out += arguments[n];
                // Moves onto the digit, which the loop's own increment then passes.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
