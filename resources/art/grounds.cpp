#include "art/grounds.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

#include "art/words.h"

namespace art {

namespace {

constexpr double kPhaseSteps = 4096;
// The frame and two panels at the largest scales; a ground not in use any
// more is drawn again when it is.
constexpr size_t kGroundBudgetBytes = size_t{40} << 20;

// A ground for the scale and the fraction of a pixel (in 1/4096, each from 0
// up to a pixel) its origin lies off the device grid.
struct Key {
    void (*draw)(resgen::Image&);
    double scale;
    long phaseX, phaseY;
    friend bool operator<(const Key& a, const Key& b) {
        return std::tie(a.draw, a.scale, a.phaseX, a.phaseY) < std::tie(b.draw, b.scale, b.phaseX, b.phaseY);
    }
};

struct Drawn {
    std::unique_ptr<resgen::Image> image;
    bool translated = false;  // its words are not English
};

std::shared_ptr<const Drawn> Draw(const Ground& ground, const Key& key, bool withWords) {
    const double fx = key.phaseX / kPhaseSteps, fy = key.phaseY / kPhaseSteps;
    const int width = static_cast<int>(std::ceil(ground.width * key.scale + fx));
    const int height = static_cast<int>(std::ceil(ground.height * key.scale + fy));
    auto drawn = std::make_shared<Drawn>();
    drawn->image = std::make_unique<resgen::Image>(width, height, key.scale, fx, fy);
    if (withWords) {
        const WordsOfAnother words;
        ground.draw(*drawn->image);
        drawn->translated = words.Translated();
    } else {
        ground.draw(*drawn->image);
    }
    cairo_surface_flush(drawn->image->Surface());
    return drawn;
}

// The grounds drawn, and those a thread of their own is drawing, one after
// the other, for a picture to come. Grounds are drawn with the lock let go.
class Grounds {
public:
    ~Grounds() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    std::shared_ptr<const Drawn> Get(const Ground& ground, const Key& key) {
        std::unique_lock lock(mutex_);
        // Drawn for a picture to come: wait for it.
        done_.wait(lock, [&] { return !IsPending(key); });
        if (auto found = drawn_.find(key); found != drawn_.end()) {
            found->second.lastUse = ++uses_;
            return found->second.drawn;
        }
        lock.unlock();
        std::shared_ptr<const Drawn> drawn = Draw(ground, key, ground.words);
        lock.lock();
        Keep(key, drawn);
        return drawn;
    }

    void Prepare(const Ground& ground, const Key& key) {
        std::lock_guard lock(mutex_);
        if (ground.words || drawn_.count(key) || IsPending(key)) return;
        pending_.push_back({&ground, key});
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
        wake_.notify_all();
    }

    void Forget() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return pending_.empty() && !drawing_; });
        drawn_.clear();
    }

private:
    struct Job {
        const Ground* ground;
        Key key;
    };
    struct Entry {
        std::shared_ptr<const Drawn> drawn;
        unsigned long lastUse = 0;
    };

    bool IsPending(const Key& key) const {
        if (drawing_ && !(drawingKey_ < key) && !(key < drawingKey_)) return true;
        for (const Job& job : pending_)
            if (!(job.key < key) && !(key < job.key)) return true;
        return false;
    }

    void Keep(const Key& key, std::shared_ptr<const Drawn> drawn) {
        drawn_[key] = {std::move(drawn), ++uses_};
        // Those used longest ago go first; the one just drawn is the last.
        auto bytes = [&] {
            size_t total = 0;
            for (const auto& [k, e] : drawn_)
                total += static_cast<size_t>(e.drawn->image->Width()) * e.drawn->image->Height() * 4;
            return total;
        };
        while (drawn_.size() > 1 && bytes() > kGroundBudgetBytes) {
            auto oldest = drawn_.begin();
            for (auto it = drawn_.begin(); it != drawn_.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            drawn_.erase(oldest);
        }
    }

    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
            if (stopping_) return;
            const Job job = pending_.front();
            pending_.pop_front();
            drawing_ = true;
            drawingKey_ = job.key;
            lock.unlock();
            std::shared_ptr<const Drawn> drawn = Draw(*job.ground, job.key, false);
            lock.lock();
            Keep(job.key, std::move(drawn));
            drawing_ = false;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;  // for the worker
    std::condition_variable done_;  // a ground it drew is there
    std::map<Key, Entry> drawn_;
    std::deque<Job> pending_;
    bool drawing_ = false;
    Key drawingKey_{};
    bool stopping_ = false;
    unsigned long uses_ = 0;
    std::thread worker_;
};

Grounds& TheGrounds() {
    static Grounds grounds;
    return grounds;
}

// A device position in 1/4096 of a pixel as whole pixels and the steps left over.
struct Steps {
    long whole;
    long phase;
};
Steps InSteps(double position) {
    const long steps = std::lround(position * kPhaseSteps);
    const long whole = static_cast<long>(std::floor(steps / kPhaseSteps));
    return {whole, steps - whole * static_cast<long>(kPhaseSteps)};
}

// Puts ground under the picture image shows, standing at (gx, gy) of it;
// whether the ground's words are not English.
bool CutFromGround(resgen::Image& image, const Ground& ground, double gx, double gy) {
    cairo_t* cr = image.Cr();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Where the ground's origin falls on the image's pixels: a whole number
    // of pixels and the fraction the whole ground is drawn for.
    const Steps x = InSteps(m.x0 - m.xx * gx), y = InSteps(m.y0 - m.yy * gy);
    const std::shared_ptr<const Drawn> whole = TheGrounds().Get(ground, {ground.draw, m.xx, x.phase, y.phase});
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, whole->image->Surface(), static_cast<double>(x.whole), static_cast<double>(y.whole));
    cairo_paint(cr);
    cairo_restore(cr);
    return whole->translated;
}

}  // namespace

void StandOn(resgen::Image& image, const Ground& ground, double gx, double gy) {
    const WordsOfAnother words;
    CutFromGround(image, ground, gx, gy);
}

void DrawGroundPicture(resgen::Image& image, const Ground& ground) {
    CountTranslated(CutFromGround(image, ground, 0, 0));
}

void PrepareGround(const Ground& ground, double scale, double originX, double originY) {
    TheGrounds().Prepare(ground, {ground.draw, scale, InSteps(originX).phase, InSteps(originY).phase});
}

void ForgetWholeGrounds() { TheGrounds().Forget(); }

}  // namespace art
