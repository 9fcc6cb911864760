#pragma once
// A channel that keeps every message it is sent, as JSON text, and lets a test wait for the
// next ones while a turn is still streaming.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "runtime/channel.hpp"

namespace mirevast::testing {

class RecordingChannel : public runtime::Channel {
 public:
  void send(const Json& message) override {
    {
      const std::lock_guard lock(mutex_);
      lines_.push_back(message.dump());
    }
    arrived_.notify_all();
  }

  std::vector<std::string> lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
  }

  // Every chat event so far, without the generation id they all carry.
  std::vector<Json> chat_events() const {
    std::vector<Json> out;
    for (const std::string& line : lines()) {
      Json event = Json::parse(line);
      event.erase("generationId");
      out.push_back(std::move(event));
    }
    return out;
  }

  // False when fewer than `count` messages arrived within the time.
  bool wait_for(std::size_t count, std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, within, [&] { return lines_.size() >= count; });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> lines_;
};

}  // namespace mirevast::testing
