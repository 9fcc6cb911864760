#pragma once

#include <cstdint>
#include <string>

namespace mirevast::net {

// "429 Too Many Requests"; the number alone for a status without a standard phrase.
std::string http_status_text(std::uint16_t status);

}  // namespace mirevast::net
