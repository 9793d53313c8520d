#pragma once

// What the renderer is asked to draw: a new random design, the parameters as
// they stand (a design file just loaded, the design on screen again from its
// start), a design recalled from the history, or the start-up speed test; and
// whether designs then follow one another, each for how long. The flags keep
// the program's names. The renderer holds its own copy while it draws, which
// it and the keys it offers change (a design's preparation clears fileloaded
// and BackingUp, C and K set and clear autocycle); nothing else reads them.
struct DesignRequest
{
    bool fileloaded = false;          // draw the parameters as they stand, without a random choice
    bool BackingUp = false;           // recalled from the history: not recorded again
    bool testingMachineSpeed = false; // the start-up speed test: half a second of the test design, counted
    bool autocycle = false;           // a stopped design is followed at once by a new random one
    double timeperdesign = 180;       // seconds per design while auto-cycling

    static DesignRequest random() { return {}; }
    static DesignRequest loaded()
    {
        DesignRequest r;
        r.fileloaded = true;
        return r;
    }
    static DesignRequest recalled()
    {
        DesignRequest r = loaded();
        r.BackingUp = true;
        return r;
    }
    static DesignRequest speedTest()
    {
        DesignRequest r = loaded();
        r.testingMachineSpeed = true;
        return r;
    }
    // The same request, its designs following one another `seconds` each.
    DesignRequest cycling(double seconds) const
    {
        DesignRequest r = *this;
        r.autocycle = true;
        r.timeperdesign = seconds;
        return r;
    }
};
