/*
 * Gives risk tiers their text names; a value outside the enumerators reads as "high", the
 * strictest tier.
 */
#include "tools/tool_spec.hpp"

namespace mirevast::tools {

std::string_view risk_tier_label(RiskTier tier) {
  switch (tier) {
    case RiskTier::read:
      return "read";
    case RiskTier::low_write:
      return "low_write";
    case RiskTier::medium:
      return "medium";
    case RiskTier::high:
      return "high";
  }
  return "high";
}

}  // namespace mirevast::tools
