#pragma once
// Driving the program as a child who colours without a mouse, on the
// headless display (tests/support/scenario.h).
//
// The DRIVER holds a list of small steps and hands the scenario one at a
// time, whenever the program waits with nothing to do; a step may put more
// steps in front of the rest (to press the keys along a path, to wait). Its
// ActOn reaches a target of the window in front and acts on it the way the
// mode in force has a child do it, then waits until the effect the caller
// names is there:
//  - keys: arrow keys along a shortest path from where the highlight is (the
//    highlight must land on each target of the path), then Enter;
//  - switch: waiting on the test clock while the highlight steps, checking
//    that it steps exactly every scan time, and a press of Space whenever it
//    is on something that holds the target;
//  - dwell: moving the pointer onto the target's point and waiting, checking
//    that the click comes when the dwell time is up and not before.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "access/access.h"
#include "access/navigation.h"
#include "scenario.h"

// What it took to reach a target by scanning, from where scanning started.
struct SCAN_COST {
    int nSteps = 0;    // the highlight's moves the child waited through
    uint64_t nMs = 0;  // the time that took on the test clock
    int nPresses = 0;  // on the way and the one that acts
};

class DRIVER {
public:
    explicit DRIVER(Scenario& s) : s_(s) {}
    // Adds a step after all the others; puts steps, in their order, in
    // front of the others (what a step does next, before what was planned).
    void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Next(std::vector<std::function<void()>> steps);
    // Hands the steps to the scenario; call once, before Run.
    void Start();

    // Waits until done() holds, moving the test clock on by a tick between
    // looks; a failure when it has not after nMostMs.
    void WaitUntil(const std::string& what, std::function<bool()> done, uint64_t nMostMs,
                   std::function<void()> then = nullptr);
    // Lets nMs pass on the test clock, a tick at a time, then does then.
    void Wait(uint64_t nMs, std::function<void()> then = nullptr);
    // Reaches target iTarget of AccessScreen() (group by group) and acts on
    // it, waits until effect() holds, and then does then; scanned, with
    // switches, learns what reaching it took.
    void ActOn(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> then = nullptr,
               std::function<void(const SCAN_COST&)> scanned = nullptr);

    // With keys: the arrows along a shortest path to target iTarget, then then.
    void KeysTo(int iTarget, const std::string& what, std::function<void()> then);
    // With switches: waits until the highlight is on target iTarget alone,
    // pressing on the way, and does then (the target itself is not acted on).
    void ScanTo(int iTarget, const std::string& what, std::function<void(const SCAN_COST&)> scanned,
                std::function<void()> then);

    Scenario& S() { return s_; }
    uint64_t NowMs() const { return s_.Clock().Peek() / 1000; }

private:
    struct SCAN_WATCH;
    void Run();
    void Look(const std::string& what, std::function<bool()> done, uint64_t nUntil, std::function<void()> then);
    void ScanLook(const std::shared_ptr<SCAN_WATCH>& watch);
    void Keys(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> done);
    void Scan(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> done,
              std::function<void(const SCAN_COST&)> scanned);
    void Dwell(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> done);

    Scenario& s_;
    std::deque<std::function<void()>> steps_;
};

// The targets of the window in front, group by group, as the highlight takes them.
std::vector<ACCESS_TARGET> FlatTargets();
// The index in FlatTargets of the target of the window in front whose ring
// goes round rc; -1 when there is none.
int TargetAt(const plat::Rect& rc);
// The arrow keys that lead from iFrom to iTo, fewest first; empty when iTo
// cannot be reached.
std::vector<ACCESS_DIRECTION> ArrowPath(const std::vector<plat::Point>& aPoints, int iFrom, int iTo);
