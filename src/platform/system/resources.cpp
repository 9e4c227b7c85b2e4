#include "platform/system/resources.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/system/resource_pack.h"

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
    int id = -1;
    Resource resource;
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
        const uint8_t* q = p + pack::kTypeSize + pack::kNameSize;
        e.id = static_cast<int32_t>(ReadLe32(q));
        uint32_t offset = ReadLe32(q + 4);
        uint32_t length = ReadLe32(q + 8);
        if (offset > size || length > size - offset) continue;
        e.resource = {begin + offset, length};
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

}  // namespace

struct Instance {
    std::vector<Entry> entries = ReadPack(tintorel_resource_pack, tintorel_resource_pack_end);
};

Instance* GetProgramInstance() {
    static Instance instance;
    return &instance;
}

const Resource* FindResource(Instance* instance, ResName name, const char* type) {
    if (instance == nullptr) instance = GetProgramInstance();
    if (type == nullptr) return nullptr;
    int id = name.text ? NumberOfName(name.text) : name.id;
    if (!name.text && id < 0) return nullptr;
    for (const Entry& e : instance->entries) {
        if (strcasecmp(e.type.c_str(), type) != 0) continue;
        bool match = id >= 0 ? e.id == id : (e.id < 0 && strcasecmp(e.name.c_str(), name.text) == 0);
        if (match) return &e.resource;
    }
    return nullptr;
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
    size_t n = std::min(found->size, static_cast<size_t>(max - 1));
    std::memcpy(buffer, found->data, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace plat
