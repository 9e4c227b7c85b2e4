#pragma once
// What the desktop does to a program's window, sent through Xlib on the
// test's display as a window manager or another program would.

#include <string>

// The window manager's close (its close button, Alt+F4): WM_DELETE_WINDOW to
// the window with that id. False when the display cannot be reached.
bool RequestCloseLikeTheDesktop(const std::string& display, const std::string& windowId);

// Another program's window over the whole screen, in a colour of its own,
// and with the keyboard: the program has been switched away from. Closing it
// (or its end) uncovers the screen.
class OtherProgramsWindow {
public:
    OtherProgramsWindow() = default;
    ~OtherProgramsWindow() { Close(); }
    OtherProgramsWindow(const OtherProgramsWindow&) = delete;
    OtherProgramsWindow& operator=(const OtherProgramsWindow&) = delete;

    // rgb: its colour, 0xRRGGBB. False when the display cannot be reached.
    bool Open(const std::string& display, unsigned rgb);
    void Close();

private:
    struct Connection;
    Connection* connection_ = nullptr;
};
