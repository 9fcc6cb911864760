#include "domains/shopify/commerce_snapshot.hpp"

#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "cloud/hosted_request.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kNotLinked = "NOT_LINKED";
constexpr std::size_t kRefusalChars = 200;

struct SnapshotAnswer {
  bool ok = false;
  std::optional<CommerceSnapshot> snapshot;
  std::optional<std::string> reason;
};

const base::RecordForm<CommerceSnapshot>& snapshot_form() {
  using base::json_only_field;
  using Snapshot = CommerceSnapshot;
  static const base::RecordForm<Snapshot> form{
      "WireSnapshot",
      {json_only_field("orderCount", &Snapshot::order_count, base::Int64Form{}),
       json_only_field("revenueCents", &Snapshot::revenue_cents, base::Int64Form{}),
       json_only_field("currencyCode", &Snapshot::currency_code, base::TextForm{}),
       json_only_field("periodLabel", &Snapshot::period_label, base::TextForm{})}};
  return form;
}

const base::RecordForm<SnapshotAnswer>& answer_form() {
  using base::json_only_field;
  static const base::RecordForm<SnapshotAnswer> form{
      "ResponseBody",
      {json_only_field("ok", &SnapshotAnswer::ok, base::BoolForm{}),
       json_only_field("snapshot", &SnapshotAnswer::snapshot,
                       base::OptionalRecordForm<CommerceSnapshot>{&snapshot_form()}),
       json_only_field("reason", &SnapshotAnswer::reason, base::OptionalTextForm{})}};
  return form;
}

}  // namespace

SnapshotOutcome read_snapshot_answer(int status, std::string_view body) {
  auto value = base::parse_json(body, {.refuse_duplicate_members = true});
  if (!value && status != 200) {
    // An error page of a proxy or gateway: its status says more than any reader could.
    return std::unexpected("HTTP " + std::to_string(status) + ": " +
                           std::string(base::utf8_prefix(body, kRefusalChars)));
  }
  if (!value) {
    return std::unexpected("malformed response: " + base::describe(value.error()));
  }
  auto answer = base::parse_record_object(answer_form(), *value);
  if (!answer) {
    return std::unexpected("malformed response: " + answer.error());
  }
  if (status == 200 && answer->ok) {
    return std::move(answer->snapshot);
  }
  if (!answer->reason) {
    return std::unexpected(std::string(body));
  }
  if (*answer->reason == kNotLinked) {
    return std::nullopt;
  }
  return std::unexpected(std::move(*answer->reason));
}

SnapshotOutcome fetch_commerce_snapshot(const cloud::CloudSettings& settings,
                                        std::string_view access_token,
                                        const net::HttpClient& client) {
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/shopify-commerce-snapshot";
  request.access_token.emplace(access_token);
  auto answer = cloud::send_hosted_to(settings.functions_base_url, settings.supabase_anon_key,
                                      request, client);
  if (!answer) {
    return std::unexpected(cloud::log_text(answer.error()));
  }
  return read_snapshot_answer(answer->status, answer->body);
}

}  // namespace mirevast::shopify
