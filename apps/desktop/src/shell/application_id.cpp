/*
 * Builds the program's identifier from the fixed base name plus an optional scope and profile, in
 * that order.
 */
#include "shell/application_id.hpp"

#include <cctype>

#include "runtime/identity.hpp"

namespace mirevast::shell {

namespace {

// A bus name's element holds only letters, digits and underscores.
void append_element(std::string& id, std::string_view lead, std::string_view value) {
  id += lead;
  for (char c : value) {
    // The cast is needed because isalnum is undefined for negative char values. Replacement goes
    // byte by byte: a scope of "dev-1" adds ".scope_dev_1".
    id += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
}

}  // namespace

std::string application_id(std::optional<std::string_view> credential_scope_value,
                           const std::optional<std::string>& profile) {
  std::string id(runtime::kAppIdentifier);
  if (credential_scope_value && !credential_scope_value->empty()) {
    append_element(id, ".scope_", *credential_scope_value);
  }
  if (profile && !profile->empty()) {
    append_element(id, ".profile_", *profile);
  }
  return id;
}

}  // namespace mirevast::shell
