/*
 * Splits a title option into language code and text, then checks and capitalises the text.
 * ReadTitle takes what precedes the first colon as a code only if LooksLikeCode agrees; otherwise
 * the colon stays in the title.
 */
#include "tools/tintorel_page/title_option.h"

#include <glib.h>

#include <algorithm>

#include "tools/tintorel_page/library_ptrs.h"

namespace tpage {

namespace {

// "de:", "pt_BR:", as a language code starts a title; anything else is text.
bool LooksLikeCode(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] >= 'a' && s[i] <= 'z') ++i;
    if (i < 2 || i > 3) return false;
    if (i == s.size()) return true;
    if (s[i] != '_' || s.size() != i + 3) return false;
    return s[i + 1] >= 'A' && s[i + 1] <= 'Z' && s[i + 2] >= 'A' && s[i + 2] <= 'Z';
}

}  // namespace

TitleProblem ReadTitle(const std::string& value, const std::vector<std::string>& languages, GivenTitle& title) {
    std::string text = value;
    title.code.clear();
    size_t colon = value.find(':');
    if (colon != std::string::npos && LooksLikeCode(value.substr(0, colon))) {
        title.code = value.substr(0, colon);
        text = value.substr(colon + 1);
        // A prefix shaped like a code is never put back into the text: "the:end" fails here unless
        // "the" is a language.
        if (std::find(languages.begin(), languages.end(), title.code) == languages.end())
            return TitleProblem::kNoLanguage;
    }
    // Must precede the loop, since g_utf8_next_char needs valid UTF-8; it also refuses a zero
    // byte, which would cut the C string short.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return TitleProblem::kNotALine;
    for (const gchar* p = text.c_str(); *p; p = g_utf8_next_char(p))
        if (g_unichar_iscntrl(g_utf8_get_char(p))) return TitleProblem::kNotALine;
    const StringPtr upper(g_utf8_strup(text.c_str(), -1));
    const StringPtr trimmed(g_strstrip(g_strdup(upper.get())));
    title.text = trimmed.get();
    if (title.text.empty()) return TitleProblem::kNotALine;
    // Counted after capitalising, which can lengthen a title: "straße" has six letters, "STRASSE"
    // seven.
    if (g_utf8_strlen(title.text.c_str(), -1) > kMostTitleLetters) return TitleProblem::kTooLong;
    return TitleProblem::kNone;
}

}  // namespace tpage
