/*
 * Puts order-flow results and errors into the form sent to the user, and decides whether a live
 * provider can be built at all. The builder answers with a null pointer instead of an error, so a
 * caller has to test it before calling fetch.
 */
#include "domains/trading/orderflow.hpp"

#include "base/rfc3339_time.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/trading/databento_orderflow.hpp"

namespace mirevast::trading {

std::string orderflow_error_text(const OrderflowError& error) {
  switch (error.kind) {
    case OrderflowError::Kind::network:
      return "network error: " + error.text;
    case OrderflowError::Kind::provider:
      return "orderflow provider returned an error: " + error.text;
    case OrderflowError::Kind::not_available:
      break;
  }
  return "kein echter Orderflow für dieses Instrument verfügbar: " + error.text;
}

std::string orderflow_time_text(std::chrono::sys_time<std::chrono::nanoseconds> time) {
  return base::format_utc(time, {.zone_letter = true});
}

Json orderflow_summary_json(const OrderflowSummary& summary) {
  Json out = Json::object();
  out["instrument"] = summary.instrument;
  out["buyVolume"] = summary.buy_volume;
  out["sellVolume"] = summary.sell_volume;
  out["delta"] = summary.delta;
  out["cumulativeDelta"] = summary.cumulative_delta;
  out["imbalancePct"] = summary.imbalance_pct;
  out["aggressorBuyPct"] = summary.aggressor_buy_pct;
  out["aggressorSellPct"] = summary.aggressor_sell_pct;
  out["source"] = summary.source;
  out["asOf"] = orderflow_time_text(summary.as_of);
  return out;
}

std::unique_ptr<OrderflowProvider> build_orderflow_provider(
    const settings::MarketDataSettings& market, platform::SecretStore& secrets,
    std::string_view databento_url) {
  // The order matters: the provider id is dereferenced only after the check that it is set.
  if (market.mode != settings::MarketDataMode::real || !market.provider_id ||
      *market.provider_id != "databento") {
    return nullptr;
  }
  // The name has to match the one the settings command saves under, here "market_data_databento";
  // changing the prefix on one side alone makes stored keys unfindable.
  auto key = settings::load_provider_api_key(secrets, "market_data_" + *market.provider_id);
  if (!key || !*key) {
    return nullptr;
  }
  return std::make_unique<DatabentoClient>(std::move(**key), std::string(databento_url));
}

}  // namespace mirevast::trading
