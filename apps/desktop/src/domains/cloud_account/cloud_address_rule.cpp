#include "domains/cloud_account/cloud_address_rule.hpp"

#include "net/secret_destination.hpp"

namespace mirevast::cloud_account {

bool is_acceptable_cloud_address(std::string_view address) {
  return !address.starts_with("http://") || net::may_carry_secret(address);
}

}  // namespace mirevast::cloud_account
