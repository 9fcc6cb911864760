#include "base/json_parse.hpp"

#include <fmt/format.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace mirevast::base {

namespace {

using Object = Json::object_t;

// Builds the value as nlohmann's own reader would, but stops at the depth limit, and finds an
// object's members through a hash index: the ordered object searches its members one by one,
// which a body of a million members would turn into hours.
class BoundedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit BoundedBuilder(JsonReadRules rules) : rules_(rules) {}

  bool null() { return put(Json(nullptr)); }
  bool boolean(bool value) { return put(Json(value)); }
  bool number_integer(number_integer_t value) { return put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return put(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return put(Json(value)); }
  bool string(string_t& value) { return put(Json(std::move(value))); }
  bool binary(binary_t& value) { return put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(string_t& name) {
    Level& level = levels_.back();
    if (rules_.refuse_duplicate_members && level.index->contains(name)) {
      error_ = JsonParseError{JsonParseError::Kind::duplicate_member, name};
      return false;
    }
    level.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    if (!error_) {
      error_ = JsonParseError{JsonParseError::Kind::syntax, error.what()};
    }
    return false;
  }

  std::expected<Json, JsonParseError> result(bool parsed) {
    if (error_) {
      return std::unexpected(std::move(*error_));
    }
    if (!parsed) {
      return std::unexpected(JsonParseError{JsonParseError::Kind::syntax, "incomplete value"});
    }
    return std::move(root_);
  }

 private:
  struct Level {
    Json* value;
    std::string key;  // the member whose value comes next, for an object
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;  // objects only
  };

  // Places the value where the reader stands; the slot it took.
  Json* place(Json value) {
    if (levels_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& level = levels_.back();
    if (level.value->is_array()) {
      level.value->push_back(std::move(value));
      return &level.value->back();
    }
    auto& members = level.value->get_ref<Object&>();
    auto [found, fresh] = level.index->try_emplace(level.key, members.size());
    if (!fresh) {  // a repeated member: the last one counts, as in the standard reader
      Json& kept = (members.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
      kept = std::move(value);
      return &kept;
    }
    members.emplace_back(std::move(level.key), std::move(value));
    return &members.back().second;
  }

  bool put(Json value) {
    place(std::move(value));
    return true;
  }

  bool open(Json container) {
    if (levels_.size() >= rules_.max_depth) {
      error_ = JsonParseError{JsonParseError::Kind::too_deep,
                              fmt::format("more than {} levels", rules_.max_depth)};
      return false;
    }
    const bool object = container.is_object();
    Json* slot = place(std::move(container));
    levels_.push_back(
        {slot,
         {},
         object ? std::make_unique<std::unordered_map<std::string, std::size_t>>() : nullptr});
    return true;
  }

  bool close() {
    levels_.pop_back();
    return true;
  }

  JsonReadRules rules_;
  Json root_;
  std::vector<Level> levels_;
  std::optional<JsonParseError> error_;
};

}  // namespace

std::expected<Json, JsonParseError> parse_json(std::string_view text, JsonReadRules rules) {
  BoundedBuilder builder(rules);
  const bool parsed = Json::sax_parse(text, &builder);
  return builder.result(parsed);
}

std::string describe(const JsonParseError& error) {
  switch (error.kind) {
    case JsonParseError::Kind::syntax:
      return error.detail;
    case JsonParseError::Kind::too_deep:
      return "nested too deeply: " + error.detail;
    case JsonParseError::Kind::duplicate_member:
      return fmt::format("duplicate field `{}`", error.detail);
  }
  return error.detail;
}

}  // namespace mirevast::base
