#pragma once
// One stored front-end error report and its line form in the client error file.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::diagnostics {

struct ClientErrorRecord {
  std::string occurred_at;  // RFC 3339, UTC
  std::optional<std::string> label;
  std::string message;
  std::string stack;
  std::string app_version;

  bool operator==(const ClientErrorRecord&) const = default;
};

// {"occurredAt", "label" (null when none), "message", "stack", "appVersion"}
Json client_error_record_json(const ClientErrorRecord& record);

// One line of the file; none when a required member is missing or not a text, or "label" is
// neither missing, null nor a text. Other members are ignored.
std::optional<ClientErrorRecord> parse_client_error_line(std::string_view line);

}  // namespace mirevast::diagnostics
