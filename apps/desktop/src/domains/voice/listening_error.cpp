#include "domains/voice/listening_error.hpp"

#include "runtime/app_dirs.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kAlreadyListening = "Es wird bereits zugehört.";
constexpr std::string_view kModelMissing =
    "Der Offline-Sprachmodus ist in dieser Version nicht enthalten. Nutze den Mikrofon-Button "
    "oben links — der läuft über die Cloud-Spracherkennung.";
constexpr std::string_view kModelLoad = "Spracherkennungsmodell konnte nicht geladen werden: ";

}  // namespace

std::string describe(const ListeningError& error) {
  using Kind = ListeningError::Kind;
  switch (error.kind) {
    case Kind::already_listening:
      return "the microphone is in use by another turn";
    case Kind::data_folder_unknown:
      return "the data folder is unknown";
    case Kind::model_missing:
      return "no speech recognition model in the data folder";
    case Kind::model_load:
      return "speech recognition model: " + error.detail;
    case Kind::capture:
      return "capture: " + error.detail;
  }
  return error.detail;
}

std::string user_text(const ListeningError& error) {
  using Kind = ListeningError::Kind;
  switch (error.kind) {
    case Kind::already_listening:
      return std::string(kAlreadyListening);
    case Kind::data_folder_unknown:
      return std::string(runtime::kDataFolderUnknown);
    case Kind::model_missing:
      return std::string(kModelMissing);
    case Kind::model_load:
      return std::string(kModelLoad) + error.detail;
    case Kind::capture:
      return error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::voice
