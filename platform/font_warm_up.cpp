#include "platform/font_warm_up.h"

#include <dlfcn.h>
#include <malloc.h>

FontWarmUp::FontWarmUp()
{
    // Fontconfig is there whenever the toolkit draws text with it: found in
    // the running process, not linked for this. Its first initialisation is
    // safe to run beside the toolkit's own; whichever finishes first is kept.
    // One malloc arena for the whole program: its few helper threads (this
    // one, the display connection's reader) allocate little, and an arena of
    // their own each would cost resident memory for nothing.
    ::mallopt(M_ARENA_MAX, 1);
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit")))
        m_thread = std::thread(init);
}

void FontWarmUp::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}
