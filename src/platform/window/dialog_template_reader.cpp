/*
 * Turns a binary dialog template into a DialogDesc. The format stores no offsets, so
 * ReadDialogTemplate takes every field in stored order through one Reader, whose position carries
 * over from the header to each control; a field read out of turn would shift all that follow. No
 * length is passed in: the caller must supply a complete template, and only a null pointer gives
 * nullopt.
 */
#include "platform/window/dialog_template_reader.h"

#include <cstring>

#include "platform/system/utf8.h"
#include "platform/window/messages.h"

namespace plat {
namespace {

class Reader {
public:
    explicit Reader(const uint8_t* base) : base_(base), p_(base) {}

    uint16_t Word() {
        uint16_t v;
        // memcpy, because p_ may be at an address not aligned for the type.
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    uint32_t Dword() {
        uint32_t v;
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    int Short() { return static_cast<int16_t>(Word()); }

    // A zero-terminated UTF-16 string as UTF-8, or an ordinal (0xFFFF, n).
    std::string Sz(int* ordinal = nullptr) {
        uint16_t first = Word();
        if (first == 0xFFFF) {
            uint16_t n = Word();
            if (ordinal) *ordinal = n;
            return "#" + std::to_string(n);
        }
        std::string out;
        for (uint16_t unit = first; unit != 0; unit = Word()) {
            uint32_t code = unit;
            // Characters beyond 0xFFFF take two units: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            if (unit >= 0xD800 && unit < 0xDC00) {
                uint16_t low = Word();
                code = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (low - 0xDC00u);
            }
            AppendUtf8(out, code);
        }
        return out;
    }

    void Skip(size_t n) { p_ += n; }
    void AlignDword() {
        size_t offset = static_cast<size_t>(p_ - base_);
        // Counted from the template's start, not the memory address: offset 30 moves to 32, while
        // 32 stays, thanks to the outer % 4.
        p_ += (4 - offset % 4) % 4;
    }

private:
    const uint8_t* base_;
    const uint8_t* p_;
};

// The window system's predefined control classes by ordinal.
std::string ClassOfOrdinal(int ordinal) {
    switch (ordinal) {
        case 0x80: return "button";
        case 0x81: return "edit";
        case 0x82: return "static";
        case 0x83: return "listbox";
        case 0x84: return "scrollbar";
        case 0x85: return "combobox";
        default: return "#" + std::to_string(ordinal);
    }
}

}  // namespace

std::optional<DialogDesc> ReadDialogTemplate(const uint8_t* lpTemplate) {
    if (!lpTemplate) return std::nullopt;
    Reader r(lpTemplate);
    DialogDesc d;
    d.style = r.Dword();
    d.exStyle = r.Dword();
    int count = r.Word();
    d.x = r.Short();
    d.y = r.Short();
    d.cx = r.Short();
    d.cy = r.Short();
    d.menu = r.Sz();
    d.className = r.Sz();
    d.title = r.Sz();
    // These two fields are present only with this style bit.
    if (d.style & DS_SETFONT) {
        d.pointSize = r.Word();
        d.faceName = r.Sz();
    }
    for (int i = 0; i < count; ++i) {
        r.AlignDword();
        DialogItemDesc item;
        item.style = r.Dword();
        item.exStyle = r.Dword();
        item.x = r.Short();
        item.y = r.Short();
        item.cx = r.Short();
        item.cy = r.Short();
        item.id = r.Word();
        // Stays -1 when the class is given by name; ordinal 0x80 first reads as "#128" and becomes
        // "button".
        int ordinal = -1;
        item.className = r.Sz(&ordinal);
        if (ordinal >= 0) item.className = ClassOfOrdinal(ordinal);
        item.text = r.Sz();
        // The creation data's first word is its size in bytes, itself included.
        uint16_t extra = r.Word();
        // A size of 0 or 2 means no data follows; 6 skips 4 more bytes.
        if (extra > sizeof(uint16_t)) r.Skip(extra - sizeof(uint16_t));
        d.items.push_back(std::move(item));
    }
    return d;
}

}  // namespace plat
