#pragma once

// What the main screen is told when it is made: how the program was started.
struct StartUpFacts
{
    // Over the whole display (false: an ordinary window, for tests and benchmarks).
    bool fullScreen = true;
    // Started as a screen saver: no word list, no questions, design-only mode.
    bool startsAsScreenSaver = false;
};
