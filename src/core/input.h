#pragma once
// Small input steps shared by the long operations.

#include <cstdint>

// Shows what has been drawn, then sleeps for the given time as the tick count
// tells it; nothing is processed meanwhile.
void Delay(uint32_t dwMilliseconds);
// Drops every waiting key and mouse message of the main window.
void FlushInput();
// Has the main window set the cursor shape for where the mouse is now.
void RefreshCursor();
