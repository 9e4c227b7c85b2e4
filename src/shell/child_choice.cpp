#include "shell/child_choice.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "access/access.h"
#include "core/app_globals.h"
#include "core/children.h"
#include "core/screen_state.h"
#include "core/settings.h"
#include "core/string_table.h"
#include "page/page_catalogue.h"
#include "platform/system/message_catalog.h"
#include "screen/picker_screen.h"
#include "shell/main_window.h"
#include "shell/startup.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// The folder of pages: the working folder the program was started in.
fs::path pathPages;
int iHighlighted = 0;

// Copies in what the folder lacks; nothing there is ever overwritten, so the
// child's colouring is kept. An original that is missing is left to the page
// ring, which says so when the page is shown.
bool FillChildFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    const fs::path originals = OriginalsFolder();
    auto fill = [&](const char* szName) {
        std::error_code copyError;
        if (fs::exists(folder / szName, copyError) || fs::is_symlink(folder / szName, copyError)) return;
        fs::copy_file(originals / szName, folder / szName, fs::copy_options::skip_existing, copyError);
    };
    for (const char* szPage : PageFiles) fill(szPage);
    fill(aszSongNames[0]);
    return true;
}

int Count() { return static_cast<int>(Settings.aszChildren.size()); }

bool Choose(Window* hWnd, int n) {
    if (n < 0 || n >= Count()) return false;
    iHighlighted = n;
    if (!UseChildFolder(Settings.aszChildren[static_cast<size_t>(n)])) return false;
    // The intro comes next, as at the start; its OK shows the child's first page.
    iCurPage = 0;
    nScreenState = SCREEN_INTRO;
    PostMessage(hWnd, UM_CREATE_OK_BUTTON, 0, 0);
    InvalidateRect(hWnd, nullptr, false);
    return true;
}

}  // namespace

fs::path OriginalsFolder() {
    const char* szFolder = std::getenv("TINTOREL_ORIGINALS");
    return szFolder && szFolder[0] ? fs::path(szFolder) : fs::path(TINTOREL_ORIGINALS_DIR);
}

bool PickerAtStart() { return !Settings.aszChildren.empty() && Settings.szChild.empty(); }

bool PickerAfterQuit() { return Settings.bQuitToPicker && !Settings.aszChildren.empty(); }

bool UseChildFolder(const std::string& name) {
    std::error_code ec;
    if (pathPages.empty()) pathPages = fs::current_path(ec);
    const fs::path folder = pathPages / ChildFolderPath(name);
    if (FillChildFolder(folder)) {
        fs::current_path(folder, ec);
        if (!ec) return true;
    }
    MessageBox(hWndMain,
               FillIn(Translate("The folder for %s's pages cannot be made in %s."), {name, pathPages.string()}).c_str(),
               LoadText(IDS_PROGRAM_NAME, 1), MB_OK);
    return false;
}

void LeaveChildFolder() {
    std::error_code ec;
    if (!pathPages.empty()) fs::current_path(pathPages, ec);
}

void ShowPicker(Window* hWnd) {
    nScreenState = SCREEN_PICKER;
    InvalidateRect(hWnd, nullptr, false);
}

void DrawPicker(Dc* hdc) {
    DrawPickerScreen(hdc, Settings.aszChildren, AccessMovesHighlight() ? -1 : iHighlighted);
}

bool PickerClick(Window* hWnd, Point p) { return Choose(hWnd, PickerTileAt(p, Count())); }

bool PickerKey(Window* hWnd, unsigned vk) {
    if (vk == VK_RETURN || vk == VK_SPACE) return Choose(hWnd, iHighlighted);
    const int next = PickerMove(iHighlighted, Count(), vk);
    if (next != iHighlighted) {
        iHighlighted = next;
        InvalidateRect(hWnd, nullptr, false);
    }
    return false;
}
