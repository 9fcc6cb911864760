#pragma once
// The arguments of a subscription create: a valid monthly one, with the members a test changes.

#include "base/json.hpp"

namespace mirevast::shopify {

inline Json new_subscription(Json extra = Json::object()) {
  Json input = {{"customerName", "A"}, {"planName", "Pro"},     {"amountCents", 4900},
                {"currency", "EUR"},   {"interval", "monthly"}, {"startedAt", "2025-01-01"}};
  input.update(extra);
  return Json{{"input", input}};
}

}  // namespace mirevast::shopify
