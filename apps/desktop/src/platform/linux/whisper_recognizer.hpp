#pragma once
// Local speech recognition on Linux: whisper.cpp on the user's own model file, run in the speech
// recognizer beside the program (helpers/speech, a Node program on the prebuilt CPU engine of
// npm's @fugood/whisper.node) and asked over its standard input and output
// (platform/recognizer_protocol.hpp). The recognizer loads the model once; every recognition
// reuses it. A recognition that outlives its time limit is abandoned with its recognizer, which
// is ended, so that no work goes on that nobody waits for; the next one starts it again.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>

#include "platform/transcriber.hpp"

namespace mirevast::platform {

struct RecognizerProgram {
  std::filesystem::path node;
  std::filesystem::path script;
};

struct RecognizerLimits {
  // How long the recognizer may take to load the model and say "ready".
  std::chrono::milliseconds ready_wait{std::chrono::seconds(120)};
  // How long one recognition of that many samples may take.
  std::function<std::chrono::milliseconds(std::size_t samples)> answer_wait;
};

// 60 s and five times the audio's length: a slow machine recognises in about real time.
std::chrono::milliseconds recognition_wait(std::size_t samples);

// The threads one recognition uses: the hardware threads this process may run on, at most 8,
// and 4 when that cannot be told.
int recognition_threads();

// Loads the model in a recognizer. Nothing at the path: model_not_found with the path; a
// recognizer that cannot load it: model_load with its text ("Failed to create a new whisper
// context." for a file that is no model).
std::expected<std::shared_ptr<Transcriber>, VoiceError> load_whisper_transcriber(
    const RecognizerProgram& program, const std::filesystem::path& model,
    RecognizerLimits limits = {});

// The recognizer of this build: Node and the script of helpers/speech.
TranscriberLoader whisper_transcriber_loader();

}  // namespace mirevast::platform
