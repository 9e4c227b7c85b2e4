#pragma once
// The session's requests to end the program: SIGTERM, SIGHUP and SIGINT (a
// logout, a closed terminal, Ctrl+C).
//
// The handlers only note the request and make a descriptor readable, so that
// an event wait can wake for it; what the request leads to happens on the
// user-interface thread when it next looks. Further signals while the program
// ends change nothing: they neither interrupt it nor end the process early.

namespace plat {

// Installs the handlers. From then on these signals no longer end the process
// by themselves.
void CatchEndSignals();
// A peer that has gone (the display server, a sound or print server) makes a
// write to it fail, which the code that wrote sees and reports, instead of
// ending the process with SIGPIPE and no word.
void IgnoreBrokenPipes();
// Whether an end has been asked for.
bool EndSignalled();
// Readable from the first request on; -1 before CatchEndSignals.
int EndSignalFd();

// Ends the process at once with status, once the standard streams are
// written out: no exit handlers and no static destructors run, so nothing is
// torn down that could wait on a display, a sound server or another thread.
[[noreturn]] void EndProcessNow(int status);

}  // namespace plat
