#pragma once
// Stopping a running answer: each chat turn enters its generation id with a stop flag, the stop
// command sets the flag of the id it is given, and the turn removes its entry when it ends. The
// flag is only a request; the code producing the answer polls it and winds the turn down.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::chat {

using StopFlag = std::shared_ptr<std::atomic<bool>>;

// The turn's entry in the process-wide registry, removed when this goes away (the turn ended,
// failed or was dropped). Two turns under one id share the entry: the later one replaces the
// earlier, and each removes the entry only while it still holds its own flag, so the earlier
// turn ending cannot make the later one unstoppable.
class GenerationRegistration {
 public:
  GenerationRegistration(GenerationRegistration&& other) noexcept;
  GenerationRegistration& operator=(GenerationRegistration&&) = delete;
  GenerationRegistration(const GenerationRegistration&) = delete;
  ~GenerationRegistration();

  const std::string& generation_id() const { return generation_id_; }
  const StopFlag& stop_flag() const { return flag_; }

 private:
  friend GenerationRegistration register_generation(std::string generation_id);
  GenerationRegistration(std::string generation_id, StopFlag flag);

  std::string generation_id_;
  StopFlag flag_;
};

// The id the front end gave, or "gen-" and the nanoseconds since 1970 when it gave none. An
// empty id counts as none: turns under "" would all share one entry.
std::string resolve_generation_id(std::optional<std::string_view> given);

// Enters a fresh flag (false) under the id. An empty id is not entered: its flag is the turn's
// alone, and no stop request reaches it.
GenerationRegistration register_generation(std::string generation_id);

// Sets the flag entered under the id and logs the request; false for an unknown or empty id.
bool cancel_generation(std::string_view generation_id);

}  // namespace mirevast::chat
