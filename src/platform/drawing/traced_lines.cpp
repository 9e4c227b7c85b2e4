#include "platform/drawing/traced_lines.h"

#include <cairo.h>
#include <potracelib.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace plat {

namespace {

// The first device pixel, along one axis, whose centre lies past image
// coordinate a: DeviceRectOf and the drawing share it, so a part's pixels are
// the same whichever of them works them out. A centre exactly on an edge
// belongs to the pixel before it, as the screen's layout rounds its edges, so
// an image placed on the layout's grid keeps to it.
int Edge(double origin, double scale, int a) {
    const double d = std::floor(origin + a * scale + 0.5);
    return static_cast<int>(std::clamp(d, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
}

// For each device pixel of [first, end) along one axis, the image pixel it
// shows, walking the edges of image pixels [from, to).
void MapAxis(double origin, double scale, int from, int to, int first, int end, std::vector<int>& out) {
    out.resize(static_cast<size_t>(end - first));
    int a = from;
    for (int d = first; d < end; ++d) {
        while (a + 1 < to && Edge(origin, scale, a + 1) <= d) ++a;
        out[d - first] = a;
    }
}

const uint8_t* RowOf(const IndexImage& image, int y) {
    const int row = image.bottomUp ? image.height - 1 - y : y;
    return image.pixels + static_cast<ptrdiff_t>(row) * image.stride;
}

// Ink over base by coverage / 255, channel by channel.
uint32_t Blend(uint32_t ink, uint32_t base, unsigned coverage) {
    const unsigned rest = 255 - coverage;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned i = (ink >> shift) & 0xFF, b = (base >> shift) & 0xFF;
        out |= static_cast<uint32_t>((i * coverage + b * rest + 127) / 255) << shift;
    }
    return out;
}

// How far past the image's edges the tracer sees it mirrored: enough for a
// line's curve to run straight on out of the image.
constexpr int kTraceMargin = 8;

std::vector<TracedLines*>& Registry() {
    static std::vector<TracedLines*> registry;
    return registry;
}

}  // namespace

// The traced curves in image coordinates, y from the top: closed paths whose
// insides, by the even-odd rule, are the lines.
struct TracedLines::Curves {
    enum Op : uint8_t { kMove, kLine, kCurve, kClose };
    std::vector<Op> ops;
    std::vector<double> points;  // x, y pairs: one for a move or a line, three for a curve
};

// The lines' coverage (0-255) of the device pixels that show the image at one
// placement, from device pixel (left, top) on.
struct TracedLines::Raster {
    ImagePlacement placement;
    bool ok = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> coverage;
};

Rect DeviceRectOf(const ImagePlacement& placement, const Rect& part) {
    return {Edge(placement.originX, placement.scale, part.left), Edge(placement.originY, placement.scale, part.top),
            Edge(placement.originX, placement.scale, part.right),
            Edge(placement.originY, placement.scale, part.bottom)};
}

// The registry is made before any object that may stand in it, so it outlives
// them all, statics too.
TracedLines::TracedLines() { Registry(); }

TracedLines::~TracedLines() { Clear(); }

void TracedLines::Clear() {
    auto& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    traced_ = false;
    tracedPixels_ = nullptr;
    curves_.reset();
    raster_.reset();
}

bool TracedLines::Trace(const IndexImage& image, uint8_t lineIndex) {
    Clear();
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.stride < image.width) return false;

