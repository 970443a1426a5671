// The video advert service: readiness of a placement and showing one with a
// result callback. On the desktop the default is a house card of our own.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pf {

enum class AdResult { Failed, Skipped, Finished };

class AdService {
  public:
    virtual ~AdService() = default;
    /// Whether the placement can be shown now.
    virtual bool ready(const std::string& placement) = 0;
    /// Shows the placement; `done` is called once with the result.
    virtual void show(const std::string& placement, std::function<void(AdResult)> done) = 0;
    /// Advances the service by real seconds (the house card's timer).
    virtual void update(float /*real_dt*/) {}
    /// Whether a card is on screen (it takes the input while shown).
    virtual bool showing() const { return false; }
    /// The player's press while the card is shown (skip after its delay).
    virtual void press() {}
    /// Seconds the card has been shown (drawing).
    virtual float shown_for() const { return 0; }
    /// The tip the card shows (drawing).
    virtual std::string text() const { return {}; }
};

/// Our own house card: a game tip that the player can skip after 2 s and that
/// finishes by itself after 6 s. With adverts switched off it is never ready.
std::unique_ptr<AdService> make_house_ads(bool enabled);

}  // namespace pf
