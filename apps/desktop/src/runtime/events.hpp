#pragma once
// Events from the back end to every window of the front end, by name.

#include <string_view>

#include "base/json_fwd.hpp"

namespace mirevast::runtime {

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view name, const Json& payload) = 0;
};

// {"domain": name} or {"domains": [names]}: every page that shows one of them reads it again.
inline constexpr std::string_view kDomainChangedEvent = "mirevast://domain-changed";

}  // namespace mirevast::runtime
