/*
 * Reads the named arguments one by one into a NewInvoiceRequest and gives back the first read
 * error instead of a partly filled request. Dates, codes and amounts are not judged here;
 * build_new_invoice does that for the lines, service dates and codes.
 */
#include "domains/invoicing/new_invoice_argument.hpp"

#include "base/try.hpp"
#include "commands/record_argument.hpp"
#include "domains/invoicing/invoice_line_item.hpp"

namespace mirevast::invoicing {

commands::Arg<NewInvoiceRequest> read_new_invoice_request(const commands::Arguments& arguments) {
  NewInvoiceRequest r;
  MIREVAST_TRY(r.customer_name, commands::required_text(arguments, "customerName"));
  MIREVAST_TRY(r.customer_address, commands::required_text(arguments, "customerAddress"));
  MIREVAST_TRY(r.issued_on, commands::required_text(arguments, "issuedOn"));
  // Required even when each position brings its own rate.
  MIREVAST_TRY(r.tax_rate_bp, commands::required_int(arguments, "taxRateBp"));
  // The form describes how one record becomes an InvoiceLineItemInput.
  MIREVAST_TRY(r.items,
               commands::read_record_list_argument(arguments, "items", invoice_line_item_form()));
  MIREVAST_TRY(r.currency, commands::required_text(arguments, "currency"));
  // From here on absence is allowed and stays visible as none, which build_new_invoice relies on
  // to start the service period on the issue date.
  MIREVAST_TRY(r.service_date_from, commands::optional_text(arguments, "serviceDateFrom"));
  MIREVAST_TRY(r.service_date_to, commands::optional_text(arguments, "serviceDateTo"));
  MIREVAST_TRY(r.buyer_reference, commands::optional_text(arguments, "buyerReference"));
  MIREVAST_TRY(r.customer_postal_code, commands::optional_text(arguments, "customerPostalCode"));
  MIREVAST_TRY(r.customer_city, commands::optional_text(arguments, "customerCity"));
  MIREVAST_TRY(r.customer_country_code, commands::optional_text(arguments, "customerCountryCode"));
  MIREVAST_TRY(r.customer_electronic_address,
               commands::optional_text(arguments, "customerElectronicAddress"));
  MIREVAST_TRY(r.customer_electronic_address_scheme,
               commands::optional_text(arguments, "customerElectronicAddressScheme"));
  return r;
}

}  // namespace mirevast::invoicing
