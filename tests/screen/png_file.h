#pragma once
// Frames as PNG files, for the golden-frame tests.

#include <string>

#include "platform/drawing/surface.h"

// Writes the surface as an opaque RGB PNG. False when the file cannot be written.
bool WritePng(const plat::Surface& surface, const std::string& path);
// Reads a PNG written by WritePng; false when it is missing or unreadable.
bool ReadPng(const std::string& path, plat::Surface* surface);
