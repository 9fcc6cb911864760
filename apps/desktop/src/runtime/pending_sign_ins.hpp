#pragma once
// The browser sign-ins under way, at most one per platform: a new one cancels the one before,
// whose flow then ends with its time-out text and closes its port, so abandoned browser tabs
// never pile up waiting threads and listeners. Made once by the composition root and shared by
// every domain that signs in through the browser; reached as
// state.service<runtime::PendingSignIns>().

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "net/loopback_redirect.hpp"

namespace mirevast::runtime {

class PendingSignIns {
 public:
  void begin(std::string_view platform, std::shared_ptr<net::LoopbackListener> listener);
  // Only the sign-in that is still the platform's own is taken off.
  void end(std::string_view platform, const net::LoopbackListener& listener);

 private:
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<net::LoopbackListener>, std::less<>> pending_;
};

}  // namespace mirevast::runtime
