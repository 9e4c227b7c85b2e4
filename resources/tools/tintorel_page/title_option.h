#pragma once
// The titles given with --title: TEXT for every language, or CODE:TEXT for
// one language of the program ("de:ELEFANT"). A title is set in capitals, as
// the titles of the program's own pages are, and must fit the small plate
// under the page.

#include <string>
#include <vector>

namespace tpage {

// About as many capitals as the plate shows in the program's lettering.
inline constexpr int kMostTitleLetters = 20;

enum class TitleProblem {
    kNone,
    kNoLanguage,  // CODE is not one of the languages given
    kNotALine,    // empty, or not one line of text
    kTooLong,     // more than kMostTitleLetters letters
};

struct GivenTitle {
    std::string code;  // "" for every language
    std::string text;
};

// Reads one --title value; languages are the program's language codes.
TitleProblem ReadTitle(const std::string& value, const std::vector<std::string>& languages, GivenTitle& title);

}  // namespace tpage
