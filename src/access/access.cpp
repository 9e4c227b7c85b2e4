#include "access/access.h"

#include <algorithm>
#include <memory>
#include <set>

#include "access/dwell.h"
#include "access/highlight.h"
#include "access/navigation.h"
#include "access/scanner.h"
#include "core/app_globals.h"
#include "core/settings.h"
#include "platform/system/clock.h"
#include "platform/window/backend.h"

using namespace plat;

namespace {

constexpr uintptr_t kTickTimer = 1;
constexpr uint32_t kTickMs = 50;
// A press made for the child is held as long as a key's press shows its
// button pushed.
constexpr uintptr_t kReleaseTimer = 2;
constexpr uint32_t kPressMs = 125;
// A switch that bounces, or a hand that shakes, presses again within this
// time: that is still the one press.
constexpr uint32_t kBounceMs = 200;
// The dwell ring shows once the wait has come this far (of 1000), so that a
// pointer that moves on does not flicker one.
constexpr int kDwellShown = 100;
// The rings pulse while the child is at it; once nobody has pressed anything
// for this long they keep still, and the screen rests (every change of it is
// a frame to show, which a machine without a graphics card renders whole).
constexpr uint32_t kPulseForMs = 15'000;

struct ACCESS {
    explicit ACCESS(void (*onTimer)(uintptr_t)) : highlight(onTimer) {}

