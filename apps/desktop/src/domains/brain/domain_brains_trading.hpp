#pragma once
// The trading brain: when the message names one of five known instruments, what the local
// database holds for it. The newest footprint bar per chart timeframe that came through the
// chart bridge, natively computed bars apart from estimated ones, each group with its
// multi-timeframe bias; then the newest instrument analysis. Every text says where its numbers
// come from and that none are real order counts, since the turn forbids buy or sell advice
// whenever a trading fact is present.

#include <string>

#include "domains/brain/domain_brains.hpp"
#include "domains/trading/scoring/timeframe_bias.hpp"

namespace mirevast::brain {

class TradingBrain : public DomainBrain {
 public:
  std::string_view domain() const override { return "trading"; }
  // A footprint read that fails leaves its timeframe out and is logged; when nothing else is
  // found then, the brain fails rather than claim that no analysis exists.
  std::expected<std::optional<DomainFacts>, db::DbError> gather(db::Pool& pool,
                                                                std::string_view scope,
                                                                std::string_view message,
                                                                BrainNow now) const override;
  // The footprints alone: a cloud account's analyses are stored at the hosted backend.
  std::expected<std::optional<DomainFacts>, db::DbError> gather_held_here(
      db::Pool& pool, std::string_view scope, std::string_view message,
      BrainNow now) const override;
};

// "Multi-Timeframe-Bias: LONG (gewichtet 70%).", …
std::string describe_timeframe_bias(const trading::scoring::TimeframeBias& bias);

}  // namespace mirevast::brain
