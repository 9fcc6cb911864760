#include "domains/social/pending_sign_ins.hpp"

namespace mirevast::social {

void PendingSignIns::begin(SocialPlatform platform,
                           std::shared_ptr<net::LoopbackListener> listener) {
  const std::lock_guard guard(lock_);
  auto& slot = pending_[platform];
  if (slot) {
    slot->cancel();
  }
  slot = std::move(listener);
}

void PendingSignIns::end(SocialPlatform platform, const net::LoopbackListener& listener) {
  const std::lock_guard guard(lock_);
  const auto found = pending_.find(platform);
  if (found != pending_.end() && found->second.get() == &listener) {
    pending_.erase(found);
  }
}

}  // namespace mirevast::social
