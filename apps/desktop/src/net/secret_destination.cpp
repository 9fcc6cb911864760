#include "net/secret_destination.hpp"

#include "net/http_client.hpp"

namespace mirevast::net {

bool may_carry_secret(std::string_view url) {
  if (url.starts_with("https://")) {
    return true;
  }
  return url.starts_with("http://") && is_loopback_url(url);
}

}  // namespace mirevast::net
