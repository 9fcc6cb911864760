#pragma once
// One description drives every record that crosses the command boundary: its members in
// declaration order, each with its JSON name, an optional settings key and a value form. From it
// come the JSON writer and the JSON reader here, and the settings loader and saver of
// db/settings_store.hpp.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_json.hpp"
#include "base/try.hpp"
#include "base/value_forms.hpp"

namespace mirevast::base {

// Value forms. Each says how a member reads a stored text (leaving it alone when the text does
// not fit), how it is written, and how it crosses the command boundary.

struct BoolForm {
  static constexpr bool kOptionalInJson = false;
  void read_stored(bool& member, std::string_view text) const { member = read_bool_text(text); }
  std::string stored(bool member) const { return bool_text(member); }
  Json json(bool member) const { return member; }
  JsonRead<bool> read_json(const Json& value) const { return read_json_bool(value); }
};

// A flag that may be left out (then false) but is never null; crosses the command boundary only.
struct DefaultFalseBoolForm {
  static constexpr bool kOptionalInJson = true;
  void read_stored(bool& member, std::string_view text) const { member = read_bool_text(text); }
  std::string stored(bool member) const { return bool_text(member); }
  Json json(bool member) const { return member; }
  JsonRead<bool> read_json(const Json& value) const { return read_json_bool(value); }
};

// A flag written "1"/"0"; `also_true` is a second text read as true ("true" for the identity's
// setup flag, none for the invoice's small-business flag).
struct DigitFlagForm {
  static constexpr bool kOptionalInJson = false;
  std::string_view also_true;
  void read_stored(bool& member, std::string_view text) const {
    member = text == "1" || (!also_true.empty() && text == also_true);
  }
  std::string stored(bool member) const { return member ? "1" : "0"; }
  Json json(bool member) const { return member; }
  JsonRead<bool> read_json(const Json& value) const { return read_json_bool(value); }
};

struct Int64Form {
  static constexpr bool kOptionalInJson = false;
  void read_stored(std::int64_t& member, std::string_view text) const {
    member = read_int64_text(text).value_or(member);
  }
  std::string stored(std::int64_t member) const { return int64_text(member); }
  Json json(std::int64_t member) const { return member; }
  JsonRead<std::int64_t> read_json(const Json& value) const { return read_json_int64(value); }
};

// A whole number that may be left out (then 0) but is never null; crosses the command boundary
// only.
struct DefaultZeroInt64Form : Int64Form {
  static constexpr bool kOptionalInJson = true;
};

// A whole number or null; crosses the command boundary only (no settings key uses it).
struct OptionalInt64Form {
  static constexpr bool kOptionalInJson = true;
  using Value = std::optional<std::int64_t>;
  void read_stored(Value& member, std::string_view text) const { member = read_int64_text(text); }
  std::string stored(const Value& member) const { return member ? int64_text(*member) : ""; }
  Json json(const Value& member) const { return or_null(member); }
  JsonRead<Value> read_json(const Json& value) const {
    if (value.is_null()) {
      return Value{};
    }
    MIREVAST_TRY(auto number, read_json_int64(value));
    return Value{number};
  }
};

// A text or null; crosses the command boundary only.
struct OptionalTextForm {
  static constexpr bool kOptionalInJson = true;
  using Value = std::optional<std::string>;
  void read_stored(Value& member, std::string_view text) const { member = std::string(text); }
  std::string stored(const Value& member) const { return member.value_or(""); }
  Json json(const Value& member) const { return or_null(member); }
  JsonRead<Value> read_json(const Json& value) const { return read_json_optional_text(value); }
};

struct FloatForm {
  static constexpr bool kOptionalInJson = false;
  void read_stored(float& member, std::string_view text) const {
    member = read_float_text(text).value_or(member);
  }
  std::string stored(float member) const { return float_text(member); }
  Json json(float member) const { return float_json_value(member); }
  JsonRead<float> read_json(const Json& value) const { return read_json_float(value); }
};

struct TextForm {
  static constexpr bool kOptionalInJson = false;
  void read_stored(std::string& member, std::string_view text) const { member = text; }
  std::string stored(const std::string& member) const { return member; }
  Json json(const std::string& member) const { return member; }
  JsonRead<std::string> read_json(const Json& value) const { return read_json_text(value); }
};

// A text from a closed set: a stored text outside it reads as the empty text. The JSON reader
// takes any text; the section's saver decides what to keep.
struct ChoiceForm : TextForm {
  std::span<const std::string_view> allowed;
  void read_stored(std::string& member, std::string_view text) const {
    member = is_allowed(text) ? std::string(text) : std::string();
  }
  bool is_allowed(std::string_view text) const {
    for (std::string_view choice : allowed) {
      if (choice == text) {
        return true;
      }
    }
    return false;
  }
};

// A text the front end must give as one of `names` (any other is refused as an unknown
// variant); a stored text is taken as it is.
struct KnownTextForm : TextForm {
  std::span<const std::string_view> names;
  JsonRead<std::string> read_json(const Json& value) const {
    MIREVAST_TRY(auto index, read_json_variant(value, names));
    return std::string(names[index]);
  }
};

// A device name; none is stored as the empty text, and the empty text reads as none.
struct DeviceForm {
  static constexpr bool kOptionalInJson = true;
  using Value = std::optional<std::string>;
  void read_stored(Value& member, std::string_view text) const {
    member = text.empty() ? Value{} : Value{std::string(text)};
  }
  std::string stored(const Value& member) const { return member.value_or(""); }
  Json json(const Value& member) const { return or_null(member); }
  JsonRead<Value> read_json(const Json& value) const { return read_json_optional_text(value); }
};

// An enumeration whose wire names are listed in declaration order. A stored text that names no
// variant reads as `fallback`; in JSON an unknown name is refused.
template <typename E>
struct EnumForm {
  static constexpr bool kOptionalInJson = false;
  std::span<const std::string_view> names;
  E fallback;
  void read_stored(E& member, std::string_view text) const {
    member = fallback;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == text) {
        member = static_cast<E>(i);
      }
    }
  }
  std::string stored(E member) const { return std::string(name_of(member)); }
  Json json(E member) const { return name_of(member); }
  JsonRead<E> read_json(const Json& value) const {
    MIREVAST_TRY(auto index, read_json_variant(value, names));
    return static_cast<E>(index);
  }
  std::string_view name_of(E member) const { return names[static_cast<std::size_t>(member)]; }
};

