/*
 * Answers the revenue_summary tool with two sums per currency: recurring revenue per month and
 * confirmed payouts within a period. The cloud and the local function differ only in where they
 * load rows; both fill a RevenueSummary through add_recurring and add_received and finish in
 * summed_outcome. The period limits the payouts alone, since the recurring sum covers whatever is
 * active now. Currencies are never converted or mixed, and a failed read or an overflow ends in an
 * error instead of a partial figure.
 */
#include "domains/commerce/commerce_tools.hpp"

#include <fmt/format.h>

#include <map>
#include <vector>

#include "db/pool.hpp"
#include "domains/commerce/commerce_cloud.hpp"
#include "domains/commerce/subscriptions_store.hpp"
#include "domains/payouts/payouts_cloud.hpp"
#include "domains/payouts/payouts_error_tools.hpp"
#include "domains/payouts/payouts_store.hpp"
#include "runtime/app_state.hpp"
#include "tools/money_text.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::commerce {

using namespace tools;

namespace {

constexpr std::string_view kSumOutOfRange = "sum out of range";

// Cents per currency code, the codes in byte order; false once a sum would leave the range.
class CurrencySums {
 public:
  // A currency seen for the first time starts at 0, so 4900 and then 1000 cents of EUR give 5900.
  // On overflow the builtin stores the wrapped result in the sum and reports true, so after a
  // false return the sums must not be used.
  bool add(const std::string& currency, std::int64_t cents) {
    std::int64_t& sum = sums_[currency];
    return !__builtin_add_overflow(sum, cents, &sum);
  }
  const std::map<std::string, std::int64_t>& sums() const { return sums_; }

 private:
  std::map<std::string, std::int64_t> sums_;
};

struct RevenueSummary {
  // Only a view: the text has to outlive the summary, as the store constants do.
  std::string_view store;
  ReadPeriod period;
  CurrencySums mrr = {};
  CurrencySums received = {};
  std::int64_t payout_count = 0;
};

// "49.00 EUR und 10.00 USD"; "0.00" for none.
std::string money_amounts_text(const CurrencySums& amounts) {
  std::string text;
  for (const auto& [currency, cents] : amounts.sums()) {
    text += (text.empty() ? "" : " und ") + cents_text(cents, '.') + " " + currency;
  }
  return text.empty() ? "0.00" : text;
}

// Same order as the message text, but with whole cents; no currencies give an empty array where
// the text says "0.00".
Json money_amounts_json(const CurrencySums& amounts) {
  Json list = Json::array();
  for (const auto& [currency, cents] : amounts.sums()) {
    list.push_back(Json{{"currency", currency}, {"cents", cents}});
  }
  return list;
}

ToolOutcome format_revenue_summary(const RevenueSummary& summary) {
  const std::string message = fmt::format(
      "{} wiederkehrender Monatsumsatz. Im Zeitraum {} bis {}: {} bestätigte(r) "
      "Zahlungseingang/-eingänge, {} eingegangen.",
      money_amounts_text(summary.mrr), summary.period.from, summary.period.to, summary.payout_count,
      money_amounts_text(summary.received));
  // Both completeness values are fixed at true because this point is reached only after both reads
  // succeeded and no sum overflowed.
  return ok_outcome(message, Json{{"store", summary.store},
                                  {"mrr", money_amounts_json(summary.mrr)},
                                  {"mrr_complete", true},
                                  {"received", money_amounts_json(summary.received)},
                                  {"received_complete", true},
                                  {"payout_count", summary.payout_count},
                                  {"payouts_counted", "confirmed"},
                                  {"from", summary.period.from},
                                  {"to", summary.period.to},
                                  {"range_defaulted", summary.period.range_defaulted}});
}

// Each active subscription brought to one month; one of no monthly amount makes no entry.
bool add_recurring(RevenueSummary& summary, const std::vector<commerce::RecurringAmount>& active) {
  for (const commerce::RecurringAmount& amount : active) {
    const std::int64_t monthly =
        commerce::monthly_equivalent_cents(amount.amount_cents, amount.interval);
    // Zero is skipped because add would create an entry for it, and the text would then list
    // something like "0.00 USD". The first overflow stops the loop.
    if (monthly != 0 && !summary.mrr.add(amount.currency, monthly)) {
      return false;
    }
  }
  return true;
}

// The confirmed ones; a refund, being negative, lowers its currency's sum.
template <typename Payout>
bool add_received(RevenueSummary& summary, const std::vector<Payout>& payouts) {
  // A template because cloud and local payouts may be different types; it needs only status,
  // currency and amount_cents.
  for (const Payout& payout : payouts) {
    if (payout.status != "confirmed") {
      continue;
    }
    // Counts entries, not money: a confirmed 5000 and a confirmed refund of -2000 in EUR give a
    // count of 2 and a sum of 3000.
    ++summary.payout_count;
    if (!summary.received.add(payout.currency, payout.amount_cents)) {
      return false;
    }
  }
  return true;
}

// The wording comes from the payouts domain's error mapping, for failed subscription reads as well
// as failed payout reads.
std::string revenue_failure_text(cloud::CloudError error) {
  return payouts::tool_error(payouts::payouts_error(std::move(error))).message;
}

std::string local_failure_text(const db::DbError& error) {
  return payouts::tool_error(payouts::payouts_error(error)).message;
}

// The single exit for both stores. When a sum left the 64-bit range the half-filled summary is
// dropped and a failure text is returned.
ToolOutcome summed_outcome(bool in_range, const RevenueSummary& summary) {
  if (!in_range) {
    return failed_outcome(
        revenue_failure_text(cloud::unexpected_response(std::string(kSumOutOfRange))));
  }
  return format_revenue_summary(summary);
}

}  // namespace

