#pragma once
// How ready the business is to grow, as one number from 0 to 100 with the factors it was made
// of. Each input that is known gives one factor, scored from −100 to 100 (a value that is no
// number scores −100); the overall score maps their weighted mean onto 0…100, so an unknown
// input counts for nothing rather than as a score of 0. No input at all gives no score.

#include <optional>
#include <string>
#include <vector>

namespace mirevast::banking {

struct ScaleReadinessInputs {
  std::optional<double> revenue_growth = std::nullopt;
  std::optional<double> margin = std::nullopt;  // in per cent of income
  std::optional<double> cost_growth = std::nullopt;
  std::optional<double> liquidity_buffer = std::nullopt;
  std::optional<double> customer_growth = std::nullopt;
};

struct ReadinessFactor {
  std::string name;
  double score = 0;
  double weight = 0;
};

struct ScaleReadiness {
  std::vector<ReadinessFactor> factors;  // in the order of the inputs
  double score = 0;
};

std::optional<ScaleReadiness> scale_readiness_score(const ScaleReadinessInputs& inputs);

}  // namespace mirevast::banking
