/*
 * Picks a language and puts it in force. LanguageFromEnvironment reads the locale variables
 * through the reader it is given and passes candidates to MatchLanguage, which compares them with
 * English and the catalogue codes in the resources. UseLanguage matches its argument again, so it
 * takes locale names as well as codes, then sets the message catalogue, the resource language and
 * szCurrentLanguage together.
 */
#include "core/language.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/system/message_catalog.h"
#include "platform/system/resources.h"

namespace {

// The catalogues' resource name: the program's text domain.
constexpr const char* CATALOG_NAME = "tintorel5";
constexpr const char* ENGLISH = "en";

std::string szCurrentLanguage = ENGLISH;

std::string Lower(std::string sz) {
    // The cast matters: std::tolower is undefined for the negative values a plain char can hold.
    for (char& c : sz) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sz;
}

std::string Upper(std::string sz) {
    for (char& c : sz) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return sz;
}

bool IsAvailable(const std::vector<std::string>& aszAvailable, const std::string& szCode) {
    return std::find(aszAvailable.begin(), aszAvailable.end(), szCode) != aszAvailable.end();
}

}  // namespace

std::vector<std::string> AvailableLanguages() {
    std::vector<std::string> aszLanguages{ENGLISH};
    for (const std::string& szCode : plat::ResourceLanguages(nullptr, CATALOG_NAME, plat::RT_CATALOG))
        aszLanguages.push_back(szCode);
    return aszLanguages;
}

std::string MatchLanguage(const std::string& szLocale) {
    // language[_territory][.codeset][@modifier]
    const size_t nLanguageEnd = szLocale.find_first_of("_.@");
    const std::string szLanguage = Lower(szLocale.substr(0, nLanguageEnd));
    if (szLanguage.empty() || szLanguage == "c" || szLanguage == "posix") return "";
    std::string szTerritory, szModifier;
    if (nLanguageEnd != std::string::npos && szLocale[nLanguageEnd] == '_') {
        const size_t nEnd = szLocale.find_first_of(".@", nLanguageEnd);
        // For "pt_BR.UTF-8" the underscore is at 2 and the dot at 5, so two characters from 3 give
        // "BR"; with no dot or @, the rest is taken.
        szTerritory = Upper(szLocale.substr(nLanguageEnd + 1, nEnd == std::string::npos ? nEnd : nEnd - nLanguageEnd - 1));
    }
    if (const size_t nAt = szLocale.find('@'); nAt != std::string::npos) szModifier = szLocale.substr(nAt + 1);

    const std::vector<std::string> aszAvailable = AvailableLanguages();
    // Most exact first: "ca_ES@valencia" tries itself, then "ca@valencia", "ca_ES" and "ca".
    std::vector<std::string> aszTries;
    if (!szModifier.empty()) {
        if (!szTerritory.empty()) aszTries.push_back(szLanguage + "_" + szTerritory + "@" + szModifier);
        aszTries.push_back(szLanguage + "@" + szModifier);
    }
    if (!szTerritory.empty()) aszTries.push_back(szLanguage + "_" + szTerritory);
    aszTries.push_back(szLanguage);
    for (const std::string& szTry : aszTries)
        if (IsAvailable(aszAvailable, szTry)) return szTry;
    // A child is better served by the language spoken elsewhere than by English.
    for (const std::string& szCode : aszAvailable)
        if (szCode.rfind(szLanguage + "_", 0) == 0) return szCode;
    return "";
}

std::string LanguageFromEnvironment(const ENVIRONMENT_READER& pfnGetEnv) {
    // A variable that is unset and one set to nothing both read as empty, so either lets the next
    // variable decide.
    auto Value = [&](const char* szName) {
        const char* szValue = pfnGetEnv(szName);
        return std::string(szValue ? szValue : "");
    };
    std::string szLocale = Value("LC_ALL");
    if (szLocale.empty()) szLocale = Value("LC_MESSAGES");
    if (szLocale.empty()) szLocale = Value("LANG");
    // As in gettext, the C locale asks for the program's own texts whatever
    // LANGUAGE says, and a process with no locale set is in the C locale;
    // otherwise LANGUAGE, when set, decides alone.
    if (szLocale.empty() || szLocale == "C" || szLocale == "POSIX") return ENGLISH;
    const std::string szList = Value("LANGUAGE");
    if (!szList.empty()) {
        size_t nStart = 0;
        // An empty entry matches nothing and is passed over. After the last entry nStart is one
        // past the size, which ends the loop.
        while (nStart <= szList.size()) {
            size_t nEnd = szList.find(':', nStart);
            if (nEnd == std::string::npos) nEnd = szList.size();
            std::string szFound = MatchLanguage(szList.substr(nStart, nEnd - nStart));
            if (!szFound.empty()) return szFound;
            nStart = nEnd + 1;
        }
        // The locale is not tried once LANGUAGE has entries, even if none of them is available.
        return ENGLISH;
    }
    std::string szFound = MatchLanguage(szLocale);
    return szFound.empty() ? ENGLISH : szFound;
}

int UseLanguage(const std::string& szCode) {
    const std::string szLanguage = MatchLanguage(szCode);
    std::unique_ptr<plat::MessageCatalog> lpCatalog;
    if (!szLanguage.empty() && szLanguage != ENGLISH) {
        const plat::Resource* lpFound = plat::FindResourceEx(nullptr, CATALOG_NAME, plat::RT_CATALOG, szLanguage);
        const auto* lpData = static_cast<const uint8_t*>(plat::LockResource(plat::LoadResource(nullptr, lpFound)));
        lpCatalog = plat::MessageCatalog::Parse(lpData, plat::SizeofResource(nullptr, lpFound));
    }
    // Must be worked out before the move below, which leaves lpCatalog null. It is also false when
    // the catalogue found does not parse.
    const bool bServed = szLanguage == ENGLISH || lpCatalog != nullptr;
    // Done for English too: the null pointer replaces a catalogue set by an earlier call.
    plat::SetMessageCatalog(std::move(lpCatalog));
    szCurrentLanguage = bServed ? szLanguage : ENGLISH;
    plat::SetResourceLanguage(szCurrentLanguage == ENGLISH ? "" : szCurrentLanguage);
    return bServed ? 1 : 0;
}

// The reference is to the live string, so a later UseLanguage changes what its holder sees.
const std::string& CurrentLanguage() { return szCurrentLanguage; }
