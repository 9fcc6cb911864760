#include "domains/admin/sorted_members.hpp"

#include <algorithm>
#include <vector>

namespace mirevast::admin {

Json with_sorted_members(const Json& value) {
  if (value.is_array()) {
    Json sorted = Json::array();
    for (const Json& element : value) {
      sorted.push_back(with_sorted_members(element));
    }
    return sorted;
  }
  if (!value.is_object()) {
    return value;
  }
  std::vector<Json::const_iterator> members;
  members.reserve(value.size());
  for (auto member = value.begin(); member != value.end(); ++member) {
    members.push_back(member);
  }
  // std::string compares its characters as unsigned bytes.
  std::sort(members.begin(), members.end(),
            [](const auto& a, const auto& b) { return a.key() < b.key(); });
  Json sorted = Json::object();
  for (const auto& member : members) {
    sorted[member.key()] = with_sorted_members(member.value());
  }
  return sorted;
}

}  // namespace mirevast::admin
