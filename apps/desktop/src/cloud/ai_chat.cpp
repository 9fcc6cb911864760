#include "cloud/ai_chat.hpp"

#include <fmt/format.h>

#include "base/json_parse.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"

namespace mirevast::cloud {

namespace {

using ErrorKind = CloudChatError::Kind;

CloudChatError malformed(std::string_view why) {
  return CloudChatError{ErrorKind::unexpected_response, fmt::format("malformed response: {}", why)};
}

// A member the body may leave out or set to null; present with another type, the body is
// malformed.
std::expected<std::optional<double>, std::string> optional_number(const Json& object,
                                                                  const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) {
    return std::nullopt;
  }
  if (!found->is_number()) {
    return std::unexpected(fmt::format("`{}` is not a number", name));
  }
  return found->get<double>();
}

std::expected<std::optional<std::string>, std::string> optional_string(const Json& object,
                                                                       const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) {
    return std::nullopt;
  }
  if (!found->is_string()) {
    return std::unexpected(fmt::format("`{}` is not a string", name));
  }
  return found->get<std::string>();
}

std::expected<WireUsage, std::string> read_wire_usage(const Json& value) {
  if (!value.is_object()) {
    return std::unexpected(std::string("`usage` is not an object"));
  }
  WireUsage usage;
  MIREVAST_TRY(usage.usage_percent, optional_number(value, "usagePercent"));
  MIREVAST_TRY(usage.remaining_percent, optional_number(value, "remainingPercent"));
  MIREVAST_TRY(usage.period_start, optional_string(value, "periodStart"));
  MIREVAST_TRY(usage.period_end, optional_string(value, "periodEnd"));
  MIREVAST_TRY(usage.status, optional_string(value, "status"));
  return usage;
}

std::expected<Json, std::string> read_object(std::string_view body) {
  auto parsed = base::parse_json(body);
  if (!parsed) {
    return std::unexpected(base::describe(parsed.error()));
  }
  if (!parsed->is_object()) {
    return std::unexpected(std::string("the body is not an object"));
  }
  return std::move(*parsed);
}

std::expected<BufferedReply, std::string> read_success_body(std::string_view body) {
  MIREVAST_TRY(const Json object, read_object(body));
  const auto reply = object.find("reply");
  if (reply == object.end() || !reply->is_string()) {
    return std::unexpected(std::string("missing string `reply`"));
  }
  const auto usage = object.find("usage");
  if (usage == object.end()) {
    return std::unexpected(std::string("missing `usage`"));
  }
  MIREVAST_TRY(const WireUsage wire, read_wire_usage(*usage));
  return BufferedReply{reply->get<std::string>(), usage_from_wire(wire)};
}

struct ErrorBody {
  std::string error;
  std::optional<WireUsage> usage;
};

std::expected<ErrorBody, std::string> read_error_body(std::string_view body) {
  MIREVAST_TRY(const Json object, read_object(body));
  const auto error = object.find("error");
  if (error == object.end() || !error->is_string()) {
    return std::unexpected(std::string("missing string `error`"));
  }
  ErrorBody read{error->get<std::string>(), std::nullopt};
  if (const auto usage = object.find("usage"); usage != object.end() && !usage->is_null()) {
    MIREVAST_TRY(read.usage, read_wire_usage(*usage));
  }
  return read;
}

CloudChatError quota_error(std::string_view body) {
  auto read = read_error_body(body);
  if (!read) {
    return malformed(read.error());
  }
  if (!read->usage) {
    return CloudChatError{ErrorKind::unexpected_response, "quota_exceeded response missing usage"};
  }
  return CloudChatError{ErrorKind::quota_exceeded, {}, usage_from_wire(*read->usage)};
}

// The service's reason, or the whole body when it sent no error body.
std::string reason_of(std::string_view body) {
  auto read = read_error_body(body);
  return read ? std::move(read->error) : std::string(body);
}

}  // namespace

CloudUsageStatus usage_from_wire(const WireUsage& usage) {
  return CloudUsageStatus{usage.usage_percent.value_or(0), usage.remaining_percent.value_or(0),
                          usage.period_start, usage.period_end, usage.status.value_or("ok")};
}

std::optional<CloudUsageStatus> usage_from_value(const Json& value) {
  if (!value.is_object()) {
    return std::nullopt;
  }
  const auto used = value.find("usagePercent");
  const auto left = value.find("remainingPercent");
  const auto status = value.find("status");
  if (used == value.end() || !used->is_number() || left == value.end() || !left->is_number() ||
      status == value.end() || !status->is_string()) {
    return std::nullopt;
  }
  const auto start = optional_string(value, "periodStart");
  const auto end = optional_string(value, "periodEnd");
  if (!start || !end) {
    return std::nullopt;
  }
  return CloudUsageStatus{used->get<double>(), left->get<double>(), *start, *end,
                          status->get<std::string>()};
}

CloudChatError cut_off_reply(std::string_view why) {
  return CloudChatError{
      .kind = ErrorKind::unreachable, .detail = std::string(why), .detail_shown = true};
}

std::string describe_chat_error(const CloudChatError& error) {
  switch (error.kind) {
    case ErrorKind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case ErrorKind::session_expired:
      return "Bitte melde dich erneut an.";
    case ErrorKind::forbidden:
      log_failure_detail(error.detail);
      return "Zugriff verweigert: Der Cloud-Chat steht diesem Konto nicht zur Verfügung.";
    case ErrorKind::quota_exceeded:
      return "Dein API-Kontingent für diesen Zeitraum ist aufgebraucht.";
    case ErrorKind::unreachable:
      if (error.detail_shown) {
        return fmt::format("Cloud nicht erreichbar: {}", error.detail);
      }
      log_failure_detail(error.detail);
      return std::string(kCloudUnreachableText);
    case ErrorKind::unexpected_response:
      log_failure_detail(error.detail);
      return std::string(kCloudUnexpectedText);
    case ErrorKind::insecure_address:
      return "Die Adresse des Dienstes ist nicht verschlüsselt.";
  }
  return {};
}

Json hosted_chat_request_body(std::string_view model, const Json& messages,
                              const std::optional<Json>& tools,
                              const std::optional<std::string>& run_id) {
  Json body{{"model", model}, {"messages", messages}, {"stream", true}};
  if (tools && tools->is_array() && !tools->empty()) {
    body["tools"] = *tools;
  }
  if (run_id) {
    body["runId"] = *run_id;
  }
  return body;
}

std::expected<BufferedReply, CloudChatError> parse_chat_response(std::uint16_t status,
                                                                 std::string_view body) {
  if (status == 200) {
    auto read = read_success_body(body);
    if (!read) {
      return std::unexpected(malformed(read.error()));
    }
    return std::move(*read);
  }
  if (status == 401) {
    return std::unexpected(CloudChatError{ErrorKind::session_expired});
  }
  if (status == 402) {
    return std::unexpected(quota_error(body));
  }
  if (status == 403) {
    return std::unexpected(CloudChatError{ErrorKind::forbidden, reason_of(body)});
  }
  if (status >= 500 && status <= 599) {
    return std::unexpected(CloudChatError{ErrorKind::unreachable, reason_of(body)});
  }
  return std::unexpected(
      CloudChatError{ErrorKind::unexpected_response, fmt::format("HTTP {}: {}", status, body)});
}

}  // namespace mirevast::cloud
