// The print method kept between runs in "printer.dta": four bytes, a
// little-endian 32-bit integer.

#include <cstdint>

#include "platform/system/file.h"
#include "print/print_job.h"

int nPrintMode = 0;

namespace {

constexpr const char* kModeFile = "printer.dta";

void ModeBytes(uint8_t aBytes[4]) {
    uint32_t dwMode = static_cast<uint32_t>(nPrintMode);
    for (int i = 0; i < 4; ++i) aBytes[i] = static_cast<uint8_t>(dwMode >> (8 * i));
}

}  // namespace

void LoadPrintMode() {
    nPrintMode = 0;
    plat::File file;
    if (!file.Open(kModeFile, plat::File::Mode::ReadWrite)) {
        if (!file.Open(kModeFile, plat::File::Mode::Create)) return;
        uint8_t aBytes[4];
        ModeBytes(aBytes);
        file.Write(aBytes, sizeof aBytes);
    }
    if (!file.Seek(0)) return;
    uint8_t aBytes[4] = {0, 0, 0, 0};
    size_t nRead = file.Read(aBytes, sizeof aBytes);
    // A short file sets only the low-order bytes it holds.
    uint32_t dwMode = static_cast<uint32_t>(nPrintMode);
    for (size_t i = 0; i < nRead; ++i) dwMode = (dwMode & ~(0xFFu << (8 * i))) | (uint32_t{aBytes[i]} << (8 * i));
    nPrintMode = static_cast<int32_t>(dwMode);
}

void SavePrintMode() {
    plat::File file;
    // An existing file keeps whatever follows the fourth byte.
    if (!file.Open(kModeFile, plat::File::Mode::ReadWrite) && !file.Open(kModeFile, plat::File::Mode::Create)) return;
    uint8_t aBytes[4];
    ModeBytes(aBytes);
    if (file.Seek(0)) file.Write(aBytes, sizeof aBytes);
}
