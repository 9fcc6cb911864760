#pragma once
// The one error of the invoices: why an invoice, a payment or a document of an invoice was not
// written or read, or what failed underneath. A refusal that guarantees that nothing was written
// carries `write_refused`, which the front end reads as "release the write intent".

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "domains/write_intents/write_intent_error.hpp"

namespace mirevast::invoicing {

struct InvoicingError {
  enum class Kind {
    customer_name_empty,
    no_items,
    issue_date_invalid,         // detail: the date as given
    quantity_not_positive,      // a position of less than one unit
    unit_price_negative,        // a position's price below zero
    line_amount_too_large,      // a position's quantity × price beyond the limit
    invoice_amount_too_large,   // the positions' sum or the gross beyond the limit
    tax_rate_out_of_range,      // a rate below 0 or above 100 %
    description_too_long,       // a position's description beyond the limit
    service_date_invalid,       // detail: the date as given
    service_period_reversed,    // the end of the supply period before its start
    currency_invalid,           // detail: the code as given
    country_invalid,            // detail: the code as given
    payout_not_found,           // in the writing account
    number_unavailable,         // every attempt found its number taken
    operation_already_created,  // the operation id is on an invoice of another account
    amount_not_positive,
    amount_above_open,  // stored_amount: what is still open on the invoice
    paid_on_invalid,    // detail: the date as given
    method_invalid,     // detail: the method as given
    payment_mismatch,   // the operation id holds another payment: stored_amount, stored_paid_on
    deletion_unconfirmed,
    issuer_incomplete,       // detail: the settings' keys of what an invoice lacks, one line each
    issuer_name_missing,     // a document needs the issuer's name from the settings
    document_without_items,  // a document of an invoice without positions
    tax_identity_missing,    // neither tax number nor VAT id on the invoice
    xrechnung_incomplete,    // detail: the missing fields, one line each
    totals_not_from_items,   // the positions do not give the stored totals
    document_not_written,    // detail: the layout's or the file system's German text
    invoice_not_found,       // in the account's organisation, or an id of a form no invoice has
    cloud,                   // cause: the hosted backend's error
    account,                 // cause: the account's refusal (scope, CLOUD_REQUIRED) or failure
    write_intent,            // cause: the money-write guard's refusal or failure
    database,                // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::optional<account::AccountError> account_cause = {};
  std::optional<write_intents::WriteIntentError> intent_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
  std::int64_t stored_amount_cents = 0;
  std::string stored_paid_on = {};
  // Nothing was written: the caller may release its write intent.
  bool write_refused = false;
  // A money write whose request may have reached the backend: an unreachable backend leaves
  // its outcome unknown.
  bool outcome_unknown_when_unreachable = false;
};

InvoicingError invoicing_error(const db::DbError& error);
InvoicingError invoicing_error(account::AccountError error);
InvoicingError invoicing_error(write_intents::WriteIntentError error);
InvoicingError invoicing_error(cloud::CloudError error);
InvoicingError invoicing_error(InvoicingError::Kind kind, std::string detail = {});

// A result of the store, the account or the money-write guard in the domain's terms.
inline constexpr auto from_result =
    base::result_in<InvoicingError>([](auto error) { return invoicing_error(std::move(error)); });

// The same error, marked as a refusal before anything was written.
InvoicingError refused_write(InvoicingError error);

std::string describe(const InvoicingError& error);

// The same error of a money write, whose outcome an unreachable backend leaves unknown.
InvoicingError unconfirmed_when_unreachable(InvoicingError error);

}  // namespace mirevast::invoicing
