#pragma once
// How promising a lead is, from three yes/no signals: 0 to 90, the figure a lead is listed by.
// The same rule scores leads on the device and in the cloud account.

#include <cstdint>

namespace mirevast::business {

struct LeadSignals {
  bool engaged = false;    // the person reacted to the user's content
  bool contacted = false;  // the user has written to them
  bool replied = false;    // they answered
};

// 40 for an engaged lead, then +50 for a reply (whether or not it was counted as contacted),
// else -15 (not below 0) for contact without a reply.
std::int64_t score_lead(LeadSignals signals);

}  // namespace mirevast::business
