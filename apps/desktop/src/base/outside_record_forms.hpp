#pragma once
// Value forms for records that a peer sends (a relay's answers, the alert a chart script
// writes), on top of the record forms: unsigned whole numbers within a range, any JSON value as
// it came, and records inside records, alone or in a list. Like every record form, an object
// or a full positional array reads; they cross no settings key.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"

namespace mirevast::base {

namespace detail {

// A JSON integer from 0 to `most`: no fraction, no exponent, no sign; `expected` names it.
inline JsonRead<std::uint64_t> read_json_unsigned(const Json& value, std::uint64_t most,
                                                  std::string_view expected) {
  if (value.is_number_unsigned()) {
    const auto whole = value.get<std::uint64_t>();
    if (whole > most) {
      return std::unexpected(invalid_value_description(value, expected));
    }
    return whole;
  }
  if (value.is_number_integer()) {
    return std::unexpected(invalid_value_description(value, expected));
  }
  return std::unexpected(invalid_type_description(value, expected));
}

// What a form keeps of no settings row.
struct NoStoredForm {
  template <typename T>
  void read_stored(T&, std::string_view) const {}
  template <typename T>
  std::string stored(const T&) const {
    return {};
  }
};

}  // namespace detail

// A required whole number from 0 to `most`.
struct UnsignedForm : detail::NoStoredForm {
  static constexpr bool kOptionalInJson = false;
  std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  std::string_view expected = "u64";
  Json json(std::uint64_t member) const { return member; }
  JsonRead<std::uint64_t> read_json(const Json& value) const {
    return detail::read_json_unsigned(value, most, expected);
  }
};

// A whole number from 0 to `most` that may be left out (then 0); null is refused.
struct CountForm : UnsignedForm {
  static constexpr bool kOptionalInJson = true;
};

// A whole number from 0 to `most`, or null or left out for none.
struct OptionalUnsignedForm : detail::NoStoredForm {
  static constexpr bool kOptionalInJson = true;
  using Value = std::optional<std::uint64_t>;
  std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  std::string_view expected = "u64";
  Json json(const Value& member) const { return or_null(member); }
  JsonRead<Value> read_json(const Json& value) const {
    if (value.is_null()) {
      return Value{};
    }
    MIREVAST_TRY(auto whole, detail::read_json_unsigned(value, most, expected));
    return Value{whole};
  }
};

// Any value, null included, taken as it came.
struct AnyJsonForm : detail::NoStoredForm {
  static constexpr bool kOptionalInJson = false;
  Json json(const Json& member) const { return member; }
  JsonRead<Json> read_json(const Json& value) const { return value; }
};

// A record inside a record; null is refused.
template <typename T>
struct RecordValueForm : detail::NoStoredForm {
  static constexpr bool kOptionalInJson = false;
  const RecordForm<T>* form;
  Json json(const T& member) const { return record_json(*form, member); }
  JsonRead<T> read_json(const Json& value) const { return parse_record(*form, value); }
};

// A record inside a record, or null or left out for none.
template <typename T>
struct OptionalRecordValueForm : detail::NoStoredForm {
  static constexpr bool kOptionalInJson = true;
  using Value = std::optional<T>;
  const RecordForm<T>* form;
  Json json(const Value& member) const {
    return member ? record_json(*form, *member) : Json(nullptr);
  }
  JsonRead<Value> read_json(const Json& value) const {
    if (value.is_null()) {
      return Value{};
    }
    MIREVAST_TRY(auto record, parse_record(*form, value));
    return Value{std::move(record)};
  }
};

// An array of records that may be left out (then empty); null is refused, and so is the whole
// list when one of its records does not read.
template <typename T>
struct RecordListForm : detail::NoStoredForm {
  static constexpr bool kOptionalInJson = true;
  using Value = std::vector<T>;
  const RecordForm<T>* form;
  Json json(const Value& member) const {
    Json list = Json::array();
    for (const T& record : member) {
      list.push_back(record_json(*form, record));
    }
    return list;
  }
  JsonRead<Value> read_json(const Json& value) const {
    if (!value.is_array()) {
      return std::unexpected(invalid_type_description(value, "a sequence"));
    }
    Value records;
    records.reserve(value.size());
    for (const Json& element : value) {
      MIREVAST_TRY(auto record, parse_record(*form, element));
      records.push_back(std::move(record));
    }
    return records;
  }
};

}  // namespace mirevast::base
