#include "domains/write_intents/canonical_arguments.hpp"

namespace mirevast::write_intents {

namespace {

// nlohmann's plain json keeps its members in a std::map, which orders keys byte by byte.
nlohmann::json sorted(const Json& value) {
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, member] : value.items()) {
      out[key] = sorted(member);
    }
    return out;
  }
  if (value.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& element : value) {
      out.push_back(sorted(element));
    }
    return out;
  }
  return nlohmann::json(value);
}

}  // namespace

std::string canonical_arguments(const Json& value) {
  try {
    return sorted(value).dump();
  } catch (const nlohmann::json::exception&) {
    return {};
  }
}

}  // namespace mirevast::write_intents
