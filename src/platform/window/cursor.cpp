// Cursors and icons: the two system cursors, and pictures decoded from the
// program's CURSOR and ICON resources.

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/drawing/drawing.h"
#include "platform/drawing/icon_image.h"
#include "platform/drawing/picture_source.h"
#include "platform/system/resources.h"
#include "platform/window/window_internal.h"

namespace plat {

struct Cursor {
    CursorImage::Kind kind = CursorImage::Kind::Arrow;
    Surface picture;
    Point hotSpot;
    std::string name;  // of its resource
    // The picture at the display's scale, so that it keeps its size on the screen.
    Surface shown;
    DeviceScale shownAt;
};

struct Icon {
    Surface picture;
    std::string name;
    Surface shown;
    DeviceScale shownAt;
};

namespace {

Cursor gArrow{CursorImage::Kind::Arrow, {}, {}, {}, {}, {}};
Cursor gWait{CursorImage::Kind::Wait, {}, {}, {}, {}, {}};
// Null until the first SetCursor, and shown as the arrow.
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

// A cursor's or an icon's picture at scale: drawn afresh from its drawing when
// the picture source can, else its 32 x 32 pixels filtered.
Surface AtScale(const std::string& name, const Surface& picture, DeviceScale scale, bool cursor) {
    PictureSource* source = CurrentPictureSource();
    if (source && picture.Width() == picture.Height()) {
        const int size = static_cast<int>(std::max(scale.Edge(picture.Width()), 1LL));
        Surface drawn(size, size, 0);
        if (cursor ? source->DrawCursor(name, size, &drawn) : source->DrawIcon(name, size, &drawn)) return drawn;
    }
    return Resampled(picture, scale);
}

void ShowCursor(Cursor* c) {
    Backend* backend = CurrentBackend();
    if (!backend) return;
    CursorImage image;
    image.kind = c ? c->kind : CursorImage::Kind::Arrow;
    if (c && c->kind == CursorImage::Kind::Custom) {
        const DeviceScale scale = wm::DisplayScale();
        const Surface* picture = &c->picture;
        if (!scale.IsOne()) {
            if (!(c->shownAt == scale) || c->shown.Width() == 0) {
                c->shown = AtScale(c->name, c->picture, scale, true);
                c->shownAt = scale;
            }
            picture = &c->shown;
        }
        image.width = picture->Width();
        image.height = picture->Height();
        image.hotSpot = {static_cast<int>(scale.Edge(c->hotSpot.x)), static_cast<int>(scale.Edge(c->hotSpot.y))};
        image.pixels = picture->Data();
    }
    backend->SetCursor(image);
}

}  // namespace

namespace wm {

void ShowCursorAtScale() { ShowCursor(gCurrent); }

}  // namespace wm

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
    cursor->name = name;
    if (!DecodeIconImage(found->data, found->size, cursor->picture, cursor->hotSpot)) return nullptr;
    Cursor* handle = cursor.get();
    LoadedCursors().emplace(handle, std::move(cursor));
    return handle;
}

Cursor* SetCursor(Cursor* cursor) {
    Cursor* old = gCurrent;
    // Setting the current cursor again does not reach the backend.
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
    // Must come before the erase, or gCurrent would point at a freed cursor and the backend could
    // still hold its pixels.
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
    icon->name = name;
    Point unused;
    if (!DecodeIconImage(found->data, found->size, icon->picture, unused)) return nullptr;
    Icon* handle = icon.get();
    icons.emplace(name, std::move(icon));
    return handle;
}

const Surface* IconSurface(Icon* icon) { return icon ? &icon->picture : nullptr; }

const Surface* IconSurfaceAt(Icon* icon, DeviceScale scale) {
    if (!icon) return nullptr;
    if (scale.IsOne()) return &icon->picture;
    if (!(icon->shownAt == scale) || icon->shown.Width() == 0) {
        icon->shown = AtScale(icon->name, icon->picture, scale, false);
        icon->shownAt = scale;
    }
    return &icon->shown;
}

}  // namespace plat
