#pragma once
// A file's bytes as a string, for a test to compare or search.

#include <fstream>
#include <iterator>
#include <string>

// Everything in the file at path; "" when it cannot be read.
inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
