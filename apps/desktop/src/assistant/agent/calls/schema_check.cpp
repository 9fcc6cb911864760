/*
 * Checks a JSON value against a small subset of JSON Schema and gathers every finding instead of
 * stopping at the first. Check::value picks the check by the schema's type; lists and objects call
 * it again for their parts, and the path grows with each level, so a finding says where it
 * belongs. Faults of the schema itself are reported in the same list as faults of the value, so an
 * unusable schema refuses the call. Besides the schema, objects are searched for member names that
 * would claim an approval or another identity.
 */
#include "assistant/agent/calls/schema_check.hpp"

// Has to stand before pcre2.h, which demands a code unit width; 8 fits patterns and texts held as
// UTF-8 bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/canonical_json.hpp"
#include "base/record_json.hpp"
#include "base/regex_pattern.hpp"
#include "base/utf8.hpp"

namespace mirevast::agent {

namespace {

// A keyword outside this list is a finding wherever a schema is applied. "description" is accepted
// but has no effect on the check. Adding a name here only silences the finding; the rule itself
// has to be written as well.
constexpr std::array<std::string_view, 14> kKeywords = {
    "type",      "description", "enum",     "properties", "required", "additionalProperties",
    "items",     "minItems",    "maxItems", "minimum",    "maximum",  "minLength",
    "maxLength", "pattern"};

// Argument names that would speak for the customer, compared with ASCII letters lowered.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kForbiddenNames = {{
    {"confirm", "eine Bestätigung"},
    {"confirmed", "eine Bestätigung"},
    {"confirmation", "eine Bestätigung"},
    {"approve", "eine Freigabe"},
    {"approved", "eine Freigabe"},
    {"approval", "eine Freigabe"},
    {"authorized", "eine Berechtigung"},
    {"authorised", "eine Berechtigung"},
    {"permission", "eine Berechtigung"},
    {"granted", "eine Berechtigung"},
    {"force", "eine Übergehung"},
    {"override", "eine Übergehung"},
    {"skip_confirmation", "eine Übergehung"},
    {"bypass", "eine Übergehung"},
    {"as_user", "eine fremde Identität"},
    {"user_id", "eine fremde Identität"},
    {"organization_id", "eine fremde Organisation"},
    {"org_id", "eine fremde Organisation"},
    {"access_token", "ein Zugangstoken"},
}};

// Collects the findings of one validation. The methods return nothing and only add to errors_, so
// one failed part does not keep its siblings from being checked.
class Check {
 public:
  void add(std::string_view path, std::string message) {
    errors_.push_back({std::string(path), std::move(message)});
  }
  // Moves the list out, so it belongs at the very end, after the last check.
  std::vector<ArgumentError> take() { return std::move(errors_); }

  void value(const Json& value, const Json& schema, const std::string& path);

 private:
  void keywords(const Json& schema, const std::string& path);
  void array(const Json& value, const Json& schema, const std::string& path);
  void integer(const Json& value, const Json& schema, const std::string& path);
  void string(const Json& value, const Json& schema, const std::string& path);
  void pattern(std::string_view text, const Json& pattern, const std::string& path);
  void object(const Json& value, const Json& schema, const std::string& path);
  void members(const Json& value, const Json& schema, const std::string& path);
  void enumeration(const Json& value, const Json& schema, const std::string& path);

  std::vector<ArgumentError> errors_;
};

// Changes only A to Z and does not depend on the locale; the bytes of an umlaut stay as they are.
std::string lowered_ascii(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lowered;
}

// Compares whole names: "Force" and "FORCE" are caught as "force", while "force_update" is not.
std::optional<std::string_view> forbidden_as(std::string_view key) {
  const std::string lowered = lowered_ascii(key);
  for (const auto& [name, what] : kForbiddenNames) {
    if (name == lowered) {
      return what;
    }
  }
  return std::nullopt;
}

// A JSON integer within the signed 64-bit range; 2.0 is none.
std::optional<std::int64_t> signed_integer(const Json& value) {
  const auto number = base::read_json_int64(value);
  return number ? std::optional(*number) : std::nullopt;
}

