#pragma once
// The patterns the system derived that wait for the user's decision: the organisation's
// learned patterns pending confirmation, newest first, at most 200.

#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "domains/brain/brain_cloud.hpp"

namespace mirevast::brain {

inline constexpr std::size_t kHypothesisRows = 200;

struct BrainHypothesis {
  std::string id;
  std::string pattern_type;
  std::string description;
  std::optional<std::string> hypothesis;
  std::string source;
  std::string status;
  std::optional<std::string> created_at;
};

Json brain_hypothesis_json(const BrainHypothesis& hypothesis);

BrainResult<std::vector<BrainHypothesis>> list_cloud_hypotheses(const BrainCloudContext& context);

}  // namespace mirevast::brain
