/*
 * Names, reads and writes title files. Choosing a title takes one pass over the lines, which keeps
 * a candidate for each rank of match, and the best rank that was filled wins at the end. The
 * writer uses the same key form that the reader parses.
 */
#include "page/title_file.h"

namespace {

// "Title=" for every language, "Title[de]=" for one.
const std::string TITLE_KEY = "Title";

// "pt_BR" gives "pt"; a code with neither mark is returned whole.
std::string LanguageOnly(const std::string& szCode) { return szCode.substr(0, szCode.find_first_of("_@")); }

}  // namespace

std::string TitleFileName(const std::string& szPageFile) {
    const std::string szEnd = ".tpg";
    // The name must be longer than the ending, so a bare ".tpg" becomes ".tpg.title".
    if (szPageFile.size() > szEnd.size() && szPageFile.compare(szPageFile.size() - szEnd.size(), szEnd.size(), szEnd) == 0)
        return szPageFile.substr(0, szPageFile.size() - szEnd.size()) + ".title";
    return szPageFile + ".title";
}

std::string ChooseTitle(const std::string& szFileText, const std::string& szLanguage) {
    std::string szExact, szSameLanguage, szEvery, szFirst;
    size_t nAt = 0;
    while (nAt < szFileText.size()) {
        size_t nEnd = szFileText.find('\n', nAt);
        if (nEnd == std::string::npos) nEnd = szFileText.size();
        std::string szLine = szFileText.substr(nAt, nEnd - nAt);
        nAt = nEnd + 1;
        if (!szLine.empty() && szLine.back() == '\r') szLine.pop_back();
        size_t nEquals = szLine.find('=');
        // This tests only the start of the key; "Titles=x" gets past it and is dropped by the
        // bracket check.
        if (nEquals == std::string::npos || szLine.compare(0, TITLE_KEY.size(), TITLE_KEY) != 0) continue;
        std::string szKey = szLine.substr(0, nEquals), szText = szLine.substr(nEquals + 1);
        if (szText.empty()) continue;
        std::string szCode;
        if (szKey != TITLE_KEY) {
            const size_t nOpen = TITLE_KEY.size();
            // At least one character must stand between the brackets: "Title[]" has 7 characters,
            // one short of the 8 needed.
            if (szKey.size() < nOpen + 3 || szKey[nOpen] != '[' || szKey.back() != ']') continue;
            szCode = szKey.substr(nOpen + 1, szKey.size() - nOpen - 2);
        }
        if (szFirst.empty()) szFirst = szText;
        // A repeated general or exact title replaces the earlier one, while the same-language
        // candidate keeps the first found.
        if (szCode.empty()) {
            szEvery = szText;
        } else if (szCode == szLanguage) {
            szExact = szText;
        } else if (szSameLanguage.empty() && LanguageOnly(szCode) == LanguageOnly(szLanguage)) {
            szSameLanguage = szText;
        }
    }
    if (!szExact.empty()) return szExact;
    if (!szSameLanguage.empty()) return szSameLanguage;
    if (!szEvery.empty()) return szEvery;
    return szFirst;
}

std::string TitleFileText(const std::vector<std::pair<std::string, std::string>>& titles) {
    std::string szText = "# The title of this page in Tintorel 5 (made by tintorel-page)\n";
    for (const auto& [szCode, szTitle] : titles)
        szText += TITLE_KEY + (szCode.empty() ? "" : "[" + szCode + "]") + "=" + szTitle + "\n";
    return szText;
}
