// What the pictures at the screen's scale cost, the two ways they could come:
// shipped in the package drawn at a few scales (the next larger one reduced
// at start), or drawn at start at exactly the scale in use.
//
// - Size: every picture, and each language's pictures with words, drawn at
//   scales 1, 2, 3 and 4, written as the build writes its bitmaps (8 bits
//   with a colour table, or 24) and deflated as the pack stores a language's
//   entries: the bytes each set would add to the package.
// - Start: the first intro frame at 3840 x 2160 (scale 3.6) needs the panel,
//   the logo, the caption plate and the OK button. Drawn at 3.6 where the
//   intro shows them (as the program does, the panel they stand on once),
//   against taken from the set shipped at 4: inflated,
//   decoded, and reduced to 3.6 by averaging over each pixel's area. Medians
//   of the repetitions, side by side.
//
//   build/bench/artwork_scales_bench [--repetitions=N]

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "art/drawing_at_scale.h"
#include "art/grounds.h"
#include "art/pictures.h"
#include "art/words.h"
#include "common/dib_writer.h"
#include "common/lettering.h"
#include "platform/drawing/drawing.h"
#include "platform/system/message_catalog.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Deflated(const std::vector<uint8_t>& data) {
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK) return {};
    out.resize(size);
    return out;
}

int DeviceSize(int logical, double scale) { return static_cast<int>(std::floor(logical * scale + 0.5)); }

// The picture drawn at scale as its bitmap file, deflated.
std::vector<uint8_t> ShippedAt(const art::Picture& p, double scale, const fs::path& dir) {
    resgen::Image image(DeviceSize(p.width, scale), DeviceSize(p.height, scale), scale, 0, 0);
    p.draw(image);
    const fs::path file = dir / (p.name + ".bmp");
    if (p.bits == 24) resgen::WriteBmp24(file, image);
    else resgen::WriteBmp8(file, image, p.reserved);
    return Deflated(ReadFile(file));
}

// The bytes of the whole set at scale: every picture, and those with words
// again for each language that translates them.
size_t SetBytes(double scale, const std::vector<std::string>& languages, const fs::path& dir) {
    size_t bytes = 0;
    art::SetTranslator(nullptr);
    art::ForgetWholeGrounds();
    for (const art::Picture& p : art::Pictures()) bytes += ShippedAt(p, scale, dir).size();
    art::SetTranslator(plat::TranslateIn);
    for (const std::string& language : languages) {
        const std::vector<uint8_t> mo = ReadFile(fs::path(TINTOREL_GEN_DIR) / "po" / (language + ".mo"));
        plat::SetMessageCatalog(plat::MessageCatalog::Parse(mo.data(), mo.size()));
        // Grounds with words are drawn again in the language.
        art::ForgetWholeGrounds();
        for (const art::Picture& p : art::Pictures()) {
            if (!p.words) continue;
            art::TakeTranslated();
            const std::vector<uint8_t> shipped = ShippedAt(p, scale, dir);
            if (art::TakeTranslated()) bytes += shipped.size();
        }
    }
    plat::SetMessageCatalog(nullptr);
    art::SetTranslator(nullptr);
    return bytes;
}

// Reduces a picture by averaging, for each target pixel, the source pixels
// its area covers (in part at its edges).
plat::Surface Reduced(const plat::Surface& src, int width, int height) {
    plat::Surface out(width, height);
    const double fx = static_cast<double>(src.Width()) / width, fy = static_cast<double>(src.Height()) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * fy, y1 = (y + 1) * fy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * fx, x1 = (x + 1) * fx;
            double sum[3] = {0, 0, 0}, area = 0;
            for (int sy = static_cast<int>(y0); sy < std::min(static_cast<int>(std::ceil(y1)), src.Height()); ++sy) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
                for (int sx = static_cast<int>(x0); sx < std::min(static_cast<int>(std::ceil(x1)), src.Width());
                     ++sx) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx)));
                    const plat::Pixel p = src.At(sx, sy);
                    sum[0] += w * plat::PixelRed(p);
                    sum[1] += w * plat::PixelGreen(p);
                    sum[2] += w * plat::PixelBlue(p);
                    area += w;
                }
            }
            out.Set(x, y,
                    plat::MakePixel(static_cast<unsigned>(std::lround(sum[0] / area)),
                                    static_cast<unsigned>(std::lround(sum[1] / area)),
                                    static_cast<unsigned>(std::lround(sum[2] / area))));
        }
    }
    return out;
}

