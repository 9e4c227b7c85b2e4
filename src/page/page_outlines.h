#pragma once
// The canvas's lines traced into smooth curves, so that a screen larger than
// the page shows them at its own resolution. The lines are traced when a page
// loads; the fill and the wipe never change them.

#include "platform/drawing/traced_lines.h"

// The curves of the page on the canvas (none before the first load).
plat::TracedLines& PageOutlines();
// Traces the lines of the canvas as it is now.
void TracePageOutlines();
