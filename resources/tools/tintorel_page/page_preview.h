#pragma once
// A picture of the page for the parent to look at before a child does: the
// lines as the program shows them, each region a child can colour tinted a
// light colour of its own, so that regions that run together show at a glance.

#include <cstdint>
#include <vector>

#include "tools/tintorel_page/page_file.h"

namespace tpage {

// The preview as the bytes of a PNG file; empty when it could not be made.
std::vector<uint8_t> PreviewPng(const LineMap& lines);

}  // namespace tpage
