#pragma once
// The browser sign-ins under way, at most one per platform: a new one cancels the one before,
// whose flow then ends with its time-out text and closes its port, so abandoned browser tabs
// never pile up waiting threads and listeners.

#include <map>
#include <memory>
#include <mutex>

#include "domains/social/social_platform.hpp"
#include "net/loopback_redirect.hpp"

namespace mirevast::social {

class PendingSignIns {
 public:
  void begin(SocialPlatform platform, std::shared_ptr<net::LoopbackListener> listener);
  // Only the sign-in that is still the platform's own is taken off.
  void end(SocialPlatform platform, const net::LoopbackListener& listener);

 private:
  std::mutex lock_;
  std::map<SocialPlatform, std::shared_ptr<net::LoopbackListener>> pending_;
};

}  // namespace mirevast::social
