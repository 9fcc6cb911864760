/*
 * Creates a local invoice at most once per operation id. create_invoice authorises the write,
 * takes the account scope from that authorisation and passes both on to issue_invoice, which looks
 * for an earlier invoice of the operation, checks the request, inserts, links the payout and
 * writes the audit entry. Errors of the checks pass through refused_write, which marks that
 * nothing was written; errors of the insert are returned without that mark.
 */
#include "domains/invoicing/invoice_issuing.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/local_write_block.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/invoicing/invoice_insert.hpp"
#include "domains/invoicing/invoice_issuer.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "domains/payouts/payouts_store.hpp"
#include "domains/write_intents/money_write_guard.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

constexpr std::string_view kTarget = "mirevast::invoicing";
constexpr std::string_view kCommerce = "commerce";

// The reused flag lets a caller tell an invoice found again from one created now.
IssuedInvoice issued(const InvoiceRecord& invoice, bool reused) {
  return {invoice.invoice_number, invoice.currency,    invoice.id, invoice.subtotal_cents,
          invoice.tax_cents,      invoice.total_cents, reused};
}

IssuedInvoice reused_invoice(const InvoiceRecord& invoice) {
  if (logging::enabled(logging::Level::info)) {
    logging::info(kTarget, "an earlier attempt of this operation had already created this invoice",
                  {{"invoice_id", std::to_string(invoice.id)}});
  }
  return issued(invoice, true);
}

// For reads made before the insert: a database error at that stage is returned as a refused write.
template <typename T>
std::expected<T, InvoicingError> refused_if_failed(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(refused_write(invoicing_error(result.error())));
  }
  return std::move(*result);
}

// The checks that precede the insert, once the operation is known to have written nothing.
std::expected<PreparedInvoice, InvoicingError> checked_invoice(
    sqlite3* db, std::string_view scope, const NewInvoiceRequest& request,
    std::optional<std::int64_t> payout_id) {
  if (payout_id) {
    auto payout = payouts::get_payout(db, *payout_id, scope);
    // A payout the scope does not hold gets its own error kind; other database errors go through
    // refused_if_failed below. The payout's content is not used, only the fact that it can be
    // read.
    if (!payout && payout.error().kind == db::DbErrorKind::row_not_found) {
      return std::unexpected(
          refused_write(invoicing_error(InvoicingError::Kind::payout_not_found)));
    }
    MIREVAST_TRY(refused_if_failed(std::move(payout)));
  }
  MIREVAST_TRY(const InvoiceSettings settings, refused_if_failed(load_invoice_settings(db)));
  // The order decides which error is reported when several things are wrong: first the payout,
  // then the request, then the issue date, then the issuer.
  auto prepared = build_new_invoice(request, settings);
  if (!prepared) {
    return std::unexpected(refused_write(std::move(prepared).error()));
  }
  if (auto date = check_issue_date(request.issued_on); !date) {
    return std::unexpected(refused_write(std::move(date).error()));
  }
  // This error already comes marked as a refused write, so it is not wrapped again.
  MIREVAST_TRY(require_invoice_issuer(settings));
  return std::move(*prepared);
}

// The invoice is committed when this runs, so a failure is logged and not returned; an error would
// make a stored invoice look like a failed one.
void link_payout(sqlite3* db, std::int64_t invoice_id, std::int64_t payout_id,
                 std::string_view scope) {
  auto linked = payouts::link_payout_to_invoice(db, invoice_id, payout_id, scope);
  // Zero changed rows count as a failure too and are logged with the text of the row-not-found
  // error.
  if (linked && *linked > 0) {
    return;
  }
  if (logging::enabled(logging::Level::error)) {
    logging::error(kTarget, "invoice created but could not be linked to its payout",
                   {{"error", linked ? db::row_not_found_error().message : linked.error().message},
                    {"invoice_id", std::to_string(invoice_id)},
                    {"payout_id", std::to_string(payout_id)}});
  }
}

// An insert refused for the operation id: the operation's invoice, if this account has it.
std::expected<IssuedInvoice, InvoicingError> earlier_after_collision(sqlite3* db,
                                                                     std::string_view scope,
                                                                     std::string_view operation_id,
                                                                     InvoicingError collision) {
  auto found = find_invoice_by_operation(db, operation_id, scope);
  if (!found) {
    return std::unexpected(invoicing_error(found.error()));
  }
  // The id is taken, but no invoice of this scope carries it, so the collision itself is reported.
  if (!*found) {
    return std::unexpected(std::move(collision));
  }
  return reused_invoice(**found);
}

}  // namespace

std::expected<IssuedInvoice, InvoicingError> issue_invoice(
    runtime::AppState& state, std::string_view scope, const NewInvoiceRequest& request,
    std::optional<std::int64_t> payout_id, std::optional<std::string_view> operation_id) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::invoice_operation);
  // Stays entered until the function returns, so what is logged on the way belongs to this flow.
  const logging::SpanScope entered(flow.span);
  if (auto blocked =
          account::block_local_business_write(state.pool, kCommerce, state.runtime_mode)) {
    return std::unexpected(refused_write(invoicing_error(std::move(*blocked))));
  }
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  sqlite3* const db = connection.get();
  // Comes before the checks, so a repeated operation gets its invoice even if the settings or the
  // payout have changed since.
  if (operation_id) {
    MIREVAST_TRY(const auto earlier,
                 from_result(find_invoice_by_operation(db, *operation_id, scope)));
    if (earlier) {
      return reused_invoice(*earlier);
    }
  }
  MIREVAST_TRY(const PreparedInvoice prepared, checked_invoice(db, scope, request, payout_id));
  auto inserted = insert_invoice(db, scope, request, prepared, payout_id, operation_id);
  if (!inserted) {
    // Another writer may store the same operation id after the lookup above; the database then
    // refuses this insert, and the earlier invoice is looked up again.
    if (operation_id && inserted.error().kind == InvoicingError::Kind::operation_already_created) {
      return earlier_after_collision(db, scope, *operation_id, std::move(inserted).error());
    }
    return std::unexpected(std::move(inserted).error());
  }
  if (payout_id) {
    link_payout(db, inserted->id, *payout_id, scope);
  }
  // Reached only for a new invoice, since the reuse paths return earlier, so a repeated operation
  // adds no second entry.
  audit::audit_committed_write(db, scope, "invoice_created", "invoice", inserted->id, std::nullopt);
  return issued(*inserted, false);
}

std::expected<InvoiceRecord, InvoicingError> create_invoice(
    runtime::AppState& state, const NewInvoiceRequest& request,
    std::optional<std::int64_t> payout_id, std::optional<std::string_view> operation_id) {
  MIREVAST_TRY(const auto authorisation, from_result(write_intents::authorise_money_write(
                                             state, operation_id, "invoice_local")));
  auto scope = write_intents::require_owned_scope(authorisation);
  if (!scope) {
    return std::unexpected(refused_write(invoicing_error(std::move(scope).error())));
  }
  MIREVAST_TRY(const IssuedInvoice invoice,
               issue_invoice(state, *scope, request, payout_id, operation_id));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // The issued summary lacks most of the record's fields, so the full invoice is read by id. The
  // id is a variant, and issued() fills it with the local number that std::get expects here.
  return from_result(get_invoice(connection.get(), std::get<std::int64_t>(invoice.id), *scope));
}

}  // namespace mirevast::invoicing
