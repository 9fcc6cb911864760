#pragma once
// The calendar's state for the run: the recurrence engine its series are read with, and one
// lock per subscription, so that the background pass and the user never refresh the same feed
// at once (two refreshes of one feed would each count and write what the other already did).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/series_rules.hpp"

namespace mirevast::calendar {

class CalendarService {
 public:
  explicit CalendarService(platform::SeriesRules rules = {}) : series_rules(std::move(rules)) {}

  // Reads the rule of a series; none where the platform has no recurrence engine.
  platform::SeriesRules series_rules;

  // Held for the whole refresh of that subscription.
  std::unique_lock<std::mutex> lock_subscription(std::int64_t id) {
    std::shared_ptr<std::mutex> lock;
    {
      const std::lock_guard guard(mutex_);
      auto& slot = locks_[id];
      if (!slot) {
        slot = std::make_shared<std::mutex>();
      }
      lock = slot;
    }
    return std::unique_lock(*lock);
  }

 private:
  std::mutex mutex_;
  // Never trimmed: one small entry per subscription refreshed in this run.
  std::map<std::int64_t, std::shared_ptr<std::mutex>> locks_;
};

}  // namespace mirevast::calendar
