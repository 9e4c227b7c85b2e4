#pragma once
// Scanning for a child who presses one switch (or two): the highlight steps
// through the groups of the screen, a press goes into the group the
// highlight is on, then into the row, and a press on a single target acts on
// it. Many targets are taken a row at a time (RowLengths), so no target is
// many steps away.
//
// With one switch the highlight steps by itself, every step time; with two,
// only when the child presses the step switch. After acting, or after the
// highlight has gone twice round a level without a press, it starts again
// from the groups.
//
// A SCANNER knows nothing of windows or of the clock: the times it is given
// are milliseconds on any clock that counts up.

#include <cstdint>
#include <vector>

#include "access/targets.h"

// One place the highlight can be: a single target (no children), or a group
// or row of them.
struct SCAN_NODE {
    std::vector<int> aTargets;  // what it holds, as indices into the screen's targets taken group by group
    std::vector<SCAN_NODE> aChildren;
    plat::Rect rcWhole{};  // the group's own ring, when it has one
};

// The places of a screen: its groups (a screen of one group starts in it),
// their rows, their targets.
SCAN_NODE BuildScanTree(const ACCESS_SCREEN& screen);

class SCANNER {
public:
    // Starts from the groups of tree, which must outlive the scanner's use of it.
    void Start(const SCAN_NODE* pTree, uint32_t dwNow);
    // Time has passed: with one switch the highlight steps when its time on
    // a place is up. True when it moved.
    bool Tick(uint32_t dwNow, uint32_t dwStepMs);
    // The step switch: the highlight moves on, and steps by itself no more.
    void Step(uint32_t dwNow);
    // The act switch: the index of the target to act on (and scanning starts
    // again), or -1 when the press went into a group or a row.
    int Press(uint32_t dwNow);
    // Input is held off: the highlight stays where it is for a whole step
    // once it comes back.
    void Hold(uint32_t dwNow) { dwLastStep_ = dwNow; }

    // Where the highlight is; null before Start or on a screen of nothing.
    const SCAN_NODE* Highlighted() const;

private:
    void Advance();
    void Restart();

    const SCAN_NODE* pTree_ = nullptr;
    const SCAN_NODE* pLevel_ = nullptr;
    size_t iChild_ = 0;
    int nSilentSteps_ = 0;
    uint32_t dwLastStep_ = 0;
    bool bManual_ = false;
};
