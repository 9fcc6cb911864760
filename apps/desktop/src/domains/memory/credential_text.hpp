#pragma once
// Whether a text looks like it carries a secret: an access key, a token, a key block, a
// password assignment, or a long run of letters and digits such as a generated key. What
// looks like one is never kept as something the assistant learned about the owner, since
// every model would be sent it.

#include <string_view>

namespace mirevast::memory {

bool looks_like_credential(std::string_view text);

}  // namespace mirevast::memory
