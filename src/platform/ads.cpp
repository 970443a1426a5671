/*
 * Runs one timed tip card at a time: show() starts it and keeps the callback, update() adds real
 * seconds, and finish() ends it on timeout or on an accepted press. A refused show() reports
 * Failed at once and leaves a running card untouched.
 */
#include "platform/ads.hpp"

#include <array>

namespace pf {

namespace {

// Tips our house card shows in place of a video advert, in turn.
constexpr std::array<const char*, 5> kTips = {
    "Tip: scouts lift the cover off the meadow and find food for the workers.",
    "Tip: keep defenders near the anthill; raids grow with every wave.",
    "Tip: switch on repair mode and workers' food mends the anthill.",
    "Tip: mark a hive and muster your hunters to tear it down.",
    "Tip: upgrade one ant kind at a time; each level doubles the next price.",
};

class HouseAds : public AdService {
  public:
    explicit HouseAds(bool enabled) : enabled_(enabled) {}
    bool ready(const std::string& placement) override {
        return enabled_ && !showing_ && placement == "video";
    }
    void show(const std::string& placement, std::function<void(AdResult)> done) override {
        if (!ready(placement)) {
            if (done) done(AdResult::Failed);
            return;
        }
        showing_ = true;
        shown_ = 0;
        done_ = std::move(done);
        // Advances before display, so the first card shows index 1 and the fifth wraps: (4 + 1) %
        // 5 = 0.
        tip_ = (tip_ + 1) % kTips.size();
    }
    void update(float real_dt) override {
        if (!showing_) return;
        shown_ += real_dt;
        if (shown_ >= kLength) finish(AdResult::Finished);
    }
    bool showing() const override { return showing_; }
    void press() override {
        // A press at 1.9 s is ignored and the card stays; from 2 s it ends as Skipped.
        if (showing_ && shown_ >= kSkipAfter) finish(AdResult::Skipped);
    }
    float shown_for() const override { return shown_; }
    std::string text() const override { return kTips[tip_]; }

    static constexpr float kSkipAfter = 2.0f;  // seconds before the card can be skipped
    static constexpr float kLength = 6.0f;     // seconds the card stays at most

  private:
    void finish(AdResult r) {
        showing_ = false;
        // The state is cleared and the callback moved out before the call, so a callback may call
        // show() again without its new card being wiped.
        auto done = std::move(done_);
        done_ = nullptr;
        if (done) done(r);
    }
    bool enabled_;
    bool showing_ = false;
    float shown_ = 0;
    size_t tip_ = 0;
    std::function<void(AdResult)> done_;
};

}  // namespace

std::unique_ptr<AdService> make_house_ads(bool enabled) {
    return std::make_unique<HouseAds>(enabled);
}

}  // namespace pf
