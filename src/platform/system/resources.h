#pragma once
// The resources built into the executable: bitmaps, waves, the icon, the cursor,
// the string table and the message catalogues. The build packs the files that
// resources/ generates into one blob linked into the program; these calls look
// entries up by type and by name or number. An entry may belong to one language
// (a bitmap with words on it, a catalogue); lookups prefer the entry in the
// resource language and otherwise take the one every language shares.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// A resource name: a text, or a number (a numeric name such as bitmap 91).
struct ResName {
    ResName(const char* name) : text(name) {}
    ResName(int number) : id(number) {}
    const char* text = nullptr;
    int id = -1;
    std::string ToString() const { return text ? std::string(text) : std::to_string(id); }
};

// The program image that holds the resources.
struct Instance;
Instance* GetProgramInstance();

struct Resource {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Resource types as the pack names them.
inline constexpr const char* RT_BITMAP = "BITMAP";
inline constexpr const char* RT_WAVE = "WAVE";
inline constexpr const char* RT_ICON = "ICON";
inline constexpr const char* RT_CURSOR = "CURSOR";
inline constexpr const char* RT_STRING = "STRING";
inline constexpr const char* RT_CATALOG = "CATALOG";

// The language whose entries lookups prefer, a catalogue code such as "de" or
// "pt_BR"; empty (the start) for the shared entries only.
void SetResourceLanguage(const std::string& language);

// Null when there is no such resource, neither in the resource language nor
// shared by every language.
const Resource* FindResource(Instance* instance, ResName name, const char* type);
// The entry of exactly that language (empty: the shared entry), or null.
const Resource* FindResourceEx(Instance* instance, ResName name, const char* type, const std::string& language);
// The languages that have an entry of that name, in ascending order.
std::vector<std::string> ResourceLanguages(Instance* instance, ResName name, const char* type);
const Resource* LoadResource(Instance* instance, const Resource* found);
const void* LockResource(const Resource* loaded);
size_t SizeofResource(Instance* instance, const Resource* found);

// Copies string-table entry id into buffer (at most max - 1 characters and a
// terminating zero). Returns the number of characters copied, 0 when missing.
int LoadString(Instance* instance, unsigned id, char* buffer, int max);

}  // namespace plat
