#include "files/design_file.h"

#include "platform/core/safe_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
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

DesignFileResult result(bool saving, const std::string &path, DesignFileStatus status,
                        DesignFileProblem problem = DesignFileProblem::None)
{
    DesignFileResult r;
    r.status = status;
    r.problem = problem;
    r.saving = saving;
    r.path = path;
    return r;
}

DesignFileResult failed(bool saving, const std::string &path, DesignFileProblem problem)
{
    return result(saving, path, DesignFileStatus::Failed, problem);
}

// The result of a system call that failed with `err`.
DesignFileResult fromErrno(bool saving, const std::string &path, int err)
{
    using P = DesignFileProblem;
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return failed(saving, path, P::NoPermission);
    case EISDIR:
        return failed(saving, path, P::Folder);
    case ENOENT:
    case ENOTDIR:
        // A file to load that is not there is the panel's to report.
        return saving ? failed(saving, path, P::NoFolder) : result(saving, path, DesignFileStatus::Missing);
    case ENOSPC:
    case EDQUOT:
        if (saving)
            return failed(saving, path, P::DiscFull);
        break;
    default:
        break;
    }
    DesignFileResult r = failed(saving, path, P::SystemError);
    r.systemError = err;
    return r;
}

// The design as the writer puts it in a file: P(0)..P(53), one per line.
std::vector<std::string> designLines(DesignState &s)
{
    const ParameterVector P = s.AssignPArray();
    std::vector<std::string> lines;
    lines.reserve(kDesignFileValues);
    for (std::size_t k = 0; k < kDesignFileValues; ++k)
        lines.push_back(P[k].toText());
    // Like every loop over P, this one counts with the window's step counter
    // and leaves its end in it: the next random design's radius reads it.
    s.i = double(kDesignFileValues);
    return lines;
}

// ---- Saving

// What a failed save means in the design files' own words.
DesignFileResult fromSafeFile(const std::string &path, const SafeFileResult &written)
{
    using S = SafeFileProblem;
    switch (written.problem) {
    case S::None:
        return result(true, path, DesignFileStatus::Ok);
    case S::Taken:
        return result(true, path, DesignFileStatus::Taken);
    case S::DiscFull:
        return failed(true, path, DesignFileProblem::DiscFull);
    case S::NoPermission:
        return failed(true, path, DesignFileProblem::NoPermission);
    case S::NoFolder:
        return failed(true, path, DesignFileProblem::NoFolder);
    case S::Folder:
        return failed(true, path, DesignFileProblem::Folder);
    case S::SizeMismatch:
        return fromErrno(true, path, EIO);
    case S::FolderIsLink:
    case S::IsLink:
    case S::NotRegularFile:
    case S::SystemError:
        break;
    }
    return fromErrno(true, path, written.systemError);
}

// ---- Loading

// Refuses, by what the system says of it, a file that cannot be a design file.
bool refusedByKind(const struct stat &st, const std::string &path, DesignFileResult &r)
{
    if (S_ISDIR(st.st_mode))
        r = failed(false, path, DesignFileProblem::Folder);
    else if (!S_ISREG(st.st_mode))
        r = failed(false, path, DesignFileProblem::NotRegularFile);
    else if (st.st_size > off_t(kDesignFileMaxBytes))
        r = failed(false, path, DesignFileProblem::TooLong);
    else
        return false;
    return true;
}

// The bytes of a design file, at most kDesignFileMaxBytes of them.
DesignFileResult readDesignBytes(const std::string &path, std::string &bytes)
{
    DesignFileResult r = result(false, path, DesignFileStatus::Ok);
    const RegularFile file = openRegularFile(path);
    if (file.error != 0)
        return fromErrno(false, path, file.error);
    // A folder, a pipe or a device is never opened; a regular file too long
    // is closed unread.
    if (!refusedByKind(file.kind, path, r)) {
        // One byte more than allowed tells a file that has grown past the limit.
        bytes.resize(kDesignFileMaxBytes + 1);
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                r = fromErrno(false, path, errno);
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(got);
        if (r.ok() && got > kDesignFileMaxBytes)
            r = failed(false, path, DesignFileProblem::TooLong);
    }
    if (file.fd >= 0)
        ::close(file.fd);
    return r;
}

// Bytes that plain text never holds: control characters other than tabs and
// line ends. Binary junk shows them soon, and so does UTF-16 in its NULs.
bool holdsControlBytes(const std::string &text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7f)
            return true;
    }
    return false;
}

// The line, counted from 1, on which the value with this index starts: a
// value ends at a comma or a line end (CR LF, LF or a lone CR).
std::size_t lineOfValue(const std::string &text, std::size_t index)
{
    std::size_t line = 1;
    std::size_t ended = 0;
    for (std::size_t k = 0; k < text.size() && ended < index; ++k) {
        const char c = text[k];
        if (c == ',') {
            ++ended;
        } else if (c == '\n' || c == '\r') {
            ++ended;
            ++line;
            if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n')
                ++k;
        }
    }
    return line;
}

} // namespace

std::string DesignFileResult::message() const { return text().english(); }

