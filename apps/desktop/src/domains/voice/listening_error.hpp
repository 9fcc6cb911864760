#pragma once
// Why a listening turn or a microphone test could not begin. Its user text is also what the
// turn sends on its channel before it fails, so the page shows the same words either way.

#include <string>

namespace mirevast::voice {

struct ListeningError {
  enum class Kind {
    already_listening,    // another turn or test holds the microphone
    data_folder_unknown,  // no data folder, so no model path
    model_missing,        // no recognition model in the data folder
    model_load,           // detail: the engine's English text
    capture,              // detail: the capture's text for the user
  };
  Kind kind;
  std::string detail;
};

std::string describe(const ListeningError& error);

// The German text for the user; the capture's text is already one.
std::string user_text(const ListeningError& error);

}  // namespace mirevast::voice
