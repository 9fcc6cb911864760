#pragma once
// The line protocol of the wake-word helper: one JSON object per line. The helper says
// {"type":"ready"} first, then {"type":"wake_detected","keyword":…} for each detection and
// {"type":"error","message":…} for a problem, with "reason" when the helper knows its kind
// ("no_microphone", "no_audio_service", "audio_device"); the application writes {"type":"pause"},
// {"type":"resume"} and {"type":"shutdown"}. Shared by the application and the helper.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

namespace wake_lines {
struct Ready {};
struct WakeDetected {
  std::string keyword;
};
struct Error {
  std::string message;
  std::string reason = {};  // empty: the helper named none
};
}  // namespace wake_lines

using WakeStdoutEvent =
    std::variant<wake_lines::Ready, wake_lines::WakeDetected, wake_lines::Error>;

enum class WakeCommand { pause, resume, shutdown };

// Members in any order, others ignored. The error is a helper failure that says why the line is
// none of the three: the JSON reader's complaint with its line and column, or the member that is
// missing or wrong.
std::expected<WakeStdoutEvent, VoiceError> parse_wake_event(std::string_view line);
std::string encode_wake_event(const WakeStdoutEvent& event);

// The helper's problem with the detail, its kind by the reason the helper named:
// no_microphone, no_audio_service or audio_device; helper when it named none known here.
VoiceError wake_problem(const wake_lines::Error& error, std::string detail);

// How a line that should have been "ready" reads in an error text: the event with its member
// in double quotes, e.g. Error { message: "no model" }.
std::string render_wake_event(const WakeStdoutEvent& event);

// The line with its line feed.
std::string wake_command_line(WakeCommand command);
// What a helper reads: none for a line that is no command.
std::optional<WakeCommand> parse_wake_command(std::string_view line);

}  // namespace mirevast::platform
