/*
 * Keeps the current listener of each platform in a map, with one lock around every change.
 */
#include "runtime/pending_sign_ins.hpp"

namespace mirevast::runtime {

void PendingSignIns::begin(std::string_view platform,
                           std::shared_ptr<net::LoopbackListener> listener) {
  const std::lock_guard guard(lock_);
  auto& slot = pending_[std::string(platform)];
  // A platform's first sign-in finds the null slot that operator[] has just made, so there is
  // nothing to cancel.
  if (slot) {
    slot->cancel();
  }
  slot = std::move(listener);
}

void PendingSignIns::end(std::string_view platform, const net::LoopbackListener& listener) {
  const std::lock_guard guard(lock_);
  const auto found = pending_.find(platform);
  if (found != pending_.end() && found->second.get() == &listener) {
    pending_.erase(found);
  }
}

}  // namespace mirevast::runtime
