#pragma once
// The textual form of a UUID: 8-4-4-4-12 hexadecimal digits. Ids that become part of a file
// name or a query are taken only in this form.

#include <string_view>

namespace mirevast::base {

bool is_uuid(std::string_view text);

}  // namespace mirevast::base
