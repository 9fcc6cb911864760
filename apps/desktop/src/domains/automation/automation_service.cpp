/*
 * Keeps the run's shared automation state behind one mutex, which each method takes for its whole
 * body. The getters return copies of the shared pointers, so a caller can go on using its clock,
 * zone or focus source after the lock is released, even if a setter replaces it meanwhile.
 */
#include "domains/automation/automation_service.hpp"

namespace mirevast::automation {

AutomationService::AutomationService(std::shared_ptr<MentorFocusSource> focus)
    : clock_(std::make_shared<const SystemClock>()),
      zone_(machine_zone()),
      focus_(std::move(focus)) {}

std::shared_ptr<const Clock> AutomationService::clock() const {
  const std::lock_guard lock(mutex_);
  return clock_;
}

std::shared_ptr<const LocalZone> AutomationService::zone() const {
  const std::lock_guard lock(mutex_);
  return zone_;
}

std::shared_ptr<MentorFocusSource> AutomationService::focus_source() const {
  const std::lock_guard lock(mutex_);
  return focus_;
}

void AutomationService::set_clock(std::shared_ptr<const Clock> clock) {
  const std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

void AutomationService::set_zone(std::shared_ptr<const LocalZone> zone) {
  const std::lock_guard lock(mutex_);
  zone_ = std::move(zone);
}

void AutomationService::bind_focus_source(std::shared_ptr<MentorFocusSource> source) {
  const std::lock_guard lock(mutex_);
  focus_ = std::move(source);
}

bool AutomationService::first_report_of_unreadable(std::int64_t job_id) {
  const std::lock_guard lock(mutex_);
  // Test and mark are one step under the lock, so of two threads reporting the same job only one
  // gets true.
  return reported_.insert(job_id).second;
}

void AutomationService::remember_scope(std::string user_id, std::string scope) {
  const std::lock_guard lock(mutex_);
  // Replaces an earlier entry of the same user, so the latest scope wins.
  scopes_[std::move(user_id)] = std::move(scope);
}

std::optional<std::string> AutomationService::remembered_scope(std::string_view user_id) const {
  const std::lock_guard lock(mutex_);
  const auto found = scopes_.find(user_id);
  return found == scopes_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace mirevast::automation
