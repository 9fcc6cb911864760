#pragma once
// What a run of the agent carries in memory besides its stored record: its id, its limits, its
// counters, its clocks and a cancel flag, the reasons it can stop for with their German texts,
// and the stop check that the run loop and the gateway make before every model round and step.
// A state lives for one leg of a run; the counters and the deadline are stored with the run.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace mirevast::agent {

struct RunLimits {
  std::chrono::seconds time_limit{300};  // per leg: the clock starts anew when a run continues
  std::uint32_t max_steps = 24;          // tool calls the gateway cleared, over the whole run
  std::uint32_t max_model_calls = 12;    // over the whole run
};

// Every new run may be continued for this long after it started, never longer.
inline constexpr std::chrono::hours kRunLifetime{24};

// The clocks a run reads. Tests put their own in.
class RunClock {
 public:
  virtual ~RunClock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
  virtual std::chrono::steady_clock::time_point monotonic() const = 0;
};

const RunClock& system_run_clock();

struct StopReason {
  enum class Kind {
    cancelled,
    step_limit,        // used, limit
    model_call_limit,  // used, limit
    time_limit,        // seconds
    not_recorded,      // detail: the journal's error, for the log only
    expired,           // detail: the deadline, "%Y-%m-%d %H:%M UTC"
    model_failed,      // detail: the model's German error text, shown as it is
  };
  Kind kind;
  std::uint32_t used = 0;
  std::uint32_t limit = 0;
  std::uint64_t seconds = 0;
  std::string detail = {};
};

// The German text the run's answer shows for the reason.
std::string stop_reason_text(const StopReason& reason);

struct RunState {
  std::string run_id;
  RunLimits limits;
  std::chrono::steady_clock::time_point started;
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
  std::uint32_t steps_used = 0;
  std::uint32_t model_calls_used = 0;
  std::optional<std::chrono::system_clock::time_point> expires_at;
  const RunClock* clock = &system_run_clock();
};

// "run-{nanoseconds since 1970}-{n}", n counting the run states of this process from 0.
std::string new_run_id(const RunClock& clock);

// A fresh state: a new id, both counters 0, started now, the cancel flag down.
RunState new_run_state(RunLimits limits,
                       std::optional<std::chrono::system_clock::time_point> expires,
                       const RunClock& clock = system_run_clock());

// Cancelled, then expired, then the leg's time limit; none while the run may go on. The step and
// model-call counts are compared by their callers.
std::optional<StopReason> check_run_limits(const RunState& state);

}  // namespace mirevast::agent
