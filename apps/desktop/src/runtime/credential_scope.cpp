/*
 * Builds the credential scope once per process and ends the process if it cannot.
 * credential_scope() fills a function-local static through resolve_or_stop(), which reads the
 * variable and hands it to resolve_credential_scope(); a set value then passes through
 * validate_scope_suffix(). Refusals travel back as plain reason texts, and resolve_or_stop() alone
 * turns one into a log entry, a line on stderr and exit status 1.
 */
#include "runtime/credential_scope.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::runtime {

namespace {

bool is_ascii_alnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_scope_char(char c) {
  return is_ascii_alnum(c) || c == '-' || c == '_';
}

// The value as an optional text's debug form: Some("…") with quotes and backslashes escaped.
std::string debug_form(std::string_view value) {
  std::string out = "Some(\"";
  for (char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  out += "\")";
  return out;
}

// The view points into the environment's own storage, so it must be used before the variable
// changes. A variable set to nothing gives an empty view, not none.
std::optional<std::string_view> scope_variable() {
  const char* value = std::getenv(std::string(kCredentialScopeVariable).c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string_view(value);
}

std::string resolve_or_stop() {
  auto value = scope_variable();
  auto scope = resolve_credential_scope(kAppIdentifier, value);
  if (scope) {
    return std::move(*scope);
  }
  // The value is present here: without one, resolution returns the identifier and cannot fail.
  std::string message = scope_refusal_message(*value, scope.error());
  logging::error("mirevast::runtime::credential_scope", "credential scope refused",
                 {{"error", message}});
  std::fprintf(stderr, "%s\n", message.c_str());
  // std::_Exit need not flush stdio buffers, so the message is pushed out first.
  std::fflush(stderr);
  // No unwinding: other threads may be using the store at this moment.
  std::_Exit(1);
}

}  // namespace

std::expected<std::string, std::string> validate_scope_suffix(std::string_view value) {
  std::string_view trimmed = base::trim_white_space(value);
  if (trimmed.empty()) {
    return std::unexpected("it is empty or only whitespace");
  }
  // size() counts bytes, not letters: 64 pass, 65 are refused.
  if (trimmed.size() > kLongestScopeSuffix) {
    return std::unexpected(
        fmt::format("it is {} characters; the limit is {}", trimmed.size(), kLongestScopeSuffix));
  }
  if (!std::all_of(trimmed.begin(), trimmed.end(), is_scope_char)) {
    return std::unexpected("only ASCII letters, digits, '-' and '_' are allowed");
  }
  // front() is valid since empty text has already returned. "-dev" stops here, while "dev-"
  // passes.
  if (!is_ascii_alnum(trimmed.front())) {
    return std::unexpected("it must start with a letter or a digit");
  }
  return std::string(trimmed);
}

std::expected<std::string, std::string> resolve_credential_scope(
    std::string_view identifier, std::optional<std::string_view> value) {
  // Only an unset variable takes the plain identifier; one set to blanks goes on to validation and
  // is refused.
  if (!value) {
    return std::string(identifier);
  }
  MIREVAST_TRY(auto suffix, validate_scope_suffix(*value));
  // With com.kelmaro.app and " demo-1 " this gives com.kelmaro.app.demo-1.
  return fmt::format("{}.{}", identifier, suffix);
}

std::string scope_refusal_message(std::string_view value, std::string_view reason) {
  return fmt::format(
      "{} is set to {}, which cannot be used as a credential namespace: {}. Refusing to start. "
      "Falling back to the default namespace would write into the customer's own credential "
      "store, which is the damage this setting exists to prevent.",
      kCredentialScopeVariable, debug_form(value), reason);
}

const std::string& credential_scope() {
  // Threads that call at the same time wait for the first one's initialisation, so the variable is
  // read once.
  static const std::string scope = resolve_or_stop();
  return scope;
}

}  // namespace mirevast::runtime
