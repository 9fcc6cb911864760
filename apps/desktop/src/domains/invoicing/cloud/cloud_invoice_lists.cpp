/*
 * Lists hosted invoices and joins them with what has been paid on them. Invoices and paid totals
 * come from two separate reads and meet in with_cloud_payments, which makes no backend call and is
 * given the day to judge by.
 */
#include "domains/invoicing/cloud/cloud_invoice_lists.hpp"

#include <string>
#include <unordered_map>

#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"

namespace mirevast::invoicing {

Json cloud_invoice_with_payments_json(const CloudInvoiceWithPayments& entry) {
  Json out = invoice_row_json(entry.invoice);
  out["paidCents"] = entry.position.paid_cents;
  out["remainingCents"] = entry.position.remaining_cents;
  out["paymentState"] = payment_state_text(entry.position.state);
  return out;
}

std::vector<CloudInvoiceWithPayments> with_cloud_payments(std::vector<InvoiceRow> invoices,
                                                          std::span<const CloudPaidTotal> totals,
                                                          std::string_view today) {
  std::unordered_map<std::string, std::int64_t> paid;
  paid.reserve(totals.size());
  // Assignment, not addition: if an id came twice with 500 and then 700, 700 would count. The
  // totals must therefore hold one finished sum per invoice.
  for (const CloudPaidTotal& total : totals) {
    paid[total.invoice_id] = total.paid_cents;
  }
  std::vector<CloudInvoiceWithPayments> entries;
  entries.reserve(invoices.size());
  for (InvoiceRow& invoice : invoices) {
    const auto found = paid.find(invoice.id);
    // An invoice without an entry among the totals counts as 0 paid. A total whose invoice is not
    // in the list is left unused.
    const std::int64_t cents = found == paid.end() ? 0 : found->second;
    const PaymentPosition position =
        payment_position(invoice.total_cents, cents, invoice.due_on, today);
    // The move comes last, since the lookup and the position above still read the invoice's id,
    // total and due date.
    entries.push_back({std::move(invoice), position});
  }
  return entries;
}

std::expected<std::vector<InvoiceRow>, InvoicingError> list_cloud_invoices(
    const CloudAccount& account) {
  return from_result(fetch_cloud_invoices(account.settings, account.access_token));
}

std::expected<InvoicePage, InvoicingError> list_cloud_invoice_page(const CloudAccount& account,
                                                                   std::uint64_t limit) {
  return from_result(fetch_cloud_invoice_page(account.settings, account.access_token, limit));
}

std::expected<std::vector<CloudInvoiceWithPayments>, InvoicingError>
list_cloud_invoices_with_payments(const CloudAccount& account) {
  MIREVAST_TRY(auto invoices, list_cloud_invoices(account));
  // The two reads are no single snapshot: a payment booked between them is in the totals though
  // the invoices were read earlier.
  MIREVAST_TRY(const auto totals,
               from_result(fetch_invoice_paid_totals(account.settings, account.access_token)));
  // One date is taken for the whole list, so all entries are judged against the same day.
  return with_cloud_payments(std::move(invoices), totals, base::local_today());
}

std::expected<std::vector<InvoiceItemRow>, InvoicingError> list_cloud_invoice_items(
    const CloudAccount& account, std::string_view invoice_id) {
  // The row is dropped; the call is there so that an invoice that is not found ends as an error
  // before its items are asked for.
  MIREVAST_TRY(require_cloud_invoice(account, invoice_id));
  return from_result(fetch_cloud_invoice_items(account.settings, account.access_token, invoice_id));
}

}  // namespace mirevast::invoicing
