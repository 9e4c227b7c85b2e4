#pragma once
// The words drawn into the pictures. Each is written here in English with its
// catalogue context, and drawn in the language whose catalogue is in force
// (plat::SetMessageCatalog): the pictures are drawn once in English and once
// for each language. The message template takes them from the calls to Word.

#include <string>

namespace art {

// A picture without words (the arrows) has the empty word.
struct PictureWord {
    const char* context = "";
    const char* english = "";
};

constexpr PictureWord Word(const char* context, const char* english) { return {context, english}; }

// The word in the language in force.
std::string Say(const PictureWord& word);
// Whether a word said since the last call differs from its English; clears it.
bool TakeTranslated();

}  // namespace art
