// A small engine for the front end's tests: a scene built by hand, frames of
// a fixed delta, and an advert service double that records what was asked.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/api.hpp"

namespace fe_test {

/// An advert service whose readiness the test sets and whose shows it counts.
struct FakeAds : pf::AdService {
    bool is_ready = true;
    int asked = 0, shown = 0;
    std::function<void(pf::AdResult)> pending;
    bool ready(const std::string& placement) override {
        ++asked;
        return is_ready && placement == "video";
    }
    void show(const std::string&, std::function<void(pf::AdResult)> done) override {
        ++shown;
        pending = std::move(done);
    }
    /// Delivers the result of the last show.
    void finish(pf::AdResult r) {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done(r);
    }
};

class FrontendTest : public ::testing::Test {
  protected:
    pf::Engine engine;
    FakeAds* ads = nullptr;
    std::vector<std::pair<pf::LogLevel, std::string>> logged;

    void SetUp() override {
        auto a = std::make_unique<FakeAds>();
        ads = a.get();
        engine.set_ads(std::move(a));
        pf::set_log_sink([this](pf::LogLevel l, const std::string& s) {
            logged.push_back({l, s});
        });
    }
    void TearDown() override { pf::set_log_sink(nullptr); }

    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    pf::Object& with_audio(const std::string& name, const std::string& tag = {}) {
        pf::Object& o = engine.create(name, tag);
        o.audio = std::make_unique<pf::Audio>();
        o.audio->volume = 0.25f;  // neither of the values the game sets
        return o;
    }
    pf::Object& image(const std::string& name, pf::Object* parent = nullptr) {
        pf::Object& o = engine.create(name, {}, parent);
        o.widget = std::make_unique<pf::Widget>();
        o.widget->kind = pf::Widget::Kind::Image;
        return o;
    }
    pf::Object& text(const std::string& name, pf::Object* parent = nullptr) {
        pf::Object& o = engine.create(name, {}, parent);
        o.widget = std::make_unique<pf::Widget>();
        o.widget->kind = pf::Widget::Kind::Text;
        return o;
    }
};

}  // namespace fe_test
