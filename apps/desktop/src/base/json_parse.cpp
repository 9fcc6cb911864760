#include "base/json_parse.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json_sax_types.hpp"

namespace mirevast::base {

namespace {

using Object = Json::object_t;

// One member of an object being read: its name's hash in the high half, its place in the object
// in the low half (a body is far below 2^32 members). Sorted, the members of one name stand side
// by side in the order they were written.
using MemberKey = std::uint64_t;

std::uint32_t name_hash(MemberKey key) {
  return static_cast<std::uint32_t>(key >> 32);
}
std::size_t place_of(MemberKey key) {
  return static_cast<std::uint32_t>(key);
}

// Below this many members a comparison sort is quicker than the passes of a radix sort.
constexpr std::size_t kRadixSortFrom = 256;

// Sorts by the name hash, members of one hash in the order written. A wide object is sorted in
// three passes over 11 bits of the hash each, in time that grows with its width alone, and by
// walking the keys in order: a hash table of the names would be read at random, a cache miss
// per member once it outgrows the caches.
void sort_by_name_hash(std::span<MemberKey> keys, std::vector<MemberKey>& spare) {
  if (keys.size() < kRadixSortFrom) {
    std::ranges::sort(keys);  // the place breaks ties, as the stable passes keep it
    return;
  }
  spare.resize(keys.size());
  std::span<MemberKey> from = keys;
  std::span<MemberKey> to = spare;
  for (int shift = 32; shift < 64; shift += 11) {
    std::array<std::size_t, 2048> start{};
    for (MemberKey key : from) {
      ++start[(key >> shift) & 2047];
    }
    std::exclusive_scan(start.begin(), start.end(), start.begin(), std::size_t{0});
    for (MemberKey key : from) {
      to[start[(key >> shift) & 2047]++] = key;
    }
    std::swap(from, to);
  }
  std::ranges::copy(from, keys.begin());  // three passes leave the result in the spare
}

// A member whose name an earlier member of its object already has.
struct Repeat {
  std::size_t first;  // where the name first stands
  std::size_t later;
};

// Builds the value as nlohmann's own reader would, but stops at the depth limit, and finds the
// members an object names twice when it ends, by sorting its members' keys: the ordered object
// searches its members one by one, which a body of a million members would turn into hours.
class BoundedBuilder : public JsonSaxTypes {
 public:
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
  bool end_object() {
    if (!settle_repeats()) {
      return false;
    }
    keys_.resize(levels_.back().first_key);
    return close();
  }
  bool end_array() { return close(); }

  bool key(string_t& name) {
    Level& level = levels_.back();
    const MemberKey hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
    keys_.push_back(hash << 32 | (keys_.size() - level.first_key));
    level.key = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    if (!error_) {
      fail({JsonParseError::Kind::syntax, error.what()});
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
    std::string key;        // the member whose value comes next, for an object
    std::size_t first_key;  // where the object's member keys begin in keys_
  };

  // The repeats among the members the object at this depth has been given so far (the last one
  // perhaps without its value yet), in the order their names were written a second time.
  std::vector<Repeat> repeats(std::size_t depth) {
    Level& level = levels_[depth];
    std::span<MemberKey> keys(keys_.begin() + static_cast<std::ptrdiff_t>(level.first_key),
                              keys_.end());
    if (depth + 1 < levels_.size()) {  // an outer object's keys end where the next one's begin
      keys = keys.first(levels_[depth + 1].first_key - level.first_key);
    }
    sort_by_name_hash(keys, spare_);
    std::vector<Repeat> found;
    for (auto run = keys.begin(); run != keys.end();) {
      const auto end = std::find_if(
          run, keys.end(), [&](MemberKey key) { return name_hash(key) != name_hash(*run); });
      if (end - run > 1) {
        repeats_of_one_hash({run, end}, level, found);
      }
      run = end;
    }
    std::ranges::sort(found, {}, &Repeat::later);
    return found;
  }

  // Within members of one hash, which names that hash shares only by chance: sorted by name
  // and then place, so that a crafted flood of one hash stays n log n.
  void repeats_of_one_hash(std::span<MemberKey> keys, const Level& level,
                           std::vector<Repeat>& found) const {
    auto name = [&](MemberKey key) { return name_at(level, place_of(key)); };
    std::ranges::sort(keys, [&](MemberKey a, MemberKey b) {
      return std::pair(name(a), place_of(a)) < std::pair(name(b), place_of(b));
    });
    std::size_t first = place_of(keys[0]);
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (name(keys[i]) == name(keys[i - 1])) {
        found.push_back({first, place_of(keys[i])});
      } else {
        first = place_of(keys[i]);
      }
    }
  }

