// Cursors and icons: the two system cursors, and pictures decoded from the
// program's CURSOR and ICON resources.

#include <map>
#include <memory>
#include <string>

#include "platform/drawing/icon_image.h"
#include "platform/system/resources.h"
#include "platform/window/window_internal.h"

namespace plat {

struct Cursor {
    CursorImage::Kind kind = CursorImage::Kind::Arrow;
    Surface picture;
    Point hotSpot;
};

struct Icon {
    Surface picture;
};

namespace {

Cursor gArrow{CursorImage::Kind::Arrow, {}, {}};
Cursor gWait{CursorImage::Kind::Wait, {}, {}};
Cursor* gCurrent = nullptr;

// Never destroyed, like the drawing registry: a static owner may destroy its
// cursor when the process ends.
std::map<Cursor*, std::unique_ptr<Cursor>>& LoadedCursors() {
    static auto& cursors = *new std::map<Cursor*, std::unique_ptr<Cursor>>;
    return cursors;
}

// Icons are shared: every load of the same name gives the same icon, which
// lives until the program ends.
std::map<std::string, std::unique_ptr<Icon>>& LoadedIcons() {
    static std::map<std::string, std::unique_ptr<Icon>> icons;
    return icons;
}

void ShowCursor(const Cursor* c) {
    Backend* backend = CurrentBackend();
    if (!backend) return;
    CursorImage image;
    image.kind = c ? c->kind : CursorImage::Kind::Arrow;
    if (c && c->kind == CursorImage::Kind::Custom) {
        image.width = c->picture.Width();
        image.height = c->picture.Height();
        image.hotSpot = c->hotSpot;
        image.pixels = c->picture.Data();
    }
    backend->SetCursor(image);
}

}  // namespace

Cursor* LoadCursor(Instance* instance, int systemId) {
    if (instance) return nullptr;
    if (systemId == IDC_ARROW) return &gArrow;
    if (systemId == IDC_WAIT) return &gWait;
    return nullptr;
}

Cursor* LoadCursor(Instance* instance, const char* name) {
    const Resource* found = FindResource(instance, name, RT_CURSOR);
    if (!found) return nullptr;
    auto cursor = std::make_unique<Cursor>();
    cursor->kind = CursorImage::Kind::Custom;
    if (!DecodeIconImage(found->data, found->size, cursor->picture, cursor->hotSpot)) return nullptr;
    Cursor* handle = cursor.get();
    LoadedCursors().emplace(handle, std::move(cursor));
    return handle;
}

Cursor* SetCursor(Cursor* cursor) {
    Cursor* old = gCurrent;
    if (cursor != gCurrent) {
        gCurrent = cursor;
        ShowCursor(cursor);
    }
    return old;
}

bool DestroyCursor(Cursor* cursor) {
    auto& loaded = LoadedCursors();
    auto it = loaded.find(cursor);
    if (it == loaded.end()) return false;
    if (gCurrent == cursor) SetCursor(&gArrow);
    loaded.erase(it);
    return true;
}

Icon* LoadIcon(Instance* instance, const char* name) {
    if (!name) return nullptr;
    auto& icons = LoadedIcons();
    auto it = icons.find(name);
    if (it != icons.end()) return it->second.get();
    const Resource* found = FindResource(instance, name, RT_ICON);
    if (!found) return nullptr;
    auto icon = std::make_unique<Icon>();
    Point unused;
    if (!DecodeIconImage(found->data, found->size, icon->picture, unused)) return nullptr;
    Icon* handle = icon.get();
    icons.emplace(name, std::move(icon));
    return handle;
}

const Surface* IconSurface(Icon* icon) { return icon ? &icon->picture : nullptr; }

}  // namespace plat
