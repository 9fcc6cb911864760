#pragma once
// Value forms for real numbers that cross the command boundary only (no settings key holds
// one): a confidence, a voice speed. Any JSON number reads; an optional one also reads null.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/record_json.hpp"
#include "base/try.hpp"

namespace mirevast::base {

struct RealForm {
  static constexpr bool kOptionalInJson = false;
  void read_stored(double&, std::string_view) const {}
  std::string stored(double) const { return {}; }
  Json json(double member) const { return member; }
  JsonRead<double> read_json(const Json& value) const { return read_json_double(value); }
};

struct OptionalRealForm {
  static constexpr bool kOptionalInJson = true;
  using Value = std::optional<double>;
  void read_stored(Value&, std::string_view) const {}
  std::string stored(const Value&) const { return {}; }
  Json json(const Value& member) const { return or_null(member); }
  JsonRead<Value> read_json(const Json& value) const {
    if (value.is_null()) {
      return Value{};
    }
    MIREVAST_TRY(auto number, read_json_double(value));
    return Value{number};
  }
};

}  // namespace mirevast::base
