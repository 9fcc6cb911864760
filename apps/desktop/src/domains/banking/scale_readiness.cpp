/*
 * Scores each known input by its own rule from one table and turns the weighted mean of those
 * scores into a single number from 0 to 100.
 */
#include "domains/banking/scale_readiness.hpp"

#include <algorithm>
#include <cmath>

namespace mirevast::banking {

namespace {

struct FactorRule {
  const char* name;
  std::optional<double> ScaleReadinessInputs::*input;
  double (*raw)(double);
  double weight;
};

constexpr FactorRule kFactorRules[] = {
    {"revenue_growth", &ScaleReadinessInputs::revenue_growth, [](double v) { return v * 200; },
     0.3},
    {"margin", &ScaleReadinessInputs::margin, [](double v) { return v * 4; }, 0.25},
    {"cost_growth", &ScaleReadinessInputs::cost_growth, [](double v) { return v * -200; }, 0.2},
    {"liquidity_buffer", &ScaleReadinessInputs::liquidity_buffer,
     [](double v) { return (v - 1) * 50; }, 0.15},
    {"customer_growth", &ScaleReadinessInputs::customer_growth, [](double v) { return v * 200; },
     0.1},
};

// Not a number counts as the lowest score.
double clamped_factor_score(double raw) {
  // Needs its own test: every comparison with a NaN is false, so std::min would pass it on into
  // the sum.
  if (std::isnan(raw) || raw < -100) {
    return -100;
  }
  return std::min(raw, 100.0);
}

}  // namespace

std::optional<ScaleReadiness> scale_readiness_score(const ScaleReadinessInputs& inputs) {
  ScaleReadiness result;
  double weights = 0;
  double weighted = 0;
  for (const FactorRule& rule : kFactorRules) {
    const std::optional<double>& value = inputs.*rule.input;
    if (!value) {
      continue;
    }
    const double score = clamped_factor_score(rule.raw(*value));
    result.factors.push_back({rule.name, score, rule.weight});
    weights += rule.weight;
    weighted += score * rule.weight;
  }
  if (result.factors.empty()) {
    return std::nullopt;
  }
  // Dividing by the weights of the known factors alone keeps a missing input from pulling the
  // score. Revenue growth 0.1 and margin 10 score 20 and 40: (20 * 0.3 + 40 * 0.25) / 0.55 is
  // about 29.1, which maps to about 64.5.
  result.score = std::clamp((weighted / weights + 100) * 0.5, 0.0, 100.0);
  return result;
}

}  // namespace mirevast::banking
