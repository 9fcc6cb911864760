#pragma once
// One e-mail address as a field that goes into mail headers or to a service that sends mail:
// exactly one mailbox, "name@domain" or "Name <name@domain>". A list (commas, semicolons, a
// second "@"), an empty field, a control character or line separator, and a field longer than an
// address may be (254 characters) are refused, so that no field ever reaches a second recipient
// or a header of the sender's choosing. Whether the domain exists is the mail service's to judge.

#include <cstddef>
#include <string_view>

namespace mirevast::base {

inline constexpr std::size_t kLongestMailbox = 254;

bool is_single_mailbox(std::string_view field);

}  // namespace mirevast::base