    // The tracer's bitmap: one bit a pixel, set for a line, rows from the top
    // so that its coordinates are the image's less the margin, the leftmost
    // pixel in the top bit of a word. The margin mirrors the image across its
    // edges: a line that runs out of the image goes on past the edge, and is
    // traced whole up to it rather than ending there in a rounded tip.
    const int margin = std::min({kTraceMargin, image.width, image.height});
    constexpr int kWordBits = static_cast<int>(sizeof(potrace_word) * 8);
    const int width = image.width + 2 * margin, height = image.height + 2 * margin;
    auto Mirrored = [](int v, int n) { return v < 0 ? -1 - v : v >= n ? 2 * n - 1 - v : v; };
    const int words = (width + kWordBits - 1) / kWordBits;
    std::vector<potrace_word> bits(static_cast<size_t>(words) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = RowOf(image, Mirrored(y - margin, image.height));
        potrace_word* out = bits.data() + static_cast<size_t>(y) * words;
        for (int x = 0; x < width; ++x)
            if (row[Mirrored(x - margin, image.width)] == lineIndex)
                out[x / kWordBits] |= potrace_word{1} << (kWordBits - 1 - x % kWordBits);
    }
    potrace_bitmap_t bitmap{width, height, words, bits.data()};

    potrace_param_t* param = potrace_param_default();
    if (!param) return false;
    // Every speck of line is kept, and lines that touch only at a corner stay
    // joined: the fill spreads only through pixels that share an edge, so two
    // such pixels are a wall.
    param->turdsize = 0;
    param->turnpolicy = POTRACE_TURNPOLICY_BLACK;
    potrace_state_t* state = potrace_trace(param, &bitmap);
    potrace_param_free(param);
    if (!state) return false;
    if (state->status != POTRACE_STATUS_OK) {
        potrace_state_free(state);
        return false;
    }

    auto curves = std::make_unique<Curves>();
    auto Add = [&curves, margin](Curves::Op op, const potrace_dpoint_t* points, int n) {
        curves->ops.push_back(op);
        for (int i = 0; i < n; ++i) {
            curves->points.push_back(points[i].x - margin);
            curves->points.push_back(points[i].y - margin);
        }
    };
    for (const potrace_path_t* path = state->plist; path; path = path->next) {
        const potrace_curve_t& curve = path->curve;
        if (curve.n <= 0) continue;
        Add(Curves::kMove, &curve.c[curve.n - 1][2], 1);
        for (int i = 0; i < curve.n; ++i) {
            if (curve.tag[i] == POTRACE_CORNER) {
                Add(Curves::kLine, &curve.c[i][1], 1);
                Add(Curves::kLine, &curve.c[i][2], 1);
            } else {
                Add(Curves::kCurve, curve.c[i], 3);
            }
        }
        curves->ops.push_back(Curves::kClose);
    }
    potrace_state_free(state);

    curves_ = std::move(curves);
    traced_ = true;
    tracedPixels_ = image.pixels;
    width_ = image.width;
    height_ = image.height;
    lineIndex_ = lineIndex;
    Registry().push_back(this);
    return true;
}

void TracedLines::MakeRaster(const ImagePlacement& placement) {
    auto raster = std::make_unique<Raster>();
    raster->placement = placement;
    const Rect device = DeviceRectOf(placement, {0, 0, width_, height_});
    raster->left = device.left;
    raster->top = device.top;
    raster->width = device.Width();
    raster->height = device.Height();
    raster->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, raster->width);
    if (raster->width > 0 && raster->height > 0 && raster->stride > 0) {
        raster->coverage.assign(static_cast<size_t>(raster->stride) * raster->height, 0);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(raster->coverage.data(), CAIRO_FORMAT_A8,
                                                                       raster->width, raster->height, raster->stride);
        cairo_t* cr = cairo_create(surface);
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, placement.scale, 0, 0, placement.scale, placement.originX - raster->left,
                          placement.originY - raster->top);
        cairo_set_matrix(cr, &matrix);
        const double* p = curves_->points.data();
        for (Curves::Op op : curves_->ops) {
            switch (op) {
                case Curves::kMove:
                    cairo_move_to(cr, p[0], p[1]);
                    p += 2;
                    break;
                case Curves::kLine:
                    cairo_line_to(cr, p[0], p[1]);
                    p += 2;
                    break;
                case Curves::kCurve:
                    cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
                    p += 6;
                    break;
                case Curves::kClose:
                    cairo_close_path(cr);
                    break;
            }
        }
        cairo_identity_matrix(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Seventeen levels of coverage look the same as 256 on lines this
        // wide and take half the time, which a page load waits for.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
        cairo_fill(cr);
        raster->ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    // Without its coverage the image is drawn without curves, at this
    // placement every time, so parts still agree.
    if (!raster->ok) raster->coverage.clear();
    raster_ = std::move(raster);
}

