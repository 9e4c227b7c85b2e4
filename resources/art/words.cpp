/*
 * Looks picture words up in the message catalogue and keeps one flag, shared by both functions,
 * telling whether any result since the last TakeTranslated differed from its English.
 */
#include "art/words.h"

#include <cstring>

#include "platform/system/message_catalog.h"

namespace art {

namespace {
bool gTranslated = false;
}

std::string Say(const PictureWord& word) {
    const char* text = plat::TranslateIn(word.context, word.english);
    if (std::strcmp(text, word.english) != 0) gTranslated = true;
    return text;
}

bool TakeTranslated() {
    bool translated = gTranslated;
    gTranslated = false;
    return translated;
}

}  // namespace art
