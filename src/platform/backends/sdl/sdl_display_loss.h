#pragma once
// Noticing that the display has gone away.
//
// - X11: Xlib's fatal I/O error. Its default handler ends the process through
//   exit, whose handlers would tear SDL down and wait on the dead connection
//   for ever; the hook installed here reports the loss instead.
// - Wayland: SDL reports a lost compositor as a quit event.
// - While the program first shows itself, a library may crash on a
//   connection the display server has just dropped instead of reporting it
//   (Mesa's GLX does while SDL makes a renderer): SdlStartupWatch.

struct SDL_Window;
union SDL_Event;

namespace plat {

// Installs the X11 hook. Called on the user-interface thread, before SDL's
// video starts and again once it runs: only that thread may report the loss.
void WatchForDisplayLoss();
// Whether event is SDL's report of a lost Wayland compositor.
bool IsDisplayLoss(const SDL_Event& event);

// From Begin to End: a SIGSEGV, SIGBUS or SIGABRT while the display's
// connection has hung up ends the program as a lost display
// (ReportDisplayLostFromFault); any other crash goes on as it would have.
// Nothing of the program can be lost yet at that time, and a crash handler
// can do no more than that.
class SdlStartupWatch {
public:
    SdlStartupWatch() = default;
    ~SdlStartupWatch() { End(); }
    SdlStartupWatch(const SdlStartupWatch&) = delete;
    SdlStartupWatch& operator=(const SdlStartupWatch&) = delete;

    void Begin();
    // The window whose display connection is looked at; before it is known,
    // a crash goes on as it would have.
    void Watch(SDL_Window* window);
    void End();

private:
    bool active_ = false;
};

}  // namespace plat
