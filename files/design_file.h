#pragma once
#include "designs/design_state.h"
#include "files/user_text.h"
#include "platform/core/text_file.h"

#include <string>

// Design files (".fgr"): the first 54 entries of the parameter vector P as
// text, one value per line, lines ended by CR LF. Line n holds P(n - 1): the
// 16 design coefficients, then the 38 named parameters in AssignPArray order.
// No header, no version: a shorter file is an older one, and the reader fills
// in what it lacks.

// Number of values the writer puts in a file, and the most the reader takes.
constexpr std::size_t kDesignFileValues = 54;
constexpr std::size_t kDesignFileMaxValues = 70;

// The most bytes a design file may have. The writer's files are about 1.5 KB;
// a file many times that size cannot be one, and is refused unread.
constexpr std::size_t kDesignFileMaxBytes = 64 * 1024;

// What became of a save or a load.
enum class DesignFileStatus {
    Ok,
    Missing, // load: no file of that name
    Taken,   // save: a file of that name exists already; nothing was written
    Failed,  // `problem` says why
};

// Why a save or a load failed.
enum class DesignFileProblem {
    None,
    NoPermission,   // load: the file may not be read; save: its folder (or disc) may not be written to
    Folder,         // a folder has the name where the file should be
    NoFolder,       // save: the folder to save into does not exist
    DiscFull,       // save: no room left on the disc (or in the user's quota)
    NotRegularFile, // load: a pipe, a device or a socket, never opened for reading
    TooLong,        // load: far longer than any design file (kDesignFileMaxBytes)
    NotText,        // load: control bytes such as NUL (other than tabs and line ends): a binary file
    BadValue,       // load: a value neither a number, True, False nor empty, on line `line`
    SystemError,    // anything else the system reported, errno in `systemError`
};

struct DesignFileResult
{
    DesignFileStatus status = DesignFileStatus::Ok;
    DesignFileProblem problem = DesignFileProblem::None;
    bool saving = false;
    std::string path;     // the file saved or read (after a second try: the name tried last)
    std::size_t line = 0; // BadValue: the line of the file, counted from 1
    int systemError = 0;  // SystemError: the errno value

    bool ok() const { return status == DesignFileStatus::Ok; }
    // One message for the user: "" when Ok; "This file name has already been
    // used." when Taken; "That file could not be found." when Missing; when
    // Failed, one sentence naming the file and why, such as
    //   Quillmere could not save "/home/x/sky.fgr": the folder cannot be written to.
    std::string message() const;
    // The same message as its English source and arguments, for the windows
    // to show in the user's language.
    UserText text() const;
};

// Saves the design as a new file, never replacing one: writes P(0)..P(53) of
// its parameter vector (AssignPArray) to a temporary file
// beside `path`, flushed to the disc, which is then linked to `path` in one
// step that fails when the name exists. So two saves under one name never
// both succeed, and no half-written file ever has the name. Ok, Taken (also
// for a name that is taken while the file is being written) or Failed.
DesignFileResult saveNewDesign(DesignState &s, const std::string &path);

// Reads a design file into the parameter set, for the caller to draw
// (DesignRequest::loaded) instead of a random one: values P(0)..P(69) of a
// parameter vector, then ReassignVariables. A file of fewer values leaves
// the Integer 0 in the rest of P(0)..P(53), and P(54)..P(69) as they were.
// Before it opens anything it refuses what cannot be a design file: a
// folder, anything but a regular file (a pipe would wait for a writer,
// /dev/zero never ends), a file over kDesignFileMaxBytes. Reads at most
// kDesignFileMaxBytes + 1 bytes.
//
// Ok: up to 70 values read, the named parameters set from P(16)..P(53), the
// colour scheme and line width defaulted when the file had none. Missing: no
// file of that name (the caller may try the second name). Failed (with the
// reason): anything else, among it a file that holds a value which is
// neither a number, True, False nor empty; the unnamed slots of P keep what
// was read before that value (nothing of a file refused as a whole), the
// named parameters are left alone.
// Either way the first centre (xcenters(0), ycenters(0), xcenter, ycenter) is
// zeroed first, so that a loaded untiled design never starts at the last
// design's place.
DesignFileResult loadDesign(DesignState &s, const std::string &path);

// loadDesign with the second try: when `name` is Missing, loads
// secondTryName(name) instead. Missing only when neither exists; `path` of
// the result is the name read or tried last.
DesignFileResult loadDesignWithSecondTry(DesignState &s, const std::string &name);

// What the panel does before a load: the design coefficients P(0)..P(15)
// become the Integer 0, so that a load that fails leaves nothing of the last
// design to repeat. The named parameters and P(54)..P(69) are kept (a design
// under the panel goes on with them).
void clearForLoad(DesignState &s);

// File names. programFolder is the folder of the executable, with or without
// a trailing '/'. `name` is the text typed into the panel, or, with
// fromBrowse, the path that the file dialog returned, which is used as it is.
// A typed name that starts with '/' is a full path and is used as it is too.
//
// SaveName appends ".fgr" unless the fourth character from the end of the
// whole path (its first character when shorter) is a point: sky -> sky.fgr,
// sky.txt and sky.fgr stay, a.b -> a.b.fgr, "" -> <folder>/.fgr.
std::string SaveName(const std::string &programFolder, const std::string &name, bool fromBrowse);
// LoadName takes the name as it is (no extension rule). The start-up speed
// test's file is always "wind mill.fgr" in the program folder
// (speedTestDesignName).
std::string LoadName(const std::string &programFolder, const std::string &name, bool fromBrowse);
std::string speedTestDesignName(const std::string &programFolder, bool fromBrowse = false);
// The name tried once more when a load finds no file: ".fgr" (in any case)
// taken off, or else put on.
std::string secondTryName(const std::string &name);
