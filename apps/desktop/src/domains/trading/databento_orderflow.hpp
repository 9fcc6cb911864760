#pragma once
// Order flow from the vendor's historical trades: every trade of the matching continuous
// futures contract on the CME Globex dataset in the last 15 minutes, summed by initiating side.
// Instruments without an exchange-traded future (spot currency pairs) have none.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "domains/trading/orderflow.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::trading {

// The continuous symbol of an instrument ("es-f" → "ES.c.0"); none outside the table.
std::optional<std::string_view> databento_symbol(std::string_view instrument);

struct DatabentoTiming {
  std::chrono::milliseconds first_wait{400};  // doubled before the third attempt
  std::chrono::milliseconds request_timeout{20'000};
};

class DatabentoClient : public OrderflowProvider {
 public:
  DatabentoClient(platform::SecretText api_key, std::string base_url, DatabentoTiming timing = {});

  std::string_view id() const override { return "databento"; }
  std::expected<OrderflowSummary, OrderflowError> fetch(std::string_view instrument) override;

 private:
  platform::SecretText api_key_;
  std::string base_url_;
  DatabentoTiming timing_;
};

}  // namespace mirevast::trading
