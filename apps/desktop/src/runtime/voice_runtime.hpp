#pragma once
// The voice system's long-lived objects, behind one lock: who holds the microphone and the
// loaded speech recognizer. The lock is held only to read or replace a member, never across a
// wait, and never together with the dialog state's lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/transcriber.hpp"
#include "runtime/stop_sender.hpp"

namespace mirevast::runtime {

// The stop handle of the running listening turn or microphone test. The ticket tells its owner
// whether the slot still holds its own handle, so that an owner ending late clears nobody
// else's.
struct ListeningStop {
  std::uint64_t ticket;
  std::unique_ptr<StopSender> sender;
};

struct VoiceRuntime {
  std::mutex mutex;
  std::optional<ListeningStop> listening_stop;
  std::uint64_t last_ticket = 0;
  // Loaded by the first listening turn that needs it and kept for the rest of the run.
  std::shared_ptr<platform::Transcriber> transcriber;
};

}  // namespace mirevast::runtime
