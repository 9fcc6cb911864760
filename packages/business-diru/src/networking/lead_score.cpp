/*
 * Adds up a lead's score, testing the reply first so that contact never lowers the score of an
 * answered lead.
 */
#include "business_diru/networking/lead_score.hpp"

#include <algorithm>

namespace mirevast::business {

std::int64_t score_lead(LeadSignals signals) {
  const std::int64_t start = signals.engaged ? 40 : 0;
  if (signals.replied) {
    return start + 50;
  }
  if (signals.contacted) {
    return std::max<std::int64_t>(start - 15, 0);
  }
  return start;
}

}  // namespace mirevast::business
