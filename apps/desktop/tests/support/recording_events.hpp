#pragma once
// Every event the back end emits, in order, as {"name":…,"payload":…}; safe from any thread.

#include <mutex>
#include <string>
#include <vector>

#include "runtime/events.hpp"

namespace mirevast::testing {

class RecordingEvents : public runtime::EventSink {
 public:
  void emit(std::string_view name, const Json& payload) override {
    const std::lock_guard lock(mutex_);
    events_.push_back(Json{{"name", name}, {"payload", payload}});
  }

  std::vector<Json> events() const {
    const std::lock_guard lock(mutex_);
    return events_;
  }

  // The payloads of the events of that name, as JSON text.
  std::vector<std::string> payloads(std::string_view name) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const Json& event : events_) {
      if (event["name"] == name) {
        found.push_back(event["payload"].dump());
      }
    }
    return found;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Json> events_;
};

}  // namespace mirevast::testing