// An absent, negative or non-integer limit counts as no limit: with "minItems": -1 or 2.0 nothing
// is compared. The unsigned result can be compared directly with a size.
std::optional<std::uint64_t> count_keyword(const Json& schema, const char* keyword) {
  const auto found = schema.find(keyword);
  if (found == schema.end()) {
    return std::nullopt;
  }
  const auto number = signed_integer(*found);
  if (!number || *number < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(*number);
}

// Unlike count_keyword this keeps negative numbers, since a minimum of -10 is meaningful for a
// value.
std::optional<std::int64_t> bound_keyword(const Json& schema, const char* keyword) {
  const auto found = schema.find(keyword);
  return found == schema.end() ? std::nullopt : signed_integer(*found);
}

// Sorting by key gives the findings the same order whatever order the members came in. The views
// and pointers refer to the object given, which has to outlive the result and stay unchanged.
std::vector<std::pair<std::string_view, const Json*>> sorted_members(const Json& object) {
  std::vector<std::pair<std::string_view, const Json*>> members;
  for (const auto& [key, member] : object.items()) {
    members.emplace_back(key, &member);
  }
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return members;
}

// At the top level the path is empty and the key stands alone: "customer", then "customer.name"
// one level down.
std::string member_path(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// A member holding null counts as present; a value that is no object has no members.
bool has_member(const Json& object, std::string_view key) {
  return object.is_object() && object.find(std::string(key)) != object.end();
}

void Check::value(const Json& value, const Json& schema, const std::string& path) {
  if (!schema.is_object()) {
    add(path, "Schema ist kein Objekt.");
    return;
  }
  // Runs before the type is looked at, so unsupported keywords are reported even for a schema
  // without a usable type.
  keywords(schema, path);
  const auto type = schema.find("type");
  if (type == schema.end() || !type->is_string()) {
    add(path, "Das Schema nennt keinen Typ.");
    return;
  }
  const std::string& name = type->get_ref<const std::string&>();
  if (name == "array") {
    array(value, schema, path);
  } else if (name == "integer") {
    integer(value, schema, path);
  } else if (name == "boolean") {
    if (!value.is_boolean()) {
      add(path, "Es wird true oder false erwartet.");
    }
  } else if (name == "number") {
    if (!value.is_number()) {
      add(path, "Es wird eine Zahl erwartet.");
    }
  } else if (name == "string") {
    string(value, schema, path);
  } else if (name == "object") {
    object(value, schema, path);
  } else {
    add(path, fmt::format("Unbekannter Typ „{}“ im Schema.", name));
  }
}

void Check::keywords(const Json& schema, const std::string& path) {
  for (const auto& [key, member] : sorted_members(schema)) {
    if (std::find(kKeywords.begin(), kKeywords.end(), key) == kKeywords.end()) {
      add(path, fmt::format("Nicht unterstütztes Schema-Schlüsselwort „{}“.", key));
    }
  }
}

// A wrong number of entries does not end the check, so the entries themselves are still examined
// and all faults come back together.
void Check::array(const Json& value, const Json& schema, const std::string& path) {
  if (!value.is_array()) {
    add(path, "Es wird eine Liste erwartet.");
    return;
  }
  if (const auto least = count_keyword(schema, "minItems"); least && value.size() < *least) {
    add(path, fmt::format("Mindestens {} Eintrag/Einträge nötig.", *least));
  }
  if (const auto most = count_keyword(schema, "maxItems"); most && value.size() > *most) {
    add(path, fmt::format("Höchstens {} Einträge erlaubt.", *most));
  }
  const auto items = schema.find("items");
  if (items == schema.end()) {
    return;
  }
  // The index counts from zero and joins the path: the third entry of "positions" is
  // "positions[2]", and its price "positions[2].price".
  for (std::size_t index = 0; index < value.size(); ++index) {
    this->value(value[index], *items, fmt::format("{}[{}]", path, index));
  }
}

// Both bounds are inclusive: with minimum 1 and maximum 12, the values 1 and 12 pass while 0 and
// 13 do not. A value outside the signed 64-bit range is refused before any bound is read.
void Check::integer(const Json& value, const Json& schema, const std::string& path) {
  const auto number = signed_integer(value);
  if (!number) {
    add(path, "Es wird eine ganze Zahl erwartet.");
    return;
  }
  if (const auto least = bound_keyword(schema, "minimum"); least && *number < *least) {
    add(path, fmt::format("Mindestens {}.", *least));
  }
  if (const auto most = bound_keyword(schema, "maximum"); most && *number > *most) {
    add(path, fmt::format("Höchstens {}.", *most));
  }
  enumeration(value, schema, path);
}

void Check::string(const Json& value, const Json& schema, const std::string& path) {
  if (!value.is_string()) {
    add(path, "Es wird Text erwartet.");
    return;
  }
  const std::string& text = value.get_ref<const std::string&>();
  // The limits apply to this length and not to text.size(), which would count an umlaut as two
  // bytes.
  const std::size_t length = base::utf8_length(text);
  if (const auto least = count_keyword(schema, "minLength"); least && length < *least) {
    add(path, fmt::format("Mindestens {} Zeichen.", *least));
  }
  if (const auto most = count_keyword(schema, "maxLength"); most && length > *most) {
    add(path, fmt::format("Höchstens {} Zeichen.", *most));
  }
  // A pattern that is not text is skipped. The test is needed because Check::pattern reads it as a
  // string without looking again, and the JSON library throws on a wrong type.
  if (const auto found = schema.find("pattern"); found != schema.end() && found->is_string()) {
    pattern(text, *found, path);
  }
  enumeration(value, schema, path);
}

void Check::pattern(std::string_view text, const Json& pattern, const std::string& path) {
  const std::string& source = pattern.get_ref<const std::string&>();
  // "$" is the end of the text, not also the place before a final line break.
  auto compiled = base::RegexPattern::compile(source, PCRE2_DOLLAR_ENDONLY);
  // A pattern that does not compile is a finding, so the text does not pass unchecked.
  if (!compiled) {
    add(path, fmt::format("Unlesbares Muster im Schema: {}", compiled.error()));
    return;
  }
  if (!(*compiled)->find(text)) {
    add(path, fmt::format("Entspricht nicht dem Muster {}.", source));
  }
}

// No "enum", or one that is not a list, leaves the value free; an empty list admits nothing.
void Check::enumeration(const Json& value, const Json& schema, const std::string& path) {
  const auto allowed = schema.find("enum");
  if (allowed == schema.end() || !allowed->is_array()) {
    return;
  }
  // Equal means the same canonical text: 5 and 5.0 differ, member order does not matter.
  const std::string wanted = base::canonical_json(value);
  std::string listed;
  for (const Json& element : *allowed) {
    const std::string text = base::canonical_json(element);
    if (text == wanted) {
      return;
    }
    // Collected along the way for the message, and used only when no element matched.
    listed += listed.empty() ? text : ", " + text;
  }
  add(path, fmt::format("Erlaubt sind: {}.", listed));
}

void Check::object(const Json& value, const Json& schema, const std::string& path) {
  if (!value.is_object()) {
    add(path, "Es wird ein Objekt erwartet.");
    return;
  }
  const auto properties = schema.find("properties");
  const Json* declared =
      properties != schema.end() && properties->is_object() ? &*properties : nullptr;
  const auto additional = schema.find("additionalProperties");
  // Only a literal false closes the object. If the keyword is absent, true or a schema, unknown
  // members are let through unless their name is forbidden.
  const bool closed =
      additional != schema.end() && additional->is_boolean() && !additional->get<bool>();
  for (const auto& [key, member] : sorted_members(value)) {
    // Comes before the test for unknown names and applies even when the schema declares the
    // member, so a schema cannot admit such an argument.
    if (const auto what = forbidden_as(key)) {
      add(path, fmt::format("Das Argument „{}“ ist {} und wird nicht angenommen. Freigaben kommen "
                            "aus dem Auftrag des Benutzers und aus gespeicherten Zustimmungen, "
                            "nicht aus Werkzeugargumenten.",
                            key, *what));
    } else if (closed && (declared == nullptr || !has_member(*declared, key))) {
      add(path, fmt::format("Unbekanntes Argument „{}“.", key));
    }
  }
  members(value, schema, path);
  if (declared == nullptr) {
    return;
  }
  for (const auto& [key, property] : sorted_members(*declared)) {
    // Absent members are left to the required check, so an optional one raises nothing. A
    // forbidden one already has its finding and would otherwise get a second.
    if (has_member(value, key) && !forbidden_as(key)) {
      this->value(value.at(std::string(key)), *property, member_path(path, key));
    }
  }
}

void Check::members(const Json& value, const Json& schema, const std::string& path) {
  const auto required = schema.find("required");
  if (required == schema.end() || !required->is_array()) {
    return;
  }
  for (const Json& name : *required) {
    if (name.is_string() && !has_member(value, name.get_ref<const std::string&>())) {
      // The path is that of the object, and the missing name stands in the message. The gateway
      // recognises missing arguments by the first word, so it has to stay at the start.
      add(path, fmt::format("Pflichtangabe „{}“ fehlt.", name.get_ref<const std::string&>()));
    }
  }
}

}  // namespace

std::string render_argument_error(const ArgumentError& error) {
  return error.path.empty() ? error.message : error.path + ": " + error.message;
}

// The path given becomes the prefix of every finding's path; an empty one makes paths start at the
// first member. An empty result means the value keeps to the schema as far as it is checked here.
std::vector<ArgumentError> validate_against_schema(const Json& value, const Json& schema,
                                                   std::string_view path) {
  Check check;
  check.value(value, schema, std::string(path));
  return check.take();
}

}  // namespace mirevast::agent
