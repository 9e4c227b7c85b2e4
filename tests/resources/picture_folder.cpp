/*
 * Gives each test case its own temporary folder and runs its shell commands there, "{im}" filled
 * in with the ImageMagick command that SetUp found.
 */
#include "picture_folder.h"

#include <stdlib.h>

#include "required_part.h"
#include "shell_command.h"

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // Searching resumes past the inserted text, so turning "<svg " into "<svg
    // shape-rendering='crispEdges' " ends after one pass.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool OnPath(const std::string& program) { return ShellStatus("command -v " + program + " >/dev/null 2>&1") == 0; }

void PictureFolderTest::SetUp() {
    im_ = OnPath("magick") ? "magick" : OnPath("convert") ? "convert" : "";
    if (im_.empty()) TINTOREL_MISSING_PART() << "ImageMagick (magick or convert) is not installed";
    // A writable array, since mkdtemp fills in the X's in place.
    char pattern[] = "/tmp/tintorel_pictures_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
}

void PictureFolderTest::TearDown() {
    // Still empty if mkdtemp failed. The chmod comes first because rm cannot empty a read-only
    // directory.
    if (!dir_.empty()) ShellStatus("chmod -R u+w " + ShellQuoted(dir_) + "; rm -rf " + ShellQuoted(dir_));
}

int PictureFolderTest::Shell(const std::string& command) { return ShellStatus(Replace(command, "{im}", im_), dir_); }
