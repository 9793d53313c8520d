// The design-file reader on the path the Load button takes: the bytes are a
// file on disc, loaded with the second-name try, and a design that loads is
// saved as the Save button does and must load again.
#include "files/design_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// In memory where there is a memory file system: the save flushes its file to
// the disc, which would otherwise set the pace of the whole run.
std::string scratchFolder()
{
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quillmere-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

bool writeFile(const std::string &path, const uint8_t *data, size_t size)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string folder = scratchFolder();
    static const std::string typed = folder + "/design";      // as typed, without ".fgr"
    static const std::string onDisc = folder + "/design.fgr"; // found by the second try
    static const std::string saved = folder + "/saved.fgr";
    if (!writeFile(onDisc, data, size))
        std::abort();

    static DesignState state; // the main window keeps one for the run
    clearForLoad(state);
    const DesignFileResult loaded = loadDesignWithSecondTry(state, typed);
    (void)loaded.message(); // what the panel shows
    if (!loaded.ok())
        return 0;
    std::remove(saved.c_str());
    if (!saveNewDesign(state, saved).ok())
        std::abort();
    clearForLoad(state);
    if (!loadDesign(state, saved).ok())
        __builtin_trap(); // what the program saved it must load again
    return 0;
}
