/*
 * Turns voice failures into text twice over: describe gives a short English phrase, user_text the
 * German wording. Both switch on the kind and work in the detail, whose meaning depends on that
 * kind: a path for the speech model, a device name for a microphone or output device, a finished
 * message for audio_device. Failures of the sound server enter through audio_device_error, which
 * translates the platform's error into one of the kinds used here. A new kind needs a case in both
 * switches, or its text is just the bare detail.
 */
#include "domains/voice/voice_error.hpp"

#include <filesystem>

#include "logging/logging.hpp"
#include "platform/system_voices.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::voice {

// The platform's reason goes to the log only, since the returned error has no place for it beside
// the detail. An error without a reason is converted without a log entry.
VoiceError audio_device_error(const platform::VoiceError& error) {
  if (!error.reason.empty()) {
    logging::warn("mirevast::voice", "the sound server failed",
                  {{"shown", error.detail}, {"reason", error.reason}});
  }
  // This kind has a fixed text of its own in both switches, so the platform's detail is dropped.
  // Every other platform kind is folded into audio_device and keeps its detail, which user_text
  // later shows unchanged.
  if (error.kind == platform::VoiceError::Kind::no_audio_service) {
    return {VoiceError::Kind::no_audio_service};
  }
  return {VoiceError::Kind::audio_device, error.detail};
}

namespace {

using Kind = VoiceError::Kind;

constexpr std::string_view kAlreadyListening = "Es wird bereits zugehört.";
// Inserted in the middle of a sentence by both model_missing_text and model_load_text, so it
// starts with an article and carries no full stop.
constexpr std::string_view kModelKind =
    "ein whisper.cpp-Modell im ggml-Format (etwa ggml-small.bin)";
constexpr std::string_view kNoMicrophone = "Kein Mikrofon gefunden";
constexpr std::string_view kCaptureLost = "Audio-Thread ist unerwartet beendet worden";
constexpr std::string_view kNoAudioService =
    "Kein Audiodienst: PipeWire oder PulseAudio antwortet nicht. Melde dich ab und wieder an "
    "oder starte den PC neu.";
constexpr std::string_view kSystemVoiceMissing =
    "Die gewählte Stimme ist auf diesem Gerät nicht installiert. Wähle unter Einstellungen → "
    "KI-Assistent eine andere Stimme.";
constexpr std::string_view kNothingSpeaks =
    "Keine Sprachausgabe verfügbar. Öffne Einstellungen → KI-Assistent und              "
    "wähle eine Stimme.";
constexpr std::string_view kOutputUnavailable = "Audio-Ausgabegerät konnte nicht gestartet werden.";
constexpr std::string_view kNoOutputDevice = "Kein Audio-Ausgabegerät gefunden.";
// Ends in a colon and a space because user_text appends the detail directly; kServiceUnreachable
// is built the same way.
constexpr std::string_view kLocalVoiceUnloaded =
    "Sprachausgabe-Stimme konnte nicht geladen werden: ";
constexpr std::string_view kServiceMissing = "Kein Backend für Sprachausgabe konfiguriert.";
constexpr std::string_view kServiceUnreachable = "Sprachdienst nicht erreichbar: ";

// The voice's folder and id, from the model file "<folder>/<id>.onnx".
std::string local_voice_missing_text(const std::filesystem::path& model) {
  // stem() removes only the last extension. For a model "/voices/anna.onnx" the id is "anna", the
  // folder named is "/voices", and the text asks for anna.onnx and anna.onnx.json.
  const std::string id = model.stem().string();
  return "Keine lokale Sprachausgabe-Stimme gefunden unter " + model.parent_path().string() +
         ". Lege eine Stimme (z. B. " + id + ".onnx + " + id + ".onnx.json) dort ab.";
}

// The path is the full file name the model is expected under, not just its folder, because the
// sentence tells the user to store the file as exactly that.
std::string model_missing_text(const std::string& path) {
  return "Für die Offline-Spracherkennung fehlt das Sprachmodell. Lege " + std::string(kModelKind) +
         " als " + path + " ab.";
}

std::string model_load_text(const std::string& path) {
  return "Das Sprachmodell " + path + " lässt sich nicht laden. Es muss " +
         std::string(kModelKind) +
         " sein; ersetze eine beschädigte Datei. Den genauen Grund "
         "nennt das Protokoll.";
}

// An empty detail means that no particular device was named, so the general text is used; putting
// it into the other sentence would show a pair of empty quotes.
std::string microphone_text(const VoiceError& error) {
  if (error.detail.empty()) {
    return std::string(kNoMicrophone);
  }
  return "Mikrofon \"" + error.detail + "\" wurde nicht gefunden";
}

}  // namespace

