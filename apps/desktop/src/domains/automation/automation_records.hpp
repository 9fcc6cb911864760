#pragma once
// The rows of automation_jobs and automation_runs as the domain holds them, what one execution
// of a job produced, and their JSON toward the front end (keys in a fixed order, absent values
// null). A job's memory never leaves the back end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_fwd.hpp"
#include "db/named_columns.hpp"

namespace mirevast::automation {

inline constexpr std::string_view kReminderKind = "reminder";
inline constexpr std::string_view kMentorCheckKind = "mentor_check";

struct AutomationJob {
  std::int64_t id = 0;
  std::string scope;
  std::string kind;
  std::string title;
  std::string text;
  std::string schedule;  // the schedule's JSON text
  std::string anchor_at;
  std::optional<std::string> next_run_at;  // none while paused
  std::string status;                      // "active" or "paused"
  std::string memory;                      // a JSON list; "[]" at first
  std::string created_at;
  std::optional<std::string> last_run_at;
  std::optional<std::string> last_outcome;
};

struct AutomationRun {
  std::int64_t id = 0;
  std::int64_t job_id = 0;
  std::string scope;
  std::string slot_at;
  std::string ran_at;
  std::int64_t missed = 0;
  std::string outcome;
  std::optional<std::string> notice;
  std::optional<std::string> read_at;
  std::int64_t manual = 0;
};

// What carrying out a job produced; the caller records it.
struct AutomationExecution {
  std::string outcome;
  std::optional<std::string> notice;
  std::optional<std::string> memory;  // none keeps the stored memory
};

// Why a job could not be carried out: the user's German text, and a code when its source gave one.
struct JobFailure {
  std::string message;
  std::optional<std::string> code = {};
};

AutomationJob read_automation_job_row(const db::NamedColumns& row);
AutomationRun read_automation_run_row(const db::NamedColumns& row);

// The job as the front end sees it: every field but the memory, and "when", the schedule in
// words ("unlesbarer Zeitplan" when the stored text does not read).
Json automation_job_view_json(const AutomationJob& job);
Json automation_run_json(const AutomationRun& run);

}  // namespace mirevast::automation
