/*
 * Keeps a process-wide map from generation id to a shared atomic flag, guarded by one mutex.
 * register_generation enters a flag, cancel_generation looks it up and sets it, and the
 * registration's destructor takes it out. Map, registration and a running stop share ownership of
 * the flag, so a stop that found it just before the turn ended still writes to a living object.
 */
#include "assistant/chat/generation_registry.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "logging/logging.hpp"
#include "runtime/typing_stop.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";

struct Registry {
  std::mutex mutex;
  // The transparent comparator lets find take a string_view without building a string first.
  std::map<std::string, StopFlag, std::less<>> flags;
};

// Lives for the whole process: a turn may end while the program shuts down.
Registry& registry() {
  static Registry* const instance = new Registry();
  return *instance;
}

StopFlag find_flag(std::string_view generation_id) {
  Registry& entries = registry();
  std::lock_guard lock(entries.mutex);
  auto found = entries.flags.find(generation_id);
  return found == entries.flags.end() ? nullptr : found->second;
}

}  // namespace

GenerationRegistration::GenerationRegistration(std::string generation_id, StopFlag flag)
    : generation_id_(std::move(generation_id)), flag_(std::move(flag)) {}

// Leaves the source without a flag, which tells its destructor that it has no entry to remove.
GenerationRegistration::GenerationRegistration(GenerationRegistration&& other) noexcept
    : generation_id_(std::move(other.generation_id_)), flag_(std::exchange(other.flag_, nullptr)) {}

GenerationRegistration::~GenerationRegistration() {
  if (!flag_ || generation_id_.empty()) {
    return;
  }
  Registry& entries = registry();
  std::lock_guard lock(entries.mutex);
  auto found = entries.flags.find(generation_id_);
  // Compares the pointers, not the values: if two turns registered "x", the map holds the second
  // one's flag, and the first one's end leaves it there.
  if (found != entries.flags.end() && found->second == flag_) {
    entries.flags.erase(found);
  }
}

std::string resolve_generation_id(std::optional<std::string_view> given) {
  if (given && !given->empty()) {
    return std::string(*given);
  }
  using namespace std::chrono;
  const auto since_1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
  // A clock set before 1970 counts negative and is raised to zero, which gives "gen-0".
  return "gen-" + std::to_string(std::max<std::int64_t>(since_1970.count(), 0));
}

GenerationRegistration register_generation(std::string generation_id) {
  auto flag = std::make_shared<std::atomic<bool>>(false);
  if (!generation_id.empty()) {
    Registry& entries = registry();
    std::lock_guard lock(entries.mutex);
    // Id and flag are copied into the map because both are moved into the registration below.
    entries.flags.insert_or_assign(generation_id, flag);
  }
  return GenerationRegistration(std::move(generation_id), std::move(flag));
}

bool cancel_generation(std::string_view generation_id) {
  // A stop also ends typing on the device, whichever answer started it.
  runtime::typing_stop_counter().fetch_add(1);
  if (generation_id.empty()) {
    return false;
  }
  // Set outside the lock: nothing else runs under it.
  const StopFlag flag = find_flag(generation_id);
  // The turn has already ended or the id was never entered; the typing stop above has been counted
  // all the same.
  if (!flag) {
    return false;
  }
  // The entry stays in the map until its registration goes away, so a second stop before that also
  // returns true.
  flag->store(true, std::memory_order_release);
  logging::info(kTarget, "generation cancelled by the customer",
                {{"generation", std::string(generation_id)}});
  return true;
}

}  // namespace mirevast::chat