UserText DesignFileResult::text() const
{
    using P = DesignFileProblem;
    const auto said = [](const char *source, std::vector<UserText> arguments = {}) {
        UserText t;
        t.source = source;
        t.arguments = std::move(arguments);
        return t;
    };
    switch (status) {
    case DesignFileStatus::Ok:
        return {};
    case DesignFileStatus::Missing:
        return said(FILES_TRANSLATE_NOOP("DesignFile", "That file could not be found."));
    case DesignFileStatus::Taken:
        return said(FILES_TRANSLATE_NOOP("DesignFile", "This file name has already been used."));
    case DesignFileStatus::Failed:
        break;
    }
    UserText why;
    switch (problem) {
    case P::NoPermission:
        why = said(saving ? FILES_TRANSLATE_NOOP("DesignFile", "the folder cannot be written to")
                          : FILES_TRANSLATE_NOOP("DesignFile", "you are not allowed to read it"));
        break;
    case P::Folder:
        why = said(saving ? FILES_TRANSLATE_NOOP("DesignFile", "there is a folder of that name")
                          : FILES_TRANSLATE_NOOP("DesignFile", "it is a folder, not a design file"));
        break;
    case P::NoFolder:
        why = said(FILES_TRANSLATE_NOOP("DesignFile", "its folder does not exist"));
        break;
    case P::DiscFull:
        why = said(FILES_TRANSLATE_NOOP("DesignFile", "the disc is full"));
        break;
    case P::NotRegularFile:
        why = said(FILES_TRANSLATE_NOOP("DesignFile", "it is not an ordinary file, so it cannot be a design file"));
        break;
    case P::TooLong:
        why = said(FILES_TRANSLATE_NOOP("DesignFile", "it is far too long to be a design file"));
        break;
    case P::NotText:
        why = said(FILES_TRANSLATE_NOOP("DesignFile", "it holds bytes that are not text, so it is not a design file"));
        break;
    case P::BadValue:
        why = said(FILES_TRANSLATE_NOOP("DesignFile", "line %1 holds something that is not a number, True or False"),
                   {UserText::of(std::to_string(line))});
        break;
    case P::SystemError:
    case P::None:
        // The system's own words for what it reported.
        why = systemError != 0 ? UserText::of(std::strerror(systemError))
                               : said(FILES_TRANSLATE_NOOP("DesignFile", "something went wrong"));
        break;
    }
    return said(saving ? FILES_TRANSLATE_NOOP("DesignFile", "Quillmere could not save \"%1\": %2.")
                       : FILES_TRANSLATE_NOOP("DesignFile", "Quillmere could not load \"%1\": %2."),
                {UserText::of(path), why});
}

DesignFileResult saveNewDesign(DesignState &s, const std::string &path)
{
    std::string bytes;
    for (const auto &line : designLines(s))
        bytes += line + "\r\n";
    // The user chose the folder, so it may be a link; the file itself is
    // made new, never written through one.
    return fromSafeFile(path, createFile(path, bytes, kSharedFile, FolderLinks::Follow));
}

void clearForLoad(DesignState &s)
{
    // The named parameters stay: a design under the panel goes on with them.
    for (std::size_t k = 0; k < kDesignFileValues; ++k)
        if (UnnamedSlots::isUnnamed(k))
            s.P[k] = Variant::integer(0);
    s.i = double(kDesignFileValues);
}

DesignFileResult loadDesign(DesignState &s, const std::string &path)
{
    s.xcenters[0] = 0;
    s.ycenters[0] = 0;
    s.xcenter = Variant::integer(0);
    s.ycenter = Variant::integer(0);

    std::string bytes;
    DesignFileResult r = readDesignBytes(path, bytes);
    if (!r.ok())
        return r;

    if (holdsControlBytes(bytes))
        return failed(false, path, DesignFileProblem::NotText);

    // The file's values go into a parameter vector whose first 54 slots are
    // the Integer 0 (what a shorter file leaves there) and whose later ones
    // are the design's own (a shorter file keeps them). A value ends at a
    // line end or a comma, so a line "1,2" fills two entries. At most 70
    // values: a longer file is read no further.
    ParameterVector P = s.AssignPArray();
    for (std::size_t k = 0; k < kDesignFileValues; ++k)
        P[k] = Variant::integer(0);
    ListReader reader;
    reader.openText(bytes);
    for (std::size_t k = 0; k < kDesignFileMaxValues && !reader.atEnd(); ++k) {
        s.i = double(k + 1); // the step counter ends on the number of values read
        const std::string text = reader.next(kMaxValueBytes + 1);
        Variant value = text.size() > kMaxValueBytes ? Variant::string(text) : Variant::fromText(text);
        if (value.type() == Variant::Type::String) { // neither a number, True, False nor empty
            // What was read before stays in the unnamed slots; the named
            // parameters are left alone.
            for (std::size_t j = 0; j < k; ++j)
                if (UnnamedSlots::isUnnamed(j))
                    s.P[j] = P[j];
            r = failed(false, path, DesignFileProblem::BadValue);
            r.line = lineOfValue(bytes, k);
            return r;
        }
        P[k] = std::move(value);
    }

    // Files without a line width: width 1.
    if (P[kLineWidthSlot] == Variant(0.0))
        P[kLineWidthSlot] = Variant::integer(1);
    s.ReassignVariables(P);

    // Files from before the colour schemes: scheme 1 with waves that span
    // 2 to 254 in each channel.
    if (s.colorstyle == Variant(0.0)) {
        s.colorstyle = Variant::integer(1);
        s.redoffset = s.greenoffset = s.blueoffset = Variant::integer(128);
        s.redampl = s.greenampl = s.blueampl = Variant::integer(126);
    }
    return r;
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

std::string speedTestDesignName(const std::string &programFolder, bool fromBrowse)
{
    return fromBrowse ? std::string("wind mill.fgr") : inFolder(programFolder, "wind mill.fgr");
}

std::string LoadName(const std::string &programFolder, const std::string &name, bool fromBrowse)
{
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

DesignFileResult loadDesignWithSecondTry(DesignState &s, const std::string &name)
{
    const DesignFileResult first = loadDesign(s, name);
    if (first.status != DesignFileStatus::Missing)
        return first;
    return loadDesign(s, secondTryName(name));
}
