/*
 * Turns an InvoicingError into the failure a command returns: a sentence for the user and, in some
 * cases, a code for the front end. own_text picks the sentence by kind, fills in the detail or the
 * stored values, and leaves errors with a cause to the converter of the layer they came from.
 * to_failure calls it first and then applies the two flags of the error, so a code set by own_text
 * is in place before write_refused is considered. The text for incomplete issuer settings is the
 * one put together from a list of keys.
 */
#include "domains/invoicing/invoicing_error_commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "base/echoed_value.hpp"
#include "base/money_text.hpp"
#include "commands/to_failure.hpp"
#include "commands/unconfirmed_write.hpp"
#include "commands/value_refusals.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/write_intents/write_intent_error_commands.hpp"

namespace mirevast::invoicing {

namespace {

constexpr std::string_view kCustomerNameEmpty = "Der Kundenname darf nicht leer sein.";
constexpr std::string_view kNoItems = "Eine Rechnung benötigt mindestens eine Position.";
constexpr std::string_view kIssueDateInvalid =
    "Das Rechnungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein.";
constexpr std::string_view kPayoutNotFound = "Diese Auszahlung gibt es in diesem Konto nicht.";
constexpr std::string_view kNumberUnavailable =
    "could not allocate a unique invoice number after retrying";
constexpr std::string_view kOperationAlreadyCreated =
    "this agent operation already created an invoice";
constexpr std::string_view kQuantityNotPositive =
    "Die Menge einer Position muss mindestens 1 sein.";
constexpr std::string_view kUnitPriceNegative =
    "Der Einzelpreis einer Position darf nicht negativ sein.";
constexpr std::string_view kLineAmountTooLarge = "Der Betrag einer Position ist zu groß.";
constexpr std::string_view kInvoiceAmountTooLarge = "Der Rechnungsbetrag ist zu groß.";
constexpr std::string_view kTaxRateOutOfRange = "Der Steuersatz muss zwischen 0 und 100 % liegen.";
// The number is part of the sentence, so it has to change together with the limit that raises
// description_too_long.
constexpr std::string_view kDescriptionTooLong =
    "Die Beschreibung einer Position ist zu lang. Es sind höchstens 1.000 Zeichen möglich.";
constexpr std::string_view kServiceDateInvalid =
    "Das Leistungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein.";
constexpr std::string_view kServicePeriodReversed =
    "Das Ende des Leistungszeitraums darf nicht vor seinem Beginn liegen.";
// {}: the code as given.
constexpr std::string_view kCountryInvalid = "„{}“ ist kein gültiger Ländercode (ISO 3166).";
constexpr std::string_view kAmountNotPositive = "Der Zahlbetrag muss größer als null sein.";
// {}: the open amount, formatted.
constexpr std::string_view kAmountAboveOpen =
    "Der Zahlbetrag ist höher als der offene Betrag der Rechnung ({}).";
constexpr std::string_view kPaidOnInvalid =
    "Das Zahlungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein.";
// The same five names form the enum of "method" in the schema of the invoice_record_payment tool;
// keep both in step.
constexpr std::string_view kMethodInvalid =
    "Die Zahlungsart muss bank_transfer, cash, card, paypal oder other sein.";
// {}: the stored payment's amount in cents and its date.
constexpr std::string_view kPaymentMismatch =
    "Zu diesem Vorgang ist bereits eine Zahlung über {} Cent vom {} gebucht. Geänderte Werte "
    "sind eine Korrektur — bitte die vorhandene Zahlung entfernen und neu buchen.";
constexpr std::string_view kDeletionUnconfirmed =
    "Das Löschen einer Zahlung muss bestätigt werden.";
// {}: what is missing, listed; the way to the settings follows.
constexpr std::string_view kIssuerIncompleteOne =
    "Die Rechnung wurde nicht angelegt, es ist keine Rechnungsnummer vergeben: In den "
    "Rechnungseinstellungen fehlt noch {}";
// Used from two missing parts upwards, because the German verb changes from "fehlt" to "fehlen".
constexpr std::string_view kIssuerIncompleteMany =
    "Die Rechnung wurde nicht angelegt, es ist keine Rechnungsnummer vergeben: In den "
    "Rechnungseinstellungen fehlen noch {}";
// Starts with a space because it is appended directly after the full stop of the sentence before.
constexpr std::string_view kIssuerSettingsWay =
    " Bitte auf der Seite „Rechnungen“ unten unter „Rechnungseinstellungen“ ergänzen und "
    "speichern.";
constexpr std::string_view kIssuerNameMissing =
    "Ausstellername fehlt. Bitte in den Rechnungseinstellungen ergänzen.";
constexpr std::string_view kDocumentWithoutItems = "Die Rechnung hat keine Positionen.";
constexpr std::string_view kTaxIdentityMissing =
    "Steuernummer oder USt-IdNr. fehlt. Eine E-Rechnung ohne diese Pflichtangabe wäre ungültig.";
// Ends in a line break because the detail follows with one missing field per line.
constexpr std::string_view kXRechnungIncomplete =
    "Diese Rechnung erfüllt die Schematron-Pflichtfelder für XRechnung noch nicht:\n";
constexpr std::string_view kTotalsNotFromItems =
    "Die Positionen dieser Rechnung ergeben nicht ihre gespeicherten Beträge (netto, USt., "
    "gesamt). Eine E-Rechnung daraus widerspräche der Rechnung.";
constexpr std::string_view kInvoiceNotFound = "Rechnung wurde nicht gefunden.";
// The codes are read by the front end, not shown as text, so their spelling is part of the
// interface.
constexpr std::string_view kWriteRefused = "write_refused";
constexpr std::string_view kIntentMismatch = "intent_mismatch";

// Gives a settings key as a German noun with its article, in the form that fits after "fehlt
// noch".
std::string_view issuer_part(std::string_view key) {
  if (key == "issuerName") {
    return "der Ausstellername";
  }
  if (key == "issuerAddress") {
    return "die Adresse (Straße, Hausnummer)";
  }
  if (key == "issuerPostalCode") {
    return "die Postleitzahl";
  }
  if (key == "issuerCity") {
    return "der Ort";
  }
  // The fallback for any key not named above, the empty one included.
  return "die Steuernummer oder USt-IdNr.";
}

// "In den Rechnungseinstellungen fehlen noch der Ausstellername, die Postleitzahl und …".
std::string issuer_incomplete_text(std::string_view missing) {
  std::vector<std::string_view> parts;
  // The comparison is <= so that an empty text still yields one part, which parts.front() below
  // relies on. "issuerName\nissuerCity" has 21 characters: the first round takes 0 to 10, the
  // second 11 to 21, and start = 22 ends the loop.
  for (std::size_t start = 0; start <= missing.size();) {
    // Without a further line break find returns npos, which min cuts down to the end of the text.
    const std::size_t end = std::min(missing.find('\n', start), missing.size());
    parts.push_back(issuer_part(missing.substr(start, end - start)));
    start = end + 1;
  }
  std::string listed(parts.front());
  for (std::size_t i = 1; i < parts.size(); ++i) {
    // The last part is joined with "und", those before it with a comma: three parts read "A, B und
    // C".
    listed.append(i + 1 == parts.size() ? " und " : ", ").append(parts[i]);
  }
  std::string text = parts.size() == 1 ? fmt::format(kIssuerIncompleteOne, listed)
                                       : fmt::format(kIssuerIncompleteMany, listed);
  // The phrase for the tax number already ends in the full stop of "USt-IdNr."; when it comes
  // last, a second one would double it.
  if (!text.ends_with('.')) {
    text += '.';
  }
  return text + std::string(kIssuerSettingsWay);
}

// The text of the error before its flags are looked at. The kinds cloud, account and write_intent
// dereference their cause without a check, so an error of these kinds must carry it, as the
// invoicing_error overloads for those causes ensure.
commands::CommandError own_text(const InvoicingError& error) {
  using Kind = InvoicingError::Kind;
  switch (error.kind) {
    case Kind::customer_name_empty:
      return commands::command_error(std::string(kCustomerNameEmpty));
    case Kind::no_items:
      return commands::command_error(std::string(kNoItems));
    case Kind::issue_date_invalid:
      return commands::command_error(std::string(kIssueDateInvalid));
    case Kind::payout_not_found:
      return commands::command_error(std::string(kPayoutNotFound));
    case Kind::number_unavailable:
      return commands::command_error(std::string(kNumberUnavailable));
    case Kind::operation_already_created:
      return commands::command_error(std::string(kOperationAlreadyCreated));
    case Kind::quantity_not_positive:
      return commands::command_error(std::string(kQuantityNotPositive));
    case Kind::unit_price_negative:
      return commands::command_error(std::string(kUnitPriceNegative));
    case Kind::line_amount_too_large:
      return commands::command_error(std::string(kLineAmountTooLarge));
    case Kind::invoice_amount_too_large:
      return commands::command_error(std::string(kInvoiceAmountTooLarge));
    case Kind::tax_rate_out_of_range:
      return commands::command_error(std::string(kTaxRateOutOfRange));
    case Kind::description_too_long:
      return commands::command_error(std::string(kDescriptionTooLong));
    case Kind::service_date_invalid:
      return commands::command_error(std::string(kServiceDateInvalid));
    case Kind::service_period_reversed:
      return commands::command_error(std::string(kServicePeriodReversed));
    case Kind::currency_invalid:
      return commands::command_error(commands::invalid_currency_text(error.detail));
    case Kind::country_invalid:
      // The code is input repeated to the user, so it goes through echoed_value before it is put
      // between the quotation marks.
      return commands::command_error(
          fmt::format(kCountryInvalid, base::echoed_value(error.detail)));
    case Kind::amount_not_positive:
      return commands::command_error(std::string(kAmountNotPositive));
    case Kind::amount_above_open:
      // This kind needs its detail filled as well as the stored amount: format_money takes it as
      // its second argument.
      return commands::command_error(fmt::format(
          kAmountAboveOpen, base::format_money(error.stored_amount_cents, error.detail)));
    case Kind::paid_on_invalid:
      return commands::command_error(std::string(kPaidOnInvalid));
    case Kind::method_invalid:
      return commands::command_error(std::string(kMethodInvalid));
    case Kind::payment_mismatch:
      // The one kind handled here that sets a code itself; to_failure leaves that code alone even
      // when the error is marked as a refused write.
      return commands::command_error(
          fmt::format(kPaymentMismatch, error.stored_amount_cents, error.stored_paid_on),
          std::string(kIntentMismatch));
    case Kind::deletion_unconfirmed:
      return commands::command_error(std::string(kDeletionUnconfirmed));
    case Kind::issuer_incomplete:
      return commands::command_error(issuer_incomplete_text(error.detail));
    case Kind::issuer_name_missing:
      return commands::command_error(std::string(kIssuerNameMissing));
    case Kind::document_without_items:
      return commands::command_error(std::string(kDocumentWithoutItems));
    case Kind::tax_identity_missing:
      return commands::command_error(std::string(kTaxIdentityMissing));
    case Kind::xrechnung_incomplete:
      return commands::command_error(std::string(kXRechnungIncomplete) + error.detail);
    case Kind::totals_not_from_items:
      return commands::command_error(std::string(kTotalsNotFromItems));
    case Kind::document_not_written:
      // The detail is the whole message here, so whoever raises this kind must supply a complete
      // sentence for the user.
      return commands::command_error(error.detail);
    case Kind::invoice_not_found:
      return commands::command_error(std::string(kInvoiceNotFound));
    case Kind::cloud:
      // The layer that failed words its own error, and a code it sets is kept by to_failure.
      return commands::to_failure(*error.cloud_cause);
    case Kind::account:
      return account::to_failure(*error.account_cause);
    case Kind::write_intent:
      return write_intents::to_failure(*error.intent_cause);
    case Kind::database:
      return commands::database_failure(error.detail);
  }
  // Reached only by a value outside the enumerators; the log line then serves as the message.
  return commands::command_error(describe(error));
}

}  // namespace

// The order matters: the text and its own code first, then write_refused if no code is there, and
// the unconfirmed flag last, on the finished failure.
commands::CommandError to_failure(const InvoicingError& error) {
  commands::CommandError failure = own_text(error);
  // Fills a gap and never replaces a code: a refused payment_mismatch stays "intent_mismatch", a
  // refused amount_above_open becomes "write_refused".
  if (error.write_refused && !failure.code) {
    failure.code = std::string(kWriteRefused);
  }
  if (error.outcome_unknown_when_unreachable) {
    return commands::flag_unconfirmed_write(std::move(failure));
  }
  return failure;
}

}  // namespace mirevast::invoicing
