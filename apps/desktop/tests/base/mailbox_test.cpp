// One mailbox per field: the forms taken and the lists, separators and lengths refused.

#include "base/mailbox.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::base {
namespace {

// Checks which header fields is_single_mailbox accepts as exactly one address, with or without a
// display name.
TEST(Mailbox, TakesOneAddressAndRefusesEveryOtherField) {
  // Blanks around the address are accepted. The longest one here has 64 + 1 + 189 = 254
  // characters.
  for (const std::string& taken :
       std::vector<std::string>{"a@b.de", "Mirevast <post@mirevast.de>", " a@b.de ",
                                std::string(64, 'a') + "@" + std::string(189, 'b')}) {
    EXPECT_TRUE(is_single_mailbox(taken)) << taken;
  }
  // Line breaks are refused because they could start another header line. The last address is one
  // character longer than the longest accepted, at 255.
  for (const std::string& refused : std::vector<std::string>{
           std::string(), std::string("   "), std::string("a@b.de, c@d.de"),
           std::string("a@b.de;c@d.de"), std::string("a@b@c.de"), std::string("a b@c.de"),
           std::string("@b.de"), std::string("a@"), std::string("Name <a@b.de> <c@d.de>"),
           std::string("a@b.de\r\nBcc: c@d.de"), std::string("a@b.de\u2028"),
           std::string("a\xc2\x85@b.de"), std::string("a\xff@b.de"), std::string("x@y <a@b.de>"),
           std::string(64, 'a') + "@" + std::string(190, 'b')}) {
    EXPECT_FALSE(is_single_mailbox(refused)) << refused.substr(0, 40);
  }
}

}  // namespace
}  // namespace mirevast::base