// One member of a section. A member without a key is carried in JSON only (a derived flag, or
// one the table does not keep).
template <typename S>
struct Field {
  std::string_view json_name;
  std::string_view key;
  bool optional_in_json = false;
  std::function<void(S&, std::string_view)> read_stored;
  std::function<std::string(const S&)> stored;
  std::function<Json(const S&)> json;
  // The reader's complaint, or none when the member was taken.
  std::function<std::optional<std::string>(S&, const Json&)> read_json;
};

template <typename S>
struct RecordForm {
  std::string_view type_name;  // how the JSON reader names the record ("struct VoiceSettings")
  std::vector<Field<S>> fields;
  // As an array, every position is needed, the optional ones at the end too (null there).
  bool array_needs_every_position = false;
};

template <typename S>
std::expected<S, std::string> parse_record_object(const RecordForm<S>& form, const Json& value);
template <typename S>
Json record_json(const RecordForm<S>& form, const S& record);

// A record inside a record, or null; crosses the command boundary only.
template <typename T>
struct OptionalRecordForm {
  static constexpr bool kOptionalInJson = true;
  using Value = std::optional<T>;
  const RecordForm<T>* form;
  void read_stored(Value&, std::string_view) const {}
  std::string stored(const Value&) const { return {}; }
  Json json(const Value& member) const {
    return member ? record_json(*form, *member) : Json(nullptr);
  }
  JsonRead<Value> read_json(const Json& value) const {
    if (value.is_null()) {
      return Value{};
    }
    auto record = parse_record_object(*form, value);
    if (!record) {
      return std::unexpected(record.error());
    }
    return Value{std::move(*record)};
  }
};

