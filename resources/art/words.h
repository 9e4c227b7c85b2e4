#pragma once
// The words drawn into the pictures. Each is written here in English with its
// catalogue context, and drawn in the language whose catalogue is in force
// (through SetTranslator): the pictures are drawn once in English and once
// for each language. The message template takes them from the calls to Word.

#include <string>

namespace art {

// A picture without words (the arrows) has the empty word.
struct PictureWord {
    const char* context = "";
    const char* english = "";
};

constexpr PictureWord Word(const char* context, const char* english) { return {context, english}; }

// Puts a word into the language in force: the lookup of the catalogue that
// the build or the program has loaded. Until one is given, words stay English.
using Translator = const char* (*)(const char* context, const char* english);
void SetTranslator(Translator translate);

// The word in the language in force.
std::string Say(const PictureWord& word);
// Whether a word said since the last call differs from its English; clears it.
bool TakeTranslated();
// While one lives, the words said are another picture's (a ground's) and
// leave TakeTranslated as it was.
class WordsOfAnother {
public:
    WordsOfAnother();
    ~WordsOfAnother();
    WordsOfAnother(const WordsOfAnother&) = delete;
    WordsOfAnother& operator=(const WordsOfAnother&) = delete;
    // Whether a word said since it was made differs from its English.
    bool Translated() const;

private:
    bool before_;
};
// Counts words said for another picture as this one's own: a picture that is
// a ground drawn once for all that stand on it.
void CountTranslated(bool translated);

}  // namespace art
