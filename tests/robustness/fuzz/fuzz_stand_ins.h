#pragma once
// The texts of the message boxes the code under fuzzing has shown.

#include <string>
#include <vector>

extern std::vector<std::string> aFuzzBoxTexts;
