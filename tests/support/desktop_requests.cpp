/*
 * Both kinds of request go to the X server over a connection of their own, apart from the program
 * under test, and end with XSync, so the server has handled them before the test goes on. The
 * close request needs its connection for one message, while the covering window keeps its own
 * until Close.
 */
#include "desktop_requests.h"

#include <X11/Xlib.h>

#include <memory>

namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};

}  // namespace

bool RequestCloseLikeTheDesktop(const std::string& display, const std::string& windowId) {
    std::unique_ptr<Display, DisplayCloser> d(XOpenDisplay(display.c_str()));
    if (!d) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    // Read in base 10; text that does not start with a number throws.
    e.xclient.window = std::stoul(windowId);
    e.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With no event mask the server hands the event to the client that created the window.
    const bool sent = XSendEvent(d.get(), e.xclient.window, False, NoEventMask, &e) != 0;
    XSync(d.get(), False);
    return sent;
}

struct OtherProgramsWindow::Connection {
    std::unique_ptr<Display, DisplayCloser> display;
    Window window = 0;
};

bool OtherProgramsWindow::Open(const std::string& display, unsigned rgb) {
    Close();
    auto c = std::make_unique<Connection>();
    c->display.reset(XOpenDisplay(display.c_str()));
    if (!c->display) return false;
    Display* d = c->display.get();
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = rgb;  // a TrueColor visual of 24 bits
    attributes.override_redirect = True;
    c->window = XCreateWindow(d, RootWindow(d, screen), 0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen), 0,
                              CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect,
                              &attributes);
    XMapRaised(d, c->window);
    XSync(d, False);
    // The server refuses the focus to a window not yet viewable, so mapping comes first.
    XSetInputFocus(d, c->window, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    // Owned by connection_ from here; an earlier return leaves it null.
    connection_ = c.release();
    return true;
}

void OtherProgramsWindow::Close() {
    if (!connection_) return;
    XDestroyWindow(connection_->display.get(), connection_->window);
    XSync(connection_->display.get(), False);
    delete connection_;
    connection_ = nullptr;
}
