#pragma once

// The main screen's modes, kept by the window and read by its parts.
struct MainScreenModes
{
    bool bypassSpelling = false;  // design-only mode; never reset once set
    bool screensavermode = false; // the next key (unless paused) or mouse move ends the program
};
