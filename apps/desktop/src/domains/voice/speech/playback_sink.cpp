/*
 * Opens an output stream on first use and keeps it with its player in the voice runtime.
 * playback_sink looks for a kept player under the runtime's mutex, opens a device without the
 * lock, and looks again before it stores its own. With a device name only that device is tried;
 * without one the default goes first and the others follow in the host's order. Each attempt
 * builds a player in the device's default format, ties it to the stream's callbacks and starts the
 * stream before handing both back.
 */
#include "domains/voice/speech/playback_sink.hpp"

#include <mutex>

#include "base/try.hpp"
#include "domains/voice/voice_service.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::speech";

struct OpenOutput {
  std::shared_ptr<platform::AudioStream> stream;
  std::shared_ptr<platform::AudioPlayer> player;
};

std::expected<OpenOutput, platform::VoiceError> open_on(platform::AudioHost& host,
                                                        const platform::AudioDevice& device) {
  MIREVAST_TRY(const platform::StreamFormat format, host.default_output_format(device));
  auto player = std::make_shared<platform::AudioPlayer>(format);
  // The stream holds the player, not the other way round: the runtime keeps both.
  platform::OutputCallbacks callbacks{
      [player](std::span<float> out) { player->fill(out); },
      [player, name = device.name](std::string_view text) {
        logging::warn(kTarget, "audio output failed",
                      {{"device", name}, {"reason", std::string(text)}});
        player->clear();  // nobody waits for sound that will never play
      }};
  MIREVAST_TRY(auto stream, host.open_output(device, format, std::move(callbacks)));
  // A stream that opens but does not start counts as a failed device, so open_default goes on to
  // the next one.
  MIREVAST_TRY(stream->start());
  return OpenOutput{std::shared_ptr<platform::AudioStream>(std::move(stream)), player};
}

// The default device, else the first other device that opens; the default's error when none
// does.
std::expected<OpenOutput, VoiceError> open_default(platform::AudioHost& host) {
  // Stays no_output_device when the host names no default without an error. A failed lookup or a
  // failed opening of the default replaces it; failures of the other devices do not.
  VoiceError fallback_error{VoiceError::Kind::no_output_device};
  auto preferred = host.default_output_device();
  std::optional<platform::AudioDevice> tried;
  if (preferred && *preferred) {
    tried = **preferred;
    auto opened = open_on(host, **preferred);
    if (opened) {
      return std::move(*opened);
    }
    fallback_error = audio_device_error(opened.error());
  } else if (!preferred) {
    fallback_error = audio_device_error(preferred.error());
  }
  auto devices = host.output_devices();
  if (devices) {
    for (const platform::AudioDevice& device : *devices) {
      if (tried && device == *tried) {
        continue;
      }
      if (auto opened = open_on(host, device)) {
        return std::move(*opened);
      }
    }
  }
  return std::unexpected(fallback_error);
}

std::expected<OpenOutput, VoiceError> start_output_device(
    platform::AudioHost* host, const std::optional<std::string>& device_name) {
  if (host == nullptr) {
    return std::unexpected(VoiceError{VoiceError::Kind::output_unavailable});
  }
  if (!device_name) {
    return open_default(*host);
  }
  auto device = find_output_device(*host, *device_name);
  if (!device) {
    return std::unexpected(VoiceError{VoiceError::Kind::output_device_missing, *device_name});
  }
  return base::map_error(open_on(*host, *device), audio_device_error);
}

}  // namespace

std::optional<platform::AudioDevice> find_output_device(platform::AudioHost& host,
                                                        const std::string& name) {
  auto devices = host.output_devices();
  if (!devices) {
    return std::nullopt;
  }
  for (const platform::AudioDevice& device : *devices) {
    // When two devices share a name, the first in the host's order wins.
    if (device.name == name) {
      return device;
    }
  }
  return std::nullopt;
}

std::expected<std::shared_ptr<platform::AudioPlayer>, VoiceError> playback_sink(
    runtime::AppState& state, const std::optional<std::string>& device_name) {
  VoiceRuntime& voice = voice_runtime(state);
  {
    const std::lock_guard lock(voice.mutex);
    if (voice.player) {
      return voice.player;
    }
  }
  // A failure leaves the runtime as it was, so the next playback tries to open a device again.
  MIREVAST_TRY(OpenOutput opened,
               start_output_device(voice_platform(state).audio.get(), device_name));
  logging::info(kTarget, "audio output opened", {{"device", device_name.value_or("(default)")}});
  const std::lock_guard lock(voice.mutex);
  if (voice.player) {
    return voice.player;  // a first use that raced this one won; ours closes unused
  }
  // The player does not hold its stream, so the runtime must: without audio_output the stream
  // would end here and nothing would pull samples from the player.
  voice.audio_output = std::move(opened.stream);
  voice.player = opened.player;
  return opened.player;
}

}  // namespace mirevast::voice
