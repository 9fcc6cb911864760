/*
 * Sorts an HTTP answer from the hosted memory service into one error kind and puts each kind into
 * German words. classify_cloud_error takes a message and a code from the body, then tests the
 * status first and the code only for what is left. describe later turns the result into text, in
 * which only a forbidden or rejected error shows the service's own message.
 */
#include "domains/memory/cloud/cloud_memory_error.hpp"

#include <optional>

#include "base/json.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_rows.hpp"
#include "net/body_limits.hpp"

namespace mirevast::memory {

namespace {

std::optional<std::string> text_member(const Json& object, const char* name) {
  // These checks must come first: the const operator[] may not be given a missing key, and get
  // would throw on a value that is not a string.
  if (!object.is_object() || !object.contains(name) || !object[name].is_string()) {
    return std::nullopt;
  }
  return object[name].get<std::string>();
}

}  // namespace

std::string describe(const CloudMemoryError& error) {
  using CloudErrorKind = CloudMemoryError::Kind;
  switch (error.kind) {
    case CloudErrorKind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case CloudErrorKind::session_expired:
      return "Bitte melde dich erneut an.";
    case CloudErrorKind::forbidden:
      return error.detail.empty() ? "Zugriff verweigert." : "Zugriff verweigert: " + error.detail;
    case CloudErrorKind::rejected:
      return error.detail.empty() ? "Vom Cloud-Dienst abgelehnt."
                                  : "Vom Cloud-Dienst abgelehnt: " + error.detail;
    case CloudErrorKind::not_deployed:
      return "Diese Aktion ist auf dem Server noch nicht eingerichtet. Es wurde nichts geändert.";
    case CloudErrorKind::unreachable:
      return std::string(cloud::kCloudUnreachableText);
    case CloudErrorKind::unexpected:
      return std::string(cloud::kCloudUnexpectedText);
    case CloudErrorKind::answer_too_large:
      return std::string(net::kAnswerTooLargeText);
  }
  return {};
}

CloudMemoryError classify_cloud_error(int status, std::string_view body) {
  using CloudErrorKind = CloudMemoryError::Kind;
  const auto parsed = cloud::read_answer_json(body);
  // A body that cannot be read as JSON becomes null here, so message and code stay empty and the
  // status alone decides.
  const Json object = parsed ? *parsed : Json();
  // The service's own message is shown; its body as such never is.
  const std::string message =
      text_member(object, "error").value_or(text_member(object, "message").value_or(""));
  const std::string code = text_member(object, "code").value_or("");
  if (status == 401) {
    return {CloudErrorKind::session_expired, {}};
  }
  if (status == 403) {
    return {CloudErrorKind::forbidden, message};
  }
  if (status >= 500 && status <= 599) {
    return {CloudErrorKind::unreachable, message};
  }
  // The code counts only for 4xx answers not yet settled: a 403 carrying P0001 is already
  // forbidden, while a 400 carrying it is rejected.
  if (status >= 400 && status <= 499 && code == "PGRST202") {
    return {CloudErrorKind::not_deployed, {}};
  }
  if (status >= 400 && status <= 499 && (code == "23514" || code == "P0001")) {
    return {CloudErrorKind::rejected, message};
  }
  return {CloudErrorKind::unexpected, message};
}

}  // namespace mirevast::memory
