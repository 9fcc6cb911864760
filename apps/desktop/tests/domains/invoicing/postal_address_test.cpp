// The address block of a party: the place line is added only where the typed text lacks it.

#include "domains/invoicing/postal_address.hpp"

#include <gtest/gtest.h>

namespace mirevast::invoicing {
namespace {

TEST(PostalAddress, AddsThePlaceLineOnlyWhereTheAddressLacksIt) {
  struct Case {
    const char* address;
    const char* postal_code;
    const char* city;
    const char* expected;
  };
  const Case cases[] = {
      {"Lindenstraße 4", "50667", "Köln", "Lindenstraße 4\n50667 Köln"},
      {"Lindenstraße 4\n50667 Köln", "50667", "Köln", "Lindenstraße 4\n50667 Köln"},
      {"Lindenstraße 4\n", " 50667 ", "Köln\t", "Lindenstraße 4\n50667 Köln"},
      {"Lindenstraße 4", "", "", "Lindenstraße 4"},
      {"Lindenstraße 4", "", "Köln", "Lindenstraße 4\nKöln"},
      {"Lindenstraße 4", "50667", "", "Lindenstraße 4\n50667"},
      {"Lindenstraße 4\nKöln", "50667", "Köln", "Lindenstraße 4\nKöln\n50667 Köln"},
      {"", "50667", "Köln", "50667 Köln"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(address_with_place(c.address, c.postal_code, c.city), c.expected) << c.address;
  }
}

}  // namespace
}  // namespace mirevast::invoicing
