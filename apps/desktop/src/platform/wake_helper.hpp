#pragma once
// The running wake-word helper as the voice system holds it: a program that listens to the
// microphone for the keyword its model files define and reports each detection. Holders share
// it; when the last one lets go, the helper is told to shut down and is ended.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/voice_error.hpp"
#include "platform/wake_protocol.hpp"

namespace mirevast::platform {

class WakeHelper {
 public:
  virtual ~WakeHelper() = default;
  // One command line; a helper that cannot take it is not asked again, nor is anyone told.
  virtual void send(WakeCommand command) = 0;
};

// Called on the helper's reader thread; neither may block. on_ended comes once, when the
// helper's output ends while someone still holds it (it died), never after the last holder
// let go; it carries the last problem the helper reported before, if any.
struct WakeCallbacks {
  std::function<void(const std::string& keyword)> on_wake;
  std::function<void(std::optional<VoiceError> last_problem)> on_ended;
};

// Starts the helper for the model folder and keywords file, on the named microphone (none: the
// default one), and waits for its start-up handshake. The error has the German text; its kind
// is the reason the helper named for not starting (wake_problem), else helper.
using WakeHelperLauncher = std::function<std::expected<std::shared_ptr<WakeHelper>, VoiceError>(
    const std::filesystem::path& model_dir, const std::filesystem::path& keywords,
    const std::optional<std::string>& device, WakeCallbacks callbacks)>;

}  // namespace mirevast::platform
