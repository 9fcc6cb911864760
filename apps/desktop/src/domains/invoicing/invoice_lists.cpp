/*
 * Turns an account's invoices and their paid sums into JSON lists, along two paths that must give
 * the same members. One goes through values: with_payments pairs each record with its position and
 * invoice_with_payments_json writes the pair. The other takes the text list_written_invoices has
 * already produced and joins it into one array without parsing it. Both get the position from
 * position_of, but each writes the payment members itself, so a change to one has to be made in
 * the other.
 */
#include "domains/invoicing/invoice_lists.hpp"

#include <unordered_map>

#include "base/calendar_date.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

Json invoice_with_payments_json(const InvoiceWithPayments& entry) {
  Json out = Json::object();
  // The record's members go first because the text path can only add behind a finished record.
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
    // Assigns and does not add: of two entries for one invoice the last would count, so the totals
    // must hold one entry per invoice, as paid_totals_by_invoice gives them.
    paid[invoice_id] = cents;
  }
  return paid;
}

PaymentPosition position_of(const PaidByInvoice& paid, std::int64_t id, std::int64_t total_cents,
                            const std::optional<std::string>& due_on, std::string_view today) {
  const auto found = paid.find(id);
  return payment_position(total_cents, found == paid.end() ? 0 : found->second, due_on, today);
}

// What the payment members add to a record at most: their keys, two numbers of up to 20
// characters and the longest state.
constexpr std::size_t kPaymentMembersBytes = 96;

// The members that follow a record's own, and its closing brace.
void append_payment_members(std::string& text, const PaymentPosition& position) {
  text += ",\"paidCents\":";
  base::append_json_integer(text, position.paid_cents);
  text += ",\"remainingCents\":";
  base::append_json_integer(text, position.remaining_cents);
  text += ",\"paymentState\":\"";
  text += payment_state_text(position.state);
  text += "\"}";
}

// As bytes of the container's own type, so that each piece is one block move.
void append(base::PrewrittenBytes& out, std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  out.insert(out.end(), bytes, bytes + text.size());
}

// The invoices as one JSON array, written straight into the answer's carrier; `write` appends
// an invoice's object. Room for `extra` bytes per invoice besides its record is made first.
template <typename Write>
Json invoice_array(const std::vector<WrittenInvoice>& invoices, std::size_t extra, Write write) {
  // Two brackets, then each record with a comma: two records of 700 bytes with 96 extra reserve 2
  // + 2 × 797 = 1596 bytes. The count includes one comma more than is written.
  std::size_t size = 2;
  for (const WrittenInvoice& invoice : invoices) {
    size += invoice.json.size() + 1 + extra;
  }
  base::PrewrittenBytes text;
  text.reserve(size);
  append(text, "[");
  for (const WrittenInvoice& invoice : invoices) {
    // Before the first invoice the text holds only the opening bracket, so a size of 1 means no
    // comma yet; an empty list comes out as [].
    if (text.size() > 1) {
      append(text, ",");
    }
    write(text, invoice);
  }
  append(text, "]");
  return base::prewritten_json(std::move(text));
}

}  // namespace

std::vector<InvoiceWithPayments> with_payments(
    std::vector<InvoiceRecord> invoices,
    std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals, std::string_view today) {
  const auto paid = paid_by_invoice(paid_totals);
  std::vector<InvoiceWithPayments> entries;
  entries.reserve(invoices.size());
  for (InvoiceRecord& invoice : invoices) {
    // Worked out before the record is moved into the entry, since it reads the due date from that
    // record.
    const PaymentPosition position =
        position_of(paid, invoice.id, invoice.total_cents, invoice.due_on, today);
    entries.push_back({std::move(invoice), position});
  }
  return entries;
}

std::expected<Json, InvoicingError> invoices_json(runtime::AppState& state) {
  // The scope is settled before a connection is taken, so a refusal here occupies none.
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto invoices, from_result(list_written_invoices(connection.get(), scope)));
  return invoice_array(invoices, 0, [](base::PrewrittenBytes& text, const WrittenInvoice& invoice) {
    append(text, invoice.json);
  });
}

Json invoices_with_payments_json(const std::vector<WrittenInvoice>& invoices,
                                 std::span<const std::pair<std::int64_t, std::int64_t>> paid_totals,
                                 std::string_view today) {
  const auto paid = paid_by_invoice(paid_totals);
  std::string members;  // kept from invoice to invoice
  return invoice_array(
      invoices, kPaymentMembersBytes,
      [&](base::PrewrittenBytes& text, const WrittenInvoice& invoice) {
        // Cuts the record's closing brace, which append_payment_members writes again after its own
        // members; the text must end in that brace with nothing behind it.
        append(text, std::string_view(invoice.json).substr(0, invoice.json.size() - 1));
        members.clear();
        append_payment_members(
            members, position_of(paid, invoice.id, invoice.total_cents, invoice.due_on, today));
        append(text, members);
      });
}

std::expected<Json, InvoicingError> invoices_with_payments_json(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto invoices, from_result(list_written_invoices(connection.get(), scope)));
  MIREVAST_TRY(const auto totals, from_result(paid_totals_by_invoice(connection.get(), scope)));
  // The date is taken once, so one answer judges its invoices by the same day even if midnight
  // passes while it is written.
  return invoices_with_payments_json(invoices, totals, base::local_today());
}

}  // namespace mirevast::invoicing
