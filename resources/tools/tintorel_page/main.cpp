// tintorel-page: turns a black-and-white picture into a Tintorel colouring page.
//   tintorel-page [--force] PICTURE.png|PICTURE.svg PAGE.tpg
// Dark parts of the picture become the page's lines, light parts the paper to
// colour. An existing page is kept unless --force is given.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/tintorel_page/page_convert.h"

namespace {

// Paper areas smaller than this are specks no child could hit.
constexpr int kSpeckPixels = 16;

constexpr const char* kUsage =
    "usage: tintorel-page [--force] PICTURE.png|PICTURE.svg PAGE.tpg\n"
    "Turns a black-and-white picture into a 660 x 460 Tintorel colouring page.\n"
    "Dark parts become lines, light parts paper. An existing page is kept\n"
    "unless --force is given.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool force = false;
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--force" || arg == "-f") {
            force = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage();
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty()) return Usage();

    tpage::LineMap lines;
    std::string error;
    if (!tpage::RenderPicture(input, lines, error)) {
        std::fprintf(stderr, "tintorel-page: cannot read the picture %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    tpage::FillSpecks(lines, kSpeckPixels);
    std::vector<uint8_t> page = tpage::EncodePage(lines);

    // "x" creates the file only if it is not there, so a page is never replaced by accident.
    FILE* f = std::fopen(output.c_str(), force ? "wb" : "wbx");
    if (!f) {
        if (errno == EEXIST)
            std::fprintf(stderr, "tintorel-page: %s already exists; use --force to replace it\n", output.c_str());
        else
            std::fprintf(stderr, "tintorel-page: cannot create %s: %s\n", output.c_str(), std::strerror(errno));
        return 1;
    }
    size_t written = std::fwrite(page.data(), 1, page.size(), f);
    if (std::fclose(f) != 0 || written != page.size()) {
        std::fprintf(stderr, "tintorel-page: cannot write %s\n", output.c_str());
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}
