/*
 * Looks slots up by name in a linear scan; put replaces an existing entry, so a name matches at
 * most once.
 */
#include "turn/turn_stage.hpp"

namespace mirevast::turn {

bool SlotValues::holds(std::string_view name) const {
  return std::any_of(values_.begin(), values_.end(),
                     [&](const Entry& held) { return held.name == name; });
}

SlotValues::Entry* SlotValues::find(std::string_view name) {
  for (Entry& held : values_) {
    if (held.name == name) {
      return &held;
    }
  }
  return nullptr;
}

}  // namespace mirevast::turn
