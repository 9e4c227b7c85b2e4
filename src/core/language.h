#pragma once
// The language the program speaks: English, built in, or one of the languages
// whose message catalogue the resources hold. It is chosen once at start and
// put in force for the texts and for the bitmaps that carry words.
//
// The environment is read the way gettext programs read it, but from the
// variables themselves: a desktop set to a language whose locale the machine
// has not generated still gets that language's catalogue.

#include <functional>
#include <string>
#include <vector>

// "en", then the codes of the catalogues built in ("de", "pt_BR", ...).
std::vector<std::string> AvailableLanguages();

// The available language that best serves a locale name ("de_AT.UTF-8",
// "sr@latin") or a language code: the exact territory and modifier first,
// then the language alone, then the same language for another territory
// (Portuguese from Brazil rather than English for Portugal). Empty when none
// serves; "C" and "POSIX" are served by none.
std::string MatchLanguage(const std::string& szLocale);

// The language the environment asks for. The locale is the first of LC_ALL,
// LC_MESSAGES and LANG that is set; when none is, or it is "C" or "POSIX",
// English. Otherwise LANGUAGE (a list such as "fr:de"), when set, comes before
// it, and its first available entry wins. English when nothing available is
// asked for.
using ENVIRONMENT_READER = std::function<const char*(const char* szName)>;
std::string LanguageFromEnvironment(const ENVIRONMENT_READER& pfnGetEnv);

// Puts the language of szCode (a code or locale name, as MatchLanguage takes)
// in force: its catalogue for every text, its bitmaps before the English ones.
// Returns 1; 0 when no available language serves it, and English is in force.
int UseLanguage(const std::string& szCode);
// The code of the language in force, "en" at start.
const std::string& CurrentLanguage();
