/*
 * Keeps one ambiguity check for the process behind a mutex and writes checks out as JSON.
 * Recording replaces the value and reading returns a copy, so no caller holds a reference into the
 * guarded state.
 */
#include "domains/routing/ambiguity_state.hpp"

#include <mutex>

namespace mirevast::routing {

namespace {

struct Holder {
  std::mutex mutex;
  AmbiguityCheck last;
};

// Created on first use, so it does not depend on the initialisation order of other statics.
Holder& holder() {
  static Holder instance;
  return instance;
}

}  // namespace

std::string_view ambiguity_state_text(AmbiguityState state) {
  switch (state) {
    case AmbiguityState::clear:
      return "clear";
    case AmbiguityState::needs_missing_input:
      return "needs_missing_input";
    case AmbiguityState::multiple_valid_interpretations:
      return "multiple_valid_interpretations";
  }
  // Reached only by a value outside the enum.
  return "clear";
}

Json ambiguity_check_json(const AmbiguityCheck& check) {
  Json out = Json::object();
  out["state"] = ambiguity_state_text(check.state);
  out["rule"] = check.rule;
  out["contextInjected"] = check.context_injected;
  out["rawReplySurfaced"] = check.raw_reply_surfaced;
  out["enforcementApplied"] = check.enforcement_applied;
  return out;
}

void record_ambiguity_check(AmbiguityCheck check) {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  h.last = std::move(check);
}

AmbiguityCheck last_ambiguity_check() {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  // The copy is made before the lock is released.
  return h.last;
}

}  // namespace mirevast::routing
