/*
 * Gives the parser the meaning of a control word through one hash table. The table is filled on
 * the first lookup and never changes afterwards. Words that the reader treats alike are folded
 * together here, so the parser switches over a short enum and needs no strings. A word that is not
 * found comes back as Unknown, which is an ordinary result and not an error.
 */
#include "platform/help/rtf_keywords.h"

#include <unordered_map>
#include <utility>

namespace rtf {

namespace {

const std::unordered_map<std::string_view, Kw> &keywords()
{
    static const std::unordered_map<std::string_view, Kw> table = [] {
        // The keys are views and own no text. They point at string literals, which live as long as
        // the program; a key made from a temporary string would dangle.
        std::unordered_map<std::string_view, Kw> t;
        // Destinations whose text is never shown. \* before any other unknown
        // destination does the same.
        for (const char *name :
             {"pict", "info", "stylesheet", "header", "headerl", "headerr", "headerf",
              "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "pn",
              "object", "objdata", "shp", "shpinst", "shprslt", "nonshppict", "shppict",
              "listtable", "listoverridetable", "revtbl", "rsidtbl", "filetbl", "xmlnstbl",
              "themedata", "colorschememapping", "latentstyles", "datastore", "generator",
              "annotation", "atnid", "atnauthor", "private", "template", "docvar",
              "userprops", "title", "subject", "author", "operator", "keywords",
              "comment", "doccomm", "company", "bkmkstart", "bkmkend", "xe", "tc",
              "txe", "rxe", "do", "mmathPr", "pgdsctbl", "result", "falt", "panose"})
            t.emplace(name, Kw::SkipDest);
        // Near relations share a meaning: rows, pages and sections end a paragraph, and a cell is
        // kept apart so that the parser can write a tab for it. A parameter is never part of the
        // word, so \striked0 is looked up as "striked" and the parser reads the 0 as off.
        const std::pair<const char *, Kw> words[] = {
            {"fonttbl", Kw::FontTable}, {"colortbl", Kw::ColorTable},
            {"field", Kw::Field}, {"fldrslt", Kw::FieldResult},
            {"ansi", Kw::Ansi}, {"ansicpg", Kw::AnsiCpg}, {"mac", Kw::Mac}, {"pc", Kw::Pc},
            {"pca", Kw::Pca}, {"deff", Kw::DefFont}, {"bin", Kw::Bin}, {"uc", Kw::Uc},
            {"u", Kw::U},
            {"f", Kw::Font}, {"fcharset", Kw::FontCharset}, {"cpg", Kw::FontCodePage},
            {"froman", Kw::FRoman}, {"fswiss", Kw::FSwiss}, {"fmodern", Kw::FModern},
            {"fscript", Kw::FScript}, {"fdecor", Kw::FDecor}, {"ftech", Kw::FTech},
            {"fbidi", Kw::FNil}, {"fnil", Kw::FNil},
            {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue},
            {"plain", Kw::Plain}, {"b", Kw::Bold}, {"i", Kw::Italic},
            {"ulnone", Kw::UnderlineNone}, {"strike", Kw::Strike}, {"striked", Kw::Strike},
            {"v", Kw::Hidden}, {"super", Kw::Super}, {"sub", Kw::Sub},
            {"nosupersub", Kw::NoSuperSub}, {"fs", Kw::FontSize}, {"cf", Kw::Foreground},
            {"cb", Kw::Background}, {"highlight", Kw::Background},
            {"chcbpat", Kw::Background},
            {"pard", Kw::Pard}, {"ql", Kw::AlignLeft}, {"qc", Kw::AlignCenter},
            {"qr", Kw::AlignRight}, {"qj", Kw::AlignJustify}, {"qd", Kw::AlignJustify},
            {"li", Kw::LeftIndent}, {"lin", Kw::LeftIndent}, {"ri", Kw::RightIndent},
            {"rin", Kw::RightIndent}, {"fi", Kw::FirstIndent}, {"sb", Kw::SpaceBefore},
            {"sa", Kw::SpaceAfter},
            {"par", Kw::Par}, {"sect", Kw::Par}, {"page", Kw::Par}, {"row", Kw::Par},
            {"nestrow", Kw::Par}, {"line", Kw::Line}, {"tab", Kw::Tab}, {"cell", Kw::Cell},
            {"nestcell", Kw::Cell}, {"bullet", Kw::Bullet}, {"emdash", Kw::EmDash},
            {"endash", Kw::EnDash}, {"emspace", Kw::EmSpace}, {"enspace", Kw::EnSpace},
            {"qmspace", Kw::QmSpace}, {"lquote", Kw::LQuote}, {"rquote", Kw::RQuote},
            {"ldblquote", Kw::LDblQuote}, {"rdblquote", Kw::RDblQuote}, {"zwj", Kw::Zwj},
            {"zwnj", Kw::Zwnj},
        };
        // emplace() keeps the entry that is already there, so if a word were listed twice the
        // earlier meaning would hold, and a destination to skip would win over the words of this
        // list.
        for (const auto &[name, kw] : words)
            t.emplace(name, kw);
        // Every kind of underline reads as plain underline.
        for (const char *name :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulth", "ulw", "ulwave",
              "ulhwave", "ululdbwave", "ulthd", "ulthdash", "ulldash", "ulthldash",
              "ulthdashd", "ulthdashdd"})
            t.emplace(name, Kw::Underline);
        return t;
    }();
    return table;
}

} // namespace

Kw keyword(std::string_view word)
{
    const auto &table = keywords();
    // The match is exact and minds the case: "par" is found, "Par" is Unknown.
    const auto it = table.find(word);
    return it == table.end() ? Kw::Unknown : it->second;
}

} // namespace rtf
