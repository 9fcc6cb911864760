/*
 * Maps a fixed voice id to a gender and a position in the platform's list of German voices.
 * system_voice_on_pool runs the blocking lookup of system_voice_for on the blocking pool and
 * returns its result to the caller.
 */
#include "domains/voice/system_voice_slots.hpp"

#include <cstddef>

#include "domains/voice/blocking_work.hpp"
#include "domains/voice/voice_service.hpp"

namespace mirevast::voice {

namespace {

struct Slot {
  std::string_view id;
  platform::VoiceGender gender;
  // Counted from zero within the voices of that gender.
  std::size_t index;
};

constexpr Slot kSlots[] = {
    {"male_1", platform::VoiceGender::male, 0},
    {"male_2", platform::VoiceGender::male, 1},
    {"female_1", platform::VoiceGender::female, 0},
    {"female_2", platform::VoiceGender::female, 1},
};

}  // namespace

std::optional<std::string> system_voice_for(platform::SystemVoices& voices,
                                            std::string_view voice_id) {
  for (const Slot& slot : kSlots) {
    if (slot.id != voice_id) {
      continue;
    }
    auto listed = voices.german_voices(slot.gender);
    // A failed listing and a list that is too short both count as no voice. For example, male_2
    // has index 1 and needs at least two male voices.
    if (!listed || listed->size() <= slot.index) {
      return std::nullopt;
    }
    return (*listed)[slot.index];
  }
  return std::nullopt;
}

std::optional<std::string> system_voice_on_pool(runtime::AppState& state,
                                                std::string_view voice_id) {
  std::shared_ptr<platform::SystemVoices> voices = voice_platform(state).system_voices;
  if (!voices) {
    return std::nullopt;
  }
  // The task owns its share of the voices and a copy of the id, so it does not lean on the
  // caller's view. A failure of the pool work becomes none as well.
  return wait_on_blocking_pool(
      state,
      [voices = std::move(voices), id = std::string(voice_id)] {
        return system_voice_for(*voices, id);
      },
      [](const std::string&) { return std::optional<std::string>(); });
}

}  // namespace mirevast::voice
