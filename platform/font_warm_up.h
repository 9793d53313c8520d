#pragma once
#include <thread>

// Reads fontconfig's configuration and font caches on a second thread, while
// the main thread connects to the display and builds the first window.
// The introduction screen needs fonts before it can be shown; fontconfig
// would otherwise load all of this on the main thread at that moment.
// finish() (or going out of scope) waits for the thread.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp() { finish(); }
    void finish();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

private:
    std::thread m_thread;
};
