/*
 * Keeps the microphone's single holder in the voice runtime as a stop handle plus a ticket, with
 * each check and change made under the runtime's mutex.
 */
#include "domains/voice/microphone_slot.hpp"

#include <memory>
#include <mutex>

namespace mirevast::voice {

void MicrophoneReservation::release() {
  if (voice_ == nullptr) {
    return;
  }
  const std::lock_guard lock(voice_->mutex);
  // The ticket tells holders apart: if a stop emptied the slot of ticket 5 and ticket 6 has since
  // reserved it, releasing 5 leaves 6 in place.
  if (voice_->listening_stop && voice_->listening_stop->ticket == ticket_) {
    voice_->listening_stop.reset();
  }
  voice_ = nullptr;
}

std::expected<MicrophoneReservation, VoiceError> reserve_microphone(VoiceRuntime& voice,
                                                                    StopSender::Deliver on_stop) {
  const std::lock_guard lock(voice.mutex);
  if (voice.listening_stop) {
    return std::unexpected(VoiceError{VoiceError::Kind::already_listening, {}});
  }
  const std::uint64_t ticket = ++voice.last_ticket;
  voice.listening_stop = ListeningStop{ticket, std::make_unique<StopSender>(std::move(on_stop))};
  return MicrophoneReservation(voice, ticket);
}

bool end_listening(VoiceRuntime& voice, bool keep) {
  const std::lock_guard lock(voice.mutex);
  // Taking the handle out frees the slot at once and means a holder is answered at most once; a
  // second stop finds nothing.
  auto holder = std::exchange(voice.listening_stop, std::nullopt);
  if (!holder) {
    return false;
  }
  holder->sender->send(keep);
  return true;
}

}  // namespace mirevast::voice
