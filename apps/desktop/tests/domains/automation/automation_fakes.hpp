#pragma once
// A clock the test sets, and a mentor focus that answers a list the test gives (or a failure),
// optionally doing something while it is asked: for the automation tests.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/rfc3339_time.hpp"
#include "domains/automation/automation_time.hpp"
#include "domains/automation/mentor_focus_source.hpp"

namespace mirevast::automation {

class SetClock final : public Clock {
 public:
  explicit SetClock(std::string_view rfc3339) { set(rfc3339); }
  void set(std::string_view rfc3339) {
    const std::lock_guard lock(mutex_);
    now_ = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        base::parse_rfc3339(rfc3339).value());
  }
  std::chrono::system_clock::time_point now() const override {
    const std::lock_guard lock(mutex_);
    return now_;
  }

 private:
  mutable std::mutex mutex_;
  std::chrono::system_clock::time_point now_;
};

class FakeFocus final : public MentorFocusSource {
 public:
  std::expected<std::vector<FocusItem>, JobFailure> focus(
      runtime::AppState&, std::string_view scope, std::chrono::year_month_day today) override {
    const std::lock_guard lock(mutex_);
    asked.push_back(std::string(scope) + " " + std::to_string(static_cast<int>(today.year())) +
                    "-" + std::to_string(static_cast<unsigned>(today.month())) + "-" +
                    std::to_string(static_cast<unsigned>(today.day())));
    if (while_asked) {
      while_asked();
    }
    return answer;
  }

  std::expected<std::vector<FocusItem>, JobFailure> answer;
  std::function<void()> while_asked;
  std::vector<std::string> asked;

 private:
  std::mutex mutex_;
};

}  // namespace mirevast::automation
