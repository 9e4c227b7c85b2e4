#pragma once
// The fill and the wipe keep the program alive while they run by handling one
// waiting message at a time: repaints, timers and anything the program posted
// go on. Input does not: the main window is disabled for the length of the
// operation, and a disabled window is handed no input, not even a key or
// click that was already queued before it began.

// Handles one waiting message for any window of the thread, if there is one.
void HandleWaitingMessage();
