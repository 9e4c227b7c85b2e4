#pragma once
// The fills and Clears of the page in front that a child can take back, last
// first: the canvas as it was before each, up to UNDO_STEPS of them. They
// belong to the page in front and are forgotten when it goes.

#include "page/page_file.h"

inline constexpr int UNDO_STEPS = 10;

// The canvas as it was before a fill or a wipe that changed it; the oldest
// step goes once there are UNDO_STEPS.
void RememberUndoStep(PAGE_PICTURE before);
// Puts the canvas back as it was before the last step kept, which is then
// forgotten; false, changing nothing, when none is kept.
bool TakeBackUndoStep();
void ForgetUndoSteps();
