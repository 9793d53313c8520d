// The design-file reader on the path the Load button takes: the bytes are a
// file on disc, loaded with the second-name try; a design that loads is drawn
// for a few hundred steps, as the Load button goes on to do, then saved as
// the Save button does, and must load again.
#include "files/design_file.h"

#include "designs/renderer.h"
#include "platform/core/clock.h"
#include "platform/core/null_surface.h"
#include "platform/core/random.h"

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
    static std::string pattern = (base / "quillmere-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
    });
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

// Any numbers at all reach the design engine this way. A design may be slow
// by nature (a thousand centres of 201 copies each), so a key press ends it
// after a while, as a person would.
void draw(DesignState &state)
{
    NullSurface surface(15000, 11000);
    Random random(1);
    ManualClock clock;
    Renderer renderer(state, surface, random, clock, RendererHost{});
    renderer.options().maxSteps = 300;
    renderer.options().skipPacing = true;
    renderer.options().randomizeFromClock = false;
    // Back at every yield, as to an event loop that finds a key pressed
    // after 20000 of them.
    renderer.setTurnSeconds(0);
    renderer.start(DesignRequest::loaded());
    long turns = 0;
    for (double wait; (wait = renderer.resume()) >= 0;) {
        clock.advance(wait + 0.01);
        if (++turns > 20000)
            renderer.endDesign();
    }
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
    draw(state);
    std::remove(saved.c_str());
    if (!saveNewDesign(state, saved).ok())
        std::abort();
    clearForLoad(state);
    if (!loadDesign(state, saved).ok())
        __builtin_trap(); // what the program saved it must load again
    return 0;
}
