#pragma once
// A sheet of paper and the part of it a destination can print on, and the
// page raster that covers that part at the printer's resolution.

namespace plat {

inline constexpr int kPrinterDpi = 300;

// Sizes in hundredths of a millimetre, as print systems give them.
struct Paper {
    int width = 0;
    int length = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Letter where the locale's paper is Letter (the Americas' LC_PAPER), A4
// elsewhere, with quarter-inch margins: for a destination that says nothing
// about its media.
Paper DefaultPaper();
Paper LetterPaper();
Paper A4Paper();

// The printable area in whole device pixels.
int PrintableWidthPixels(const Paper& paper);
int PrintableHeightPixels(const Paper& paper);

// Hundredths of a millimetre to PDF points (1/72 inch).
double HmmToPoints(int hundredthsOfMm);

}  // namespace plat
