/*
 * Offers the hosted invoices to the agent as tools: listing, creating, booking a payment, drafting
 * from a payout and drawing the PDF. An arm reads the JSON arguments of a call, runs the matching
 * cloud function and answers with a German sentence beside JSON data. Creating an invoice and
 * booking a payment go through run_agent_money_write under the operation id of the call; the other
 * arms call their function directly. The table near the end joins each tool's schema with its arm,
 * its needs and its argument checks, and register_invoicing_tools hands that table to the
 * registry.
 */
#include "domains/invoicing/invoicing_tools.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <regex>
#include <system_error>
#include <vector>

#include "domains/invoicing/cloud/cloud_invoice_issuing.hpp"
#include "domains/invoicing/cloud/cloud_invoice_lists.hpp"
#include "domains/invoicing/cloud/cloud_invoice_payments.hpp"
#include "domains/invoicing/cloud/cloud_invoice_pdf.hpp"
#include "domains/invoicing/invoicing_error_commands.hpp"
#include "domains/invoicing/payments/payout_invoice_draft.hpp"
#include "domains/write_intents/agent_intents.hpp"
#include "domains/write_intents/write_intent_error_tools.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"
#include "tools/money_text.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::invoicing {

using namespace tools;

namespace {

constexpr std::string_view kInvoiceNoun = "Rechnung(en)";
// The PDF arm asks this itself because its table entry has no checks; kInvoiceRecordPaymentChecks
// repeats the sentence for the payment tool.
constexpr std::string_view kWhichInvoice =
    "Welche Rechnung? Ich brauche die Nummer aus der Rechnungsliste.";
// Used when the call names no method, which the schema allows; it must be one of the names in the
// schema's enum.
constexpr std::string_view kDefaultPaymentMethod = "bank_transfer";

// Keeps the sentence for the user and drops the code, so "write_refused" or "intent_mismatch" does
// not reach the caller of this function. The two money writes also pass it to arm_failure to word
// the errors of the invoicing domain.
std::string invoicing_text(const invoicing::InvoicingError& error) {
  return invoicing::to_failure(error).message;
}

// The token is handed over as a view of the one in the session, so use the result only while the
// access is alive.
invoicing::CloudAccount account_of(const CloudAccess& access) {
  return {access.settings, access.session.access_token.view()};
}

// An element that is not an object becomes an empty item instead of being skipped. The request
// thus keeps as many positions as the call sent, and a malformed one is not silently lost from the
// invoice.
invoicing::InvoiceLineItemInput agent_invoice_line_item(const Json& element) {
  if (!element.is_object()) {
    return {};
  }
  // The rate of a single position is optional, so "not given" stays distinct from a rate of 0.
  return {argument_text(element, "description"), argument_integer(element, "quantity"),
          argument_integer(element, "unit_price_cents"),
          optional_argument_integer(element, "tax_rate_bp")};
}

// Copies the arguments into a request without judging them. If "items" is missing or is no array,
// the list stays empty; refusing such a request is left to the code that issues the invoice.
invoicing::NewInvoiceRequest agent_new_invoice_request(const Json& arguments) {
  invoicing::NewInvoiceRequest request;
  request.customer_name = argument_text(arguments, "customer_name");
  request.customer_address = argument_text(arguments, "customer_address");
  request.issued_on = argument_text(arguments, "issued_on");
  if (const auto items = arguments.find("items"); items != arguments.end() && items->is_array()) {
    for (const Json& element : *items) {
      request.items.push_back(agent_invoice_line_item(element));
    }
  }
  request.currency = argument_text(arguments, "currency");
  // From here on the optional readers are used, so that an argument left out can be told from one
  // given as empty text.
  request.service_date_from = optional_argument_text(arguments, "service_date_from");
  request.service_date_to = optional_argument_text(arguments, "service_date_to");
  request.buyer_reference = optional_argument_text(arguments, "buyer_reference");
  request.customer_postal_code = optional_argument_text(arguments, "customer_postal_code");
  request.customer_city = optional_argument_text(arguments, "customer_city");
  request.customer_country_code = optional_argument_text(arguments, "customer_country_code");
  // In hundredths of a percent: 1900 is 19 %, and the schema's maximum of 10000 is 100 %.
  request.tax_rate_bp = argument_integer(arguments, "tax_rate_bp");
  return request;
}

// One list entry; the amount stays in cents, with its currency beside it because the number alone
// does not say which money it is.
Json hosted_invoice_summary(const invoicing::InvoiceRow& row) {
  return Json{{"id", row.id},
              {"number", row.invoice_number},
              {"customer", row.customer_name},
              {"total_cents", row.total_cents},
              {"currency", row.currency}};
}

// A repeated operation that finds its invoice already there is still a success. The sentence says
// that no second one was made, and "reused" tells the same to code that reads the data.
ToolOutcome invoice_created_outcome(const invoicing::IssuedInvoice& invoice) {
  const std::string amount = cents_text(invoice.total_cents, '.');
  std::string message =
      invoice.reused ? fmt::format(
                           "Rechnung {} über {} {} bestand aus diesem Vorgang bereits — es wurde "
                           "keine zweite angelegt.",
                           invoice.invoice_number, invoice.currency, amount)
                     : fmt::format("Rechnung {} über {} {} angelegt.", invoice.invoice_number,
                                   invoice.currency, amount);
  // The id is a variant, and a hosted invoice holds the string alternative; with another one
  // std::get would throw.
  return ok_outcome(std::move(message), Json{{"invoice_id", std::get<std::string>(invoice.id)},
                                             {"store", kStoreCloud},
                                             {"number", invoice.invoice_number},
                                             {"subtotal_cents", invoice.subtotal_cents},
                                             {"tax_cents", invoice.tax_cents},
                                             {"total_cents", invoice.total_cents},
                                             {"currency", invoice.currency},
                                             {"reused", invoice.reused}});
}

// The backend's ids, which also name the PDF's file: nothing that could leave the folder.
bool is_file_safe_id(const std::string& id) {
  // Static, so the expression is compiled once, on the first call. It takes 1 to 64 characters;
  // "../x" fails because neither the dot nor the slash is in the set.
  static const std::regex pattern("^[A-Za-z0-9_-]{1,64}$");
  return std::regex_match(id, pattern);
}

// Looks at the file before reporting success, so that a path alone does not count as a PDF. If the
// file is missing or empty, the answer names the path and carries the operation id.
ToolOutcome invoice_pdf_outcome(const std::string& path, std::string_view operation_id) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(path, error);
  // Both tests are needed: on failure file_size returns the largest possible value, not 0, and the
  // error_code overload reports the failure instead of throwing.
  if (error || bytes == 0) {
    return with_operation_id(
        fmt::format("Der Rechnungsdienst meldet den Pfad {}, dort liegt aber keine lesbare Datei.",
                    path),
        operation_id);
  }
  return ok_outcome(fmt::format("PDF erzeugt: {}", path),
                    Json{{"path", path}, {"bytes", static_cast<std::int64_t>(bytes)}});
}

}  // namespace

