/*
 * Turns the writes on hosted invoices into calls of named backend functions, each with its JSON
 * arguments, the settings and the access token. Three of the four decode a row from the answer
 * through a row form; removing a payment looks only at the status. No amount is computed here, so
 * the figures go out as the caller set them. Failures stay CloudErrors, for the caller to
 * translate.
 */
#include "domains/invoicing/cloud/cloud_invoice_calls.hpp"

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization_calls.hpp"

namespace mirevast::invoicing {

namespace {

// All keys are present in each call: an absent optional goes through or_null instead of dropping
// its key, so the set of arguments has one shape whichever fields are filled.
Json create_invoice_arguments(const NewCloudInvoice& invoice) {
  return Json{{"p_number_prefix", invoice.number_prefix},
              {"p_issued_on", invoice.issued_on},
              {"p_customer_name", invoice.customer_name},
              {"p_customer_address", invoice.customer_address},
              {"p_tax_rate_bp", invoice.tax_rate_bp},
              {"p_subtotal_cents", invoice.subtotal_cents},
              {"p_tax_cents", invoice.tax_cents},
              {"p_total_cents", invoice.total_cents},
              {"p_currency", invoice.currency},
              {"p_payout_id", or_null(invoice.payout_id)},
              {"p_items", invoice_items_to_rpc_json(invoice.items)},
              {"p_agent_operation_id", or_null(invoice.agent_operation_id)},
              {"p_small_business", invoice.small_business},
              {"p_issuer_tax_number", or_null(invoice.issuer_tax_number)},
              {"p_issuer_vat_id", or_null(invoice.issuer_vat_id)},
              {"p_service_date_from", invoice.service_date_from},
              {"p_service_date_to", or_null(invoice.service_date_to)},
              {"p_due_on", or_null(invoice.due_on)},
              {"p_buyer_reference", or_null(invoice.buyer_reference)},
              {"p_customer_postal_code", or_null(invoice.customer_postal_code)},
              {"p_customer_city", or_null(invoice.customer_city)},
              {"p_customer_country_code", invoice.customer_country_code},
              {"p_customer_electronic_address", or_null(invoice.customer_electronic_address)},
              {"p_customer_electronic_address_scheme",
               or_null(invoice.customer_electronic_address_scheme)}};
}

}  // namespace

Json invoice_items_to_rpc_json(const std::vector<NewCloudInvoiceItem>& items) {
  // Starting from an explicit array keeps the type right for no items: the result is [] then,
  // where a default-made Json would be null.
  Json list = Json::array();
  for (const NewCloudInvoiceItem& item : items) {
    // The line total is copied, not worked out from quantity and unit price, so the caller must
    // have filled it in beforehand. The items keep the order of the vector.
    list.push_back(Json{{"description", item.description},
                        {"quantity", item.quantity},
                        {"unitPriceCents", item.unit_price_cents},
                        {"lineTotalCents", item.line_total_cents},
                        {"taxRateBp", item.tax_rate_bp}});
  }
  return list;
}

std::expected<InvoiceRow, cloud::CloudError> insert_cloud_invoice(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudInvoice& invoice) {
  // An error from this call does not prove that nothing was stored, since the answer can be lost
  // after the backend has acted.
  return cloud::call_organization_function(settings, access_token, "create_commerce_invoice",
                                           create_invoice_arguments(invoice), invoice_row_form());
}

std::expected<void, cloud::CloudError> set_cloud_invoice_pdf_path(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view invoice_id, std::string_view pdf_path) {
  // The decoded row is dropped; asking for it makes an answer without a usable invoice row count
  // as a failure.
  MIREVAST_TRY(cloud::call_organization_function(
      settings, access_token, "set_commerce_invoice_pdf_path",
      Json{{"p_invoice_id", invoice_id}, {"p_pdf_path", pdf_path}}, invoice_row_form()));
  return {};
}

std::expected<InvoicePaymentRow, cloud::CloudError> insert_cloud_invoice_payment(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const NewCloudInvoicePayment& payment) {
  // The amount is a whole number of cents: a payment of 12.50 is sent as 1250.
  const Json arguments{{"p_invoice_id", payment.invoice_id},
                       {"p_paid_on", payment.paid_on},
                       {"p_amount_cents", payment.amount_cents},
                       {"p_method", payment.method},
                       {"p_note", or_null(payment.note)},
                       {"p_agent_operation_id", or_null(payment.agent_operation_id)}};
  return cloud::call_organization_function(settings, access_token,
                                           "record_commerce_invoice_payment", arguments,
                                           invoice_payment_row_form());
}

std::expected<void, cloud::CloudError> delete_cloud_invoice_payment(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view payment_id) {
  MIREVAST_TRY(const auto answer, cloud::post_organization_function(
                                      settings, access_token, "delete_commerce_invoice_payment",
                                      Json{{"p_payment_id", payment_id}}));
  // The posting helper hands back the answer with its status, so an HTTP refusal arrives here as a
  // value. Without this test a 404 would be reported as a removed payment; a 204 passes. The body
  // goes into the error.
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(cloud::unexpected_response(answer.body));
  }
  return {};
}

}  // namespace mirevast::invoicing
