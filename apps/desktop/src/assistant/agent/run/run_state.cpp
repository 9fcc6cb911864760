/*
 * Builds the in-memory state of a run and decides whether the run must stop and which German
 * sentence tells the user so. new_run_state gives a state its id, its limits and the clock it
 * starts on, and check_run_limits later measures against that same clock. The monotonic clock
 * times the leg, while the wall clock is compared with the deadline. The StopReason that comes out
 * fills only the fields its kind needs, and stop_reason_text reads the same fields back.
 */
#include "assistant/agent/run/run_state.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

namespace mirevast::agent {

namespace {

class SystemRunClock final : public RunClock {
 public:
  std::chrono::system_clock::time_point now() const override {
    return std::chrono::system_clock::now();
  }
  std::chrono::steady_clock::time_point monotonic() const override {
    return std::chrono::steady_clock::now();
  }
};

// Atomic, so runs started on different threads draw different numbers. It begins at 0 again in a
// new process, which is why the id carries the time as well.
std::atomic<std::uint64_t> run_counter{0};

std::string deadline_text(std::chrono::system_clock::time_point deadline) {
  // Cut down to the full minute: a deadline of 14:30:59 reads "14:30".
  return fmt::format("{:%Y-%m-%d %H:%M} UTC", std::chrono::floor<std::chrono::minutes>(deadline));
}

}  // namespace

const RunClock& system_run_clock() {
  static const SystemRunClock clock;
  return clock;
}

std::string stop_reason_text(const StopReason& reason) {
  using Kind = StopReason::Kind;
  switch (reason.kind) {
    case Kind::cancelled:
      return "Abgebrochen.";
    case Kind::step_limit:
      return fmt::format(
          "Die Aufgabe hat die Grenze von {} Schritten erreicht ({} ausgeführt). Was bis hierhin "
          "erledigt wurde, bleibt bestehen.",
          reason.limit, reason.used);
    case Kind::model_call_limit:
      return fmt::format(
          "Die Aufgabe hat die Grenze von {} Modellaufrufen erreicht ({} verbraucht).",
          reason.limit, reason.used);
    case Kind::time_limit:
      return fmt::format("Die Aufgabe hat die Zeitgrenze von {} Sekunden erreicht.",
                         reason.seconds);
    case Kind::not_recorded:
      return "Der Vorgang konnte nicht gespeichert werden, deshalb wurde nichts ausgeführt. Ein "
             "Abbruch danach wäre nicht mehr nachvollziehbar gewesen. Bitte es noch einmal "
             "versuchen.";
    case Kind::expired:
      return fmt::format(
          "Dieser Vorgang ist seit {} abgelaufen. Was bis dahin erledigt wurde, bleibt bestehen; "
          "für den Rest bitte neu beauftragen.",
          reason.detail);
    case Kind::model_failed:
      return reason.detail;
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn about a new kind without a text.
  return {};
}

std::string new_run_id(const RunClock& clock) {
  const std::uint64_t counter = run_counter.fetch_add(1);
  const auto since_epoch = clock.now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  // A clock set before 1970 gives a negative count, which is written as 0.
  return fmt::format("run-{}-{}", nanos < 0 ? 0 : nanos, counter);
}

RunState new_run_state(RunLimits limits,
                       std::optional<std::chrono::system_clock::time_point> expires,
                       const RunClock& clock) {
  RunState state;
  state.run_id = new_run_id(clock);
  state.limits = limits;
  state.started = clock.monotonic();
  state.expires_at = expires;
  // Only the address is kept, so the clock must outlive the state; the default one is a static.
  state.clock = &clock;
  return state;
}

std::optional<StopReason> check_run_limits(const RunState& state) {
  if (state.cancel->load()) {
    return StopReason{StopReason::Kind::cancelled};
  }
  // The deadline itself already counts as expired. A state without a deadline cannot expire.
  if (state.expires_at && state.clock->now() >= *state.expires_at) {
    return StopReason{.kind = StopReason::Kind::expired,
                      .detail = deadline_text(*state.expires_at)};
  }
  // A limit of 300 seconds stops the leg at exactly 300. Setting the system time forward or back
  // does not change this measure.
  if (state.clock->monotonic() - state.started >= state.limits.time_limit) {
    return StopReason{.kind = StopReason::Kind::time_limit,
                      .seconds = static_cast<std::uint64_t>(state.limits.time_limit.count())};
  }
  return std::nullopt;
}

}  // namespace mirevast::agent