Rect TracedLines::Draw(const IndexImage& image, const uint32_t* palette, const ImagePlacement& placement,
                       const Rect& part, const DeviceTarget& target) {
    if (!image.pixels || !palette || !target.pixels || image.width <= 0 || image.height <= 0) return {};
    const Rect inside = part.Intersect({0, 0, image.width, image.height});
    if (inside.IsEmpty() || !(placement.scale > 0)) return {};
    const Rect device = DeviceRectOf(placement, inside).Intersect(target.bounds);
    if (device.IsEmpty()) return {};

    std::vector<int> columns, rows;
    MapAxis(placement.originX, placement.scale, inside.left, inside.right, device.left, device.right, columns);
    MapAxis(placement.originY, placement.scale, inside.top, inside.bottom, device.top, device.bottom, rows);

    const bool curves = traced_ && placement.scale > 1 && image.width == width_ && image.height == height_;
    if (curves && (!raster_ || !(raster_->placement == placement))) MakeRaster(placement);
    if (!curves || !raster_->ok) {
        for (int dy = device.top; dy < device.bottom; ++dy) {
            const uint8_t* src = RowOf(image, rows[dy - device.top]);
            uint32_t* out = target.pixels + static_cast<ptrdiff_t>(dy - target.bounds.top) * target.stride +
                            (device.left - target.bounds.left);
            for (int i = 0; i < device.Width(); ++i) out[i] = palette[src[columns[i]]];
        }
        return device;
    }

    const Raster& raster = *raster_;
    const uint32_t ink = palette[lineIndex_];
    const double scale = placement.scale;
    for (int dy = device.top; dy < device.bottom; ++dy) {
        const int y = rows[dy - device.top];
        const uint8_t* src = RowOf(image, y);
        const uint8_t* coverage = raster.coverage.data() + static_cast<ptrdiff_t>(dy - raster.top) * raster.stride +
                                  (device.left - raster.left);
        uint32_t* out = target.pixels + static_cast<ptrdiff_t>(dy - target.bounds.top) * target.stride +
                        (device.left - target.bounds.left);
        const double v = (dy + 0.5 - placement.originY) / scale;
        for (int i = 0; i < device.Width(); ++i) {
            const int x = columns[i];
            const uint8_t index = src[x];
            const unsigned a = coverage[i];
            if (index != lineIndex_) {
                out[i] = a ? Blend(ink, palette[index], a) : palette[index];
                continue;
            }
            if (a == 255) {
                out[i] = ink;
                continue;
            }
            // Part of a line pixel that the curve leaves open: the colour of
            // the nearest of its neighbours that is no line, measured from
            // this device pixel's centre; ink where every neighbour is a line.
            const double u = (device.left + i + 0.5 - placement.originX) / scale;
            double best = 1e300;
            uint32_t base = ink;
            for (int ny = std::max(y - kReach, 0); ny <= std::min(y + kReach, image.height - 1); ++ny) {
                const uint8_t* near = RowOf(image, ny);
                for (int nx = std::max(x - kReach, 0); nx <= std::min(x + kReach, image.width - 1); ++nx) {
                    if (near[nx] == lineIndex_) continue;
                    const double du = nx + 0.5 - u, dv = ny + 0.5 - v;
                    const double d = du * du + dv * dv;
                    if (d < best) {
                        best = d;
                        base = palette[near[nx]];
                    }
                }
            }
            out[i] = Blend(ink, base, a);
        }
    }
    return device;
}

TracedLines* FindTracedLines(const void* pixels) {
    for (TracedLines* lines : Registry())
        if (lines->IsTraced() && lines->TracedPixels() == pixels) return lines;
    return nullptr;
}

}  // namespace plat
