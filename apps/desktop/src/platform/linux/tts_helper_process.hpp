#pragma once
// The local speech engine: the speech-synthesis helper program, started once per voice with the
// voice's model and configuration and then asked over its standard input and output
// (platform/tts_protocol.hpp). One reader thread routes the answers to the waiting requests by
// id; another writes what the helper says on its standard error to the debug log, so that pipe
// never fills. Every wait has a deadline: a helper that hangs fails the request, not the caller.

#include <chrono>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>

#include "platform/speech_engine.hpp"

namespace mirevast::platform {

// How long the helper may take to load its voice and say "ready".
inline constexpr std::chrono::seconds kTtsReadyWait{15};

// How long one request may wait for its answer: 15 s and 0.1 s per character.
std::chrono::milliseconds tts_answer_wait(std::string_view text);

// Starts the helper program at `helper` with the two paths as its arguments and waits for its
// "ready". The engine kills the helper when its last holder lets it go.
std::expected<std::shared_ptr<SpeechEngine>, VoiceError> spawn_tts_helper(
    const std::filesystem::path& helper, const std::filesystem::path& model,
    const std::filesystem::path& config);

// The helper beside the running program: "mirevast-tts-helper" in its folder.
SpeechEngineLauncher tts_helper_beside_program();

}  // namespace mirevast::platform
