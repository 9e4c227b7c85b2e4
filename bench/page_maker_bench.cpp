// The page maker on files made to exhaust a picture reader (the same ones the
// tests use): for each, the time until the tool ends and the largest resident
// set of it and its children, for the page maker built beside this benchmark
// and, with --compare, for another build of it, side by side in one run.
//
//   build/bench/page_maker_bench [--compare=OTHER/resources/tintorel-page] [--cap-mb=N] [--seconds=N]
//
// Every run is held to --cap-mb of data (default 4096), so that a build
// without limits of its own cannot take the machine: it then stops where an
// allocation fails, and its figures are those of the cap, not of the picture.
// A run still at work after --seconds (default 60) is stopped and shown so.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/picture_bombs.h"
#include "resources/tool_run.h"

namespace {

std::string Figures(const TOOL_RUN& run) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%6.2f s %7.1f MB", run.bEndedItself ? " " : ">", run.dSeconds,
                  run.nPeakKB / 1024.0);
    return text;
}

// The start of the tool's message, enough to tell one from another.
std::string Said(const TOOL_RUN& run) {
    if (!run.bEndedItself) return "(stopped)";
    std::string said = run.szErr.substr(0, run.szErr.find('\n'));
    if (said.rfind("tintorel-page: ", 0) == 0) said.erase(0, 15);
    if (said.size() > 60) said = said.substr(0, 57) + "...";
    return said.empty() ? "(status " + std::to_string(run.nStatus) + ", nothing said)" : said;
}

// Made in a child of its own: a child's peak resident set counts from the
// memory of the process it was forked from, so this one stays small.
bool Make(const PICTURE_BOMB& bomb, const std::string& dir, const std::string& im) {
    pid_t pid = fork();
    if (pid == 0) _exit(bomb.pfnMake(dir + "/" + bomb.szFile, im) ? 0 : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string other;
    rlim_t capMb = 4096;
    int seconds = 60;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--compare=", 0) == 0) other = arg.substr(10);
        else if (arg.rfind("--cap-mb=", 0) == 0) capMb = std::strtoul(arg.c_str() + 9, nullptr, 10);
        else if (arg.rfind("--seconds=", 0) == 0) seconds = std::atoi(arg.c_str() + 10);
        else {
            std::fprintf(stderr, "usage: %s [--compare=OTHER/tintorel-page] [--cap-mb=N] [--seconds=N]\n", argv[0]);
            return 2;
        }
    }
    std::string im = std::system("command -v magick >/dev/null 2>&1") == 0 ? "magick" : "convert";
    char pattern[] = "/tmp/tintorel_page_bench_XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;

    std::printf("%-24s %-22s %-22s %s\n", "", "this build", other.empty() ? "" : "other build", "what they say");
    for (const PICTURE_BOMB& bomb : kPictureBombs) {
        if (!Make(bomb, dir, im)) {
            std::printf("%-24s could not be made\n", bomb.szName);
            continue;
        }
        TOOL_RUN mine = RunTool(TINTOREL_PAGE_TOOL, dir, {bomb.szFile, "page.tpg"}, capMb << 20, seconds);
        if (other.empty()) {
            std::printf("%-24s %-22s %-22s %s\n", bomb.szName, Figures(mine).c_str(), "", Said(mine).c_str());
        } else {
            TOOL_RUN theirs = RunTool(other, dir, {bomb.szFile, "page.tpg"}, capMb << 20, seconds);
            std::printf("%-24s %-22s %-22s %s\n%69s%s\n", bomb.szName, Figures(mine).c_str(), Figures(theirs).c_str(),
                        Said(mine).c_str(), "other: ", Said(theirs).c_str());
        }
        std::system(("rm -f '" + dir + "'/*").c_str());
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
