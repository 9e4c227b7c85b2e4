// A parent's settings in the running program on the headless display: each
// one changes its own part of the program, and the program still does all the
// rest as usual.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "audio_test_support.h"
#include "core/app_globals.h"
#include "core/screen_state.h"
#include "core/settings.h"
#include "platform/audio/audio_output.h"
#include "platform/print/print_system.h"
#include "print_test_support.h"
#include "scenario.h"
#include "screen/buttons.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

struct SettingsCase {
    const char* name;
    SETTINGS settings;
    bool bFullscreen;
    int nMidiOpens;      // at the start and again when the program is switched back to
    bool bAudioOpened;   // the waves need the audio output; the recorded MIDI devices do not
    bool bPrinted;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsInTheProgram : public testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override {
        Settings = GetParam().settings;
        SetMidiOutSystem(&midi_);
        SetPrintSystem(&printer_);
    }
    void TearDown() override {
        SetPrintSystem(nullptr);
        SetMidiOutSystem(nullptr);
        Settings = SETTINGS{};
    }

    audio_test::RecordingMidi midi_;
    FakePrintSystem printer_;
};

TEST_P(SettingsInTheProgram, ChangeOnlyTheirOwnPart) {
    const SettingsCase& c = GetParam();
    Scenario s;
    s.CopyData();
    bool bFullscreen = !c.bFullscreen, bPrintWindow = false;
    s.Step([&] {
        bFullscreen = s.Display().Fullscreen();
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] { s.Display().Click(Centre(aColorButtons[5])); });
    s.Step([&] { s.Display().Click({70 + 200, 70 + 300}); });
    s.Step([&] { s.Display().Type('p'); });
    // Print, in the print window if there is one.
    s.Step([&] {
        bPrintWindow = GetTopWindow() != hWndMain;
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] { s.Display().SetFocus(false); });
    s.Step([&] { s.Display().SetFocus(true); });
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Display().StepsLeft(), 0u);

    EXPECT_EQ(bFullscreen, c.bFullscreen);
    EXPECT_EQ(midi_.opens, c.nMidiOpens);
    EXPECT_EQ(AudioOutputGeneration() > 0, c.bAudioOpened);
    EXPECT_EQ(bPrintWindow, c.bPrinted);
    EXPECT_EQ(printer_.opened, c.bPrinted ? std::vector<std::string>{"Kitchen"} : std::vector<std::string>{});
    EXPECT_EQ(fs::file_size(s.PathOf("kite.tpg")), 304678u) << "Quit saved the coloured page";
}

constexpr SETTINGS kUsual{};

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsInTheProgram,
    testing::Values(SettingsCase{"Usual", kUsual, true, 2, true, true},
                    SettingsCase{"Windowed", {1, 1, 1, 1}, false, 2, true, true},
                    SettingsCase{"NoMusic", {0, 0, 1, 1}, true, 0, true, true},
                    SettingsCase{"NoSounds", {0, 1, 0, 1}, true, 2, false, true},
                    SettingsCase{"NoPrint", {0, 1, 1, 0}, true, 2, true, false},
                    SettingsCase{"AllOff", {1, 0, 0, 0}, false, 0, false, false},
                    // A volume of 0 is as good as off: nothing is opened for it.
                    SettingsCase{"MusicAtVolume0", {0, 1, 1, 1, "", 0, 100}, true, 0, true, true},
                    SettingsCase{"SoundsAtVolume0", {0, 1, 1, 1, "", 100, 0}, true, 2, false, true}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

// Watches the main window: when the Print button is drawn pushed and
// released, and when the Print command arrives.
struct PrintPressLog {
    static inline WindowProc original = nullptr;
    static inline std::vector<std::string> events;
    static LResult Proc(Window* w, uint32_t m, WParam wp, LParam lp) {
        if (m == WM_DRAWITEM) {
            auto* di = reinterpret_cast<const DrawItem*>(lp);
            if (di->CtlID == ID_PRINT) events.push_back((di->itemState & ODS_SELECTED) ? "down" : "up");
        }
        if (m == WM_COMMAND && LoWord(wp) == ID_PRINT) events.push_back("command");
        return original(w, m, wp, lp);
    }
};

// Without printing the button and the key still press as the others do, so
// the screen a child knows stays the same; only no print window opens.
TEST(NoPrint, ThePrintButtonAndThePKeyPressButOpenNoPrintWindow) {
    Settings.bPrint = 0;
    FakePrintSystem printer;
    SetPrintSystem(&printer);
    Scenario s;
    s.CopyData();
    PrintPressLog::events.clear();
    std::vector<std::pair<bool, int>> afterEach;  // another window on top, bBusy
    auto look = [&] { afterEach.push_back({GetTopWindow() != hWndMain, bBusy}); };
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        PrintPressLog::original = SetWindowProc(hWndMain, PrintPressLog::Proc);
        s.Display().Type('p');
    });
    s.Step([&] {
        look();
        s.Display().Click(Centre(aCommandButtons[1]));
    });
    s.Step([&] {
        look();
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    SetPrintSystem(nullptr);
    Settings = SETTINGS{};

    // Pushed, released, then the command, each time; the released button may
    // be drawn again afterwards.
    std::vector<std::string> presses;
    for (const std::string& e : PrintPressLog::events)
        if (e != "up" || (!presses.empty() && presses.back() == "down")) presses.push_back(e);
    EXPECT_EQ(presses, (std::vector<std::string>{"down", "up", "command", "down", "up", "command"}))
        << testing::PrintToString(PrintPressLog::events);
    EXPECT_EQ(PrintPressLog::events.back(), "up");
    EXPECT_EQ(afterEach, (std::vector<std::pair<bool, int>>{{false, 0}, {false, 0}}));
    EXPECT_TRUE(printer.opened.empty());
    EXPECT_TRUE(printer.log.steps.empty());
}

}  // namespace
