/*
 * Turns the bytes of a .mo catalogue into a hash map and looks texts up in it. Parse settles the
 * byte order, then copies each original and its translation out of two parallel tables, so the
 * input need not outlive the call. Translate and TranslateIn search the one global catalogue and
 * fall back to the text passed in. FillIn works on its own, on text that may have been translated.
 */
#include "platform/system/message_catalog.h"

namespace plat {

namespace {

constexpr uint32_t kMagic = 0x950412DE;
constexpr size_t kHeaderBytes = 28;

class Reader {
public:
    Reader(const uint8_t* data, size_t size, bool bigEndian) : data_(data), size_(size), bigEndian_(bigEndian) {}

    // Does no bounds check: the caller must know that four bytes are there.
    uint32_t Word(size_t at) const {
        const uint8_t* p = data_ + at;
        return bigEndian_ ? (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]
                          : (uint32_t(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    // String n of the table at tableAt, whole with its zero bytes; false when
    // it lies outside the data or lacks its terminating zero.
    bool String(size_t tableAt, uint32_t n, std::string* out) const {
        const size_t at = tableAt + size_t{n} * 8;
        if (at > size_ || size_ - at < 8) return false;
        const size_t length = Word(at), offset = Word(at + 4);
        // Using >= keeps room for the zero: with 100 bytes and offset 90, length 9 passes, its
        // zero at 99, and length 10 fails.
        if (offset > size_ || length >= size_ - offset || data_[offset + length] != 0) return false;
        out->assign(reinterpret_cast<const char*>(data_ + offset), length);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    bool bigEndian_;
};

std::string FirstPart(const std::string& s) { return s.substr(0, s.find('\0')); }

std::unique_ptr<MessageCatalog> gCatalog;

}  // namespace

std::unique_ptr<MessageCatalog> MessageCatalog::Parse(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kHeaderBytes) return nullptr;
    // A first word that is not the magic when read as little-endian is taken for big-endian; the
    // next check rejects data that matches neither way.
    const bool bigEndian = Reader(data, size, false).Word(0) != kMagic;
    Reader r(data, size, bigEndian);
    if (r.Word(0) != kMagic || (r.Word(4) >> 16) > 1) return nullptr;
    const uint32_t count = r.Word(8);
    const size_t originals = r.Word(12), translations = r.Word(16);
    auto catalog = std::make_unique<MessageCatalog>();
    for (uint32_t i = 0; i < count; ++i) {
        std::string original, translation;
        // One bad entry rejects the whole catalogue, which also stops an inflated count at the
        // first row outside the data.
        if (!r.String(originals, i, &original) || !r.String(translations, i, &translation)) return nullptr;
        // The entry with the empty msgid is the catalogue's own header.
        if (original.empty()) continue;
        // Plural forms are separated by zero bytes, so "file\0files" is stored under "file".
        catalog->messages_[FirstPart(original)] = FirstPart(translation);
    }
    return catalog;
}

const char* MessageCatalog::Find(const char* context, const char* msgid) const {
    if (msgid == nullptr) return nullptr;
    std::string key = context ? std::string(context) + '\4' + msgid : std::string(msgid);
    auto it = messages_.find(key);
    return it == messages_.end() ? nullptr : it->second.c_str();
}

void SetMessageCatalog(std::unique_ptr<MessageCatalog> catalog) { gCatalog = std::move(catalog); }

const MessageCatalog* GetMessageCatalog() { return gCatalog.get(); }

const char* Translate(const char* text) { return TranslateIn(nullptr, text); }

const char* TranslateIn(const char* context, const char* text) {
    const char* found = gCatalog ? gCatalog->Find(context, text) : nullptr;
    return found ? found : text;
}

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    size_t nNext = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // %s, %d, or %N$s, %N$d
        size_t nAt = i + 1, nNumber = 0;
        while (nAt < text.size() && text[nAt] >= '0' && text[nAt] <= '9' && nNumber < 100)
            nNumber = nNumber * 10 + static_cast<size_t>(text[nAt++] - '0');
        const bool bNumbered = nAt > i + 1 && nAt < text.size() && text[nAt] == '$';
        if (bNumbered) ++nAt;
        // Anything else after the percent sign, such as "%5d" or "%x", is copied as plain text and
        // uses up no value.
        if ((nAt > i + 1 && !bNumbered) || nAt >= text.size() || (text[nAt] != 's' && text[nAt] != 'd')) {
            out += text[i];
            continue;
        }
        // Numbered placeholders leave nNext alone. "%0$s" wraps to a huge index, so it stays as
        // written.
        const size_t nValue = bNumbered ? nNumber - 1 : nNext++;
        if (nValue >= values.size()) {
            out.append(text.substr(i, nAt + 1 - i));
        } else {
            out.append(values.begin()[nValue]);
        }
        i = nAt;
    }
    return out;
}

}  // namespace plat
