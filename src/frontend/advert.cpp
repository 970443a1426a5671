/*
 * Gives one ad placement a single try and words its result for the log; log_result fits the
 * callback that attempt takes.
 */
#include "frontend/advert.hpp"

#include "platform/engine.hpp"
#include "platform/log.hpp"

namespace advert {

void attempt(std::function<void(pf::AdResult)> done) {
    pf::AdService& ads = pf::engine().ads();
    // Without a ready ad `done` is dropped uncalled, so no caller may wait on it.
    if (!ads.ready(kPlacement)) return;
    ads.show(kPlacement, std::move(done));
}

void log_result(pf::AdResult result) {
    switch (result) {
        case pf::AdResult::Failed:
            pf::log_error("The ad failed to be shown.");
            break;
        case pf::AdResult::Skipped:
            pf::log_info("The ad was skipped before reaching the end.");
            break;
        case pf::AdResult::Finished:
            pf::log_info("The ad was successfully shown.");
            break;
    }
}

}  // namespace advert
