#pragma once
// The automation domain's state for the run: the clock and local zone schedules read, the
// mentor's focus once the start-up has bound it, the jobs whose unreadable rows were already
// reported (once per run, not every pass), and the cloud account's scope as last resolved for a
// signed-in user, which the runner keeps using while the network is away.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "domains/automation/automation_time.hpp"
#include "domains/automation/mentor_focus_source.hpp"

namespace mirevast::automation {

class AutomationService {
 public:
  explicit AutomationService(std::shared_ptr<MentorFocusSource> focus);

  std::shared_ptr<const Clock> clock() const;
  std::shared_ptr<const LocalZone> zone() const;
  std::shared_ptr<MentorFocusSource> focus_source() const;

  void set_clock(std::shared_ptr<const Clock> clock);
  void set_zone(std::shared_ptr<const LocalZone> zone);
  void bind_focus_source(std::shared_ptr<MentorFocusSource> source);

  // True the first time a job is reported unreadable in this run.
  bool first_report_of_unreadable(std::int64_t job_id);

  void remember_scope(std::string user_id, std::string scope);
  std::optional<std::string> remembered_scope(std::string_view user_id) const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Clock> clock_;
  std::shared_ptr<const LocalZone> zone_;
  std::shared_ptr<MentorFocusSource> focus_;
  std::set<std::int64_t> reported_;                         // one id per damaged job: never trimmed
  std::map<std::string, std::string, std::less<>> scopes_;  // by user id: a handful at most
};

}  // namespace mirevast::automation
