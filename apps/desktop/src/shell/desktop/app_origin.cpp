/*
 * Compares the address as text, without parsing it.
 */
#include "shell/desktop/app_origin.hpp"

#include "shell/desktop/app_config.hpp"

namespace mirevast::shell {

bool is_app_origin(std::string_view uri) {
  if (!uri.starts_with(kAppOrigin)) {
    return false;
  }
  std::string_view rest = uri.substr(kAppOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace mirevast::shell
