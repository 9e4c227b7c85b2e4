// Packs the generated resource files into the one blob that the program links:
//   pack_resources OUTPUT [--list DIR LISTFILE]... [--strings FILE]
// A list file holds lines "TYPE NAME FILE [LANGUAGE]" (FILE relative to DIR; a
// NAME of digits is a number; an entry without a language serves every
// language). The strings file holds lines "ID<tab>TEXT". An entry of a
// language is stored compressed when that makes it smaller.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <zlib.h>

#include "common/little_endian.h"
#include "platform/system/resource_pack.h"

namespace {

using resgen::PutLe32;

// An entry goes by number or by name: with a number, name stays empty; with a name, id stays -1.
// Write fills stored from data just before laying out the pack.
struct Entry {
    std::string type;
    std::string name;
    std::string language;
    int id = -1;
    std::vector<uint8_t> data;
    std::vector<uint8_t> stored;  // data as the pack keeps it
};

// data deflated at zlib's best compression, or data itself when that is no
// smaller.
std::vector<uint8_t> Compressed(const std::vector<uint8_t>& data) {
    // compressBound gives the worst-case size, so compress2 cannot run out of room; it then sets
    // size to the bytes really used.
    uLongf size = compressBound(data.size());
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot compress an entry");
    // The stored size is thus below the data size exactly when the entry is deflated, and equal
    // when it is kept as it is. Empty data takes this way too.
    if (size >= data.size()) return data;
    out.resize(size);
    return out;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool AllDigits(const std::string& s) {
    // At most eight digits, so that std::stoi cannot overflow an int: 99999999 is a number, while
    // 100000000 counts as a name in a list and as a mistake in the strings file.
    return !s.empty() && s.size() < 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void PutField(std::vector<uint8_t>& out, const std::string& s, size_t size) {
    // A text as long as its field is refused as well, so at least one zero always ends it. With
    // size 8, seven characters fit and eight throw.
    if (s.size() >= size) throw std::runtime_error("name too long for the pack: " + s);
    out.insert(out.end(), s.begin(), s.end());
    out.insert(out.end(), size - s.size(), 0);
}

void ReadList(const std::string& dir, const std::string& listPath, std::vector<Entry>& entries) {
    std::ifstream in(listPath);
    if (!in) throw std::runtime_error("cannot read " + listPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        Entry e;
        std::string name, file;
        if (!(fields >> e.type >> name >> file)) throw std::runtime_error("bad line in " + listPath + ": " + line);
        // When the line has no fourth word this read fails and language stays empty, which marks
        // an entry for every language.
        fields >> e.language;
        if (AllDigits(name)) e.id = std::stoi(name);
        else e.name = name;
        e.data = ReadAll(dir + "/" + file);
        entries.push_back(std::move(e));
    }
}

void ReadStrings(const std::string& path, std::vector<Entry>& entries) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (line.empty()) continue;
        if (tab == std::string::npos || !AllDigits(line.substr(0, tab)))
            throw std::runtime_error("bad line in " + path + ": " + line);
        Entry e;
        e.type = "STRING";
        e.id = std::stoi(line.substr(0, tab));
        // Everything after the first tab is the text, later tabs included; it may be empty, and no
        // terminating zero is added.
        e.data.assign(line.begin() + tab + 1, line.end());
        entries.push_back(std::move(e));
    }
}

void Write(const std::string& path, std::vector<Entry>& entries) {
    // Sorting brings equal keys side by side for the duplicate check below and makes the pack
    // independent of the order of the arguments. Within a type, named entries come first, as their
    // id is -1.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.type, a.id, a.name, a.language) < std::tie(b.type, b.id, b.name, b.language);
    });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].type == entries[i - 1].type && entries[i].id == entries[i - 1].id &&
            entries[i].name == entries[i - 1].name && entries[i].language == entries[i - 1].language)
            throw std::runtime_error("duplicate resource " + entries[i].type + " " + entries[i].name + " " +
                                     entries[i].language);
    for (Entry& e : entries) e.stored = e.language.empty() ? e.data : Compressed(e.data);
    std::vector<uint8_t> out(plat::pack::kMagic, plat::pack::kMagic + 4);
    PutLe32(out, plat::pack::kVersion);
    PutLe32(out, static_cast<uint32_t>(entries.size()));
    // Offsets count from the start of the pack. Table records have a fixed size, so the place of
    // the first data is known before any record is written.
    size_t offset = plat::pack::kHeaderSize + entries.size() * plat::pack::kEntrySize;
    for (const Entry& e : entries) {
        // Rounds up to a multiple of four: 61 becomes 64, and 64 stays.
        offset = (offset + 3) / 4 * 4;
        PutField(out, e.type, plat::pack::kTypeSize);
        PutField(out, e.name, plat::pack::kNameSize);
        PutField(out, e.language, plat::pack::kLanguageSize);
        // A named entry's -1 goes out as 0xFFFFFFFF.
        PutLe32(out, static_cast<uint32_t>(e.id));
        PutLe32(out, static_cast<uint32_t>(offset));
        PutLe32(out, static_cast<uint32_t>(e.data.size()));
        PutLe32(out, static_cast<uint32_t>(e.stored.size()));
        offset += e.stored.size();
    }
    for (const Entry& e : entries) {
        // Must pad exactly as the offset loop did, in the same entry order, or the recorded
        // offsets would miss their data.
        out.resize((out.size() + 3) / 4 * 4, 0);
        out.insert(out.end(), e.stored.begin(), e.stored.end());
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path);
    size_t written = std::fwrite(out.data(), 1, out.size(), f);
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // reports errors that show only when buffered bytes are flushed.
    if (std::fclose(f) != 0 || written != out.size()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) throw std::runtime_error("usage: pack_resources OUTPUT [--list DIR LISTFILE]... [--strings FILE]");
        std::vector<Entry> entries;
        for (int i = 2; i < argc; ++i) {
            // A flag without enough operands after it fails this test and ends up reported as an
            // unknown argument.
            if (std::strcmp(argv[i], "--list") == 0 && i + 2 < argc) {
                ReadList(argv[i + 1], argv[i + 2], entries);
                i += 2;
            } else if (std::strcmp(argv[i], "--strings") == 0 && i + 1 < argc) {
                ReadStrings(argv[++i], entries);
            } else {
                throw std::runtime_error(std::string("unknown argument ") + argv[i]);
            }
        }
        // Runs once all input is read, so a missing or malformed input file leaves an earlier pack
        // untouched.
        Write(argv[1], entries);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pack_resources: %s\n", e.what());
        return 1;
    }
    return 0;
}
