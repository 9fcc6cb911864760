#include "shell/application_id.hpp"

#include <cctype>

#include "runtime/identity.hpp"

namespace mirevast::shell {

std::string application_id(std::optional<std::string_view> credential_scope_value) {
  std::string id(runtime::kAppIdentifier);
  if (!credential_scope_value || credential_scope_value->empty()) {
    return id;
  }
  id += ".scope_";
  for (char c : *credential_scope_value) {
    id += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return id;
}

}  // namespace mirevast::shell
