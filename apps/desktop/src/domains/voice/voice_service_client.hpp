#pragma once
// The system's own voice service, as the back end speaks with it: the customer voices' speech
// (POST <base>/api/voice/tts, a WAV answer). The base address comes from the build
// configuration; a blank one means this build has no voice service. A signed-in user's access
// token goes along as the bearer credential, so the service speaks only for its own users, and
// it travels only over https (or to this machine).

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/voice/voice_error.hpp"
#include "net/http_client.hpp"
#include "platform/secret_text.hpp"
#include "platform/speech_engine.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

struct VoiceServiceAccess {
  std::string base;  // the address the paths are appended to, as configured
  std::optional<platform::SecretText> access_token;
  net::HttpClient client = net::general_http_client();
};

// Whether the base address, trimmed, is not empty.
bool voice_service_configured(std::string_view base);

// The build's base address and, when someone is signed in, their access token; a session that
// cannot be read counts as signed out.
VoiceServiceAccess voice_service_access(runtime::AppState& state);

// The request a voice-service call sends, with the bearer header when a token is held.
net::HttpRequest voice_service_request(const VoiceServiceAccess& access, std::string_view path);

// The German text for a refused speech request, by the service's error code.
std::string tts_error_message(std::uint16_t status, std::string_view code,
                              std::string_view message);

// The text spoken in a customer voice ("male_1", …), or why not.
std::expected<platform::SpeechAudio, VoiceError> synthesize_with_voice_service(
    const VoiceServiceAccess& access, std::string_view text, std::string_view voice_id);

}  // namespace mirevast::voice
