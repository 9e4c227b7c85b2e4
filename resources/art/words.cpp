/*
 * Looks words up through a replaceable translator and keeps one shared flag that tells whether a
 * word came out different from its English.
 */
#include "art/words.h"

#include <cstring>

namespace art {

namespace {
bool gTranslated = false;
Translator gTranslate = nullptr;
}  // namespace

void SetTranslator(Translator translate) { gTranslate = translate; }

std::string Say(const PictureWord& word) {
    const char* text = gTranslate ? gTranslate(word.context, word.english) : word.english;
    // Compared by content, not by pointer. A later word left in English does not lower the flag.
    if (std::strcmp(text, word.english) != 0) gTranslated = true;
    return text;
}

bool TakeTranslated() {
    bool translated = gTranslated;
    gTranslated = false;
    return translated;
}

WordsOfAnother::WordsOfAnother() : before_(gTranslated) { gTranslated = false; }

WordsOfAnother::~WordsOfAnother() { gTranslated = before_; }

bool WordsOfAnother::Translated() const { return gTranslated; }

void CountTranslated(bool translated) { gTranslated = gTranslated || translated; }

}  // namespace art
