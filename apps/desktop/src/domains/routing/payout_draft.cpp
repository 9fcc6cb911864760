/*
 * Turns a model's answer into a checked payout draft and writes a draft back as JSON. Reading runs
 * in a fixed order: strip the fence, parse the JSON, match the record form, then test the amount
 * and last the date, and the first failure decides the error. Reading and writing share one record
 * form, so the member names agree in both directions.
 */
#include "domains/routing/payout_draft.hpp"

#include "base/calendar_date.hpp"
#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::routing {

namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kJsonWord = "json";

const base::RecordForm<PayoutDraft>& payout_draft_form() {
  using D = PayoutDraft;
  static const base::RecordForm<D> form{
      "PayoutDraft",
      {
          base::json_only_field("occurredOn", &D::occurred_on, base::TextForm{}),
          base::json_only_field("amountCents", &D::amount_cents, base::Int64Form{}),
          base::json_only_field("currency", &D::currency, base::TextForm{}),
          base::json_only_field("description", &D::description, base::TextForm{}),
      }};
  return form;
}

}  // namespace

std::string_view describe(const PayoutDraftError& error) {
  switch (error.kind) {
    case PayoutDraftError::Kind::unreadable:
      return "Konnte keinen gültigen Payout-Vorschlag aus der Antwort extrahieren.";
    case PayoutDraftError::Kind::not_positive:
      return "Der erkannte Betrag muss größer als null sein.";
    case PayoutDraftError::Kind::bad_date:
      return "Kein gültiges Datum (YYYY-MM-DD) erkannt.";
  }
  // Reached only if kind holds a value outside the enumerators.
  return "Konnte keinen gültigen Payout-Vorschlag aus der Antwort extrahieren.";
}

std::string strip_json_fence(std::string_view text) {
  std::string_view rest = base::trim_white_space(text);
  if (!rest.starts_with(kFence)) {
    return std::string(rest);
  }
  rest.remove_prefix(kFence.size());
  while (rest.starts_with(kJsonWord)) {
    rest.remove_prefix(kJsonWord.size());
  }
  // The opening fence is already cut off, so it cannot be mistaken for the closing one. Searching
  // from the end keeps earlier backticks, such as some inside the description, and with no closing
  // fence the whole rest is kept.
  if (const auto closing = rest.rfind(kFence); closing != std::string_view::npos) {
    rest = rest.substr(0, closing);
  }
  return std::string(base::trim_white_space(rest));
}

std::expected<PayoutDraft, PayoutDraftError> extract_payout_draft(std::string_view answer) {
  using DraftKind = PayoutDraftError::Kind;
  // An object that names a member twice, such as two amountCents, is refused as unreadable instead
  // of one value being picked.
  auto json = base::parse_json(strip_json_fence(answer), {.refuse_duplicate_members = true});
  if (!json) {
    return std::unexpected(PayoutDraftError{DraftKind::unreadable});
  }
  auto draft = base::parse_record(payout_draft_form(), *json);
  if (!draft) {
    return std::unexpected(PayoutDraftError{DraftKind::unreadable});
  }
  // Amounts are whole cents, so 1 is the smallest that passes.
  if (draft->amount_cents < 1) {
    return std::unexpected(PayoutDraftError{DraftKind::not_positive});
  }
  if (!base::parse_calendar_date(draft->occurred_on)) {
    return std::unexpected(PayoutDraftError{DraftKind::bad_date});
  }
  return std::move(*draft);
}

Json payout_draft_json(const PayoutDraft& draft) {
  return base::record_json(payout_draft_form(), draft);
}

std::string serialize_payout_draft(const PayoutDraft& draft) {
  return payout_draft_json(draft).dump();
}

}  // namespace mirevast::routing
