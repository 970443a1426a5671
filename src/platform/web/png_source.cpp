// The PNG chains drawn at any size (see png_source.hpp).
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <list>
#include <map>
#include <sstream>

#include "platform/web/png_source.hpp"

#include "platform/log.hpp"

namespace pf::render {

namespace {

struct Size {
    int w = 0, h = 0;
};

// One picture's chain, largest first, and its own size.
struct Chain {
    double w = 0, h = 0;
    std::vector<Size> sizes;
    bool here = false;  // its files were found
};

// Premultiplied pixels as floats, 4 a pixel (a, r, g, b).
struct Plane {
    int w = 0, h = 0;
    std::vector<float> v;
};

// Averages a plane down (or stretches it up) to w x h: each target pixel is
// the area-weighted mean of the source pixels it covers. Each pass walks its
// rows in memory order (a column at a time would leave the cache behind on
// every step).
Plane resample(const Plane& src, int w, int h) {
    // The source pixels one target pixel covers, and their weights.
    struct Tap {
        int k;
        float w;
    };
    auto taps = [](int n_in, int n_out) {
        std::vector<std::vector<Tap>> out(static_cast<size_t>(n_out));
        const double scale = double(n_in) / n_out;
        for (int i = 0; i < n_out; ++i) {
            double a = i * scale, b = (i + 1) * scale;
            if (b - a < 1) {  // stretching: one source pixel's width, centred
                double c = (a + b) / 2;
                a = c - 0.5;
                b = c + 0.5;
            }
            const int first = std::max(0, int(std::floor(a)));
            const int last = std::min(n_in - 1, int(std::ceil(b)) - 1);
            double total = 0;
            for (int k = first; k <= last; ++k)
                total += std::min(b, k + 1.0) - std::max(a, double(k));
            for (int k = first; k <= last; ++k)
                out[size_t(i)].push_back(
                    {k, float((std::min(b, k + 1.0) - std::max(a, double(k))) / total)});
        }
        return out;
    };
    // Across: every row on its own.
    Plane across;
    across.w = w;
    across.h = src.h;
    across.v.assign(size_t(w) * size_t(src.h) * 4, 0.0f);
    const auto tx = taps(src.w, w);
    for (int y = 0; y < src.h; ++y) {
        const float* in = &src.v[size_t(y) * size_t(src.w) * 4];
        float* out = &across.v[size_t(y) * size_t(w) * 4];
        for (int i = 0; i < w; ++i)
            for (const Tap& t : tx[size_t(i)])
                for (int c = 0; c < 4; ++c) out[i * 4 + c] += t.w * in[t.k * 4 + c];
    }
    // Down: each target row from the rows it covers, whole rows at a time.
    Plane out;
    out.w = w;
    out.h = h;
    out.v.assign(size_t(w) * size_t(h) * 4, 0.0f);
    const auto ty = taps(src.h, h);
    const size_t row = size_t(w) * 4;
    for (int i = 0; i < h; ++i) {
        float* o = &out.v[size_t(i) * row];
        for (const Tap& t : ty[size_t(i)]) {
            const float* in = &across.v[size_t(t.k) * row];
            for (size_t j = 0; j < row; ++j) o[j] += t.w * in[j];
        }
    }
    return out;
}

class PngSource : public PictureSource {
  public:
    explicit PngSource(std::string dir) : dir_(std::move(dir)) {
        std::ifstream in(dir_ + "/pictures.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string stem;
            Chain c;
            // A line reads as stem, width, height, then sizes such as 256x256. Lines without the
            // first three are skipped, as are sizes that do not parse or are not positive.
            if (!(words >> stem >> c.w >> c.h)) continue;
            std::string size;
            while (words >> size) {
                Size s;
                if (std::sscanf(size.c_str(), "%dx%d", &s.w, &s.h) == 2 && s.w > 0 && s.h > 0)
                    c.sizes.push_back(s);
            }
            std::sort(c.sizes.begin(), c.sizes.end(), [](Size a, Size b) { return a.w > b.w; });
            // A stem with no usable size is left out, which is what lets draw take sizes.front()
            // unchecked. A repeated stem replaces the earlier one.
            if (!c.sizes.empty()) chains_[stem] = std::move(c);
        }
        if (chains_.empty()) log_error("no pictures listed in " + dir_ + "/pictures.txt");
    }

    bool open(const std::string& stem, double& w, double& h, std::string& why) override {
        auto it = chains_.find(stem);
        if (it == chains_.end()) {
            why = "not among the pictures of this build";
            return false;
        }
        // The size comes from the list alone, so a PNG that is missing or broken shows up only in
        // draw.
        w = it->second.w;
        h = it->second.h;
        return true;
    }

    bool draw(const std::string& stem, int w, int h, std::vector<uint32_t>& px,
              std::string& why) override {
        auto it = chains_.find(stem);
        if (it == chains_.end()) {
            why = "not among the pictures of this build";
            return false;
        }
        // The smallest size at least as large as asked, or the largest there is.
        const auto& sizes = it->second.sizes;
        // The loop relies on the descending order: the last size that fits is the smallest. With
        // 512, 256 and 128 square, asking for 200 ends on 256; asking for 600 matches none and
        // stretches 512.
        Size pick = sizes.front();
        for (const Size& s : sizes)
            if (s.w >= w && s.h >= h) pick = s;
        if (pick.w == w && pick.h == h) return copy(file(stem, pick), px, why);
        const Plane* src = decoded(stem, pick, why);
        if (!src) return false;
        Plane out = resample(*src, w, h);
        px.resize(size_t(w) * size_t(h));
        for (size_t i = 0; i < px.size(); ++i) {
            const float* p = &out.v[i * 4];
            float a = std::clamp(p[0], 0.0f, 1.0f);
            // Leaves before the division by alpha below.
            if (a <= 0) {
                px[i] = 0;
                continue;
            }
            // Undoes the premultiplying, as the caller gets straight colours: alpha 0.5 with red
            // 0.25 gives red 0.5, stored as 128.
            auto un = [a](float c) {
                return uint32_t(std::lround(std::clamp(c / a, 0.0f, 1.0f) * 255));
            };
            px[i] = (uint32_t(std::lround(a * 255)) << 24) | (un(p[1]) << 16) | (un(p[2]) << 8) |
                    un(p[3]);
        }
        return true;
    }

