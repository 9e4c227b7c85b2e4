#pragma once
// The title file of a page of the family's own: beside "kite.tpg" the file
// "kite.title" holds the title shown under the page in place of the title
// picture of the page it replaced, in lines of UTF-8 text:
//
//     Title=ELEPHANT          the title in every language
//     Title[de]=ELEFANT       the title when the program speaks German
//
// Lines of another form (comments starting with "#") are passed over. The
// page maker writes the file and the program reads it; both use this code.

#include <string>
#include <utility>
#include <vector>

// "kite.tpg" gives "kite.title"; a name without ".tpg" gets ".title" added.
std::string TitleFileName(const std::string& szPageFile);

// A title file's text is no larger than this; a longer file is no title file.
inline constexpr size_t TITLE_FILE_MOST_BYTES = 4096;

// The title for a language code ("de", "pt_BR", "en"): the one given for that
// language, else for the same language of another territory, else the one for
// every language, else the first given. Empty when the text holds none.
std::string ChooseTitle(const std::string& szFileText, const std::string& szLanguage);

// The text of a title file for titles given by language code, "" standing for
// every language, in the order given.
std::string TitleFileText(const std::vector<std::pair<std::string, std::string>>& titles);
