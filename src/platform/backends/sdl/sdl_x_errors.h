#pragma once
// X protocol errors on the display connections in this process.
//
// Xlib's own handler prints the error and ends the process through exit,
// whose handlers then tear SDL down from inside the SDL call that met the
// error. An X error is about one request and leaves the connection usable:
// the program goes on. A request about a window that has gone is no fault at
// all (SDL wakes a waiting thread through a message to the window, sent on a
// connection of its own that the server may take after the window was
// destroyed) and is passed over in silence; any other error is written out.

namespace plat {

// Installed before SDL's video starts: SDL's X11 driver puts a handler of its
// own in front (restoring the desktop's video mode) that hands each error on
// to the one it found, this one, also when SDL starts again after a Close.
void KeepXErrorsFromEndingTheProgram();

}  // namespace plat
