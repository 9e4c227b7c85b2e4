#pragma once
// The resources built into the executable: bitmaps, waves, the icon, the cursor
// and the string table. The build packs the files that resources/ generates into
// one blob linked into the program; these calls look entries up by type and by
// name or number.

#include <cstddef>
#include <cstdint>
#include <string>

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

// Null when there is no such resource.
const Resource* FindResource(Instance* instance, ResName name, const char* type);
const Resource* LoadResource(Instance* instance, const Resource* found);
const void* LockResource(const Resource* loaded);
size_t SizeofResource(Instance* instance, const Resource* found);

// Copies string-table entry id into buffer (at most max - 1 characters and a
// terminating zero). Returns the number of characters copied, 0 when missing.
int LoadString(Instance* instance, unsigned id, char* buffer, int max);

}  // namespace plat
