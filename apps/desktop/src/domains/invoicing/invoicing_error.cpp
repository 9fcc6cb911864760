/*
 * Wraps the failures of the database, the account, the money-write guard and the hosted backend
 * into InvoicingError and writes an error as one English line for the log. Each overload of
 * invoicing_error sets the kind and puts the cause into the field of its own type. refused_write
 * and unconfirmed_when_unreachable then raise one flag on an error that already exists. describe
 * reads the causes first and falls back to the kind and its detail.
 */
#include "domains/invoicing/invoicing_error.hpp"

#include <fmt/format.h>

namespace mirevast::invoicing {

namespace {

// The kinds the log names by themselves.
std::string_view kind_name(InvoicingError::Kind kind) {
  using Kind = InvoicingError::Kind;
  // No default label, so a compiler that warns about unhandled enumerators points here when a kind
  // is added.
  switch (kind) {
    case Kind::customer_name_empty:
      return "customer name empty";
    case Kind::no_items:
      return "no items";
    case Kind::issue_date_invalid:
      return "issue date invalid";
    case Kind::payout_not_found:
      return "payout not found";
    case Kind::number_unavailable:
      return "could not allocate a unique invoice number after retrying";
    case Kind::operation_already_created:
      return "this agent operation already created an invoice";
    case Kind::quantity_not_positive:
      return "quantity below one";
    case Kind::unit_price_negative:
      return "unit price below zero";
    case Kind::line_amount_too_large:
      return "line amount too large";
    case Kind::invoice_amount_too_large:
      return "invoice amount too large";
    case Kind::tax_rate_out_of_range:
      return "tax rate out of range";
    case Kind::description_too_long:
      return "description too long";
    case Kind::service_date_invalid:
      return "service date invalid";
    case Kind::service_period_reversed:
      return "service period reversed";
    case Kind::currency_invalid:
      return "currency invalid";
    case Kind::country_invalid:
      return "country invalid";
    case Kind::amount_not_positive:
      return "amount not positive";
    case Kind::amount_above_open:
      return "amount above open";
    case Kind::paid_on_invalid:
      return "paid-on date invalid";
    case Kind::method_invalid:
      return "method invalid";
    case Kind::payment_mismatch:
      return "payment mismatch";
    case Kind::deletion_unconfirmed:
      return "deletion unconfirmed";
    case Kind::issuer_incomplete:
      return "issuer incomplete";
    case Kind::issuer_name_missing:
      return "issuer name missing";
    case Kind::document_without_items:
      return "document without items";
    case Kind::tax_identity_missing:
      return "tax identity missing";
    case Kind::xrechnung_incomplete:
      return "XRechnung incomplete";
    case Kind::totals_not_from_items:
      return "totals not from items";
    case Kind::document_not_written:
      return "document not written";
    case Kind::invoice_not_found:
      return "invoice not found";
    case Kind::cloud:
      return "cloud";
    case Kind::account:
      return "account";
    case Kind::write_intent:
      return "write intent";
    case Kind::database:
      return "database";
  }
  // Reached only by a value that is none of the enumerators.
  return "invoicing";
}

}  // namespace

// A missing row also becomes the database kind here, so a caller that wants invoice_not_found must
// decide that before converting.
InvoicingError invoicing_error(const db::DbError& error) {
  return {InvoicingError::Kind::database, error.message};
}

// Positional initialisation: the order kind, detail, account_cause in the struct must stay as it
// is.
InvoicingError invoicing_error(account::AccountError error) {
  return {InvoicingError::Kind::account, {}, std::move(error)};
}

// The nullopt stands in the place of account_cause, which comes before intent_cause.
InvoicingError invoicing_error(write_intents::WriteIntentError error) {
  return {InvoicingError::Kind::write_intent, {}, std::nullopt, std::move(error)};
}

InvoicingError invoicing_error(cloud::CloudError error) {
  InvoicingError wrapped{InvoicingError::Kind::cloud};
  wrapped.cloud_cause = std::move(error);
  return wrapped;
}

// Not meant for cloud, account or write_intent: to_failure dereferences their cause, which this
// overload leaves empty.
InvoicingError invoicing_error(InvoicingError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

InvoicingError refused_write(InvoicingError error) {
  error.write_refused = true;
  return error;
}

// Sets the flag whatever the error is; to_failure passes the flag's meaning on to
// flag_unconfirmed_write.
InvoicingError unconfirmed_when_unreachable(InvoicingError error) {
  error.outcome_unknown_when_unreachable = true;
  return error;
}

std::string describe(const InvoicingError& error) {
  // A cause says more than its kind, whose name would be just "account" or "cloud", so the causes
  // come first.
  if (error.account_cause) {
    return "invoicing: " + account::describe(*error.account_cause);
  }
  if (error.intent_cause) {
    return "invoicing: " + write_intents::describe(*error.intent_cause);
  }
  if (error.cloud_cause) {
    return "invoicing: " + cloud::log_text(*error.cloud_cause);
  }
  if (error.kind == InvoicingError::Kind::database) {
    return "invoicing: database: " + error.detail;
  }
  if (error.kind == InvoicingError::Kind::payment_mismatch) {
    // For this kind the detail is the operation id, not a text.
    return fmt::format("invoicing: operation {} holds a payment of {} cents on {}", error.detail,
                       error.stored_amount_cents, error.stored_paid_on);
  }
  // currency_invalid with the detail "EU" gives "invoicing: currency invalid: EU"; no_items
  // without detail gives "invoicing: no items".
  const std::string name(kind_name(error.kind));
  return error.detail.empty() ? "invoicing: " + name : "invoicing: " + name + ": " + error.detail;
}

}  // namespace mirevast::invoicing
