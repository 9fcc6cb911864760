/*
 * Turns the account's commerce snapshot into one German sentence. A reader is built from the
 * turn's settings, session and trace, and calling it later runs the fetch, logs it as a tool call
 * and formats the figures. A failed fetch ends here as a warning, so the caller sees either a text
 * or nothing.
 */
#include "domains/shopify/shop_answer.hpp"

#include <chrono>

#include "base/money_text.hpp"
#include "cloud/cloud_error.hpp"
#include "logging/logging.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kTarget = "mirevast::shopify";

}  // namespace

std::string shop_answer_text(const CommerceSnapshot& snapshot) {
  return "Insgesamt hattest du bisher " + std::to_string(snapshot.order_count) +
         " Bestellungen mit einem Gesamtumsatz von " +
         base::format_money(snapshot.revenue_cents, snapshot.currency_code) + " (" +
         snapshot.period_label + ").";
}

std::optional<std::string> read_shop_answer(const turn::TurnTraceIds& trace,
                                            const cloud::CloudSettings& settings,
                                            std::string_view access_token,
                                            const net::HttpClient& client) {
  const auto started = std::chrono::steady_clock::now();
  const SnapshotOutcome snapshot = fetch_commerce_snapshot(settings, access_token, client);
  // Emitted for either outcome and before the result is inspected, so the duration covers the
  // fetch alone. A fetch that succeeds without figures still counts as a success here.
  turn::emit_tool_call(trace, "shopify", snapshot.has_value(),
                       std::chrono::steady_clock::now() - started);
  if (snapshot && *snapshot) {
    return shop_answer_text(**snapshot);
  }
  if (!snapshot) {
    logging::warn(kTarget,
                  "shopify commerce snapshot failed: " + cloud::bounded_detail(snapshot.error()));
  }
  return std::nullopt;
}

routing::ShopAnswerReader shop_answer_reader(
    const turn::ProviderView<turn::TurnMessage, turn::Reads<turn::SessionSlot, turn::TraceSlot>>&
        turn) {
  // The account's settings, the session and the trace stay until the turn ends, past any call
  // of the reader.
  const cloud::CloudSettings& settings = turn.turn().cloud;
  const std::optional<cloud::CloudSession>& session = turn.get<turn::SessionSlot>();
  if (!settings.enabled || !session) {
    return {};
  }
  const turn::TurnTraceIds& trace = turn.get<turn::TraceSlot>();
  // Captures references, so the optional session checked above is dereferenced only when the
  // reader runs.
  return [&trace, &settings, &session] {
    return read_shop_answer(trace, settings, session->access_token.view(),
                            net::general_http_client());
  };
}

}  // namespace mirevast::shopify
