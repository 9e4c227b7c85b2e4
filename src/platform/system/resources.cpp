#include "platform/system/resources.h"

#include <strings.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/resource_pack.h"
#include "platform/system/utf8.h"

// The pack is linked in from the tintorel_resources library. The references are
// weak so that a program built without it still links and finds no resources,
// as it would with a missing entry.
extern "C" {
extern const uint8_t tintorel_resource_pack[] __attribute__((weak));
extern const uint8_t tintorel_resource_pack_end[] __attribute__((weak));
}

namespace plat {

namespace {

struct Entry {
    std::string type;
    std::string name;
    std::string language;
    int id = -1;
    Resource resource;  // the bytes in the pack, or once inflated, inflated
    // A compressed entry: its bytes in the pack, and its size inflated.
    const uint8_t* compressed = nullptr;
    size_t compressedSize = 0;
    size_t size = 0;
    std::vector<uint8_t> inflated;
    bool damaged = false;
};

uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string ReadField(const uint8_t* p, size_t size) {
    size_t n = 0;
    while (n < size && p[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Reads the entry table once; entries whose data would lie outside the pack are
// left out, so a damaged pack can only lose entries, never hand out bad memory.
std::vector<Entry> ReadPack(const uint8_t* begin, const uint8_t* end) {
    std::vector<Entry> entries;
    if (begin == nullptr || end == nullptr || end < begin) return entries;
    size_t size = static_cast<size_t>(end - begin);
    if (size < pack::kHeaderSize || std::memcmp(begin, pack::kMagic, 4) != 0 ||
        ReadLe32(begin + 4) != pack::kVersion)
        return entries;
    size_t count = ReadLe32(begin + 8);
    if (count > (size - pack::kHeaderSize) / pack::kEntrySize) return entries;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = begin + pack::kHeaderSize + i * pack::kEntrySize;
        Entry e;
        e.type = ReadField(p, pack::kTypeSize);
        e.name = ReadField(p + pack::kTypeSize, pack::kNameSize);
        e.language = ReadField(p + pack::kTypeSize + pack::kNameSize, pack::kLanguageSize);
        const uint8_t* q = p + pack::kTypeSize + pack::kNameSize + pack::kLanguageSize;
        e.id = static_cast<int32_t>(ReadLe32(q));
        uint32_t offset = ReadLe32(q + 4);
        uint32_t length = ReadLe32(q + 8);
        uint32_t stored = ReadLe32(q + 12);
        if (offset > size || stored > size - offset || stored > length) continue;
        if (stored == length) {
            e.resource = {begin + offset, length};
        } else {
            e.compressed = begin + offset;
            e.compressedSize = stored;
            e.size = length;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// "#91" names entry 91, as a numeric name does.
int NumberOfName(const char* text) {
    if (text[0] != '#' || text[1] == '\0') return -1;
    int n = 0;
    for (const char* c = text + 1; *c; ++c) {
        if (*c < '0' || *c > '9' || n > 100000000) return -1;
        n = n * 10 + (*c - '0');
    }
    return n;
}

std::string gLanguage;

}  // namespace

struct Instance {
    std::vector<Entry> entries = ReadPack(tintorel_resource_pack, tintorel_resource_pack_end);
    std::mutex inflating;
};

Instance* GetProgramInstance() {
    static Instance instance;
    return &instance;
}

namespace {

bool IsNamed(const Entry& e, ResName name, const char* type) {
    if (type == nullptr || strcasecmp(e.type.c_str(), type) != 0) return false;
    int id = name.text ? NumberOfName(name.text) : name.id;
    if (id >= 0) return e.id == id;
    return name.text && e.id < 0 && strcasecmp(e.name.c_str(), name.text) == 0;
}

}  // namespace

void SetResourceLanguage(const std::string& language) { gLanguage = language; }

namespace {

// The entry's bytes, inflated the first time for a compressed entry; null when
// they do not inflate to the size the pack gives, and the entry is as if
// missing.
const Resource* Loaded(Instance* instance, Entry& e) {
    if (!e.compressed) return &e.resource;
    std::lock_guard<std::mutex> lock(instance->inflating);
    if (!e.resource.data && !e.damaged) {
        e.inflated.resize(e.size);
        uLongf size = e.size;
        e.damaged = uncompress(e.inflated.data(), &size, e.compressed, e.compressedSize) != Z_OK || size != e.size;
        if (e.damaged) {
            e.inflated = {};
        } else {
            e.resource = {e.inflated.data(), e.size};
        }
    }
    return e.damaged ? nullptr : &e.resource;
}

}  // namespace

const Resource* FindResourceEx(Instance* instance, ResName name, const char* type, const std::string& language) {
    if (instance == nullptr) instance = GetProgramInstance();
    for (Entry& e : instance->entries)
        if (e.language == language && IsNamed(e, name, type))
            if (const Resource* found = Loaded(instance, e)) return found;
    return nullptr;
}

const Resource* FindResource(Instance* instance, ResName name, const char* type) {
    if (!gLanguage.empty())
        if (const Resource* found = FindResourceEx(instance, name, type, gLanguage)) return found;
    return FindResourceEx(instance, name, type, "");
}

std::vector<std::string> ResourceLanguages(Instance* instance, ResName name, const char* type) {
    if (instance == nullptr) instance = GetProgramInstance();
    std::vector<std::string> languages;
    for (const Entry& e : instance->entries)
        if (!e.language.empty() && IsNamed(e, name, type)) languages.push_back(e.language);
    std::sort(languages.begin(), languages.end());
    return languages;
}

const Resource* LoadResource(Instance*, const Resource* found) { return found; }

const void* LockResource(const Resource* loaded) { return loaded ? loaded->data : nullptr; }

size_t SizeofResource(Instance*, const Resource* found) { return found ? found->size : 0; }

int LoadString(Instance* instance, unsigned id, char* buffer, int max) {
    if (buffer == nullptr || max <= 0) return 0;
    buffer[0] = '\0';
    if (id > 0x7FFFFFFFu) return 0;
    const Resource* found = FindResource(instance, ResName(static_cast<int>(id)), RT_STRING);
    if (found == nullptr) return 0;
    // A text cut short ends before a whole UTF-8 character, not inside one.
    const size_t n =
        Utf8Prefix({reinterpret_cast<const char*>(found->data), found->size}, static_cast<size_t>(max - 1));
    std::memcpy(buffer, found->data, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace plat
