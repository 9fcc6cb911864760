#pragma once
// The chat's answer to a question about the shop's figures, from the hosted snapshot. The shop
// only provides a reader, which the router's stage asks for: the snapshot is fetched when the
// router has named a shop question, never on another turn.

#include <optional>
#include <string>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/routing/routed_answer.hpp"
#include "domains/shopify/commerce_snapshot.hpp"
#include "net/http_client.hpp"
#include "turn/turn_message.hpp"
#include "turn/turn_slots.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::shopify {

// "Insgesamt hattest du bisher 12 Bestellungen mit einem Gesamtumsatz von 1.234,50 € (…)."
std::string shop_answer_text(const CommerceSnapshot& snapshot);

// Fetches the snapshot and logs the call in the turn's trail; none without figures (a failure
// is logged).
std::optional<std::string> read_shop_answer(const turn::TurnTraceIds& trace,
                                            const cloud::CloudSettings& settings,
                                            std::string_view access_token,
                                            const net::HttpClient& client);

// In cloud mode (switched on, somebody signed in) a reader of the shop's answer; none otherwise.
routing::ShopAnswerReader shop_answer_reader(
    const turn::ProviderView<turn::TurnMessage, turn::Reads<turn::SessionSlot, turn::TraceSlot>>&
        turn);

}  // namespace mirevast::shopify
