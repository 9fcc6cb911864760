#include "domains/cloud_account/cloud_address_rule.hpp"

#include "net/http_client.hpp"

namespace mirevast::cloud_account {

bool is_acceptable_cloud_address(std::string_view address) {
  if (!address.starts_with("http://")) {
    return true;
  }
  return net::is_loopback_url(address);
}

}  // namespace mirevast::cloud_account
