#pragma once
// The real program on a private Xvfb: the pages it starts with, the program
// as a child of the test, and its window once the intro is on the screen.

#include <string>

#include "child_process.h"
#include "xvfb_fixture.h"

inline const std::string kProgramWindow = "Tintorel 5";

class RealProgramTest : public XvfbTest {
protected:
    // Ends the program, then the server.
    void TearDown() override;

    // Copies the six pages and the song the build made into folder (made if
    // need be), as the start script's first start does.
    static void CopyStartingFiles(const std::string& folder);
    // The program's window once its intro is on the screen (the window's
    // middle no longer the black of an empty Xvfb); "" when none came within timeoutMs.
    std::string WaitForIntro(int timeoutMs = 15000);

    ChildProcess program_;
};

// The program as a family first starts it: a screen of the program's own size,
// a working folder work_ holding the starting files, and no settings file.
class FreshStartTest : public RealProgramTest {
protected:
    void SetUp() override;

    std::string work_;
};
