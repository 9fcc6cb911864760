#pragma once
// Whether an address may go into a message at all. The services put it into mail headers, where
// a line break or another control character would add headers of the sender's choosing, so such
// an address is refused before anything is sent; its form is the service's to judge.

#include <string_view>

namespace mirevast::email {

// No C0 control character, no DEL and no C1 control character (U+0080 to U+009F).
bool is_header_safe_address(std::string_view address);

}  // namespace mirevast::email
