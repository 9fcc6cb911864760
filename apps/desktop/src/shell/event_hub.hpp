#pragma once
// Fans events and channel messages out to every connected event stream of serve mode. Each
// open stream holds a request worker, so only a few may be open at once: a new one closes the
// oldest, which is the one a reloaded or closed page has left behind.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirevast::shell {

class EventHub {
 public:
  class Subscription {
   public:
    // Waits up to the timeout for the next message; nullopt on time-out or when closed.
    std::optional<std::string> next(std::chrono::milliseconds timeout);
    bool closed() const;

   private:
    friend class EventHub;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> queue_;
    bool closed_ = false;
  };

  static constexpr std::size_t kMaxSubscribers = 8;

  std::shared_ptr<Subscription> subscribe();
  void unsubscribe(const std::shared_ptr<Subscription>& subscription);
  void publish(const std::string& message);
  void close_all();

 private:
  // A subscriber that stops reading must not grow without bound.
  static constexpr std::size_t kMaxQueued = 10000;
  static void close(Subscription& subscription);

  std::mutex mutex_;
  std::vector<std::shared_ptr<Subscription>> subscribers_;
};

}  // namespace mirevast::shell
