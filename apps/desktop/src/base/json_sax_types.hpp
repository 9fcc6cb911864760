#pragma once
// The names of the value types a SAX reader of the command layer's JSON is handed, for the
// readers of base/ that walk a text without the library's own builder.

#include "base/json.hpp"

namespace mirevast::base {

struct JsonSaxTypes {
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;
};

}  // namespace mirevast::base
