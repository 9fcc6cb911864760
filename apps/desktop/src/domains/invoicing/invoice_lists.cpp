#include "domains/invoicing/invoice_lists.hpp"

#include <unordered_map>

#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

Json invoice_with_payments_json(const InvoiceWithPayments& entry) {
  Json out = Json::object();
  write_invoice_record_members(out, entry.invoice);
  out["paidCents"] = entry.position.paid_cents;
  out["remainingCents"] = entry.position.remaining_cents;
  out["paymentState"] = payment_state_text(entry.position.state);
  return out;
}

std::vector<InvoiceWithPayments> with_payments(
    std::vector<InvoiceRecord> invoices,
    std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals, std::string_view today) {
  std::unordered_map<std::int64_t, std::int64_t> paid;
  paid.reserve(paid_totals.size());
  for (const auto& [invoice_id, cents] : paid_totals) {
    paid[invoice_id] = cents;
  }
  std::vector<InvoiceWithPayments> entries;
  entries.reserve(invoices.size());
  for (InvoiceRecord& invoice : invoices) {
    const auto found = paid.find(invoice.id);
    const std::int64_t cents = found == paid.end() ? 0 : found->second;
    PaymentPosition position = payment_position(invoice.total_cents, cents, invoice.due_on, today);
    entries.push_back({std::move(invoice), position});
  }
  return entries;
}

std::expected<std::vector<InvoiceRecord>, InvoicingError> list_invoices(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(list_invoice_records(connection.get(), scope));
}

std::expected<std::vector<InvoiceWithPayments>, InvoicingError> list_invoices_with_payments(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(auto invoices, from_result(list_invoice_records(connection.get(), scope)));
  MIREVAST_TRY(const auto totals, from_result(paid_totals_by_invoice(connection.get(), scope)));
  return with_payments(std::move(invoices), totals, base::local_today());
}

}  // namespace mirevast::invoicing
