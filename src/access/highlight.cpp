#include "access/highlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/app_globals.h"
#include "platform/window/backend.h"

using namespace plat;

namespace {

constexpr const char* kClassName = "TintorelHighlight";
// The ring's bands, from what it goes round outwards: dark, light, dark.
constexpr int kDarkBand = 2;
constexpr int kLightBand = 3;
constexpr int kRingWidth = 2 * kDarkBand + kLightBand;
// Rounded corners of a ring round a rectangle, at its inner edge.
constexpr int kCorner = 8;
// The pulse: the rings move out by these steps and back, one step a beat.
constexpr int kPulse[] = {0, 1, 2, 1};
constexpr uint32_t kPulseBeatMs = 300;
// The dwell ring round the pointer: its radii, and the band that fills.
constexpr int kDwellInner = 13;

static_assert(kRingWidth + kPulse[2] < HIGHLIGHT::kReach);

Rect Grown(const Rect& rc, int d) { return {rc.left - d, rc.top - d, rc.right + d, rc.bottom + d}; }

// The outline of r with corners of radius nCorner, clockwise from the top.
// Its corners fall between logical pixels, so that at a larger scale the
// curves are drawn at the device's resolution.
void AddContour(std::vector<PointF>& aPoints, const Rect& r, int nCorner) {
    nCorner = std::clamp(nCorner, 0, std::min(r.Width(), r.Height()) / 2);
    const int nSteps = std::max(2, nCorner);
    const double aCentres[4][2] = {{static_cast<double>(r.right - nCorner), static_cast<double>(r.top + nCorner)},
                                   {static_cast<double>(r.right - nCorner), static_cast<double>(r.bottom - nCorner)},
                                   {static_cast<double>(r.left + nCorner), static_cast<double>(r.bottom - nCorner)},
                                   {static_cast<double>(r.left + nCorner), static_cast<double>(r.top + nCorner)}};
    const size_t iFirst = aPoints.size();
    for (int nCorners = 0; nCorners < 4; ++nCorners) {
        for (int i = 0; i <= nSteps; ++i) {
            const double a = (nCorners - 1 + static_cast<double>(i) / nSteps) * std::numbers::pi / 2;
            aPoints.push_back(
                {aCentres[nCorners][0] + nCorner * std::cos(a), aCentres[nCorners][1] + nCorner * std::sin(a)});
        }
    }
    aPoints.push_back(aPoints[iFirst]);
}

// Fills the band of ring from nInner to nOuter pixels out from what it goes
// round. The two outlines make one polygon, filled even-odd, so what lies
// inside the inner one is left alone.
void FillBand(Dc* hdc, const HIGHLIGHT_RING& ring, int nInner, int nOuter, Brush* hbr) {
    std::vector<PointF> aPoints;
    for (int nOut : {nOuter, nInner}) {
        const Rect r = Grown(ring.rc, nOut);
        AddContour(aPoints, r, ring.bRound ? std::min(r.Width(), r.Height()) / 2 : kCorner + nOut);
    }
    SelectObject(hdc, hbr);
    Polygon(hdc, aPoints.data(), static_cast<int>(aPoints.size()));
}

// The ring's three bands, moved out by nOut.
void DrawRing(Dc* hdc, const HIGHLIGHT_RING& ring, int nOut) {
    FillBand(hdc, ring, nOut, nOut + kRingWidth, GetStockBrush(BLACK_BRUSH));
    FillBand(hdc, ring, nOut + kDarkBand, nOut + kDarkBand + kLightBand, GetStockBrush(WHITE_BRUSH));
}

// The part of the band between radii r0 and r1 round centre (x, y) from the
// top clockwise to angle a (radians).
void FillSector(Dc* hdc, double x, double y, double r0, double r1, double a, Brush* hbr) {
    std::vector<PointF> aPoints;
    const int nSteps = std::max(2, static_cast<int>(a * r1));
    auto At = [&](double b, double r) { return PointF{x + r * std::sin(b), y - r * std::cos(b)}; };
    for (int i = 0; i <= nSteps; ++i) aPoints.push_back(At(a * i / nSteps, r1));
    for (int i = nSteps; i >= 0; --i) aPoints.push_back(At(a * i / nSteps, r0));
    SelectObject(hdc, hbr);
    Polygon(hdc, aPoints.data(), static_cast<int>(aPoints.size()));
}

// The ring round the pointer: its light band turns dark as the wait goes on.
void DrawDwell(Dc* hdc, Point pt, int nPermille) {
    const Rect rcPoint{pt.x, pt.y, pt.x + 1, pt.y + 1};
    const HIGHLIGHT_RING track{Grown(rcPoint, kDwellInner), true};
    DrawRing(hdc, track, 0);
    if (nPermille <= 0) return;
    // Over the light band, and half a pixel into the dark ones round it, so
    // that no light is left at its edges.
    const double r = kDwellInner + 0.5;
    FillSector(hdc, pt.x + 0.5, pt.y + 0.5, r + kDarkBand - 0.5, r + kDarkBand + kLightBand + 0.5,
               2 * std::numbers::pi * std::min(nPermille, 1000) / 1000, GetStockBrush(BLACK_BRUSH));
}

}  // namespace

