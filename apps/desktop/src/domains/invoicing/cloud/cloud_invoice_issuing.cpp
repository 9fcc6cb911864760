/*
 * Books an invoice in the hosted account. create_cloud_invoice obtains the authorisation and wraps
 * issue_cloud_invoice, which can also be called with settings and a token already at hand. The
 * order inside matters: the request is checked, an earlier invoice of the same operation is looked
 * for, and only then are the issuer's details required and the invoice inserted. refused_write
 * marks refusals made before the insert, so a caller can tell them from failures that leave the
 * outcome open.
 */
#include "domains/invoicing/cloud/cloud_invoice_issuing.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/invoicing/cloud/cloud_invoice_calls.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"
#include "domains/invoicing/invoice_issuer.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/write_intents/money_write_guard.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

constexpr std::string_view kDefaultCountry = "DE";

// Filled by position, so the values must follow the member order of IssuedInvoice; two swapped
// cent amounts would still compile. The id goes in as a string, which create_cloud_invoice relies
// on when it reads it back.
IssuedInvoice cloud_issued(const InvoiceRow& row, bool reused) {
  return {row.invoice_number, row.currency,    row.id, row.subtotal_cents,
          row.tax_cents,      row.total_cents, reused};
}

// The request checked against the settings it is issued under, before anything is asked.
struct CheckedRequest {
  // Kept beside the prepared invoice so that the later issuer check sees the same settings the
  // request was checked against.
  InvoiceSettings settings;
  PreparedInvoice prepared;
};

std::expected<CheckedRequest, InvoicingError> checked_request(runtime::AppState& state,
                                                              const NewInvoiceRequest& request) {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // Tested by hand rather than with MIREVAST_TRY, which would pass the error on without the
  // refused_write mark. The same holds for the prepared invoice below.
  auto settings = load_invoice_settings(connection.get());
  if (!settings) {
    return std::unexpected(refused_write(invoicing_error(settings.error())));
  }
  auto prepared = build_new_invoice(request, *settings);
  if (!prepared) {
    return std::unexpected(refused_write(std::move(prepared).error()));
  }
  return CheckedRequest{std::move(*settings), std::move(*prepared)};
}

// Issue date, customer name and address, and currency come straight from the request. Apart from
// the two ids, the rest comes from the prepared invoice, so the amounts sent are those of the
// checked request.
NewCloudInvoice cloud_invoice(const NewInvoiceRequest& request, const PreparedInvoice& prepared,
                              std::optional<std::string_view> payout_id,
                              std::optional<std::string_view> operation_id) {
  NewCloudInvoice invoice;
  invoice.number_prefix = prepared.number_prefix;
  invoice.issued_on = request.issued_on;
  invoice.customer_name = request.customer_name;
  invoice.customer_address = request.customer_address;
  invoice.tax_rate_bp = prepared.tax_rate_bp;
  // Net becomes the subtotal and gross the total: net 10000, tax 1900 and gross 11900 are sent as
  // subtotal 10000, tax 1900 and total 11900.
  invoice.subtotal_cents = prepared.breakdown.net_cents;
  invoice.tax_cents = prepared.breakdown.tax_cents;
  invoice.total_cents = prepared.breakdown.gross_cents;
  invoice.currency = request.currency;
  if (payout_id) {
    invoice.payout_id = std::string(*payout_id);
  }
  for (const InvoiceLine& line : prepared.lines) {
    invoice.items.push_back({line.description, line.quantity, line.unit_price_cents,
                             line.line_total_cents, line.tax_rate_bp});
  }
  if (operation_id) {
    invoice.agent_operation_id = std::string(*operation_id);
  }
  invoice.small_business = prepared.small_business;
  invoice.issuer_tax_number = prepared.issuer_tax_number;
  invoice.issuer_vat_id = prepared.issuer_vat_id;
  invoice.service_date_from = prepared.service_date_from;
  invoice.service_date_to = prepared.service_date_to;
  invoice.due_on = prepared.due_on;
  invoice.buyer_reference = prepared.buyer_reference;
  invoice.customer_postal_code = prepared.customer_postal_code;
  invoice.customer_city = prepared.customer_city;
  // The country is the one customer detail here that cannot stay absent, as its field is no
  // optional: none given becomes "DE", while "AT" stays "AT".
  invoice.customer_country_code =
      prepared.customer_country_code.value_or(std::string(kDefaultCountry));
  invoice.customer_electronic_address = prepared.customer_electronic_address;
  invoice.customer_electronic_address_scheme = prepared.customer_electronic_address_scheme;
  return invoice;
}

}  // namespace

std::expected<IssuedInvoice, InvoicingError> issue_cloud_invoice(
    runtime::AppState& state, const cloud::CloudSettings& settings, std::string_view access_token,
    const NewInvoiceRequest& request, std::optional<std::string_view> payout_id,
    std::optional<std::string_view> operation_id) {
  // Runs ahead of the lookup, so a repeat of an operation must bring a valid request too.
  MIREVAST_TRY(const CheckedRequest checked, checked_request(state, request));
  if (operation_id) {
    MIREVAST_TRY(const auto earlier, from_result(find_cloud_invoice_by_operation(
                                         settings, access_token, *operation_id)));
    if (earlier) {
      // The figures are those of the stored invoice, not of this request: if the first came to
      // 11900 and the repeat to 5000, the answer says 11900.
      return cloud_issued(*earlier, true);
    }
  }
  // After the lookup: a repeat of an operation that booked answers its invoice whatever the
  // settings say now.
  MIREVAST_TRY(require_invoice_issuer(checked.settings));
  // A failure from here on is not marked as refused, because the backend may have created the
  // invoice before the error arose.
  MIREVAST_TRY(const InvoiceRow created,
               from_result(insert_cloud_invoice(
                   settings, access_token,
                   cloud_invoice(request, checked.prepared, payout_id, operation_id))));
  return cloud_issued(created, false);
}

std::expected<InvoiceRow, InvoicingError> create_cloud_invoice(
    runtime::AppState& state, const NewInvoiceRequest& request,
    std::optional<std::string_view> payout_id, std::optional<std::string_view> operation_id) {
  // Settings and token both come from this authorisation, so the lookup, the insert and the
  // reading back run for the account that was authorised.
  MIREVAST_TRY(const auto authorisation, from_result(write_intents::authorise_money_write(
                                             state, operation_id, "invoice_cloud")));
  auto access_token = write_intents::require_cloud_account(authorisation);
  if (!access_token) {
    return std::unexpected(refused_write(invoicing_error(std::move(access_token).error())));
  }
  MIREVAST_TRY(const IssuedInvoice invoice,
               issue_cloud_invoice(state, authorisation.settings, *access_token, request, payout_id,
                                   operation_id));
  // The issued invoice holds only number, currency, id and amounts, so the full row is fetched by
  // id, alike for a new and a reused invoice. std::get would throw on an id of another type;
  // cloud_issued sets a string.
  MIREVAST_TRY(auto row, from_result(fetch_cloud_invoice(authorisation.settings, *access_token,
                                                         std::get<std::string>(invoice.id))));
  // A missing row, like a failed read, is reported after the invoice was booked or found, so this
  // error does not mean that nothing exists.
  if (!row) {
    return std::unexpected(invoicing_error(InvoicingError::Kind::invoice_not_found));
  }
  return std::move(*row);
}

}  // namespace mirevast::invoicing
