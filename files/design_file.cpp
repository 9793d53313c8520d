#include "files/design_file.h"

#include <vector>

namespace {

// No value the program writes is longer than about 25 characters. A longer
// one is not a design value; reading it cut short could even turn junk into a
// plausible number, so it makes the file unreadable instead.
constexpr std::size_t kMaxValueBytes = 1000;

constexpr std::size_t kLineWidthSlot = 52;

const char *const kExtension = ".fgr";

std::string inFolder(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool isFullPath(const std::string &name) { return !name.empty() && name[0] == '/'; }

bool endsWithExtensionAnyCase(const std::string &name)
{
    if (name.size() < 4)
        return false;
    const std::string tail = name.substr(name.size() - 4);
    for (std::size_t k = 0; k < 4; ++k) {
        char c = tail[k];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != kExtension[k])
            return false;
    }
    return true;
}

} // namespace

FileStatus WriteDesign(DesignState &s, const std::string &path)
{
    s.AssignPArray();
    std::vector<std::string> lines;
    lines.reserve(kDesignFileValues);
    for (std::size_t k = 0; k < kDesignFileValues; ++k)
        lines.push_back(s.P[k].toText());
    // Writing has no "missing" case: a folder that does not exist is a failure.
    return writeLines(path, lines) == FileStatus::Ok ? FileStatus::Ok : FileStatus::Failed;
}

void clearForLoad(DesignState &s)
{
    for (std::size_t k = 0; k < kDesignFileValues; ++k)
        s.P[k] = Variant::integer(0);
    s.fileloaded = false;
}

FileStatus ReadDesign(DesignState &s, const std::string &path)
{
    s.xcenters[0] = 0;
    s.ycenters[0] = 0;
    s.xcenter = Variant::integer(0);
    s.ycenter = Variant::integer(0);

    ListReader reader;
    const FileStatus opened = reader.open(path);
    if (opened != FileStatus::Ok)
        return opened;

    // A value ends at a line end or a comma, so a line "1,2" fills two
    // entries. At most 70 values: a longer file is read no further.
    for (std::size_t k = 0; k < kDesignFileMaxValues && !reader.atEnd(); ++k) {
        const std::string text = reader.next(kMaxValueBytes + 1);
        if (reader.failed() || text.size() > kMaxValueBytes)
            return FileStatus::Failed;
        Variant value = Variant::fromText(text);
        if (value.type() == Variant::Type::String)
            return FileStatus::Failed; // neither a number, True, False nor empty
        s.P[k] = std::move(value);
    }
    if (reader.failed())
        return FileStatus::Failed;

    s.ReassignVariables();
    reader.close();

    // Files from before the colour schemes: scheme 1 with waves that span
    // 2 to 254 in each channel (P(41)..P(47) keep what was read). Files
    // without a line width: width 1.
    if (s.colorstyle == Variant(0.0)) {
        s.colorstyle = Variant::integer(1);
        s.redoffset = s.greenoffset = s.blueoffset = Variant::integer(128);
        s.redampl = s.greenampl = s.blueampl = Variant::integer(126);
    }
    if (s.P[kLineWidthSlot] == Variant(0.0)) {
        s.P[kLineWidthSlot] = Variant::integer(1);
        s.linewidth = Variant::integer(1);
    }

    s.fileloaded = true;
    return FileStatus::Ok;
}

std::string SaveName(const std::string &programFolder, const std::string &name, bool fromBrowse)
{
    std::string base = (fromBrowse || isFullPath(name)) ? name : inFolder(programFolder, name);
    // The extension test looks at one place only: a name such as "sky.txt"
    // keeps its own three-letter extension, "a.b" does not count as one.
    const char marker = base.size() >= 4 ? base[base.size() - 4] : (base.empty() ? '\0' : base[0]);
    if (marker != '.')
        base += kExtension;
    return base;
}

std::string LoadName(const DesignState &s, const std::string &programFolder, const std::string &name,
                     bool fromBrowse)
{
    if (s.testingMachineSpeed)
        return fromBrowse ? std::string("wind mill.fgr") : inFolder(programFolder, "wind mill.fgr");
    if (fromBrowse || isFullPath(name))
        return name;
    return inFolder(programFolder, name);
}

std::string secondTryName(const std::string &name)
{
    if (endsWithExtensionAnyCase(name))
        return name.substr(0, name.size() - 4);
    return name + kExtension;
}

FileStatus readDesignWithSecondTry(DesignState &s, const std::string &name, std::string *opened)
{
    if (opened)
        *opened = name;
    const FileStatus first = ReadDesign(s, name);
    if (first != FileStatus::Missing)
        return first;
    const std::string second = secondTryName(name);
    if (opened)
        *opened = second;
    return ReadDesign(s, second);
}