HIGHLIGHT::HIGHLIGHT(void (*onTimer)(uintptr_t nId)) : onTimer_(onTimer) {
    // Registered by the first highlight of the process; later ones find it there.
    RegisterClass(WindowClass{0, Proc, hInst, nullptr, kClassName});
    hWnd_ = CreateWindowEx(WS_EX_TRANSPARENT, kClassName, "", WS_POPUP | WS_VISIBLE | WS_DISABLED, 0, 0, kScreenWidth,
                           kScreenHeight, nullptr, 0, hInst, nullptr);
    if (hWnd_) SetWindowData(hWnd_, this);
}

HIGHLIGHT::~HIGHLIGHT() {
    if (IsWindow(hWnd_)) {
        SetWindowData(hWnd_, nullptr);
        DestroyWindow(hWnd_);
    }
}

LResult HIGHLIGHT::Proc(Window* hWnd, uint32_t message, WParam wParam, LParam lParam) {
    auto* pThis = static_cast<HIGHLIGHT*>(GetWindowData(hWnd));
    if (!pThis) return DefWindowProc(hWnd, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: pThis->Paint(); return 0;
        case WM_TIMER:
            if (pThis->onTimer_) pThis->onTimer_(wParam);
            return 0;
        default: return DefWindowProc(hWnd, message, wParam, lParam);
    }
}

void HIGHLIGHT::Paint() {
    PaintStruct ps;
    Dc* hdc = BeginPaint(hWnd_, &ps);
    SelectObject(hdc, GetStockPen(NULL_PEN));
    for (const HIGHLIGHT_RING& ring : aRings_)
        if (!Grown(ring.rc, kReach).Intersect(ps.rcPaint).IsEmpty()) DrawRing(hdc, ring, kPulse[nPulse_]);
    if (nDwell_ >= 0 && !DwellBounds().Intersect(ps.rcPaint).IsEmpty()) DrawDwell(hdc, ptDwell_, nDwell_);
    EndPaint(hWnd_, &ps);
}

// Each part is painted by itself, so that what is composed and shown anew is
// only the rings, however far apart they lie.
void HIGHLIGHT::Repaint(const Rect& rc) {
    InvalidateRect(hWnd_, &rc, false);
    UpdateWindow(hWnd_);
}

// A ring round something large (the whole page) is painted as its four
// sides, not as all it goes round.
void HIGHLIGHT::RepaintRing(const HIGHLIGHT_RING& ring) {
    const Rect rc = Grown(ring.rc, kReach);
    const int nBand = 2 * kReach;
    if (rc.Width() <= 3 * nBand || rc.Height() <= 3 * nBand) {
        Repaint(rc);
        return;
    }
    Repaint({rc.left, rc.top, rc.right, rc.top + nBand});
    Repaint({rc.left, rc.bottom - nBand, rc.right, rc.bottom});
    Repaint({rc.left, rc.top + nBand, rc.left + nBand, rc.bottom - nBand});
    Repaint({rc.right - nBand, rc.top + nBand, rc.right, rc.bottom - nBand});
}

Rect HIGHLIGHT::DwellBounds() const {
    return Grown({ptDwell_.x, ptDwell_.y, ptDwell_.x + 1, ptDwell_.y + 1}, kDwellInner + kReach);
}

void HIGHLIGHT::Show(std::vector<HIGHLIGHT_RING> aRings) {
    if (!hWnd_ || aRings == aRings_) return;
    std::vector<HIGHLIGHT_RING> aOld = std::move(aRings_);
    aRings_ = std::move(aRings);
    for (const HIGHLIGHT_RING& ring : aOld) RepaintRing(ring);
    for (const HIGHLIGHT_RING& ring : aRings_) RepaintRing(ring);
}

void HIGHLIGHT::Pulse(uint32_t dwNow, bool bResting) {
    const int nPulse = bResting ? 0 : static_cast<int>(dwNow / kPulseBeatMs % std::size(kPulse));
    if (!hWnd_ || nPulse == nPulse_) return;
    nPulse_ = nPulse;
    for (const HIGHLIGHT_RING& ring : aRings_) RepaintRing(ring);
}

void HIGHLIGHT::ShowDwell(Point pt, int nPermille) {
    if (!hWnd_ || (pt == ptDwell_ && nPermille == nDwell_)) return;
    if (nDwell_ >= 0) Repaint(DwellBounds());
    ptDwell_ = pt;
    nDwell_ = nPermille;
    if (nDwell_ >= 0) Repaint(DwellBounds());
}
