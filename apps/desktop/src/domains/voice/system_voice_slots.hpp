#pragma once
// The assistant's four voices spoken by this PC's own voices, for a build without a voice
// service: "male_1" and "male_2" are the platform's first two German male voices, "female_1" and
// "female_2" its first two female ones. A voice the platform lacks is not installed here.

#include <optional>
#include <string>
#include <string_view>

#include "platform/system_voices.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// The platform's voice for the id, or none (no such voice here, or the id is none of the four).
// Blocks while the platform lists its voices.
std::optional<std::string> system_voice_for(platform::SystemVoices& voices,
                                            std::string_view voice_id);

// The same, asked on the blocking pool; none as well without system voices.
std::optional<std::string> system_voice_on_pool(runtime::AppState& state,
                                                std::string_view voice_id);

}  // namespace mirevast::voice
