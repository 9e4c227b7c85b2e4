// A long run of random but valid use on a fixed seed: clicks anywhere, keys,
// banks and colours, page moves, clears, the dialogs and cancelled or finished
// print jobs. After every step the canvas, the input block and the drawing
// objects are checked; at the end Quit, and every page file holds what was
// last on the screen for it. The walk must also have done what it is for:
// filled and wiped pages, shown every page, opened every dialog and printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "dialogs/dialog_tables.h"
#include "page/canvas.h"
#include "page/page_catalogue.h"
#include "platform/print/print_system.h"
#include "robustness_support.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;
using namespace robust;

namespace {

constexpr uint32_t kSeed = 20261220;

// TINTOREL_SOAK_STEPS shortens or lengthens a run by hand; the sanitizer
// build, several times slower, takes fewer by default.
#ifndef TINTOREL_SOAK_DEFAULT_STEPS
#define TINTOREL_SOAK_DEFAULT_STEPS 20000
#endif
int StepCount() {
    const char* sz = std::getenv("TINTOREL_SOAK_STEPS");
    int n = sz ? std::atoi(sz) : 0;
    return n > 0 ? n : TINTOREL_SOAK_DEFAULT_STEPS;
}

enum class Modal { None, Box, Info, About, Options, Print, Closing, Unknown };

const char* ModalName(Modal m) {
    switch (m) {
        case Modal::None: return "none";
        case Modal::Box: return "message box";
        case Modal::Info: return "Info";
        case Modal::About: return "About";
        case Modal::Options: return "Printing options";
        case Modal::Print: return "print dialog";
        case Modal::Closing: return "closing screen";
        case Modal::Unknown: return "unknown";
    }
    return "?";
}

Window* TopLevelOf(Window* w) {
    while (w && GetParent(w)) w = GetParent(w);
    return w;
}

Point Centre(Window* w) {
    Rect r;
    GetWindowRect(w, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class Soak {
public:
    Soak(Scenario& s, int nSteps) : s_(s), nSteps_(nSteps), rng_(kSeed) {
        for (int i = 0; i < PAGE_COUNT; ++i) {
            original[i] = ReadBytes(s.PathOf(kPageNames[i]));
            masks[i] = LineMask(original[i]);
            if (!masks[i].empty()) blank[i] = PixelsAfterFills(masks[i], {});
        }
    }

    void Start() { s_.Step([this] { OneStep(); }); }

    // The first fault seen, with the step it was seen at.
    std::string fault;
    std::map<std::string, int> seen;
    std::string lastAction = "the start";
    int nStep = 0;
    std::array<std::vector<uint8_t>, 6> original;
    std::array<std::vector<uint8_t>, 6> masks;
    std::array<std::vector<uint8_t>, 6> lastCanvas;
    // What the canvas was seen to do: a page changed to one with colour on it
    // (a fill), or from colour back to its lines alone (a wipe).
    int nFills = 0;
    int nWipes = 0;
    std::array<std::vector<uint8_t>, 6> blank;

private:
    void Fail(const std::string& what) {
        if (!fault.empty()) return;
        fault = "step " + std::to_string(nStep) + ", after " + lastAction + ": " + what;
        // Shown at once too: a program that cannot be ended aborts the run.
        std::fprintf(stderr, "soak: %s\n", fault.c_str());
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    Point Anywhere(int x0, int y0, int x1, int y1) {
        return {std::uniform_int_distribution<int>(x0, x1 - 1)(rng_), std::uniform_int_distribution<int>(y0, y1 - 1)(rng_)};
    }

    Modal Current(Window*& top) {
        top = TopLevelOf(GetFocus());
        if (s_.OpenBox()) {
            top = s_.OpenBox();
            return Modal::Box;
        }
        if (!top || top == hWndMain) return Modal::None;
        if (GetDlgItem(top, IDC_PRINTOPT)) return Modal::Info;
        if (GetDlgItem(top, IDC_ABOUT_TITLE)) return Modal::About;
        if (GetDlgItem(top, IDC_PRINT_ALT1)) return Modal::Options;
        if (GetWindowText(top) == "Print") return Modal::Print;
        Rect r;
        GetWindowRect(top, &r);
        if (r.Width() == 800 && r.Height() == 600) return Modal::Closing;
        return Modal::Unknown;
    }

    void Check(Modal m) {
        const bool bInModalLoop = MessageLoopDepth() > 0;
        if ((m != Modal::None) != bInModalLoop)
            Fail(std::string("modal window ") + ModalName(m) + " but loop depth " + std::to_string(MessageLoopDepth()));
        if (m == Modal::Unknown) Fail("a modal window of no known kind has the focus");
        if (m == Modal::Closing && nQuitStep_ < 0) Fail("the closing screen came up without Quit");
        if (m == Modal::None) {
            if (bBusy != 0) Fail("bBusy is set with no modal window open");
            if (!IsWindowEnabled(hWndMain)) Fail("the main window is disabled with no modal window open");
            // A clicked button keeps the keyboard until the mouse moves again.
            if (TopLevelOf(GetFocus()) != hWndMain) Fail("the keyboard is with no window of the program");
            if (nScreenState == SCREEN_COLORING) {
                ObjectCounts now = LiveObjects();
                if (!bBaseline_) {
                    baseline_ = now;
                    bBaseline_ = true;
                } else if (!(now == baseline_)) {
                    Fail("drawing objects left: dcs " + std::to_string(now.dcs) + "/" + std::to_string(baseline_.dcs) +
                         ", bitmaps " + std::to_string(now.bitmaps) + "/" + std::to_string(baseline_.bitmaps) +
                         ", fonts " + std::to_string(now.fonts) + "/" + std::to_string(baseline_.fonts));
                }
            }
        } else {
            if (IsWindowEnabled(hWndMain)) Fail(std::string("the main window takes input under ") + ModalName(m));
            if (m != Modal::Box && bBusy != 1) Fail(std::string("bBusy is clear under ") + ModalName(m));
        }
        if (nScreenState == SCREEN_COLORING && lpDib && bBaseline_) {
            // While a page move shows a message, iCurPage names the page that
            // failed; the canvas still holds the one shown before.
            if (m != Modal::Box) iShown_ = iCurPage;
            if (masks[iShown_].empty()) return Fail(std::string(kPageNames[iShown_]) + " is no line drawing but is shown");
            std::string why = CanvasFault(lpDib, masks[iShown_]);
            if (!why.empty()) Fail(std::string(kPageNames[iShown_]) + ": " + why);
            if (m != Modal::Box) {
                std::vector<uint8_t>& last = lastCanvas[iShown_];
                if (!last.empty() && !std::equal(last.begin(), last.end(), lpDib.Get()))
                    ++(std::equal(lpDib.Get(), lpDib.Get() + PAGE_BYTES, blank[iShown_].begin()) ? nWipes : nFills);
                last.assign(lpDib.Get(), lpDib.Get() + PAGE_BYTES);
            }
        }
    }

    void OneStep() {
        Window* top = nullptr;
        Modal m = Current(top);
        Check(m);
        ++seen[ModalName(m)];
        if (!fault.empty() && nQuitStep_ < 0) nStep = nSteps_;  // stop soon, but still end the program
        if (nStep >= nSteps_) {
            Finish(m);
            return;
        }
        ++nStep;
        switch (m) {
            case Modal::None: nScreenState == SCREEN_COLORING ? OnColouring() : OnIntro(); break;
            case Modal::Box: s_.Display().Press(VK_RETURN, 13); break;
            case Modal::Info: OnInfo(top); break;
            case Modal::About: OnAboutOrOptions(top, false); break;
            case Modal::Options: OnAboutOrOptions(top, true); break;
            case Modal::Print: OnPrintDialog(); break;
            default: Fail(std::string("unexpected ") + ModalName(m)); break;
        }
        s_.Step([this] { OneStep(); });
    }

    // Closes what is open, then Quit and Enter on the closing screen.
    void Finish(Modal m) {
        switch (m) {
            case Modal::None:
                if (nQuitStep_ >= 0)
                    Fail("Quit did not bring up the closing screen; the focus is on " +
                         (GetFocus() == hWndMain ? std::string("the main window")
                                                 : "control " + std::to_string(GetDlgCtrlID(GetFocus()))) +
                         ", state " + std::to_string(nScreenState) + ", busy " + std::to_string(bBusy));
                nQuitStep_ = nStep;
                // The mouse moves first, as a hand on it would, so that the
                // main window has the keyboard again after a button's click.
                s_.Display().MoveTo({400, 300});
                s_.Display().Type('q');
                break;
            case Modal::Closing: s_.Display().Press(VK_RETURN, 13); return;  // the end of the run
            case Modal::Box: s_.Display().Press(VK_RETURN, 13); break;
            default: s_.Display().Press(VK_ESCAPE, 27); break;
        }
        if (++nFinishing_ > 20) {
            Fail("the program could not be brought to its end");
            return;
        }
        s_.Step([this] { OneStep(); });
    }

    void Click(Point p, const char* what) {
        ++seen[what];
        lastAction = what;
        s_.Display().Click(p);
    }
    void Key(uint32_t key, uint32_t ch, const char* what, bool bRepeat = false) {
        ++seen[what];
        lastAction = what;
        s_.Display().Press(key, ch, bRepeat);
    }

    void OnIntro() {
        switch (Pick(6)) {
            case 0: Key(VK_RETURN, 13, "intro Enter"); break;
            case 1: Click(Anywhere(0, 0, 800, 600), "intro click"); break;
            case 2: {
                int i = Pick(4);
                Key("CIPQ"[i], "cipq"[i], "intro letter");
                break;
            }
            default: Key(std::array<uint32_t, 4>{VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}[Pick(4)], 0, "intro page key"); break;
        }
    }

    // Fills, wipes and bank changes redraw much of the screen, so they are
    // the rarer part of the mix; keys and moves that change little are many.
    void OnColouring() {
        const int r = Pick(200);
        if (r < 24) return Click(Anywhere(70, 70, 730, 530), "picture click");
        if (r < 34) {
            // Anywhere on the screen except the Quit button, which would end the run.
            Point p = Anywhere(0, 0, 800, 600);
            const BUTTON_DEF& q = aCommandButtons[0];
            if (p.x >= q.x && p.x < q.x + q.nWidth && p.y >= q.y && p.y < q.y + q.nHeight) p.x += q.nWidth;
            return Click(p, "click anywhere");
        }
        if (r < 44) return Click(Centre(aBankButtons[Pick(8)]), "bank button");
        if (r < 68) return Click(Centre(aColorButtons[Pick(28)]), "colour button");
        if (r < 76) return Click(Centre(aCommandButtons[4 + Pick(2)]), "Up or Down button");
        if (r < 94)
            return Key(std::array<uint32_t, 4>{VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}[Pick(4)], 0, "page key", Pick(4) == 0);
        if (r < 97) return Key('C', Pick(2) ? 'c' : 'C', "C key");
        if (r < 98) return Click(Centre(aCommandButtons[2]), "Clear button");
        if (r < 105) return Key('I', Pick(2) ? 'i' : 'I', "I key");
        if (r < 109) return Click(Centre(aCommandButtons[3]), "Info button");
        if (r < 114) return Key('P', Pick(2) ? 'p' : 'P', "P key");
        if (r < 116) return Click(Centre(aCommandButtons[1]), "Print button");
        if (r < 156) {
            static constexpr std::array<std::pair<uint32_t, uint32_t>, 7> kKeys{
                {{VK_RETURN, 13}, {VK_SPACE, ' '}, {VK_ESCAPE, 27}, {VK_LEFT, 0}, {VK_RIGHT, 0}, {'X', 'x'}, {'7', '7'}}};
            auto [key, ch] = kKeys[Pick(static_cast<int>(kKeys.size()))];
            return Key(key, ch, "other key");
        }
        ++seen["mouse move"];
        lastAction = "mouse move";
        s_.Display().MoveTo(Anywhere(0, 0, 800, 600));
    }

    void OnInfo(Window* dlg) {
        switch (Pick(8)) {
            case 0:
            case 1: Click(Centre(GetDlgItem(dlg, IDC_ABOUT)), "Info: About"); break;
            case 2:
            case 3: Click(Centre(GetDlgItem(dlg, IDC_PRINTOPT)), "Info: Printing options"); break;
            case 4: Click(Centre(GetDlgItem(dlg, IDOK)), "Info: Done"); break;
            case 5: Key(VK_ESCAPE, 27, "Info: Esc"); break;
            case 6: Key(VK_RETURN, 13, "Info: Enter"); break;
            default: Click(Anywhere(0, 0, 800, 600), "Info: click anywhere"); break;
        }
    }

    void OnAboutOrOptions(Window* dlg, bool bOptions) {
        const int r = Pick(8);
        if (bOptions && r < 3) {
            Click(Centre(GetDlgItem(dlg, IDC_PRINT_DEFAULT + r)), "Options: a method");
            return;
        }
        switch (r % 4) {
            case 0: Click(Centre(GetDlgItem(dlg, IDOK)), "dialog OK"); break;
            case 1: Key(VK_ESCAPE, 27, "dialog Esc"); break;
            case 2: Key(VK_RETURN, 13, "dialog Enter"); break;
            default: Click(Anywhere(0, 0, 800, 600), "dialog click anywhere"); break;
        }
    }

    void OnPrintDialog() {
        const int r = Pick(10);
        if (r < 6) return Key(VK_ESCAPE, 27, "print: Esc");
        if (r < 8) return Key(std::array<uint32_t, 3>{VK_UP, VK_DOWN, VK_TAB}[Pick(3)], 0, "print: move");
        if (r < 9) return Key(VK_RETURN, 13, "print: Enter");
        Click(Anywhere(0, 0, 800, 600), "print: click anywhere");
    }

    Scenario& s_;
    int nSteps_;
    std::mt19937 rng_;
    ObjectCounts baseline_;
    bool bBaseline_ = false;
    int nQuitStep_ = -1;
    int iShown_ = 0;
    int nFinishing_ = 0;
};

// A working directory for the run: all six pages, or some of them damaged so
// that page moves pass over them with their messages.
struct SoakSetup {
    const char* szName;
    int nStepDivisor;
    void (*damage)(Scenario& s);
    std::vector<std::string> aAllowedMessages;
};

void PrintTo(const SoakSetup& setup, std::ostream* os) { *os << setup.szName; }

void AllPages(Scenario&) {}

void TwoPagesDamaged(Scenario& s) {
    std::filesystem::remove(s.PathOf("egg.tpg"));
    std::filesystem::create_directory(s.PathOf("egg.tpg"));
    std::vector<uint8_t> octopus = ReadBytes(s.PathOf("octopus.tpg"));
    octopus.resize(octopus.size() / 2);
    WriteBytes(s.PathOf("octopus.tpg"), octopus);
}

// Each run needs a process of its own, as CTest gives it: the program's
// globals are those of one run.
class SoakRun : public testing::TestWithParam<SoakSetup> {};

TEST_P(SoakRun, RandomUseKeepsTheCanvasTheInputBlockAndTheDrawingObjectsSound) {
    const SoakSetup& setup = GetParam();
    const int nSteps = std::max(1, StepCount() / setup.nStepDivisor);
    AcceptingPrintSystem printer;
    PrintSystem* oldPrinter = SetPrintSystem(&printer);
    Scenario s;
    s.CopyData();
    setup.damage(s);
    Soak soak(s, nSteps);
    soak.Start();
    int nExit = s.Run();
    SetPrintSystem(oldPrinter);

    EXPECT_EQ(nExit, 0);
    EXPECT_EQ(soak.fault, "");
    EXPECT_EQ(soak.nStep, nSteps);
    for (auto& [what, n] : soak.seen) std::printf("  %-26s %6d\n", what.c_str(), n);
    std::printf("  print jobs ended: %d\n", printer.nJobsEnded);
    for (const std::string& text : s.BoxTexts())
        EXPECT_NE(std::find(setup.aAllowedMessages.begin(), setup.aAllowedMessages.end(), text),
                  setup.aAllowedMessages.end())
            << "message: " << text;

    // Every page file that loads is whole and holds the page as it was last
    // seen; a page never shown, or one that cannot load, is left as it came.
    for (int i = 0; i < PAGE_COUNT; ++i) {
        SCOPED_TRACE(kPageNames[i]);
        std::vector<uint8_t> file = ReadBytes(s.PathOf(kPageNames[i]));
        if (soak.lastCanvas[i].empty()) {
            EXPECT_TRUE(file == soak.original[i]) << "a page never shown was written";
            continue;
        }
        std::vector<uint8_t> pixels = SavedPixels(file);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(PAGE_BYTES)) << "not a whole saved page";
        EXPECT_EQ(CanvasFault(pixels.data(), soak.masks[i]), "");
        EXPECT_TRUE(pixels == soak.lastCanvas[i]) << "the file differs from the page last on the screen";
    }
    EXPECT_TRUE(std::filesystem::is_directory(s.PathOf("egg.tpg")) == (setup.damage == TwoPagesDamaged));

    // What the walk covered: every page that loads was shown and coloured,
    // pages were wiped, every dialog opened and print jobs ended; with pages
    // damaged, their messages came up.
    std::printf("  fills seen: %d, wipes seen: %d\n", soak.nFills, soak.nWipes);
    EXPECT_GT(soak.nFills, 0);
    EXPECT_GT(soak.nWipes, 0);
    EXPECT_GT(printer.nJobsEnded, 0);
    for (const char* modal : {"Info", "About", "Printing options", "print dialog", "closing screen"})
        EXPECT_GT(soak.seen[modal], 0) << modal << " never opened";
    EXPECT_EQ(soak.seen["message box"] > 0, !setup.aAllowedMessages.empty());
    for (int i = 0; i < PAGE_COUNT; ++i)
        EXPECT_EQ(soak.lastCanvas[i].empty(), soak.masks[i].empty()) << kPageNames[i] << ": shown or not";
}

INSTANTIATE_TEST_SUITE_P(Dirs, SoakRun,
                         testing::Values(SoakSetup{"AllPages", 1, AllPages, {}},
                                         SoakSetup{"TwoPagesDamaged", 8, TwoPagesDamaged,
                                                   {"The file egg.tpg is missing.", "This is not a tintorel page."}}),
                         [](const testing::TestParamInfo<SoakSetup>& info) { return std::string(info.param.szName); });

}  // namespace
