#pragma once
// JSON forms of small records that several subsystems hand to the front end or read from it:
// invoice line inputs, the updater's download messages and a model conversation's messages.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/args.hpp"
#include "json.hpp"

namespace mirevast::records {

inline constexpr std::string_view kInvoiceLineItemInputType = "InvoiceLineItemInput";

struct InvoiceLineItemInput {
  std::string description;
  std::int64_t quantity = 0;
  std::int64_t unit_price_cents = 0;
  std::optional<std::int64_t> tax_rate_bp;

  bool operator==(const InvoiceLineItemInput&) const = default;
};

// One line, as an object {"description", "quantity", "unitPriceCents", "taxRateBp"?} or as an
// array of three or four values in that order. The error is the JSON reader's description.
std::expected<InvoiceLineItemInput, std::string> parse_invoice_line_item(const Json& value);

// The list of lines under `key`; any bad line refuses the whole argument.
commands::Arg<std::vector<InvoiceLineItemInput>> read_invoice_line_items(const commands::Call& call,
                                                                         std::string_view key);

// Messages of the updater while it downloads; the front end counts progress from them.
Json download_started_message(std::optional<std::uint64_t> content_length);
Json download_progress_message(std::uint64_t chunk_length);
Json download_finished_message();

struct ConversationMessage {
  std::string role;
  Json content;  // any JSON value, null included
};

// Elements without a text "role" or without "content" are dropped; a value that is not a
// list is refused with the reader's description.
std::expected<std::vector<ConversationMessage>, std::string> read_conversation_messages(
    const Json& list);

}  // namespace mirevast::records
