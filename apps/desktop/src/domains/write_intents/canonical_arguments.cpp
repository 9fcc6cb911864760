/*
 * Hands a write's arguments to the shared canonical JSON writer and returns its text.
 */
#include "domains/write_intents/canonical_arguments.hpp"

#include "base/canonical_json.hpp"

namespace mirevast::write_intents {

std::string canonical_arguments(const Json& value) {
  return base::canonical_json(value);
}

}  // namespace mirevast::write_intents