// Reads a single page of at most kMostListedItems invoices and reports how far the count can be
// relied on.
ArmResult invoice_list_arm(const ArmInput& input) {
  auto page = invoicing::list_cloud_invoice_page(account_of(*input.cloud), kMostListedItems);
  if (!page) {
    // A failed read leaves as the error side of ArmResult, whereas the payment, draft and PDF arms
    // answer with failed_outcome.
    return std::unexpected(invoicing_text(page.error()));
  }
  std::vector<Json> items;
  for (const invoicing::InvoiceRow& row : page->rows) {
    items.push_back(hosted_invoice_summary(row));
  }
  // A backend that did not count is exact only when it sent less than a full page.
  const bool exact = page->total.has_value() || items.size() < kMostListedItems;
  // Without a total from the backend the count is the number of rows received. For a page below
  // the limit that is the true number; for a full page it is a lower bound, which exact = false
  // expresses. It is taken before the items are moved away in the next line.
  const std::int64_t count = page->total.value_or(static_cast<std::int64_t>(items.size()));
  return list_outcome(kInvoiceNoun, kStoreCloud, exact, count, std::move(items));
}

// The money-write guard decides whether the callback runs; the second callback gives it the id of
// the invoice that was made. A repeat of the same operation may come back as a reused invoice.
ArmResult invoice_create_arm(const ArmInput& input) {
  const std::string& operation_id = input.call.operation_id;
  const invoicing::NewInvoiceRequest request = agent_new_invoice_request(input.call.arguments);
  // The third field is empty because there is no invoice yet to refer to; the payment arm puts its
  // invoice id there.
  const auto issued = write_intents::run_agent_money_write(
      input.state, {operation_id, "invoice", "", input.call.arguments, "invoice_cloud"},
      [&](const write_intents::WriteAuthorisation& authorised) {
        // Settings and token come from the authorisation, not from input.cloud, so the invoice is
        // issued with exactly what the guard authorised. The operation id goes along so that the
        // invoice stays tied to this call.
        return invoicing::issue_cloud_invoice(input.state, authorised.settings,
                                              authorised.session->access_token.view(), request,
                                              std::nullopt, operation_id);
      },
      [](const invoicing::IssuedInvoice& invoice) { return std::get<std::string>(invoice.id); });
  if (!issued) {
    return write_intents::arm_failure(issued.error(), invoicing_text);
  }
  return invoice_created_outcome(*issued);
}

