#pragma once
// What the stand-in's database functions share: the refusal body the real service sends, the
// check that a call names exactly a function's text arguments, and the membership test of the
// organisation a call names.

#include <initializer_list>
#include <string>
#include <string_view>

#include "support/hosted/hosted_call.hpp"

namespace mirevast::testing::hosted {

// {"code", "message"} with the status.
HostedReply rpc_refusal(int status, std::string_view code, std::string_view message);

// 404 "PGRST202", as for a function the service does not know under these arguments.
HostedReply unknown_function(std::string_view name);

// Exactly these keys, each a text.
bool takes_text_arguments(const Json& body, std::initializer_list<std::string_view> names);

bool is_member_of(const HostedCall& call, std::string_view organization);

}  // namespace mirevast::testing::hosted
