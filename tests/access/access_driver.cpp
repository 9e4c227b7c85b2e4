#include "access_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <queue>

#include "access/dwell.h"
#include "core/settings.h"
#include "platform/window/window.h"

using namespace plat;

namespace {

// How often the program's access looks at the time, and so how late a step
// or a click may come after its time is up.
constexpr uint64_t kTickMs = 50;
// A click made for the child is released after this; the next act waits for it.
constexpr uint64_t kAfterActMs = 250;
// The longest a rest and what its click does may take.
constexpr uint64_t kDwellAtMost = 8000;

uint32_t ArrowKey(ACCESS_DIRECTION d) {
    switch (d) {
        case GO_LEFT: return VK_LEFT;
        case GO_RIGHT: return VK_RIGHT;
        case GO_UP: return VK_UP;
        default: return VK_DOWN;
    }
}

bool Holds(const std::vector<int>& a, int i) { return std::find(a.begin(), a.end(), i) != a.end(); }

}  // namespace

std::vector<ACCESS_TARGET> FlatTargets() {
    std::vector<ACCESS_TARGET> aTargets;
    for (const ACCESS_GROUP& group : AccessScreen())
        aTargets.insert(aTargets.end(), group.aTargets.begin(), group.aTargets.end());
    return aTargets;
}

int TargetAt(const Rect& rc) {
    const std::vector<ACCESS_TARGET> aTargets = FlatTargets();
    for (size_t i = 0; i < aTargets.size(); ++i)
        if (aTargets[i].rc == rc) return static_cast<int>(i);
    return -1;
}

std::vector<ACCESS_DIRECTION> ArrowPath(const std::vector<Point>& aPoints, int iFrom, int iTo) {
    std::vector<int> aCameFrom(aPoints.size(), -2);
    std::vector<ACCESS_DIRECTION> aBy(aPoints.size(), GO_LEFT);
    std::queue<int> queue;
    aCameFrom[static_cast<size_t>(iFrom)] = -1;
    queue.push(iFrom);
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop();
        for (ACCESS_DIRECTION d : {GO_LEFT, GO_RIGHT, GO_UP, GO_DOWN}) {
            const int j = TargetInDirection(aPoints, i, d);
            if (aCameFrom[static_cast<size_t>(j)] != -2) continue;
            aCameFrom[static_cast<size_t>(j)] = i;
            aBy[static_cast<size_t>(j)] = d;
            queue.push(j);
        }
    }
    std::vector<ACCESS_DIRECTION> aPath;
    if (aCameFrom[static_cast<size_t>(iTo)] == -2) return aPath;
    for (int i = iTo; i != iFrom; i = aCameFrom[static_cast<size_t>(i)]) aPath.push_back(aBy[static_cast<size_t>(i)]);
    std::reverse(aPath.begin(), aPath.end());
    return aPath;
}

void DRIVER::Next(std::vector<std::function<void()>> steps) {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) steps_.push_front(std::move(*it));
}

void DRIVER::Start() {
    s_.Step([this] { Run(); });
}

void DRIVER::Run() {
    if (steps_.empty()) return;
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    if (!steps_.empty()) s_.Step([this] { Run(); });
}

void DRIVER::WaitUntil(const std::string& what, std::function<bool()> done, uint64_t nMostMs,
                       std::function<void()> then) {
    Look(what, std::move(done), NowMs() + nMostMs, std::move(then));
}

// One look of WaitUntil, and the next one put in front when it is not done.
void DRIVER::Look(const std::string& what, std::function<bool()> done, uint64_t nUntil, std::function<void()> then) {
    Next({[this, what, done, nUntil, then] {
        if (done()) {
            if (then) then();
            return;
        }
        if (NowMs() > nUntil) {
            ADD_FAILURE() << what << ": still not done after the time it may take";
            return;
        }
        s_.Clock().AdvanceMs(kTickMs);
        Look(what, done, nUntil, then);
    }});
}

void DRIVER::Wait(uint64_t nMs, std::function<void()> then) {
    const uint64_t nUntil = NowMs() + nMs;
    WaitUntil(
        "a wait", [this, nUntil] { return NowMs() >= nUntil; }, nMs + kTickMs, std::move(then));
}

void DRIVER::ActOn(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> then,
                   std::function<void(const SCAN_COST&)> scanned) {
    // Once the effect is there: the click's release, and what comes next.
    auto done = [this, then] {
        s_.Clock().AdvanceMs(kAfterActMs);
        if (then) Next({then});
    };
    switch (Settings.nAccess) {
        case ACCESS_KEYS: Keys(iTarget, what, std::move(effect), done); break;
        case ACCESS_SWITCH: Scan(iTarget, what, std::move(effect), done, std::move(scanned)); break;
        default: Dwell(iTarget, what, std::move(effect), done); break;
    }
}

void DRIVER::KeysTo(int iTarget, const std::string& what, std::function<void()> then) {
    Next({[this, iTarget, what, then] {
        std::vector<Point> aPoints;
        for (const ACCESS_TARGET& target : FlatTargets()) aPoints.push_back(target.pt);
        const std::vector<int> aOn = AccessHighlighted();
        ASSERT_EQ(aOn.size(), 1u) << what << ": the keys' highlight is on one target";
        const std::vector<ACCESS_DIRECTION> aPath = ArrowPath(aPoints, aOn[0], iTarget);
        ASSERT_TRUE(!aPath.empty() || aOn[0] == iTarget) << what << ": target " << iTarget << " cannot be reached";
        std::vector<std::function<void()>> aSteps;
        int iAt = aOn[0];
        for (ACCESS_DIRECTION d : aPath) {
            iAt = TargetInDirection(aPoints, iAt, d);
            aSteps.push_back([this, d] { s_.Display().Press(ArrowKey(d)); });
            aSteps.push_back([what, iAt] {
                EXPECT_EQ(AccessHighlighted(), std::vector<int>{iAt}) << what << ": where the arrow led";
            });
        }
        if (then) aSteps.push_back(then);
        Next(std::move(aSteps));
    }});
}