// Reads the invoice before booking. An id the account does not have thus ends the call before any
// write starts, and the answer gets the invoice's number and currency, which the arguments do not
// contain.
ArmResult invoice_record_payment_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  const std::string invoice_id = argument_id_text(arguments, "invoice_id");
  auto invoice = invoicing::require_cloud_invoice(account_of(*input.cloud), invoice_id);
  if (!invoice) {
    // An unknown invoice is treated as a question for the right id, other errors as a failure of
    // the call.
    if (invoice.error().kind == invoicing::InvoicingError::Kind::invoice_not_found) {
      return missing_fields_outcome(
          fmt::format("Rechnung {} gibt es in diesem Konto nicht.", invoice_id), {"invoice_id"});
    }
    return failed_outcome(invoicing_text(invoice.error()));
  }
  invoicing::NewCloudInvoicePayment payment;
  payment.invoice_id = invoice_id;
  payment.paid_on = argument_text(arguments, "paid_on");
  payment.amount_cents = argument_integer(arguments, "amount_cents");
  // Only a missing method gets the default; a given one is passed on as it is and may still be
  // refused as method_invalid.
  payment.method =
      optional_argument_text(arguments, "method").value_or(std::string(kDefaultPaymentMethod));
  payment.note = optional_argument_text(arguments, "note");
  payment.agent_operation_id = input.call.operation_id;
  // The operation id stands in the payment as well as in the guard's record, so both refer to the
  // same call. The pointer to member at the end gives the guard the id of the booked row.
  const auto booked = write_intents::run_agent_money_write(
      input.state, {input.call.operation_id, "invoice_payment", invoice_id, arguments},
      [&](const write_intents::WriteAuthorisation&) {
        // The authorisation is not used here: the booking function receives the state and the
        // payment alone.
        return invoicing::record_cloud_invoice_payment(input.state, payment);
      },
      &invoicing::InvoicePaymentRow::id);
  if (!booked) {
    return write_intents::arm_failure(booked.error(), invoicing_text);
  }
  // Amount, date and method are those of the request, the currency is that of the invoice read
  // before the booking; just the payment id comes from the booked row.
  return ok_outcome(
      fmt::format("{} auf Rechnung {} verbucht.",
                  amount_text(payment.amount_cents, invoice->currency), invoice->invoice_number),
      Json{{"payment_id", booked->id},
           {"invoice_id", invoice_id},
           {"invoice_number", invoice->invoice_number},
           {"amount_cents", payment.amount_cents},
           {"currency", invoice->currency},
           {"paid_on", payment.paid_on},
           {"method", payment.method},
           {"store", kStoreCloud}});
}

// Computes a draft and stores nothing. It does not touch input.cloud, which is why its table entry
// names no needs.
ArmResult invoice_draft_from_payout_arm(const ArmInput& input) {
  const std::string payout_id = argument_id_text(input.call.arguments, "payout_id");
  auto draft = invoicing::draft_cloud_invoice_from_payout(input.state, payout_id);
  if (!draft) {
    return failed_outcome(invoicing_text(draft.error()));
  }
  // "items" is the number of positions, not the positions themselves, and "persisted": false tells
  // code that reads the data that no invoice exists yet.
  return ok_outcome(fmt::format("Entwurf über {} aus Auszahlung {} — noch keine Rechnung.",
                                amount_text(draft->total_cents, draft->currency), payout_id),
                    Json{{"customer", draft->customer_name},
                         {"issued_on", draft->issued_on},
                         {"subtotal_cents", draft->subtotal_cents},
                         {"tax_cents", draft->tax_cents},
                         {"total_cents", draft->total_cents},
                         {"currency", draft->currency},
                         {"items", draft->items.size()},
                         {"persisted", false},
                         {"store", kStoreCloud}});
}

