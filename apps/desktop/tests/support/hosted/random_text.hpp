#pragma once
// Random ids and tokens of the stand-in backend. Tokens only have to be unguessable within a
// test run, so a seeded generator per thread serves.

#include <cstddef>
#include <string>

namespace mirevast::testing::hosted {

// Letters and digits.
std::string random_token(std::size_t length);

// A version-4 UUID in its textual form, as the real service gives user ids.
std::string random_uuid();

}  // namespace mirevast::testing::hosted
