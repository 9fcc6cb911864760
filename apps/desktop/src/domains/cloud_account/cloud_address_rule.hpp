#pragma once
// Which hosted addresses the program sends its tokens to: https anywhere, plain http only to
// this machine, where nothing crosses a network. An empty address stays allowed: it leaves the
// cloud not configured.

#include <string_view>

namespace mirevast::cloud_account {

bool is_acceptable_cloud_address(std::string_view address);

}  // namespace mirevast::cloud_account