const char* const kIntroPictures[] = {"IntroBackGrd", "IntroScr", "CaptionPlate", "OKButtonUp"};
// Where the intro shows them.
const int kIntroPlaces[][2] = {{216, 120}, {230, 134}, {235, 354}, {344, 420}};

// As the program draws them: each on the device pixels of its place, the
// panel they stand on drawn once.
double DrawnAtScale(double scale) {
    art::ForgetWholeGrounds();
    const auto start = Clock::now();
    for (size_t i = 0; i < std::size(kIntroPictures); ++i) {
        const art::Picture* p = art::FindPicture(kIntroPictures[i]);
        const int x = kIntroPlaces[i][0], y = kIntroPlaces[i][1];
        const int width = DeviceSize(x + p->width, scale) - DeviceSize(x, scale);
        const int height = DeviceSize(y + p->height, scale) - DeviceSize(y, scale);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        resgen::Image image(pixels.data(), width, height, scale, x * scale - DeviceSize(x, scale),
                            y * scale - DeviceSize(y, scale));
        p->draw(image);
        cairo_surface_flush(image.Surface());
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double FromShipped(const std::vector<std::vector<uint8_t>>& shipped, const std::vector<size_t>& sizes, double scale) {
    const auto start = Clock::now();
    for (size_t i = 0; i < std::size(kIntroPictures); ++i) {
        std::vector<uint8_t> bmp(sizes[i]);
        uLongf size = bmp.size();
        if (uncompress(bmp.data(), &size, shipped[i].data(), shipped[i].size()) != Z_OK) return -1;
        plat::Bitmap* bitmap = plat::DecodeBitmapImage(bmp.data(), size);
        plat::Dc* dc = plat::CreateCompatibleDC(nullptr);
        plat::SelectObject(dc, bitmap);
        const art::Picture* p = art::FindPicture(kIntroPictures[i]);
        const plat::Surface reduced =
            Reduced(*plat::TargetSurface(dc), DeviceSize(p->width, scale), DeviceSize(p->height, scale));
        plat::DeleteDC(dc);
        plat::DeleteObject(bitmap);
        if (reduced.Width() == 0) return -1;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 7;
    for (int i = 1; i < argc; ++i)
        if (std::sscanf(argv[i], "--repetitions=%d", &repetitions) != 1) {
            std::fprintf(stderr, "usage: %s [--repetitions=N]\n", argv[0]);
            return 2;
        }
    resgen::RequireFaces();
    if (!art::PrepareLettering()) {
        std::fprintf(stderr, "artwork_scales_bench: the lettering's font files cannot be read\n");
        return 1;
    }
    char templ[] = "/tmp/tintorel-artwork-bench-XXXXXX";
    if (!mkdtemp(templ)) return 1;
    const fs::path dir = templ;
    std::vector<std::string> languages;
    std::istringstream words(TINTOREL_LANGUAGES);
    for (std::string l; words >> l;) languages.push_back(l);

    std::printf("the pictures shipped at a scale: every one and each language's with words, deflated\n");
    for (double scale : {1.0, 2.0, 3.0, 4.0}) {
        const size_t bytes = SetBytes(scale, languages, dir);
        std::printf("  scale %.0f: %7.2f MB\n", scale, bytes / 1e6);
    }

    // The intro's pictures as shipped at 4, and their files' sizes.
    std::vector<std::vector<uint8_t>> shipped;
    std::vector<size_t> sizes;
    for (const char* name : kIntroPictures) {
        shipped.push_back(ShippedAt(*art::FindPicture(name), 4, dir));
        sizes.push_back(fs::file_size(dir / (std::string(name) + ".bmp")));
    }
    std::vector<double> drawn, reduced;
    for (int r = 0; r < repetitions; ++r) {
        drawn.push_back(DrawnAtScale(3.6));
        reduced.push_back(FromShipped(shipped, sizes, 3.6));
    }
    const double d = Median(drawn) * 1000, s = Median(reduced) * 1000;
    std::printf("\nthe intro's first pictures at scale 3.6, medians of %d:\n", repetitions);
    std::printf("  drawn at 3.6 from their drawings:           %6.1f ms\n", d);
    std::printf("  shipped at 4, inflated, decoded and reduced: %6.1f ms (ratio to drawn %.2f)\n", s,
                d > 0 ? s / d : 0);
    fs::remove_all(dir);
    return 0;
}
