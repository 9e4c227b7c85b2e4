// The page maker on files made to exhaust a picture reader (the same ones the
// tests use), then on the pictures families give it (a scanned drawing, a
// cartoon in flat colours, an SVG in colour, a built page's SVG): for each,
// the time until the tool ends and the largest resident set of it and its
// children, for the page maker built beside this benchmark and, with
// --compare, for another build of it, side by side in one run. Each everyday
// picture is made into a page kRepeats times and the median time shown.
//
//   build/bench/page_maker_bench [--compare=OTHER/resources/tintorel-page] [--cap-mb=N] [--seconds=N]
//
// Every run is held to --cap-mb of data (default 4096), so that a build
// without limits of its own cannot take the machine: it then stops where an
// allocation fails, and its figures are those of the cap, not of the picture.
// A run still at work after --seconds (default 60) is stopped and shown so.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct EVERYDAY_PICTURE {
    const char* szName;
    const char* szFile;
    std::string szMake;  // shell command run in the bench's folder; {im} is ImageMagick
};

const EVERYDAY_PICTURE kEveryday[] = {
    {"scanned drawing", "scan.jpg",
     "{im} -size 1600x1120 xc:white -stroke black -fill none -strokewidth 8 -draw 'circle 800,560 800,220' "
     "-draw 'rectangle 160,160 600,520' -draw 'polygon 1120,160 1520,160 1320,520' -blur 0x1.5 "
     "+level-colors '#3c3a38,#e6e2d8' -seed 3 -attenuate 0.5 +noise Gaussian -colorspace Gray -quality 85 scan.jpg"},
    {"cartoon in colour", "cartoon.png",
     "{im} -size 1320x920 xc:'#8fd3ff' -fill '#4caf50' -draw 'rectangle 0,600 1320,920' -fill '#ffd54f' "
     "-draw 'circle 1100,180 1100,80' -fill '#e53935' -stroke black -strokewidth 8 -draw 'rectangle 300,300 700,660' "
     "-stroke none -fill black -draw 'rectangle 360,360 500,470' cartoon.png"},
    {"SVG in colour", "shapes.svg",
     "printf \"<svg xmlns='http://www.w3.org/2000/svg' width='800' height='560'><rect width='800' height='560' "
     "fill='#8fd3ff'/><circle cx='660' cy='110' r='70' fill='#ffd700'/><ellipse cx='300' cy='300' rx='170' "
     "ry='80' fill='#111'/><rect y='400' width='800' height='160' fill='#55b04f'/></svg>\" > shapes.svg"},
    {"built page's SVG", "octopus.svg", "cp '" TINTOREL_SOURCE_DIR "/resources/pages/octopus.svg' octopus.svg"},
};
constexpr int kRepeats = 5;

// The median of kRepeats runs' times, with the largest peak among them.
TOOL_RUN Median(const std::string& tool, const std::string& dir, const std::string& file, rlim_t capMb, int seconds) {
    std::vector<TOOL_RUN> runs;
    for (int i = 0; i < kRepeats; ++i)
        runs.push_back(RunTool(tool, dir, {"--force", file, "page.tpg"}, capMb << 20, seconds));
    std::sort(runs.begin(), runs.end(), [](const TOOL_RUN& a, const TOOL_RUN& b) { return a.dSeconds < b.dSeconds; });
    TOOL_RUN median = runs[kRepeats / 2];
    for (const TOOL_RUN& run : runs) median.nPeakKB = std::max(median.nPeakKB, run.nPeakKB);
    return median;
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
    for (const EVERYDAY_PICTURE& picture : kEveryday) {
        std::string make = picture.szMake;
        for (size_t at = make.find("{im}"); at != std::string::npos; at = make.find("{im}")) make.replace(at, 4, im);
        if (std::system(("cd '" + dir + "' && " + make).c_str()) != 0) {
            std::printf("%-24s could not be made\n", picture.szName);
            continue;
        }
        TOOL_RUN mine = Median(TINTOREL_PAGE_TOOL, dir, picture.szFile, capMb, seconds);
        if (other.empty()) {
            std::printf("%-24s %-22s %-22s %s\n", picture.szName, Figures(mine).c_str(), "", Said(mine).c_str());
        } else {
            TOOL_RUN theirs = Median(other, dir, picture.szFile, capMb, seconds);
            std::printf("%-24s %-22s %-22s %s\n%69s%s\n", picture.szName, Figures(mine).c_str(),
                        Figures(theirs).c_str(), Said(mine).c_str(), "other: ", Said(theirs).c_str());
        }
        std::system(("rm -f '" + dir + "'/*").c_str());
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