    HIGHLIGHT highlight;
    Window* hOwner = nullptr;
    ACCESS_SCREEN screen;
    std::vector<ACCESS_TARGET> aTargets;  // the screen's targets, group by group
    std::vector<int> aGroupOf;
    // keys: the target the highlight is on, and the one it was last on in each group
    int iCurrent = -1;
    std::vector<int> aLastInGroup;
    // switches
    SCAN_NODE tree;
    SCANNER scanner;
    std::set<uint32_t> keysDown;
    uint32_t dwLastPress = 0;
    bool bPressedBefore = false;
    // dwell
    DWELL dwell;
    // when the child last pressed something, or the window in front changed
    uint32_t dwLastActive = 0;
    // a click being made: released when its time is up
    bool bPressing = false;
    Point ptPress;
    bool bStirAfterPress = false;
};

std::unique_ptr<ACCESS> pAccess;

bool Blocked() {
    Window* hTop = GetTopWindow();
    return !hTop || !IsWindowEnabled(hTop);
}

int FirstOfGroup(const ACCESS& a, int nGroup) {
    const auto it = std::find(a.aGroupOf.begin(), a.aGroupOf.end(), nGroup);
    return it == a.aGroupOf.end() ? -1 : static_cast<int>(it - a.aGroupOf.begin());
}

// Where the keys' highlight starts on a window: on a dialog's button that
// has the keyboard (its default one), else on the first target.
int StartTarget(const ACCESS& a) {
    Rect rcFocus;
    if (GetWindowRect(GetFocus(), &rcFocus))
        for (size_t i = 0; i < a.aTargets.size(); ++i)
            if (a.aTargets[i].rc == rcFocus) return static_cast<int>(i);
    return a.aTargets.empty() ? -1 : 0;
}

// What the highlight is on, as indices into a's targets.
std::vector<int> Highlighted(const ACCESS& a) {
    if (Settings.nAccess == ACCESS_KEYS && a.iCurrent >= 0) return {a.iCurrent};
    if (Settings.nAccess == ACCESS_SWITCH)
        if (const SCAN_NODE* pOn = a.scanner.Highlighted()) return pOn->aTargets;
    return {};
}

void ShowHighlight(ACCESS& a) {
    std::vector<HIGHLIGHT_RING> aRings;
    for (int i : Highlighted(a)) {
        const ACCESS_TARGET& target = a.aTargets[static_cast<size_t>(i)];
        aRings.push_back({target.rc, target.bRound});
    }
    if (Settings.nAccess == ACCESS_SWITCH)
        if (const SCAN_NODE* pOn = a.scanner.Highlighted(); pOn && !pOn->rcWhole.IsEmpty())
            aRings = {{pOn->rcWhole, false}};
    a.highlight.Show(std::move(aRings));
}

// Takes the targets of the window in front as they are now. The keys'
// highlight stays on its target where that is still there, and goes to the
// group's first target when the group has changed (a new page's regions);
// scanning starts again from the groups.
void Refresh(ACCESS& a, uint32_t dwNow) {
    Window* hTop = GetTopWindow();
    ACCESS_SCREEN screen = ScreenTargets(hTop);
    const bool bNewOwner = hTop != a.hOwner;
    if (!bNewOwner && screen == a.screen) return;
    const int nWasGroup = a.iCurrent >= 0 ? a.aGroupOf[static_cast<size_t>(a.iCurrent)] : -1;
    const ACCESS_TARGET was = a.iCurrent >= 0 ? a.aTargets[static_cast<size_t>(a.iCurrent)] : ACCESS_TARGET{};
    a.hOwner = hTop;
    a.screen = std::move(screen);
    a.aTargets.clear();
    a.aGroupOf.clear();
    for (size_t g = 0; g < a.screen.size(); ++g)
        for (const ACCESS_TARGET& target : a.screen[g].aTargets) {
            a.aTargets.push_back(target);
            a.aGroupOf.push_back(static_cast<int>(g));
        }
    a.aLastInGroup.assign(a.screen.size(), -1);
    a.iCurrent = -1;
    if (!bNewOwner) {
        const auto it = std::find(a.aTargets.begin(), a.aTargets.end(), was);
        if (it != a.aTargets.end() && nWasGroup >= 0)
            a.iCurrent = static_cast<int>(it - a.aTargets.begin());
        else if (nWasGroup >= 0)
            a.iCurrent = FirstOfGroup(a, nWasGroup);
    }
    if (a.iCurrent < 0) a.iCurrent = StartTarget(a);
    a.tree = BuildScanTree(a.screen);
    a.scanner.Start(&a.tree, dwNow);
    a.dwLastActive = dwNow;
    ShowHighlight(a);
}

void Click(ACCESS& a, Point pt, bool bMoveThere) {
    if (a.bPressing) return;
    InputEvent e;
    e.pos = pt;
    if (bMoveThere) {
        e.type = InputEvent::Type::MouseMove;
        InjectInput(e);
    }
    e.type = InputEvent::Type::MouseDown;
    InjectInput(e);
    a.bPressing = true;
    a.ptPress = pt;
    SetTimer(a.highlight.Overlay(), kReleaseTimer, kPressMs);
}

void Release(ACCESS& a) {
    KillTimer(a.highlight.Overlay(), kReleaseTimer);
    if (!a.bPressing) return;
    a.bPressing = false;
    InputEvent e;
    e.type = InputEvent::Type::MouseUp;
    e.pos = a.ptPress;
    InjectInput(e);
    a.bStirAfterPress = true;
}

// As a hand on a mouse never keeps it quite still after a click: the pointer
// moving over the window, once the button has taken the release, gives the
// window back the keyboard the pressed button took, so that the letter keys
// go on working.
void Stir(ACCESS& a) {
    if (!a.bStirAfterPress) return;
    a.bStirAfterPress = false;
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.pos = a.ptPress;
    InjectInput(e);
}

void MoveTo(ACCESS& a, int iTarget) {
    if (iTarget < 0) return;
    a.iCurrent = iTarget;
    a.aLastInGroup[static_cast<size_t>(a.aGroupOf[static_cast<size_t>(iTarget)])] = iTarget;
    ShowHighlight(a);
}

// Tab: the next group (Shift+Tab the one before), on the target the
// highlight was last on there; on a screen of one group, the next target.
void NextGroup(ACCESS& a, bool bBack) {
    const int nGroups = static_cast<int>(a.screen.size());
    const int nTargets = static_cast<int>(a.aTargets.size());
    if (a.iCurrent < 0) return;
    if (nGroups == 1) {
        MoveTo(a, (a.iCurrent + (bBack ? nTargets - 1 : 1)) % nTargets);
        return;
    }
    int nGroup = a.aGroupOf[static_cast<size_t>(a.iCurrent)];
    for (int n = 0; n < nGroups; ++n) {
        nGroup = (nGroup + (bBack ? nGroups - 1 : 1)) % nGroups;
        if (a.screen[static_cast<size_t>(nGroup)].aTargets.empty()) continue;
        const int iLast = a.aLastInGroup[static_cast<size_t>(nGroup)];
        MoveTo(a, iLast >= 0 ? iLast : FirstOfGroup(a, nGroup));
        return;
    }
}

bool IsArrow(uint32_t key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }
bool IsAct(uint32_t key) { return key == VK_RETURN || key == VK_SPACE; }

ACCESS_DIRECTION DirectionOf(uint32_t key) {
    switch (key) {
        case VK_LEFT: return GO_LEFT;
        case VK_RIGHT: return GO_RIGHT;
        case VK_UP: return GO_UP;
        default: return GO_DOWN;
    }
}

// A press that counts: not a key's repeat, not one still held, not the
// bounce of the one before.
bool FreshPress(ACCESS& a, const InputEvent& e, uint32_t dwNow) {
    const bool bHeld = e.repeat || a.keysDown.count(e.key) != 0;
    a.keysDown.insert(e.key);
    if (bHeld) return false;
    if (a.bPressedBefore && dwNow - a.dwLastPress < kBounceMs) return false;
    a.bPressedBefore = true;
    a.dwLastPress = dwNow;
    return true;
}

bool OnKeys(ACCESS& a, const InputEvent& e) {
    if (!IsArrow(e.key) && !IsAct(e.key) && e.key != VK_TAB) return false;
    if (e.type == InputEvent::Type::KeyUp) {
        a.keysDown.erase(e.key);
        return true;
    }
    const uint32_t dwNow = timeGetTime();
    Refresh(a, dwNow);
    a.dwLastActive = dwNow;
    if (IsAct(e.key)) {
        const bool bFresh = FreshPress(a, e, dwNow);
        if (bFresh && !Blocked() && a.iCurrent >= 0) Click(a, a.aTargets[static_cast<size_t>(a.iCurrent)].pt, true);
        return true;
    }
    if (Blocked() || a.iCurrent < 0) return true;
    if (e.key == VK_TAB) {
        NextGroup(a, e.shift);
        return true;
    }
    std::vector<Point> aPoints;
    for (const ACCESS_TARGET& target : a.aTargets) aPoints.push_back(target.pt);
    MoveTo(a, TargetInDirection(aPoints, a.iCurrent, DirectionOf(e.key)));
    return true;
}

bool OnSwitches(ACCESS& a, const InputEvent& e) {
    if (!IsAct(e.key) && e.key != VK_TAB) return false;
    if (e.type == InputEvent::Type::KeyUp) {
        a.keysDown.erase(e.key);
        return true;
    }
    const uint32_t dwNow = timeGetTime();
    a.dwLastActive = dwNow;
    if (!FreshPress(a, e, dwNow)) return true;
    Refresh(a, dwNow);
    if (Blocked()) return true;
    if (e.key == VK_TAB) {
        a.scanner.Step(dwNow);
    } else {
        const int iTarget = a.scanner.Press(dwNow);
        if (iTarget >= 0) Click(a, a.aTargets[static_cast<size_t>(iTarget)].pt, true);
    }
    ShowHighlight(a);
    return true;
}

bool OnInput(const InputEvent& e) {
    if (!pAccess) return false;
    ACCESS& a = *pAccess;
    switch (e.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            if (e.alt) return false;
            if (Settings.nAccess == ACCESS_KEYS) return OnKeys(a, e);
            if (Settings.nAccess == ACCESS_SWITCH) return OnSwitches(a, e);
            return false;
        case InputEvent::Type::MouseMove:
            if (Settings.nAccess == ACCESS_DWELL) a.dwell.Move(e.pos, timeGetTime());
            return false;
        case InputEvent::Type::MouseDown:
            if (Settings.nAccess == ACCESS_DWELL) a.dwell.Clicked(e.pos);
            return false;
        default: return false;
    }
}

void Tick(ACCESS& a) {
    const uint32_t dwNow = timeGetTime();
    Stir(a);
    Refresh(a, dwNow);
    a.highlight.Pulse(dwNow, dwNow - a.dwLastActive >= kPulseForMs);
    const bool bBlocked = Blocked();
    if (Settings.nAccess == ACCESS_SWITCH) {
        if (bBlocked)
            a.scanner.Hold(dwNow);
        else if (a.scanner.Tick(dwNow, static_cast<uint32_t>(Settings.nScanMs)))
            ShowHighlight(a);
    } else if (Settings.nAccess == ACCESS_DWELL) {
        if (bBlocked) a.dwell.Hold(dwNow);
        const int nProgress = bBlocked ? -1 : a.dwell.Progress(dwNow, static_cast<uint32_t>(Settings.nDwellMs));
        if (nProgress >= 1000) {
            const Point pt = a.dwell.Pointer();
            a.dwell.Clicked(pt);
            a.highlight.ShowDwell(pt, -1);
            Click(a, pt, false);
        } else {
            a.highlight.ShowDwell(a.dwell.Pointer(), nProgress >= kDwellShown ? nProgress : -1);
        }
    }
}

void OnTimer(uintptr_t nId) {
    if (!pAccess) return;
    if (nId == kReleaseTimer) Release(*pAccess);
    if (nId == kTickTimer) Tick(*pAccess);
}

}  // namespace

int StartAccess() {
    if (Settings.nAccess == ACCESS_POINTER) return 1;
    auto pNew = std::make_unique<ACCESS>(OnTimer);
    if (!pNew->highlight.Overlay() || !SetTimer(pNew->highlight.Overlay(), kTickTimer, kTickMs)) return 0;
    pAccess = std::move(pNew);
    SetInputHook(OnInput);
    Refresh(*pAccess, timeGetTime());
    // The main window may have been drawn already with its own mark of a choice.
    InvalidateRect(hWndMain, nullptr, false);
    return 1;
}

void StopAccess() {
    SetInputHook(nullptr);
    pAccess.reset();
}

bool AccessMovesHighlight() {
    return pAccess && (Settings.nAccess == ACCESS_KEYS || Settings.nAccess == ACCESS_SWITCH);
}

void AccessPageChanged() { ForgetPageRegions(); }

const ACCESS_SCREEN& AccessScreen() {
    static const ACCESS_SCREEN kNone;
    return pAccess ? pAccess->screen : kNone;
}

std::vector<int> AccessHighlighted() { return pAccess ? Highlighted(*pAccess) : std::vector<int>{}; }
