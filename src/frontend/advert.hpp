// The video advert, shared by the start-up counter `recl` and the anthill
// entrance `luch`: one attempt at the placement "video" and the log line of
// its result.
#pragma once

#include <functional>

#include "platform/ads.hpp"

namespace advert {

/// The one placement the game shows.
inline constexpr const char* kPlacement = "video";

/// Shows "video" if the ad service has it ready, with `done` as the result
/// callback; when it is not ready nothing is shown and nothing is retried.
void attempt(std::function<void(pf::AdResult)> done);

/// The log line of a result: an error when it failed, information otherwise.
void log_result(pf::AdResult result);

}  // namespace advert
