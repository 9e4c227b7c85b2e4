#pragma once
// The X screen's pixels read with XGetImage, for the benchmarks that watch the
// real program on a private X server. The few Xlib calls are found at run
// time, so the benchmarks link no X library.

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ScreenReader {
public:
    ~ScreenReader() {
        Close();
        if (lib_) dlclose(lib_);
    }
    void Close() {
        if (display_) close_(display_);
        display_ = nullptr;
    }
    bool Open(const std::string& name) {
        lib_ = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib_) return false;
        auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib_, "XOpenDisplay"));
        close_ = reinterpret_cast<int (*)(Display*)>(dlsym(lib_, "XCloseDisplay"));
        auto root = reinterpret_cast<Window (*)(Display*)>(dlsym(lib_, "XDefaultRootWindow"));
        getImage_ = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
            dlsym(lib_, "XGetImage"));
        if (!open || !close_ || !root || !getImage_) return false;
        display_ = open(name.c_str());
        if (!display_) return false;
        root_ = root(display_);
        return true;
    }
    // The 0xRRGGBB of every point. Points in one column (or, of the rest, in
    // one row) are read with one request, which the server answers from one
    // moment of the screen: the colour buttons' middles take three.
    std::vector<unsigned long> Read(const std::vector<std::pair<int, int>>& points) {
        std::vector<unsigned long> values(points.size(), ~0ul);
        std::vector<bool> read(points.size(), false);
        std::map<int, std::vector<size_t>> columns, rows;
        for (size_t i = 0; i < points.size(); ++i) columns[points[i].first].push_back(i);
        for (const auto& [x, which] : columns)
            if (which.size() > 1) ReadLine(points, which, true, values, read);
        for (size_t i = 0; i < points.size(); ++i)
            if (!read[i]) rows[points[i].second].push_back(i);
        for (const auto& [y, which] : rows) ReadLine(points, which, false, values, read);
        return values;
    }

private:
    // The points given by which, all in one column (or row), from one image of it.
    void ReadLine(const std::vector<std::pair<int, int>>& points, const std::vector<size_t>& which, bool bColumn,
                  std::vector<unsigned long>& values, std::vector<bool>& read) {
        auto along = [&](size_t i) { return bColumn ? points[i].second : points[i].first; };
        int first = along(which.front()), last = first;
        for (size_t i : which) first = std::min(first, along(i)), last = std::max(last, along(i));
        const auto [x, y] = points[which.front()];
        const unsigned n = static_cast<unsigned>(last - first + 1);
        XImage* image = bColumn ? getImage_(display_, root_, x, first, 1, n, AllPlanes, ZPixmap)
                                : getImage_(display_, root_, first, y, n, 1, AllPlanes, ZPixmap);
        for (size_t i : which) {
            const int at = along(i) - first;
            if (image) values[i] = image->f.get_pixel(image, bColumn ? 0 : at, bColumn ? at : 0) & 0xFFFFFF;
            read[i] = true;
        }
        if (image) image->f.destroy_image(image);
    }

    void* lib_ = nullptr;
    Display* display_ = nullptr;
    Window root_ = 0;
    int (*close_)(Display*) = nullptr;
    XImage* (*getImage_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
};
