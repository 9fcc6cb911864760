#pragma once
// One user of the microphone at a time. A listening turn or a microphone test reserves the slot
// with its stop handle in the same hold of the lock that finds it free, so two starts can never
// both pass; stop_listening and cancel_listening answer whoever holds it.

#include <cstdint>
#include <expected>
#include <utility>

#include "domains/voice/voice_error.hpp"
#include "domains/voice/voice_runtime.hpp"

namespace mirevast::voice {

// The holder's claim on the slot. Released at the latest when it goes, and then only if the
// slot still holds this holder's handle: one taken by a stop may already belong to the next.
class MicrophoneReservation {
 public:
  MicrophoneReservation(VoiceRuntime& voice, std::uint64_t ticket)
      : voice_(&voice), ticket_(ticket) {}
  MicrophoneReservation(MicrophoneReservation&& other) noexcept
      : voice_(std::exchange(other.voice_, nullptr)), ticket_(other.ticket_) {}
  MicrophoneReservation& operator=(MicrophoneReservation&&) = delete;
  ~MicrophoneReservation() { release(); }

  void release();

 private:
  VoiceRuntime* voice_;
  std::uint64_t ticket_;
};

// Fails with already_listening while another holder has the slot.
std::expected<MicrophoneReservation, VoiceError> reserve_microphone(VoiceRuntime& voice,
                                                                    StopSender::Deliver on_stop);

// Takes the holder's handle out and answers it: true finishes and keeps what was heard, false
// discards. With nobody holding the slot nothing happens, and the answer is false.
bool end_listening(VoiceRuntime& voice, bool keep);

}  // namespace mirevast::voice
