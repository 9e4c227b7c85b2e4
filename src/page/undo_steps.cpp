/*
 * Keeps canvas snapshots with the newest at the back, where undoing takes them, and drops from the
 * front when full.
 */
#include "page/undo_steps.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

std::deque<PAGE_PICTURE> aSteps;

}  // namespace

void RememberUndoStep(PAGE_PICTURE before) {
    if (aSteps.size() == UNDO_STEPS) aSteps.pop_front();
    aSteps.push_back(std::move(before));
}

bool TakeBackUndoStep() {
    if (aSteps.empty() || !lpDib) return false;
    // This refers into the deque, so the step is popped only after copying.
    const PAGE_PICTURE& step = aSteps.back();
    bmfhPage = step.header;
    bmiPage = step.info;
    std::copy(step.pixels.begin(), step.pixels.end(), lpDib.Get());
    aSteps.pop_back();
    return true;
}

void ForgetUndoSteps() { aSteps.clear(); }