// Relies on input.cloud being set, which is why the tool is registered with Needs::cloud_access.
// The token is a view into the session and is used for both reads.
ArmResult revenue_summary_arm(const ArmInput& input) {
  const cloud::CloudSettings& settings = input.cloud->settings;
  const std::string_view token = input.cloud->session.access_token.view();
  // The period is settled once, so the payout query and the reported from and to cannot differ.
  RevenueSummary summary{kStoreCloud, read_period(input.call.arguments)};
  auto subscriptions = commerce::fetch_cloud_customer_subscription_rows(settings, token);
  if (!subscriptions) {
    return failed_outcome(revenue_failure_text(std::move(subscriptions).error()));
  }
  auto payouts = payouts::fetch_cloud_payouts_for_period(settings, token, summary.period.from,
                                                         summary.period.to);
  if (!payouts) {
    return failed_outcome(revenue_failure_text(std::move(payouts).error()));
  }
  // The && stops after a failed first sum, leaving the payouts unadded; summed_outcome reports the
  // failure either way.
  const bool in_range = add_recurring(summary, commerce::active_amounts(*subscriptions)) &&
                        add_received(summary, *payouts);
  return summed_outcome(in_range, summary);
}

ToolOutcome read_revenue_summary_local(runtime::AppState& state, std::string_view scope,
                                       const Json& arguments) {
  RevenueSummary summary{kStoreLocal, read_period(arguments)};
  // One pooled connection serves both reads, and a failure to get it ends the call before any
  // query.
  auto connection = state.pool->acquire();
  if (!connection) {
    return failed_outcome(local_failure_text(connection.error()));
  }
  auto active = commerce::load_active_amounts(connection->get(), scope);
  if (!active) {
    return failed_outcome(local_failure_text(active.error()));
  }
  auto payouts = payouts::load_payouts_in_range(connection->get(), scope, summary.period.from,
                                                summary.period.to);
  if (!payouts) {
    return failed_outcome(local_failure_text(payouts.error()));
  }
  const bool in_range = add_recurring(summary, *active) && add_received(summary, *payouts);
  return summed_outcome(in_range, summary);
}

namespace {

// The schema has no "required" list, so from and to may each be absent, and read_period works out
// the period. Properties other than these two are not allowed.
constexpr ToolSpec kRevenueSummaryTool = catalogue_entry(
    {"revenue_summary", RiskTier::read},
    {"monthly_recurring_revenue", "monthly_recurring_revenue_cloud",
     "cashflow_summary cloud_cashflow_summary scale_readiness cloud_scale_readiness"},
    {"Wiederkehrender Monatsumsatz und Cashflow-Übersicht, wahlweise "
     "für einen Zeitraum.",
     "Keine.", "Zahlen mit Bezugszeitraum."},
    R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json");

constexpr Tool kCommerceTools[] = {
    {kRevenueSummaryTool, {.needs = Needs::cloud_access, .arm = revenue_summary_arm}},
};

}  // namespace

// Entries added to kCommerceTools are registered here without further changes, all as hosted
// tools.
void register_commerce_tools(ToolRegistry& registry) {
  registry.add("commerce", Place::hosted, kCommerceTools);
}

}  // namespace mirevast::commerce