void DRIVER::Keys(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> done) {
    KeysTo(iTarget, what, [this, what, effect, done] {
        s_.Display().Press(VK_RETURN, 13);
        Next({[this, what, effect, done] { WaitUntil(what, effect, kAfterActMs, done); }});
    });
}

void DRIVER::ScanTo(int iTarget, const std::string& what, std::function<void(const SCAN_COST&)> scanned,
                    std::function<void()> then) {
    Scan(iTarget, what, nullptr, then, scanned);
}

// What scanning to one target has seen so far.
struct DRIVER::SCAN_WATCH {
    int iTarget;
    std::string what;
    std::function<bool()> effect;  // null: only to reach the target
    std::function<void()> done;
    std::function<void(const SCAN_COST&)> scanned;
    bool bStarted = false;
    bool bTimed = false;  // whether nLastMove is when the highlight came to where it is
    std::vector<int> aWas;
    uint64_t nLastMove = 0;
    SCAN_COST cost;
};

void DRIVER::Scan(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> done,
                  std::function<void(const SCAN_COST&)> scanned) {
    auto watch = std::make_shared<SCAN_WATCH>();
    watch->iTarget = iTarget;
    watch->what = what;
    watch->effect = std::move(effect);
    watch->done = std::move(done);
    watch->scanned = std::move(scanned);
    Next({[this, watch] { ScanLook(watch); }});
}

void DRIVER::ScanLook(const std::shared_ptr<SCAN_WATCH>& watch) {
    const uint64_t nNow = NowMs();
    const std::vector<int> aOn = AccessHighlighted();
    if (!watch->bStarted) {
        // Scanning began before this target was wanted: how long the
        // highlight has been where it is is not known.
        watch->bStarted = true;
        watch->aWas = aOn;
    } else if (aOn != watch->aWas) {
        const uint64_t nStay = nNow - watch->nLastMove;
        const uint64_t nScan = static_cast<uint64_t>(Settings.nScanMs);
        if (watch->bTimed) {
            EXPECT_TRUE(nStay + kTickMs > nScan && nStay < nScan + kTickMs)
                << watch->what << ": the highlight stayed " << nStay << " ms on a step";
        }
        ++watch->cost.nSteps;
        watch->aWas = aOn;
        watch->bTimed = true;
        watch->nLastMove = nNow;
    }
    if (Holds(aOn, watch->iTarget)) {
        const bool bThere = aOn.size() == 1;
        if (bThere) watch->cost.nMs = static_cast<uint64_t>(watch->cost.nSteps) * static_cast<uint64_t>(Settings.nScanMs);
        if (bThere && !watch->effect) {
            // The press that would act counts, as it would with the target acted on.
            ++watch->cost.nPresses;
            if (watch->scanned) watch->scanned(watch->cost);
            Next({watch->done});
            return;
        }
        ++watch->cost.nPresses;
        s_.Display().Press(VK_SPACE, ' ');
        if (bThere) {
            if (watch->scanned) watch->scanned(watch->cost);
            Next({[this, watch] { WaitUntil(watch->what, watch->effect, kAfterActMs, watch->done); }});
            return;
        }
        // In a group or a row now, on its first place from the press on;
        // the next press waits as long as a child's hand would.
        Next({[this, watch, nNow] {
                  watch->aWas = AccessHighlighted();
                  watch->bTimed = true;
                  watch->nLastMove = nNow;
                  s_.Clock().AdvanceMs(kAfterActMs);
              },
              [this, watch] { ScanLook(watch); }});
        return;
    }
    if (watch->cost.nSteps > 200) {
        ADD_FAILURE() << watch->what << ": scanning never came to target " << watch->iTarget;
        return;
    }
    s_.Clock().AdvanceMs(kTickMs);
    Next({[this, watch] { ScanLook(watch); }});
}

void DRIVER::Dwell(int iTarget, const std::string& what, std::function<bool()> effect, std::function<void()> done) {
    Next({[this, iTarget, what, effect, done] {
        const std::vector<ACCESS_TARGET> aTargets = FlatTargets();
        ASSERT_LT(static_cast<size_t>(iTarget), aTargets.size()) << what;
        const Point pt = aTargets[static_cast<size_t>(iTarget)].pt;
        // Off the target first, so that the rest on it is a new one.
        s_.Display().MoveTo({pt.x + 2 * DWELL::kStill, pt.y});
        s_.Display().MoveTo(pt);
        const uint64_t nRestFrom = NowMs();
        const uint64_t nDwell = static_cast<uint64_t>(Settings.nDwellMs);
        // Nothing happens before the dwell time is up; then the click comes
        // at the next look at the time, and what it does may take a while
        // (a fill, on the test clock).
        auto early = [this, what, effect, nRestFrom, nDwell] {
            const bool bDone = effect();
            if (bDone && NowMs() - nRestFrom < nDwell) ADD_FAILURE() << what << ": done before the pointer had rested";
            return bDone;
        };
        Next({[this, what, early, done] { WaitUntil(what, early, kDwellAtMost, done); }});
    }});
}
