#pragma once
// What the page maker's tests share: a folder of its own for each case,
// ImageMagick to make the case's pictures, and the words of the commands
// that make them filled in.

#include <gtest/gtest.h>

#include <string>

// text with every what in it replaced by with.
std::string Replace(std::string text, const std::string& what, const std::string& with);
// Whether the shell finds program.
bool OnPath(const std::string& program);

class PictureFolderTest : public testing::Test {
protected:
    // Finds ImageMagick, which the suite always has, and makes the folder.
    void SetUp() override;
    // Removes the folder with all a case left in it, read-only or not.
    void TearDown() override;

    // Runs a shell command in the case's folder, "{im}" in it standing for
    // ImageMagick's command; its exit status.
    int Shell(const std::string& command);

    std::string im_;  // magick, or convert where the release has no magick
    std::string dir_;
};
