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

namespace {

using PaidByInvoice = std::unordered_map<std::int64_t, std::int64_t>;

PaidByInvoice paid_by_invoice(std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals) {
  PaidByInvoice paid;
  paid.reserve(paid_totals.size());
  for (const auto& [invoice_id, cents] : paid_totals) {
    paid[invoice_id] = cents;
  }
  return paid;
}

PaymentPosition position_of(const PaidByInvoice& paid, std::int64_t id, std::int64_t total_cents,
                            const std::optional<std::string>& due_on, std::string_view today) {
  const auto found = paid.find(id);
  return payment_position(total_cents, found == paid.end() ? 0 : found->second, due_on, today);
}

// The invoices as one JSON array, each object appended by `write`.
template <typename Write>
std::string json_array(const std::vector<WrittenInvoice>& invoices, Write write) {
  std::size_t size = 2;
  for (const WrittenInvoice& invoice : invoices) {
    size += invoice.json.size() + 96;
  }
  std::string text;
  text.reserve(size);
  text += '[';
  for (const WrittenInvoice& invoice : invoices) {
    if (text.size() > 1) {
      text += ',';
    }
    write(text, invoice);
  }
  text += ']';
  return text;
}

}  // namespace

std::vector<InvoiceWithPayments> with_payments(
    std::vector<InvoiceRecord> invoices,
    std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals, std::string_view today) {
  const auto paid = paid_by_invoice(paid_totals);
  std::vector<InvoiceWithPayments> entries;
  entries.reserve(invoices.size());
  for (InvoiceRecord& invoice : invoices) {
    const PaymentPosition position =
        position_of(paid, invoice.id, invoice.total_cents, invoice.due_on, today);
    entries.push_back({std::move(invoice), position});
  }
  return entries;
}

std::expected<std::string, InvoicingError> invoices_json_text(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto invoices, from_result(list_written_invoices(connection.get(), scope)));
  return json_array(invoices,
                    [](std::string& text, const WrittenInvoice& invoice) { text += invoice.json; });
}

std::string invoices_with_payments_text(
    const std::vector<WrittenInvoice>& invoices,
    std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals, std::string_view today) {
  const auto paid = paid_by_invoice(paid_totals);
  return json_array(invoices, [&](std::string& text, const WrittenInvoice& invoice) {
    const PaymentPosition position =
        position_of(paid, invoice.id, invoice.total_cents, invoice.due_on, today);
    text.append(invoice.json, 0, invoice.json.size() - 1);  // all but its closing brace
    text += ",\"paidCents\":" + std::to_string(position.paid_cents) +
            ",\"remainingCents\":" + std::to_string(position.remaining_cents) +
            ",\"paymentState\":\"" + std::string(payment_state_text(position.state)) + "\"}";
  });
}

std::expected<std::string, InvoicingError> invoices_with_payments_json_text(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto invoices, from_result(list_written_invoices(connection.get(), scope)));
  MIREVAST_TRY(const auto totals, from_result(paid_totals_by_invoice(connection.get(), scope)));
  return invoices_with_payments_text(invoices, totals, base::local_today());
}

}  // namespace mirevast::invoicing
