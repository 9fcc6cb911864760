#pragma once
// Where a request that carries a stored key or token may go: https anywhere, plain http only to
// this machine, where nothing crosses a network. Checked before such a request is sent, so that
// a base address from configuration can never carry a secret in the clear.

#include <string_view>

namespace mirevast::net {

bool may_carry_secret(std::string_view url);

}  // namespace mirevast::net
