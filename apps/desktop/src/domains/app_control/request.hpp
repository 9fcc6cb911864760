#pragma once
// One thing the assistant is to do on the device with one released program, and what a
// successful action reports. A request's variant index names its action, the capability it
// needs and its risk.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "domains/app_control/app_capability.hpp"
#include "domains/audit/audit_log.hpp"

namespace mirevast::app_control {

struct Launch {};
struct Focus {};
struct OpenPath {
  std::string target;  // a path, folder or web address
};
struct TypeText {
  std::string text;
};
struct SendKeys {
  std::string combination;  // canonical key names joined by "+"
};
struct Click {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool right_button = false;
};
struct WriteFile {
  std::string path;
  std::string contents;
  bool overwrite = false;
};
struct MoveFile {
  std::string from;
  std::string to;
};
struct DeleteFile {
  std::string path;
};
struct WebSearch {
  std::string query;
};
// The shell's command text travels beside the request, on the shell's own path.
struct RunShell {};

using Request = std::variant<Launch, Focus, OpenPath, TypeText, SendKeys, Click, WriteFile,
                             MoveFile, DeleteFile, WebSearch, RunShell>;

// The name the request is audited under, the same as its front-end command.
std::string_view action_name(const Request& request);
AppCapability required_capability(const Request& request);
audit::RiskLevel request_risk(const Request& request);

// Whether typed text was read back from the field it went into.
enum class Readback { not_arrived, confirmed, not_readable };

struct ActionReport {
  std::string detail;  // the action's own short account; the success audit's detail
  bool window_seen = false;
  bool target_confirmed = false;
  Readback readback = Readback::not_readable;
  bool opened_path = false;
};

}  // namespace mirevast::app_control
