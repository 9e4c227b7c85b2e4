/*
 * Takes the export option out of the command line, then writes the coloured pages as pictures and
 * reports the outcome. The settings must be read between the two calls, because KeepPictures moves
 * the process into the folder of the child they name.
 */
#include "shell/picture_keeping.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <ctime>
#include <string_view>

#include "core/children.h"
#include "core/settings.h"
#include "page/color_table.h"
#include "page/page_export.h"
#include "platform/system/message_catalog.h"
#include "shell/child_choice.h"

namespace {

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

}  // namespace

bool AsksToKeepPictures(int& argc, char** argv, const char** pszFolder) {
    // An --export that comes last has no folder after it, so it is not matched and stays in argv.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) != "--export") continue;
        *pszFolder = argv[i + 1];
        // Also moves the closing null: with argc 5 and the option at 1, entries 3 to 5 land in 1
        // to 3.
        for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
        argc -= 2;
        return true;
    }
    return false;
}

int KeepPictures(const char* szFolder) {
    InitColorTable();
    // A child's pages are kept in their folder; a child without one has none
    // coloured yet.
    std::error_code ec;
    if (!Settings.szChild.empty()) std::filesystem::current_path(ChildFolderPath(Settings.szChild), ec);
    // A failed folder change counts as nothing kept, which ends in the message below and status 0.
    const PICTURES_KEPT kept = ec ? PICTURES_KEPT{} : KeepColouredPages(szFolder, OriginalsFolder().string(), Today());
    for (const std::string& path : kept.written) std::printf("%s\n", path.c_str());
    if (kept.written.empty() && kept.problem.empty())
        std::printf("%s\n", plat::Translate("No page has been coloured yet, so there is no picture to keep."));
    // Flushed so the picture lines come out ahead of the problem on standard error.
    std::fflush(stdout);
    if (kept.problem.empty()) return 0;
    std::fprintf(stderr, "tintorel5: %s\n", kept.problem.c_str());
    return 1;
}
