#pragma once
#include <string>

// Where libdbus would look for the session bus when the program first asks
// for it (the accessibility bridge does, as soon as the first control of a
// window is given its text; keeping the screen awake does later): the
// address named in the environment, else the user's bus in the runtime
// folder, else an X11 "autolaunch", which forks the program to run
// dbus-launch. Null members stand for unset variables.
struct SessionBusLookup
{
    const char *address = nullptr;    // DBUS_SESSION_BUS_ADDRESS
    const char *runtimeDir = nullptr; // XDG_RUNTIME_DIR
    const char *display = nullptr;    // DISPLAY
    const char *path = nullptr;       // PATH
    // Where libdbus runs dbus-launch from before it searches PATH.
    std::string launcherFolder = "/usr/bin";
};

// True when such a search can only end without a bus, after the fork: no
// address is named, nothing is named "bus" in the runtime folder, and no
// dbus-launch could be run, while DISPLAY is set (without it libdbus gives
// up without forking). Where in doubt, false: libdbus searches as always.
bool sessionBusSearchIsInVain(const SessionBusLookup &lookup);

// Gives libdbus the address "disabled:" for this process when the search
// for a session bus is in vain: the program then knows at once that there is
// none, as it would have learned after the fork. Anywhere a bus is or could
// be started, nothing changes. Call before the application is made.
void skipSessionBusSearchInVain();
