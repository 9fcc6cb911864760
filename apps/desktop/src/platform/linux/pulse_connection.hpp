#pragma once
// One connection to the sound server (PulseAudio, or PipeWire through its Pulse service): a
// threaded main loop whose thread runs every callback, and the context on it. Every call into
// libpulse outside a callback holds the loop's lock.

#include <pulse/pulseaudio.h>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

class PulseConnection {
 public:
  // The given server address, else libpulse's default (PULSE_SERVER, the session's socket).
  // Never starts a server of its own. No server that answers: no_audio_service.
  static std::expected<std::shared_ptr<PulseConnection>, VoiceError> open(
      std::string_view client_name, const std::optional<std::string>& server);

  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;
  ~PulseConnection();

  pa_threaded_mainloop* loop() const { return loop_; }
  pa_context* context() const { return context_; }

  // Whether the context still talks to the server; takes the lock.
  bool alive() const;
  // The last failure (the lock held) as an audio device failure: the German text for the user,
  // the server's own words as the reason for the log.
  VoiceError failure(std::string german) const;
  // Waits, with the lock held, until the operation has finished or the context failed; false
  // when it did not complete. Releases the operation.
  bool finish(pa_operation* operation) const;

  class Lock {
   public:
    explicit Lock(const PulseConnection& connection) : loop_(connection.loop_) {
      pa_threaded_mainloop_lock(loop_);
    }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* loop_;
  };

 private:
  PulseConnection() = default;
  // The server did not answer the connection: no_audio_service, with the server's words.
  VoiceError unanswered() const;

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
};

}  // namespace mirevast::platform
