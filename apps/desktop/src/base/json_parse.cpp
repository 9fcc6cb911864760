#include "base/json_parse.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace mirevast::base {

namespace {

using Object = Json::object_t;

// The members of one object by name, in time that does not grow with their number: open
// addressing over the members' positions in the object, with each name's hash kept, so the
// table grows without hashing a name again and without a node per member to chase.
class MemberIndex {
 public:
  // The position of the member with this name, if there is one.
  std::optional<std::size_t> find(const Object& members, std::string_view name,
                                  std::size_t hash) const {
    if (slots_.empty()) {
      return std::nullopt;
    }
    const auto tag = static_cast<std::uint32_t>(hash);
    for (std::size_t at = hash & mask();; at = (at + 1) & mask()) {
      const Slot& slot = slots_[at];
      if (slot.position == kEmpty) {
        return std::nullopt;
      }
      if (slot.tag == tag && (members.begin() + slot.offset())->first == name) {
        return slot.offset();
      }
    }
  }

  // The member that has just been placed last.
  void add(std::size_t position, std::size_t hash) {
    if ((count_ + 1) * 2 > slots_.size()) {
      grow();
    }
    put(static_cast<std::uint32_t>(hash), hash, static_cast<std::uint32_t>(position + 1));
    ++count_;
  }

 private:
  static constexpr std::uint32_t kEmpty = 0;
  // Eight bytes, so that a wide object's table stays small: the low half of the name's hash
  // and one past the member's position (0 for a free slot). A body is far below 2^32 members.
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t position = kEmpty;
    std::size_t offset() const { return position - 1; }
  };

  std::size_t mask() const { return slots_.size() - 1; }

  // The slot's place comes from the full hash; a grown table places by the tag, which is the
  // full hash's low half and so gives the same low bits.
  void put(std::uint32_t tag, std::size_t hash, std::uint32_t position) {
    std::size_t at = hash & mask();
    while (slots_[at].position != kEmpty) {
      at = (at + 1) & mask();
    }
    slots_[at] = {tag, position};
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
    for (const Slot& slot : old) {
      if (slot.position != kEmpty) {
        put(slot.tag, slot.tag, slot.position);
      }
    }
  }

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t count_ = 0;
};

// Builds the value as nlohmann's own reader would, but stops at the depth limit, and finds an
// object's members through the index above: the ordered object searches its members one by
// one, which a body of a million members would turn into hours.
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
    level.key_hash = std::hash<std::string_view>{}(name);
    level.repeated = level.index->find(level.value->get_ref<const Object&>(), name, level.key_hash);
    if (rules_.refuse_duplicate_members && level.repeated) {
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
    std::size_t key_hash = 0;
    std::optional<std::size_t> repeated;  // where a member of that name already stands
    std::unique_ptr<MemberIndex> index;   // objects only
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
    if (level.repeated) {  // the last one counts, as in the standard reader
      Json& kept = (members.begin() + static_cast<std::ptrdiff_t>(*level.repeated))->second;
      kept = std::move(value);
      return &kept;
    }
    members.emplace_back(std::move(level.key), std::move(value));
    level.index->add(members.size() - 1, level.key_hash);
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
        {slot, {}, 0, std::nullopt, object ? std::make_unique<MemberIndex>() : nullptr});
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
