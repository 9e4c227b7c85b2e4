/*
 * Gives fallback sheets chosen by the locale, and turns hundredths of a millimetre into raster
 * pixels and PDF points.
 */
#include "platform/print/paper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

constexpr int kQuarterInch = 635;

// The product is formed in 64 bits before the division, and margins wider than the sheet give 0.
// Letter's width: 21590 - 2 * 635 = 20320, which makes 2400 pixels.
int Pixels(int hundredthsOfMm) { return std::max(0, static_cast<int>(static_cast<long long>(hundredthsOfMm) * kPrinterDpi / 2540)); }

bool LocaleUsesLetter() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides alone: LC_ALL=de_DE gives A4 even
        // when LANG is en_US.
        if (!value || !*value) continue;
        for (const char* region : {"_US", "_CA", "_MX", "_CL", "_CO", "_VE", "_PH"})
            if (std::strstr(value, region)) return true;
        return false;
    }
    return false;
}

}  // namespace

Paper LetterPaper() { return {21590, 27940, kQuarterInch, kQuarterInch, kQuarterInch, kQuarterInch}; }

Paper A4Paper() { return {21000, 29700, kQuarterInch, kQuarterInch, kQuarterInch, kQuarterInch}; }

Paper DefaultPaper() { return LocaleUsesLetter() ? LetterPaper() : A4Paper(); }

int PrintableWidthPixels(const Paper& paper) { return Pixels(paper.width - paper.left - paper.right); }

int PrintableHeightPixels(const Paper& paper) { return Pixels(paper.length - paper.top - paper.bottom); }

double HmmToPoints(int hundredthsOfMm) { return hundredthsOfMm * 72.0 / 2540.0; }

}  // namespace plat
