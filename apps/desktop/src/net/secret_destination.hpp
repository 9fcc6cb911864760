#pragma once
// Where a request that carries a stored key or token may go: https anywhere, plain http only to
// this machine, where nothing crosses a network. The client checks it for every request that
// holds one (HttpRequest::holds_secret), on every leg, so that a base address from
// configuration can never carry a secret in the clear; settings that will carry one are checked
// against it when they are saved. The one rule of the program.

#include <string_view>

namespace mirevast::net {

bool may_carry_secret(std::string_view url);

}  // namespace mirevast::net
