#pragma once
// Four of the domain brains: payouts (this month against the last), banking (this month's
// income, expenses and net cash flow), networking (the leads per status) and goals (the goals
// whose period holds today). A month is the text range "YYYY-MM-01" to "YYYY-MM-31", which
// bounds short months too. Payout and bank amounts are written per currency with a decimal
// point ("1234.50 EUR"); a goal's target in the German money form ("10.000,00 EUR").

#include <cstdint>
#include <string>
#include <string_view>

#include "domains/brain/domain_brains.hpp"

namespace mirevast::brain {

class PayoutBrain : public DomainBrain {
 public:
  std::string_view domain() const override { return "payouts"; }
  std::expected<std::optional<DomainFacts>, db::DbError> gather(db::Pool& pool,
                                                                std::string_view scope,
                                                                std::string_view message,
                                                                BrainNow now) const override;
};

class FinanceBrain : public DomainBrain {
 public:
  std::string_view domain() const override { return "banking"; }
  std::expected<std::optional<DomainFacts>, db::DbError> gather(db::Pool& pool,
                                                                std::string_view scope,
                                                                std::string_view message,
                                                                BrainNow now) const override;
};

class NetworkingBrain : public DomainBrain {
 public:
  std::string_view domain() const override { return "networking"; }
  std::expected<std::optional<DomainFacts>, db::DbError> gather(db::Pool& pool,
                                                                std::string_view scope,
                                                                std::string_view message,
                                                                BrainNow now) const override;
};

class GoalBrain : public DomainBrain {
 public:
  std::string_view domain() const override { return "goals"; }
  std::expected<std::optional<DomainFacts>, db::DbError> gather(db::Pool& pool,
                                                                std::string_view scope,
                                                                std::string_view message,
                                                                BrainNow now) const override;
};

// "1.234,56 EUR", "-0,05 EUR": the currency as stored.
std::string format_goal_amount(std::int64_t cents, std::string_view currency);

// (current − previous) against the previous amount's size, in percent with one decimal and
// always signed: "+12.5", "-100.0". Rounded first and signed by the rounded value, so a change
// too small to show is "+0.0". The previous amount must not be 0.
std::string change_percent_text(std::int64_t current_cents, std::int64_t previous_cents);

}  // namespace mirevast::brain
