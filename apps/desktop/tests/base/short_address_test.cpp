// Feed addresses as they may be shown: the host and the end of the last path segment only.

#include "base/short_address.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::base {
namespace {

TEST(ShortAddress, KeepsTheHostAndTheEndOfTheLastSegment) {
  const std::string token(34, 'a');
  struct Case {
    std::string address;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{
           {"https://calendar.google.com/calendar/ical/x/private-" + token + "zy1234/basic.ics",
            "calendar.google.com/…/…ic.ics"},
           {"https://host.example/feeds/" + token + "abcdef", "host.example/…/…abcdef"},
           {"https://host.example:8443/a/b/", "host.example:8443/…/b"},
           {"https://host.example", "host.example/…/"},
           {"https://host.example/cal.ics?token=geheim", "host.example/…/cal.ics"},
           {"https://user:pw@host.example/x", "host.example/…/x"},
           {"kein Link", "kein Link"},
           {std::string(41, 'x'), std::string(32, 'x') + "…"},
       }) {
    EXPECT_EQ(shortened_address(c.address), c.shown) << c.address;
  }
}

}  // namespace
}  // namespace mirevast::base
