/*
 * Renders a fixed table of order-flow sources as JSON, in table order.
 */
#include "domains/trading/orderflow_providers.hpp"

#include <array>
#include <string_view>

namespace mirevast::trading {

namespace {

// Shares its name with the interface in orderflow.hpp; including that header here would make the
// name ambiguous.
struct OrderflowProvider {
  std::string_view id, name, coverage;
  bool implemented;
};

// The implemented flag has to agree with build_orderflow_provider, which accepts only "databento".
constexpr std::array kOrderflowProviders = {
    OrderflowProvider{"databento", "Databento", "US-Futures/Aktien, echtes MBO/Tick-Feed", true},
    OrderflowProvider{"polygon", "Polygon.io", "US-Aktien/Optionen, Trades- und Quotes-Feed",
                      false},
    OrderflowProvider{"broker_specific", "Broker-eigener Feed (z. B. Rithmic, CQG)",
                      "Futures-Broker mit DOM/Footprint-Zugang", false},
};

}  // namespace

Json orderflow_providers_json() {
  Json out = Json::array();
  for (const auto& p : kOrderflowProviders) {
    out.push_back(
        {{"id", p.id}, {"name", p.name}, {"coverage", p.coverage}, {"implemented", p.implemented}});
  }
  return out;
}

}  // namespace mirevast::trading