  // A member's name; the last key may still wait for its value.
  static std::string_view name_at(const Level& level, std::size_t place) {
    const auto& members = level.value->get_ref<const Object&>();
    return place < members.size() ? (members.begin() + static_cast<std::ptrdiff_t>(place))->first
                                  : std::string_view(level.key);
  }

  // At the end of an object: refuses a repeated member, or keeps each name once, at its first
  // place with its last value, as the standard reader does.
  bool settle_repeats() {
    Level& level = levels_.back();
    const std::vector<Repeat> found = repeats(levels_.size() - 1);
    if (found.empty()) {
      return true;
    }
    if (rules_.refuse_duplicate_members) {
      return fail({JsonParseError::Kind::duplicate_member,
                   std::string(name_at(level, found.front().later))});
    }
    keep_last_values(level.value->get_ref<Object&>(), found);
    return true;
  }

  // `found` in the order written, so that the last value of a name is moved last.
  static void keep_last_values(Object& members, const std::vector<Repeat>& found) {
    auto at = [&](std::size_t place) {
      return members.begin() + static_cast<std::ptrdiff_t>(place);
    };
    std::vector<bool> dropped(members.size());
    for (const Repeat& repeat : found) {
      at(repeat.first)->second = std::move(at(repeat.later)->second);
      dropped[repeat.later] = true;
    }
    Object kept;
    kept.reserve(members.size() - found.size());
    for (std::size_t place = 0; place < members.size(); ++place) {
      if (!dropped[place]) {
        kept.emplace_back(at(place)->first, std::move(at(place)->second));
      }
    }
    members.swap(kept);
  }

  // Stops the reading with this error, unless an open object already repeats a member: the
  // reader would have stopped at that name, since it came first.
  bool fail(JsonParseError error) {
    if (rules_.refuse_duplicate_members) {
      if (auto repeated = first_open_repeat()) {
        error = {JsonParseError::Kind::duplicate_member, std::move(*repeated)};
      }
    }
    error_ = std::move(error);
    return false;
  }

  // The names of an outer object were written before those of the objects inside it.
  std::optional<std::string> first_open_repeat() {
    for (std::size_t depth = 0; depth < levels_.size(); ++depth) {
      if (!levels_[depth].value->is_object()) {
        continue;
      }
      if (const auto found = repeats(depth); !found.empty()) {
        return std::string(name_at(levels_[depth], found.front().later));
      }
    }
    return std::nullopt;
  }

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
    members.emplace_back(std::move(level.key), std::move(value));
    return &members.back().second;
  }

  bool put(Json value) {
    place(std::move(value));
    return true;
  }

  bool open(Json container) {
    if (levels_.size() >= rules_.max_depth) {
      return fail(
          {JsonParseError::Kind::too_deep, fmt::format("more than {} levels", rules_.max_depth)});
    }
    Json* slot = place(std::move(container));
    levels_.push_back({slot, {}, keys_.size()});
    return true;
  }

  bool close() {
    levels_.pop_back();
    return true;
  }

  JsonReadRules rules_;
  Json root_;
  std::vector<Level> levels_;
  std::vector<MemberKey> keys_;   // the member keys of the open objects, outermost first
  std::vector<MemberKey> spare_;  // the radix sort's second buffer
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