// The switch has no default, so a compiler with the matching warning enabled can point out a kind
// that lacks a case.
std::string describe(const VoiceError& error) {
  switch (error.kind) {
    case Kind::already_listening:
      return "the microphone is in use by another turn";
    case Kind::data_folder_unknown:
      return "the data folder is unknown";
    case Kind::model_missing:
      return "no speech recognition model at " + error.detail;
    case Kind::model_load:
      return "the speech recognition model does not load: " + error.detail;
    case Kind::no_microphone:
      // The same distinction as in microphone_text: the name is added only when there is one.
      return error.detail.empty() ? "no microphone" : "microphone not found: " + error.detail;
    case Kind::capture_lost:
      return "the capture thread ended unexpectedly";
    case Kind::audio_device:
      return "audio device: " + error.detail;
    case Kind::no_audio_service:
      return "no audio service";
    case Kind::system_voice_missing:
      return "the chosen voice is not installed on this machine";
    case Kind::nothing_speaks:
      return "no synthesizer for the chosen voice";
    case Kind::output_unavailable:
      return "no audio output";
    case Kind::output_device_missing:
      return "output device not found: " + error.detail;
    case Kind::no_output_device:
      return "no output device opens";
    case Kind::voice_id_invalid:
      return "invalid voice id: " + error.detail;
    case Kind::local_voice_missing:
      return "local voice missing: " + error.detail;
    case Kind::local_voice_unloaded:
      return "local voice not loaded: " + error.detail;
    case Kind::no_text:
      return "no text to speak";
    case Kind::service_missing:
      return "no voice service configured";
    case Kind::service_unreachable:
      return "voice service unreachable: " + error.detail;
    case Kind::service_refused:
      return "voice service refused: " + error.detail;
    case Kind::synthesis:
      return "speech synthesis: " + error.detail;
  }
  // Reached only by a value outside the cases above; it also gives the function a return on every
  // path.
  return error.detail;
}

// The constants are string views, hence the explicit conversions to std::string. Texts that need
// more than the detail put at one place are left to the helper functions above.
std::string user_text(const VoiceError& error) {
  switch (error.kind) {
    case Kind::already_listening:
      return std::string(kAlreadyListening);
    case Kind::data_folder_unknown:
      return std::string(runtime::kDataFolderUnknown);
    case Kind::model_missing:
      return model_missing_text(error.detail);
    case Kind::model_load:
      return model_load_text(error.detail);
    case Kind::no_microphone:
      return microphone_text(error);
    case Kind::capture_lost:
      return std::string(kCaptureLost);
    case Kind::no_audio_service:
      return std::string(kNoAudioService);
    case Kind::system_voice_missing:
      return std::string(kSystemVoiceMissing);
    case Kind::nothing_speaks:
      return std::string(kNothingSpeaks);
    case Kind::output_unavailable:
      return std::string(kOutputUnavailable);
    case Kind::output_device_missing:
      return "Ausgabegerät „" + error.detail + "“ nicht gefunden.";
    case Kind::no_output_device:
      return std::string(kNoOutputDevice);
    case Kind::voice_id_invalid:
      return "Ungültige Stimmen-ID „" + error.detail + "“.";
    case Kind::local_voice_missing:
      // The detail is the path of the model file here; it converts implicitly to a filesystem
      // path, from which the helper takes the folder and the id.
      return local_voice_missing_text(error.detail);
    case Kind::local_voice_unloaded:
      return std::string(kLocalVoiceUnloaded) + error.detail;
    case Kind::no_text:
      return std::string(platform::kNoTextToRead);
    case Kind::service_missing:
      return std::string(kServiceMissing);
    case Kind::service_unreachable:
      return std::string(kServiceUnreachable) + error.detail;
    // These three have no wording of their own: the detail is shown as it stands. Whoever creates
    // such an error must therefore fill the detail with text meant for the user, since an empty
    // one would produce an empty message.
    case Kind::audio_device:
    case Kind::service_refused:
    case Kind::synthesis:
      break;
  }
  return error.detail;
}

}  // namespace mirevast::voice
