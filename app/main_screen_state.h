#pragma once

// What the main screen shows: one of these at a time.
enum class Screen {
    SpeedTest,     // the start-up speed test, none of whose drawing shows
    Question,      // a question waits for its answer (with its second hint too)
    AnswerShown,   // a missed word's answer shows, with "Try another"
    Design,        // a right answer's design
    DesignOnly,    // designs without questions: one drawn, or the "Just do the next design!" button
    ScreenSaver,   // designs until a key or the mouse ends the program
    WordListError, // the list gives no hint word: the full-window message
};

// The main screen's state: its screen, and whether the save and load panel
// is open over it. The window enters the screens (Form1::enterScreen); the
// key rules and the parts read them, mostly by the names they have always had.
class MainScreenState
{
public:
    Screen screen() const { return m_screen; }
    bool panelOpen() const { return m_panelOpen; }
    void setPanelOpen(bool open) { m_panelOpen = open; }

    // No more questions: design-only and screen-saver mode last until the
    // program ends.
    bool bypassSpelling() const { return m_screen == Screen::DesignOnly || m_screen == Screen::ScreenSaver; }
    // The next key (unless the design is paused) or mouse move ends the program.
    bool screensavermode() const { return m_screen == Screen::ScreenSaver; }
    // The save and load panel is open: it blocks most keys.
    bool processingkey() const { return m_panelOpen; }
    // A question is on the screen, its answer given or not.
    bool awaitinganswer() const { return m_screen == Screen::Question || m_screen == Screen::AnswerShown; }
    // The word-list error screen, which only X and Esc leave.
    bool wordlisterror() const { return m_screen == Screen::WordListError; }

private:
    friend class Form1; // enters the screens
    Screen m_screen = Screen::SpeedTest;
    bool m_panelOpen = false;
};
