// The page raster as a PDF: the paper's size whatever the raster, and a job
// given up while it is being encoded leaves nothing behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/print/paper.h"
#include "platform/print/pdf_page.h"
#include "required_part.h"

using namespace plat;

namespace {

// Encodes page rasters with EncodePdfPage and judges either the finished document or one given up.
// A finished document goes through a temporary file to pdfinfo, whose text is searched for the
// page size and count. Giving up is done by the callback, and the byte vector must then be empty.
std::string PdfInfo(const std::vector<uint8_t>& pdf) {
    char path[] = "/tmp/tintorel-pdf-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(pdf.data()),
                                                static_cast<std::streamsize>(pdf.size()));
    std::string output;
    if (FILE* pipe = popen(("pdfinfo " + std::string(path) + " 2>&1").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    unlink(path);
    return output;
}

TEST(PdfPageTest, ThePageHasThePapersSizeEvenWithNothingToPrint) {
    if (std::system("command -v pdfinfo > /dev/null") != 0) TINTOREL_MISSING_PART() << "pdfinfo is not installed";
    struct Case {
        Paper paper;
        Surface raster;
        const char* size;
    };
    // PDF sizes are in points, 72 to the inch: 8.5 x 11 inches give 612 x 792, and A4's width
    // gives 210 / 25.4 * 72 = 595.276. The A4 raster is empty, so its size can come only from the
    // paper.
    Case cases[] = {
        {LetterPaper(), Surface(PrintableWidthPixels(LetterPaper()), PrintableHeightPixels(LetterPaper()),
                                MakePixel(255, 255, 255)),
         "612 x 792 pts (letter)"},
        {A4Paper(), Surface(), "595.276 x 841.89 pts (A4)"},
    };
    for (Case& c : cases) {
        std::vector<uint8_t> pdf;
        ASSERT_TRUE(EncodePdfPage(c.raster, c.paper, pdf, nullptr));
        std::string info = PdfInfo(pdf);
        EXPECT_NE(info.find(c.size), std::string::npos) << info;
        // The newline after the 1 keeps a count such as 10 from matching.
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    }
}

TEST(PdfPageTest, AGivenUpEncodingFailsAndLeavesNoDocument) {
    Surface raster(PrintableWidthPixels(A4Paper()), PrintableHeightPixels(A4Paper()));
    // Noise does not compress, so the document grows past the pump's interval.
    uint32_t seed = 1;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            raster.Set(x, y, 0xFF000000u | (seed >> 8));
        }
    int nCalls = 0;
    std::vector<uint8_t> pdf;
    // The first call yields 1 < 2, go on; the second 2 < 2, stop. A count of exactly 2 shows the
    // encoder asks no more once refused.
    EXPECT_FALSE(EncodePdfPage(raster, A4Paper(), pdf, [&nCalls] { return ++nCalls < 2; }));
    EXPECT_EQ(nCalls, 2);
    EXPECT_TRUE(pdf.empty());
}

}  // namespace