template <typename S, typename T, typename Form>
Field<S> field(std::string_view json_name, std::string_view key, T S::*member, Form form) {
  return Field<S>{
      json_name,
      key,
      Form::kOptionalInJson,
      [member, form](S& record, std::string_view text) { form.read_stored(record.*member, text); },
      [member, form](const S& record) { return form.stored(record.*member); },
      [member, form](const S& record) { return form.json(record.*member); },
      [member, form](S& record, const Json& value) -> std::optional<std::string> {
        auto read = form.read_json(value);
        if (!read) {
          return read.error();
        }
        record.*member = std::move(*read);
        return std::nullopt;
      }};
}

template <typename S, typename T, typename Form>
Field<S> json_only_field(std::string_view json_name, T S::*member, Form form) {
  return field(json_name, std::string_view{}, member, form);
}

template <typename S>
Json record_json(const RecordForm<S>& form, const S& record) {
  Json out = Json::object();
  for (const Field<S>& member : form.fields) {
    out[std::string(member.json_name)] = member.json(record);
  }
  return out;
}

namespace detail {

template <typename S>
std::expected<S, std::string> record_from_object(const RecordForm<S>& form, const Json& object) {
  S record{};
  std::vector<bool> seen(form.fields.size(), false);
  // Members are read in the order they come, so a wrong value shows before a missing one.
  for (const auto& [name, value] : object.items()) {
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
      if (form.fields[i].json_name != name) {
        continue;
      }
      seen[i] = true;
      if (auto problem = form.fields[i].read_json(record, value)) {
        return std::unexpected(std::move(*problem));
      }
    }
  }
  for (std::size_t i = 0; i < form.fields.size(); ++i) {
    if (!seen[i] && !form.fields[i].optional_in_json) {
      return std::unexpected(missing_field(form.fields[i].json_name));
    }
  }
  return record;
}

// Optional members at the end of the form may be left out of the array.
template <typename S>
std::size_t required_length(const RecordForm<S>& form) {
  std::size_t length = form.fields.size();
  if (form.array_needs_every_position) {
    return length;
  }
  while (length > 0 && form.fields[length - 1].optional_in_json) {
    --length;
  }
  return length;
}

template <typename S>
std::expected<S, std::string> record_from_array(const RecordForm<S>& form, const Json& array) {
  S record{};
  const std::size_t count = form.fields.size();
  for (std::size_t i = 0; i < count && i < array.size(); ++i) {
    if (auto problem = form.fields[i].read_json(record, array[i])) {
      return std::unexpected(std::move(*problem));
    }
  }
  if (array.size() < required_length(form)) {
    return std::unexpected(too_few_elements(array.size(), form.type_name, count));
  }
  if (array.size() > count) {
    return std::unexpected(too_many_elements(array.size()));
  }
  return record;
}

}  // namespace detail

// An object member by member, unknown members skipped; anything else is refused.
template <typename S>
std::expected<S, std::string> parse_record_object(const RecordForm<S>& form, const Json& value) {
  if (!value.is_object()) {
    return std::unexpected(not_a_record(value, form.type_name));
  }
  return detail::record_from_object(form, value);
}

// An object member by member (unknown members skipped) or an array positionally.
template <typename S>
std::expected<S, std::string> parse_record(const RecordForm<S>& form, const Json& value) {
  if (value.is_object()) {
    return detail::record_from_object(form, value);
  }
  if (value.is_array()) {
    return detail::record_from_array(form, value);
  }
  return std::unexpected(not_a_record(value, form.type_name));
}

}  // namespace mirevast::base
