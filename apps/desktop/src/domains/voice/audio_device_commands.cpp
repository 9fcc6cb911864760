/*
 * Registers four synchronous commands that answer with audio device names. Two list the input or
 * output devices and two name the defaults; each passes a member function of the audio host to one
 * of two shared helpers, which call it on the host held by the voice platform. An absent host or a
 * failed query gives an empty list or null, not an error.
 */
#include "domains/voice/audio_device_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/voice/voice_service.hpp"
#include "platform/audio.hpp"

namespace mirevast::voice {

namespace {

constexpr auto kAudioCore = commands::Subsystem::core;

using Listing = std::expected<std::vector<platform::AudioDevice>, platform::VoiceError> (
    platform::AudioHost::*)();
using DefaultLookup = std::expected<std::optional<platform::AudioDevice>, platform::VoiceError> (
    platform::AudioHost::*)();

// The names in the server's order; a server that cannot be asked lists nothing.
commands::Outcome device_names(commands::Call& call, Listing listing) {
  // Without the application state the command ends here with an error, unlike the audio failures
  // below.
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  const auto& audio = voice_platform(*state).audio;
  Json names = Json::array();
  if (!audio) {
    return names;
  }
  // Devices of equal name are listed as often as they occur.
  if (auto devices = ((*audio).*listing)()) {
    for (const platform::AudioDevice& device : *devices) {
      names.push_back(device.name);
    }
  }
  return names;
}

// The default's name, or null when there is none or the server cannot be asked.
commands::Outcome default_name(commands::Call& call, DefaultLookup lookup) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  const auto& audio = voice_platform(*state).audio;
  if (!audio) {
    return Json(nullptr);
  }
  auto device = ((*audio).*lookup)();
  // The query can fail, or succeed without a default; both give null. The outer test has to come
  // first, since a failed result must not be dereferenced.
  return device && *device ? Json((*device)->name) : Json(nullptr);
}

}  // namespace

// The pointer's type ties each command to its helper: the listings return a vector, the defaults
// an optional, so mixing them up does not compile.
void register_audio_device_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"list_input_devices", commands::Kind::sync, kAudioCore, false, [](commands::Call& call) {
         return device_names(call, &platform::AudioHost::input_devices);
       }});
  registry.add(
      {"list_output_devices", commands::Kind::sync, kAudioCore, false, [](commands::Call& call) {
         return device_names(call, &platform::AudioHost::output_devices);
       }});
  registry.add(
      {"default_input_device", commands::Kind::sync, kAudioCore, false, [](commands::Call& call) {
         return default_name(call, &platform::AudioHost::default_input_device);
       }});
  registry.add(
      {"default_output_device", commands::Kind::sync, kAudioCore, false, [](commands::Call& call) {
         return default_name(call, &platform::AudioHost::default_output_device);
       }});
}

}  // namespace mirevast::voice
