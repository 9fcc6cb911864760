#pragma once
// The wake-word helper program "mirevast-wake-helper" beside the program: started with the
// model folder, the keywords file and, when one is named, "--device" and the microphone as
// argument elements; then read line by line on a thread of its own, which hands every
// detection on and logs what the helper reports as a problem.

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

#include "platform/wake_helper.hpp"

namespace mirevast::platform {

// How long the helper may take to load its model and say "ready".
inline constexpr std::chrono::seconds kWakeReadyWait{30};
// How long a helper told to shut down may take to end by itself before it is killed.
inline constexpr int kWakeShutdownGraceMs = 300;

// The folder of the running program joined with "mirevast-wake-helper"; the error is
// "Konnte eigenen Programmpfad nicht bestimmen.".
std::expected<std::filesystem::path, VoiceError> wake_helper_path();

std::expected<std::shared_ptr<WakeHelper>, VoiceError> spawn_wake_helper(
    const std::filesystem::path& helper, const std::filesystem::path& model_dir,
    const std::filesystem::path& keywords, const std::optional<std::string>& device,
    WakeCallbacks callbacks);

// spawn_wake_helper with the helper beside the running program.
WakeHelperLauncher wake_helper_beside_program();

}  // namespace mirevast::platform
