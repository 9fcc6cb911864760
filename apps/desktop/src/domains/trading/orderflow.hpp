#pragma once
// Real order flow: the traded volume of one instrument over a provider's recent window, split by
// the side that initiated each trade; the interface of a provider, its error and the choice of
// the provider from the market data settings.

#include <chrono>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "domains/settings/service_settings.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::trading {

struct OrderflowSummary {
  std::string instrument;  // as given to fetch
  double buy_volume = 0;
  double sell_volume = 0;
  double delta = 0;
  double cumulative_delta = 0;  // the window summed whole: equal to delta
  double imbalance_pct = 0;     // delta against the total, -100 to 100
  double aggressor_buy_pct = 0;
  double aggressor_sell_pct = 0;
  std::string source;                                     // the provider id
  std::chrono::sys_time<std::chrono::nanoseconds> as_of;  // the latest trade counted
};

struct OrderflowError {
  enum class Kind { network, provider, not_available };
  Kind kind;
  std::string text;  // German

  bool operator==(const OrderflowError&) const = default;
};

// "network error: …", "orderflow provider returned an error: …" or "kein echter Orderflow für
// dieses Instrument verfügbar: …".
std::string orderflow_error_text(const OrderflowError& error);

// RFC 3339 in UTC with "Z", with 3, 6 or 9 fractional digits only when the time has a fraction.
std::string orderflow_time_text(std::chrono::sys_time<std::chrono::nanoseconds> time);

Json orderflow_summary_json(const OrderflowSummary& summary);

class OrderflowProvider {
 public:
  virtual ~OrderflowProvider() = default;
  virtual std::string_view id() const = 0;
  // The provider picks the window and the symbol itself.
  virtual std::expected<OrderflowSummary, OrderflowError> fetch(std::string_view instrument) = 0;
};

// A provider only for mode real, a chosen provider the system supports ("databento") and a key
// stored for it; anything else, a store that fails included, is none. The key read here is
// wiped; the provider keeps its own copy.
std::unique_ptr<OrderflowProvider> build_orderflow_provider(
    const settings::MarketDataSettings& market, platform::SecretStore& secrets,
    std::string_view databento_url);

}  // namespace mirevast::trading
