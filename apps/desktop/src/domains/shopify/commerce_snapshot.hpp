#pragma once
// The shop's figures for the chat, as the hosted backend's snapshot function has them ready: one
// POST to "<functions>/shopify-commerce-snapshot" with the publishable key and the session's
// bearer, no body. The answer is a snapshot, nothing (no shop linked, or no snapshot), or why
// not, in English for the log. Nothing is kept or retried.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "net/http_client.hpp"

namespace mirevast::shopify {

struct CommerceSnapshot {
  std::int64_t order_count = 0;
  std::int64_t revenue_cents = 0;
  std::string currency_code;
  std::string period_label;
};

using SnapshotOutcome = std::expected<std::optional<CommerceSnapshot>, std::string>;

SnapshotOutcome fetch_commerce_snapshot(const cloud::CloudSettings& settings,
                                        std::string_view access_token,
                                        const net::HttpClient& client = net::general_http_client());

// The outcome of one answer: a snapshot only for status 200 with "ok" true; "NOT_LINKED" is
// nothing; any other refusal is its reason, the body, or for a body that is not JSON
// "HTTP <status>: " and its first 200 characters.
SnapshotOutcome read_snapshot_answer(int status, std::string_view body);

}  // namespace mirevast::shopify
