#pragma once
// The money customers owe, as the mentor's focus weighs it: every issued invoice of the account
// reduced to what is open on it and when it was due, and the rule "mentor.overdue-receivable",
// which for an invoice overdue with money open names the open amount, the days since it was due
// and one next step. An invoice id is text here, the decimal text of a local id or a hosted id
// as stored, so both sources compare byte for byte.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "domains/invoicing/cloud/invoice_rows.hpp"
#include "domains/invoicing/invoice_records.hpp"
#include "domains/mentor/goal_assessment.hpp"

namespace mirevast::mentor {

struct FocusCandidate {
  std::string id;
  std::string invoice_number;
  std::string customer_name;
  std::int64_t total_cents = 0;
  std::int64_t paid_cents = 0;
  std::optional<std::chrono::year_month_day> due_on;  // none when absent or unreadable
};

struct OverdueAssessment {
  std::vector<Observation> observations;
  Recommendation recommendation;
  std::int64_t at_stake_cents = 0;
  std::int64_t days_overdue = 0;
};

// The total minus the paid sum, held within the 64-bit range.
std::int64_t open_cents(const FocusCandidate& candidate);

// The invoices whose status is exactly "issued", in the order given; a missing paid sum is 0.
std::vector<FocusCandidate> collect_cloud_focus_invoices(
    std::vector<invoicing::InvoiceRow> invoices,
    const std::unordered_map<std::string, std::int64_t>& paid);
std::vector<FocusCandidate> collect_local_focus_invoices(
    std::vector<invoicing::InvoiceRecord> invoices,
    const std::unordered_map<std::int64_t, std::int64_t>& paid);

// None unless money is open and the due date lies at least one day before `day`.
std::optional<OverdueAssessment> assess_overdue_invoice(const FocusCandidate& candidate,
                                                        std::chrono::year_month_day day);

}  // namespace mirevast::mentor
