/*
 * Reduces issued invoices to what is owed on them and turns an overdue one into a recommendation
 * with its evidence. Both collect functions build their candidates through one template, so hosted
 * and local invoices look the same from there on. The assessment then takes one candidate and a
 * day given by the caller, so the same input gives the same result.
 */
#include "domains/mentor/focus_candidates.hpp"

#include <fmt/format.h>

#include "base/calendar_date.hpp"

namespace mirevast::mentor {

namespace {

constexpr std::string_view kIssued = "issued";

// An absent date and one that cannot be parsed both give none, and such a candidate is never
// assessed as overdue.
std::optional<std::chrono::year_month_day> due_date(const std::optional<std::string>& text) {
  return text ? base::parse_calendar_date(*text) : std::nullopt;
}

// Moves the number and the name out of the invoice, so the caller must be done with them. The id
// arrives as text because the two sources hold it in different types.
template <typename Invoice>
FocusCandidate candidate(Invoice& invoice, std::string id, std::int64_t paid) {
  return {std::move(id),
          std::move(invoice.invoice_number),
          std::move(invoice.customer_name),
          invoice.total_cents,
          paid,
          due_date(invoice.due_on)};
}

template <typename Key>
std::int64_t paid_for(const std::unordered_map<Key, std::int64_t>& paid, const Key& id) {
  const auto found = paid.find(id);
  return found == paid.end() ? 0 : found->second;
}

}  // namespace

std::int64_t open_cents(const FocusCandidate& candidate) {
  // Widened before subtracting, as the difference itself could leave 64 bits. A total of 10000
  // with 4000 paid gives 6000; an overpaid invoice gives a negative amount.
  return saturated(static_cast<Wide>(candidate.total_cents) - candidate.paid_cents);
}

std::vector<FocusCandidate> collect_cloud_focus_invoices(
    std::vector<invoicing::InvoiceRow> invoices,
    const std::unordered_map<std::string, std::int64_t>& paid) {
  std::vector<FocusCandidate> candidates;
  for (invoicing::InvoiceRow& invoice : invoices) {
    if (invoice.status == kIssued) {
      // Looked up before the next line moves the id away; afterwards the lookup could miss and
      // count the invoice as unpaid.
      const std::int64_t sum = paid_for(paid, invoice.id);
      candidates.push_back(candidate(invoice, std::move(invoice.id), sum));
    }
  }
  return candidates;
}

std::vector<FocusCandidate> collect_local_focus_invoices(
    std::vector<invoicing::InvoiceRecord> invoices,
    const std::unordered_map<std::int64_t, std::int64_t>& paid) {
  std::vector<FocusCandidate> candidates;
  for (invoicing::InvoiceRecord& invoice : invoices) {
    if (invoice.status == kIssued) {
      candidates.push_back(
          candidate(invoice, std::to_string(invoice.id), paid_for(paid, invoice.id)));
    }
  }
  return candidates;
}

std::optional<OverdueAssessment> assess_overdue_invoice(const FocusCandidate& candidate,
                                                        std::chrono::year_month_day day) {
  if (!candidate.due_on) {
    return std::nullopt;
  }
  const std::int64_t open = open_cents(candidate);
  // Whole calendar days: an invoice due on 1 March gives 0 on that day, which is not yet overdue,
  // and 3 on 4 March.
  const std::int64_t days =
      (std::chrono::sys_days(day) - std::chrono::sys_days(*candidate.due_on)).count();
  if (open <= 0 || days < 1) {
    return std::nullopt;
  }
  const std::string& id = candidate.id;
  OverdueAssessment assessment;
  // The day count is scaled by 100 to stand beside amounts in cents, so 3 days are held as 300.
  assessment.observations = {
      {"obs.open-amount",
       fmt::format("Rechnung {} an {}: {} von {} sind offen.", candidate.invoice_number,
                   candidate.customer_name, format_hundredths(open),
                   format_hundredths(candidate.total_cents)),
       {{"Rechnungsbetrag", candidate.total_cents, fmt::format("invoices #{} · total_cents", id)},
        {"Bezahlt", candidate.paid_cents,
         fmt::format("invoice_payments · Summe für Rechnung #{}", id)},
        {"Offen", open, "berechnet: Rechnungsbetrag − Bezahlt"}}},
      {"obs.overdue-days",
       fmt::format("Fällig war sie am {}, seit {} Tagen.",
                   base::german_date_text(*candidate.due_on), days),
       {{"Tage über Fälligkeit", saturated(static_cast<Wide>(days) * 100),
         fmt::format("invoices #{} · due_on", id), EvidenceUnit::count}}}};
  // The closing list refers to the observations above by id, so an id has to change in both
  // places.
  assessment.recommendation = {
      "mentor.overdue-receivable",
      fmt::format("Zahlungserinnerung an {} zu Rechnung {} schicken — {} offen, seit {} Tagen "
                  "fällig.",
                  candidate.customer_name, candidate.invoice_number, format_hundredths(open), days),
      {"obs.open-amount", "obs.overdue-days"}};
  assessment.at_stake_cents = open;
  assessment.days_overdue = days;
  return assessment;
}

}  // namespace mirevast::mentor
