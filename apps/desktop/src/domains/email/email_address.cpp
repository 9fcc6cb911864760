#include "domains/email/email_address.hpp"

namespace mirevast::email {

bool is_header_safe_address(std::string_view address) {
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto byte = static_cast<unsigned char>(address[i]);
    if (byte < 0x20 || byte == 0x7F) {
      return false;
    }
    // U+0080 to U+009F are written C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < address.size()) {
      const auto next = static_cast<unsigned char>(address[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace mirevast::email
