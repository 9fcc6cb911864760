#pragma once
// The one error of the voice system: why a listening turn, a microphone test, a spoken answer or
// one sentence of it could not go on. The German text the user reads is chosen here; a listening
// turn also sends it on its channel before it fails, so the page shows the same words either
// way. An engine's failure arrives as platform::VoiceError and is kept as the detail.

#include <string>

#include "platform/voice_error.hpp"

namespace mirevast::voice {

struct VoiceError {
  enum class Kind {
    already_listening,      // another turn or test holds the microphone
    data_folder_unknown,    // no data folder, so no model path
    model_missing,          // detail: where the recognition model belongs, which holds none
    model_load,             // detail: the model's path; the engine's words for it are logged
    no_microphone,          // detail: the device asked for; empty for the default one
    capture_lost,           // the capture's thread ended before it reported
    audio_device,           // detail: the audio layer's text for the user
    no_audio_service,       // no sound server answers
    system_voice_missing,   // a customer voice this PC's own voices lack, without a service
    nothing_speaks,         // no system voice, local voice or voice service
    output_unavailable,     // no audio layer to play on
    output_device_missing,  // detail: the configured output's name
    no_output_device,       // no output device that opens
    voice_id_invalid,       // detail: the id
    local_voice_missing,    // detail: the voice's model file, which is not there
    local_voice_unloaded,   // detail: why its helper could not load it
    no_text,                // nothing but blanks to speak
    service_missing,        // this build names no voice service
    service_unreachable,    // detail: why the voice service could not be asked
    service_refused,        // detail: the German text for the service's answer
    synthesis,              // detail: the synthesizer's or the decoder's text for the user
  };
  Kind kind;
  std::string detail = {};
};

// An audio device that failed to open or to run, with the audio layer's text; no sound server
// at all is no_audio_service. The server's own words for it go to the log here: the user reads
// only the German text.
VoiceError audio_device_error(const platform::VoiceError& error);

// English, for the log.
std::string describe(const VoiceError& error);

// The German text for the user.
std::string user_text(const VoiceError& error);

}  // namespace mirevast::voice
