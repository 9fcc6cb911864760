/*
 * Turns an error report into a JSON object and reads one back from a line of text. The two
 * functions must agree on the key names, or reports already written would no longer parse.
 */
#include "domains/diagnostics/client_error_record.hpp"

#include "base/json_parse.hpp"

namespace mirevast::diagnostics {

namespace {

// A missing member and one of another type both give none, so the caller needs a single test.
std::optional<std::string> text_member(const Json& object, std::string_view name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) {
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace

Json client_error_record_json(const ClientErrorRecord& record) {
  Json out = Json::object();
  out["occurredAt"] = record.occurred_at;
  out["label"] = or_null(record.label);
  out["message"] = record.message;
  out["stack"] = record.stack;
  out["appVersion"] = record.app_version;
  return out;
}

std::optional<ClientErrorRecord> parse_client_error_line(std::string_view line) {
  auto parsed = base::parse_json(line);
  if (!parsed || !parsed->is_object()) {
    return std::nullopt;
  }
  const Json& object = *parsed;
  auto occurred_at = text_member(object, "occurredAt");
  auto message = text_member(object, "message");
  auto stack = text_member(object, "stack");
  auto app_version = text_member(object, "appVersion");
  // Only absence counts: an empty stack is accepted, while a stack given as the number 5 rejects
  // the whole line.
  if (!occurred_at || !message || !stack || !app_version) {
    return std::nullopt;
  }
  std::optional<std::string> label;
  // The label is read apart from the others because null, which is written when there is none,
  // must be accepted.
  if (auto it = object.find("label"); it != object.end() && !it->is_null()) {
    if (!it->is_string()) {
      return std::nullopt;
    }
    label = it->get<std::string>();
  }
  return ClientErrorRecord{std::move(*occurred_at), std::move(label), std::move(*message),
                           std::move(*stack), std::move(*app_version)};
}

}  // namespace mirevast::diagnostics
