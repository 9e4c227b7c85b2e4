#pragma once
// Noticing that the display has gone away.
//
// - X11: Xlib's fatal I/O error. Its default handler ends the process through
//   exit, whose handlers would tear SDL down and wait on the dead connection
//   for ever; the hook installed here reports the loss instead.
// - Wayland: SDL reports a lost compositor as a quit event.

union SDL_Event;

namespace plat {

// Installs the X11 hook when SDL's video runs on X11. Called on the
// user-interface thread once the video subsystem runs: only that thread may
// report the loss.
void WatchForDisplayLoss();
// Whether event is SDL's report of a lost Wayland compositor.
bool IsDisplayLoss(const SDL_Event& event);

}  // namespace plat
