/*
 * Checks the text of relay answers and turns it into records, and builds the body of the
 * acknowledgement request. Provisioning and acknowledgement answers are read as a whole and fail
 * as a whole, with one of the fixed messages below. The event list is first split by text position
 * and each element is then parsed alone, so an event of the wrong form becomes a failed element
 * beside the good ones.
 */
#include "domains/tradingview/relay_answers.hpp"

#include <algorithm>
#include <limits>

#include "base/json_parse.hpp"
#include "base/json_spans.hpp"
#include "base/outside_record_forms.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::tradingview {

namespace {

using base::json_only_field;

constexpr std::string_view kNotJson = "Die Antwort ist kein gültiges JSON.";
constexpr std::string_view kWrongShape = "Die Antwort hat nicht die erwartete Form.";
constexpr std::string_view kTooDeep = "Die Antwort ist zu tief verschachtelt.";
constexpr std::string_view kBadIntegrationId = "Die Integrations-ID ist ungültig.";
constexpr std::size_t kLongestIntegrationId = 128;

const base::RecordForm<ProvisionedIntegration>& provisioned_form() {
  using P = ProvisionedIntegration;
  static const base::RecordForm<P> form{
      "ProvisionedIntegration",
      {json_only_field("integrationId", &P::integration_id, base::TextForm{}),
       json_only_field("secret", &P::secret, base::TextForm{})},
      true};
  return form;
}

const base::RecordForm<RelayEvent>& event_form() {
  using E = RelayEvent;
  // The fields are unsigned, but the bound is the largest signed 64-bit value, so an accepted id
  // also fits a signed 64-bit integer.
  const base::UnsignedForm stored_number{
      {}, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()), "i64"};
  static const base::RecordForm<E> form{
      "RelayEvent",
      {json_only_field("id", &E::id, stored_number),
       json_only_field("eventId", &E::event_id, base::TextForm{}),
       json_only_field("symbol", &E::symbol, base::TextForm{}),
       json_only_field("timeframe", &E::timeframe, base::TextForm{}),
       json_only_field("firedAt", &E::fired_at, base::Int64Form{}),
       json_only_field("receivedAt", &E::received_at, base::TextForm{}),
       json_only_field("payload", &E::payload, base::AnyJsonForm{})},
      true};
  return form;
}

struct AckResponse {
  std::uint64_t deleted = 0;
};

const base::RecordForm<AckResponse>& ack_form() {
  static const base::RecordForm<AckResponse> form{
      "AckResponse",
      {json_only_field("deleted", &AckResponse::deleted, base::UnsignedForm{})},
      true};
  return form;
}

// A member given twice is JSON still, but not the answer's form.
std::string_view parse_failure(const base::JsonParseError& error) {
  switch (error.kind) {
    case base::JsonParseError::Kind::too_deep:
      return kTooDeep;
    case base::JsonParseError::Kind::duplicate_member:
      return kWrongShape;
    case base::JsonParseError::Kind::syntax:
      break;
  }
  return kNotJson;
}

template <typename S>
std::expected<S, std::string> read_whole(std::string_view body, const base::RecordForm<S>& form) {
  // Parsing and matching the form are separate steps, so that broken JSON and valid JSON of the
  // wrong shape give different messages. The reader's own detail is dropped in favour of the fixed
  // text.
  auto value = base::parse_json(body, {kAnswerDepth, true});
  if (!value) {
    return std::unexpected(std::string(parse_failure(value.error())));
  }
  auto record = base::parse_record(form, *value);
  if (!record) {
    return std::unexpected(std::string(kWrongShape));
  }
  return std::move(*record);
}

RelayElement read_element(std::string_view text) {
  // One level is the answer's own array.
  auto value = base::parse_json(text, {kAnswerDepth - 1, true});
  if (!value) {
    // No record exists at this point, so the id is sought in the raw text; a failed element can
    // then still be tied to its event.
    return {base::record_number(text, "id", 0), std::unexpected(base::describe(value.error()))};
  }
  auto event = base::parse_record(event_form(), *value);
  if (!event) {
    return {base::record_number(text, "id", 0), std::unexpected(std::move(event.error()))};
  }
  // The id is taken out before the record is moved into the element.
  const std::uint64_t id = event->id;
  return {id, std::move(*event)};
}

}  // namespace

bool is_valid_integration_id(std::string_view id) {
  // One to 128 characters from the set that RFC 3986 calls unreserved, which need no
  // percent-encoding in a URL. The explicit ranges keep the test independent of the locale and
  // refuse any non-ASCII byte.
  return !id.empty() && id.size() <= kLongestIntegrationId && std::ranges::all_of(id, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '~' || c == '-';
  });
}

std::expected<ProvisionedIntegration, std::string> read_provisioned_integration(
    std::string_view body) {
  auto issued = read_whole(body, provisioned_form());
  // The id is tested only after the form has matched, so a parse or shape error is returned
  // unchanged.
  if (issued && !is_valid_integration_id(issued->integration_id)) {
    return std::unexpected(std::string(kBadIntegrationId));
  }
  return issued;
}

std::expected<std::vector<RelayElement>, std::string> read_relay_events(std::string_view body) {
  // The whole body must be JSON before it is split: a syntax error anywhere, such as a cut-off
  // answer, refuses the list instead of yielding the events before it.
  if (!base::is_json(body)) {
    return std::unexpected(std::string(kNotJson));
  }
  // Trimming serves this test alone. The spans are positions in the untrimmed body, so the
  // elements must be cut from body itself.
  if (!base::trim_white_space(body).starts_with('[')) {
    return std::unexpected(std::string(kWrongShape));
  }
  std::vector<RelayElement> elements;
  for (const base::TextSpan& span : base::array_element_spans(body)) {
    // The end of a span is exclusive. Elements keep the order of the answer, and an empty array
    // gives an empty list, not an error.
    elements.push_back(read_element(body.substr(span.begin, span.end - span.begin)));
  }
  return elements;
}

std::expected<void, std::string> read_ack_response(std::string_view body) {
  // The deleted count must be present and well formed, but its value is not passed on; success
  // means only that the answer had the right form.
  auto answer = read_whole(body, ack_form());
  if (!answer) {
    return std::unexpected(std::move(answer.error()));
  }
  return {};
}

std::string ack_request_body(std::span<const std::uint64_t> ids) {
  // Starting from an explicit array makes an empty list come out as {"ids":[]} and not as null;
  // the ids 3 and 7 give {"ids":[3,7]}.
  Json list = Json::array();
  for (const std::uint64_t id : ids) {
    list.push_back(id);
  }
  return Json{{"ids", std::move(list)}}.dump();
}

}  // namespace mirevast::tradingview
