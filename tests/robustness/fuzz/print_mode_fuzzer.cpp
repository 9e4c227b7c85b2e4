// The "printer.dta" reader and writer on arbitrary file contents: the mode is
// the first four bytes (those there are), the file is not changed by reading,
// and writing replaces only the first four bytes.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "print/print_job.h"

namespace {

char szWorkDir[] = "/tmp/tintorel-mode-fuzz-XXXXXX";

// The working directory goes when the fuzzer ends.
void RemoveWorkDir() {
    for (const char* szName : {"printer.dta"}) unlink(szName);
    if (chdir("/") == 0) rmdir(szWorkDir);
}

void Check(bool bOk, const char* szWhat) {
    if (bOk) return;
    std::fprintf(stderr, "print mode fuzzer: %s\n", szWhat);
    __builtin_trap();
}

std::vector<uint8_t> ReadFile() {
    std::ifstream in("printer.dta", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mkdtemp(szWorkDir) || chdir(szWorkDir) != 0) return 1;
    std::atexit(RemoveWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> aFile(data, data + size);
    {
        std::ofstream out("printer.dta", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    nPrintMode = -12345;
    LoadPrintMode();
    uint32_t dwExpected = 0;
    for (size_t i = 0; i < size && i < 4; ++i) dwExpected |= uint32_t{data[i]} << (8 * i);
    Check(nPrintMode == static_cast<int32_t>(dwExpected), "the mode is the file's first four bytes");
    Check(ReadFile() == aFile, "reading the mode changed the file");

    nPrintMode = static_cast<int32_t>(dwExpected ^ 0x01020304u);
    SavePrintMode();
    std::vector<uint8_t> aSaved = ReadFile();
    std::vector<uint8_t> aExpected = aFile;
    if (aExpected.size() < 4) aExpected.resize(4);
    for (int i = 0; i < 4; ++i) aExpected[i] = static_cast<uint8_t>(static_cast<uint32_t>(nPrintMode) >> (8 * i));
    Check(aSaved == aExpected, "saving the mode replaces the first four bytes only");
    return 0;
}