// The id is checked before anything else because it also names the file; then the target folder
// must be known, and only after that is the PDF drawn and its file looked at.
ArmResult invoice_pdf_arm(const ArmInput& input) {
  const std::string invoice_id = argument_text(input.call.arguments, "invoice_id");
  if (!is_file_safe_id(invoice_id)) {
    return missing_fields_outcome(std::string(kWhichInvoice), {"invoice_id"});
  }
  // Joined to an empty path, the invoices folder would be relative, and the PDF would land
  // wherever the process happens to run.
  if (input.state.data_dir.empty()) {
    return failed_outcome(std::string(runtime::kDataFolderUnknown));
  }
  auto path = invoicing::render_cloud_invoice_pdf(input.state, account_of(*input.cloud), invoice_id,
                                                  input.state.data_dir / runtime::kInvoicesFolder);
  if (!path) {
    return failed_outcome(invoicing_text(path.error()));
  }
  return invoice_pdf_outcome(*path, input.call.operation_id);
}

namespace {

using Ask = ArgumentCheck::Kind;

// Each entry joins a condition and an argument with the question or refusal for it. The amount's
// sentence matches kAmountNotPositive in invoicing_error_commands.cpp, so both places speak alike.
constexpr ArgumentCheck kInvoiceRecordPaymentChecks[] = {
    {Ask::id_empty, "invoice_id",
     "Welche Rechnung? Ich brauche die Nummer aus der Rechnungsliste."},
    {Ask::below_one, "amount_cents", "Der Zahlbetrag muss größer als null sein."},
    {Ask::text_empty, "paid_on", "An welchem Tag ist das Geld eingegangen?"},
};
constexpr ArgumentCheck kInvoiceDraftFromPayoutChecks[] = {
    {Ask::id_empty, "payout_id", "Aus welcher Auszahlung? Ich brauche ihre ID aus der Liste."},
};

// The schema accepts no arguments, so a call can neither filter the list nor ask for a further
// page.
constexpr ToolSpec kInvoiceListTool = catalogue_entry(
    {"invoice_list", RiskTier::read},
    {"list_invoices", "list_cloud_invoices",
     "list_cloud_invoice_items list_invoices_with_payments list_cloud_invoices_with_payments"},
    {"Listet die Rechnungen des Kontos mit Nummer, Kunde, Betrag und Status.",
     "Angemeldetes Konto.", "Eine Liste, auch wenn sie leer ist."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");
// The schema has no field for a sum and refuses unknown ones, so a call cannot bring its own
// totals. The date pattern checks the form alone: a month 13 passes it and has to be caught as
// issue_date_invalid. The rate of the invoice is required, that of a position is not.
constexpr ToolSpec kInvoiceCreateTool = keyed_by_operation(
    catalogue_entry({"invoice_create", RiskTier::medium, "invoices commerce"},
                    {"create_invoice", "create_cloud_invoice"},
                    {"Legt eine Rechnung mit Kundendaten und Positionen an. Beträge "
                     "werden vom Rechnungsdienst berechnet, nicht übergeben.",
                     "Kundenname und mindestens eine Position mit Menge und Einzelpreis.",
                     "Eine Rechnungs-ID und eine Rechnungsnummer aus dem Rechnungsdienst."},
                    R"json({
  "type": "object",
  "properties": {
    "customer_name": {"type": "string", "minLength": 1},
    "customer_address": {"type": "string"},
    "issued_on": {"type": "string", "pattern": "^\\d{4}-\\d{2}-\\d{2}$"},
    "tax_rate_bp": {"type": "integer", "minimum": 0, "maximum": 10000},
    "currency": {"type": "string", "minLength": 3, "maxLength": 3},
    "items": {
      "type": "array",
      "minItems": 1,
      "items": {
        "type": "object",
        "properties": {
          "description": {"type": "string", "minLength": 1},
          "quantity": {"type": "integer", "minimum": 1},
          "unit_price_cents": {"type": "integer", "minimum": 0},
          "tax_rate_bp": {"type": "integer", "minimum": 0, "maximum": 10000}
        },
        "required": ["description", "quantity", "unit_price_cents"],
        "additionalProperties": false
      }
    },
    "service_date_from": {"type": "string"},
    "service_date_to": {"type": "string"},
    "buyer_reference": {"type": "string"},
    "customer_postal_code": {"type": "string"},
    "customer_city": {"type": "string"},
    "customer_country_code": {"type": "string"}
  },
  "required": ["customer_name", "issued_on", "tax_rate_bp", "currency", "items"],
  "additionalProperties": false
})json"));
// The schema asks just for a text that is not empty; the narrower form of the id is checked by
// is_file_safe_id in the arm.
constexpr ToolSpec kInvoicePdfTool = catalogue_entry(
    {"invoice_pdf", RiskTier::low_write, "invoices"},
    {"generate_invoice_pdf", "generate_cloud_invoice_pdf", "get_invoice_settings"},
    {"Erzeugt das PDF einer vorhandenen Rechnung und gibt den Dateipfad zurück.",
     "Die Rechnung existiert, und die Rechnungseinstellungen enthalten "
     "Absenderdaten.",
     "Ein Pfad zu einer Datei, die auf der Platte liegt und größer als null "
     "Bytes ist."},
    R"json({"type":"object","properties":{"invoice_id":{"type":"string","minLength":1}},"required":["invoice_id"],"additionalProperties":false})json");
// Like invoice_create this is keyed by operation, matching the arm's use of run_agent_money_write.
// "method" is not required because the arm has a default for it.
constexpr ToolSpec kInvoiceRecordPaymentTool = keyed_by_operation(catalogue_entry(
    {"invoice_record_payment", RiskTier::medium, "invoices payouts banking commerce"},
    {"record_invoice_payment", "record_cloud_invoice_payment",
     "list_invoice_payments delete_invoice_payment list_cloud_invoice_payments "
     "delete_cloud_invoice_payment"},
    {"Verbucht eine Zahlung auf eine Rechnung.", "Die Rechnung existiert.",
     "Die Zahlung erscheint in der Zahlungsliste der Rechnung."},
    R"json({
  "type": "object",
  "properties": {
    "invoice_id": {"type": "string", "minLength": 1},
    "amount_cents": {"type": "integer", "minimum": 1},
    "paid_on": {"type": "string", "pattern": "^\\d{4}-\\d{2}-\\d{2}$"},
    "method": {"type": "string", "enum": ["bank_transfer", "cash", "card", "paypal", "other"]},
    "note": {"type": "string"}
  },
  "required": ["invoice_id", "amount_cents", "paid_on"],
  "additionalProperties": false
})json"));
// In the read tier because the draft is not stored.
constexpr ToolSpec kInvoiceDraftFromPayoutTool = catalogue_entry(
    {"invoice_draft_from_payout", RiskTier::read},
    {"draft_invoice_from_payout", "draft_cloud_invoice_from_payout", "link_cloud_payout_invoice"},
    {"Erzeugt einen Rechnungsentwurf aus einer vorhandenen Auszahlung.",
     "Die Auszahlung existiert.", "Ein Entwurf mit Kunde und Positionen — noch keine Rechnung."},
    R"json({"type":"object","properties":{"payout_id":{"type":"string","minLength":1}},"required":["payout_id"],"additionalProperties":false})json");
// The id is an integer here, as in the local invoice records; the tools for hosted invoices take
// it as text.
constexpr ToolSpec kInvoiceXrechnungTool = catalogue_entry(
    {"invoice_xrechnung", RiskTier::low_write, "invoices"},
    {"generate_invoice_xrechnung", "", "check_xrechnung_readiness"},
    {"Prüft die XRechnung-Tauglichkeit einer Rechnung und erzeugt die XML-Datei.",
     "Die Rechnung trägt die für XRechnung nötigen Pflichtfelder.",
     "Ein Pfad zu einer XML-Datei; fehlende Pflichtfelder werden einzeln benannt."},
    R"json({"type":"object","properties":{"invoice_id":{"type":"integer"}},"required":["invoice_id"],"additionalProperties":false})json");

// The list, payment and PDF arms dereference input.cloud without a check, so their entries must
// keep Needs::cloud_access. The table and its check arrays have static storage, so references to
// them stay valid for the whole run.
constexpr Tool kInvoicingTools[] = {
    {kInvoiceListTool, {.needs = Needs::cloud_access, .arm = invoice_list_arm}},
    {kInvoiceCreateTool, {.needs = Needs::cloud_access, .arm = invoice_create_arm}},
    {kInvoicePdfTool, {.needs = Needs::cloud_access, .arm = invoice_pdf_arm}},
    {kInvoiceRecordPaymentTool,
     {.needs = Needs::cloud_access,
      .checks = kInvoiceRecordPaymentChecks,
      .arm = invoice_record_payment_arm}},
    {kInvoiceDraftFromPayoutTool,
     {.checks = kInvoiceDraftFromPayoutChecks, .arm = invoice_draft_from_payout_arm}},
    {kInvoiceXrechnungTool},
};

}  // namespace

// Adds the whole table under one group name, so a new tool needs an entry in kInvoicingTools and
// no change here.
void register_invoicing_tools(ToolRegistry& registry) {
  registry.add("invoices", Place::hosted, kInvoicingTools);
}

}  // namespace mirevast::invoicing