    bool here(const std::string& stem) override {
        auto it = chains_.find(stem);
        if (it == chains_.end() || it->second.here) return true;  // draw() says why there is none
        // A chain's PNGs come in together; the largest stands for all.
        struct stat st;
        if (::stat((dir_ + "/" + file(stem, it->second.sizes.front())).c_str(), &st) != 0)
            return false;
        it->second.here = true;
        return true;
    }

  private:
    static std::string file(const std::string& stem, Size s) {
        return stem + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
    }

    // One PNG of a chain, decoded as ARGB pixels (null: why it can't be read).
    SDL_Surface* load(const std::string& name, std::string& why) {
        // The fixed ARGB format lets both readers take a pixel as one uint32_t with alpha in the
        // top byte. The caller frees the returned surface; the raw one is released here whether or
        // not the conversion worked.
        SDL_Surface* raw = IMG_Load((dir_ + "/" + name).c_str());
        SDL_Surface* img =
            raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!img) why = name + ": " + IMG_GetError();
        return img;
    }

    // A picture asked for at the very size of one of its PNGs (the ground's
    // tile at the closest zoom, the first thing a start draws) is that PNG's
    // pixels as they are: nothing to average.
    bool copy(const std::string& name, std::vector<uint32_t>& px, std::string& why) {
        SDL_Surface* img = load(name, why);
        if (!img) return false;
        px.resize(size_t(img->w) * size_t(img->h));
        SDL_LockSurface(img);
        for (int y = 0; y < img->h; ++y) {
            // Rows are found by pitch, which counts bytes and may include padding after the last
            // pixel.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const char*>(img->pixels) + y * img->pitch);
            uint32_t* out = &px[size_t(y) * size_t(img->w)];
            // Fully transparent pixels become 0 whatever colour the PNG holds, matching what the
            // resampled path writes.
            for (int x = 0; x < img->w; ++x) out[x] = (row[x] >> 24) ? row[x] : 0;
        }
        SDL_UnlockSurface(img);
        SDL_FreeSurface(img);
        return true;
    }

    // The PNG of one size as a premultiplied plane; the last few decoded are kept.
    const Plane* decoded(const std::string& stem, Size s, std::string& why) {
        std::string name = file(stem, s);
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->first == name) {
                // Moves the entry to the front without copying its pixels, so eviction from the
                // back drops the least recently used.
                cache_.splice(cache_.begin(), cache_, it);
                return &cache_.front().second;
            }
        SDL_Surface* img = load(name, why);
        if (!img) return nullptr;
        Plane p;
        p.w = img->w;
        p.h = img->h;
        p.v.resize(size_t(p.w) * size_t(p.h) * 4);
        SDL_LockSurface(img);
        for (int y = 0; y < p.h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const char*>(img->pixels) + y * img->pitch);
            for (int x = 0; x < p.w; ++x) {
                uint32_t c = row[x];
                float a = float(c >> 24) / 255;
                // Colours are scaled by alpha so that transparent pixels do not tint an average.
                // Opaque red beside transparent green averages to alpha 0.5, red 0.5, green 0,
                // which draw turns back into pure red at half alpha.
                float* o = &p.v[(size_t(y) * p.w + x) * 4];
                o[0] = a;
                o[1] = a * float((c >> 16) & 0xff) / 255;
                o[2] = a * float((c >> 8) & 0xff) / 255;
                o[3] = a * float(c & 0xff) / 255;
            }
        }
        SDL_UnlockSurface(img);
        SDL_FreeSurface(img);
        cache_.emplace_front(name, std::move(p));
        bytes_ += cache_.front().second.v.size() * sizeof(float);
        // The newest plane stays even when it alone exceeds the limit, because its address is
        // returned below.
        while (bytes_ > kCacheBytes && cache_.size() > 1) {
            bytes_ -= cache_.back().second.v.size() * sizeof(float);
            cache_.pop_back();
        }
        return &cache_.front().second;
    }

    // 48 MiB of floats at 16 bytes a pixel: a 512 x 512 plane takes 4 MiB, so twelve of them fit.
    static constexpr size_t kCacheBytes = size_t(48) << 20;
    std::string dir_;
    std::map<std::string, Chain> chains_;
    std::list<std::pair<std::string, Plane>> cache_;  // most recently used first
    // The float bytes held in cache_; adding or dropping an entry must change it too, or eviction
    // runs at the wrong time.
    size_t bytes_ = 0;
};

}  // namespace

// The list is read once, during this call; a missing or empty one is logged, and the source
// returned then refuses every stem.
std::unique_ptr<PictureSource> png_pictures(const std::string& dir) {
    return std::make_unique<PngSource>(dir);
}

}  // namespace pf::render
