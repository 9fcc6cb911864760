// The lead score over all eight combinations of its signals.

#include "business_diru/networking/lead_score.hpp"

#include <gtest/gtest.h>

namespace mirevast::business {
namespace {

TEST(LeadScore, EveryCombinationOfSignals) {
  struct Case {
    LeadSignals signals;
    std::int64_t score;
  };
  const Case cases[] = {
      {{false, false, false}, 0}, {{false, true, false}, 0},  {{false, false, true}, 50},
      {{false, true, true}, 50},  {{true, false, false}, 40}, {{true, true, false}, 25},
      {{true, false, true}, 90},  {{true, true, true}, 90},  // a reply outweighs the contact
  };
  for (const Case& c : cases) {
    EXPECT_EQ(score_lead(c.signals), c.score)
        << c.signals.engaged << c.signals.contacted << c.signals.replied;
  }
}

}  // namespace
}  // namespace mirevast::business
