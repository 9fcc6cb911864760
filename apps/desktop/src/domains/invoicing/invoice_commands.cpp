/*
 * Turns calls of the front end into invoicing operations and their results back into JSON. Apart
 * from the settings pair, which hand the whole call to shared section helpers, a handler reads its
 * arguments, asks for the application state and then runs the operation. The first failing step
 * ends the call with its error, so a bad argument is reported before a missing state. The two
 * XRechnung commands serve local and hosted invoices and choose by the JSON type of the id.
 */
#include "domains/invoicing/invoice_commands.hpp"

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/data_folder_arg.hpp"
#include "commands/section_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/invoicing/cloud/cloud_invoice_commands.hpp"
#include "domains/invoicing/invoice_issuing.hpp"
#include "domains/invoicing/invoice_lists.hpp"
#include "domains/invoicing/invoicing_error_commands.hpp"
#include "domains/invoicing/new_invoice_argument.hpp"
#include "domains/invoicing/payments/invoice_payments.hpp"
#include "domains/invoicing/payments/payout_invoice_draft.hpp"
#include "domains/invoicing/pdf/invoice_pdf_rendering.hpp"
#include "domains/invoicing/xrechnung/xrechnung_export.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::invoicing {

namespace {

constexpr auto kOwner = commands::Subsystem::invoice_commands;

using commands::Arg;

// Both payoutId and agentOperationId may be absent. With an operation id, a repeated call answers
// with the invoice the first one stored instead of creating a second.
commands::Outcome create_invoice_command(commands::Call& call) {
  MIREVAST_TRY(const NewInvoiceRequest request, read_new_invoice_request(call));
  MIREVAST_TRY(const auto payout_id, commands::optional_int(call, "payoutId"));
  MIREVAST_TRY(const auto operation_id, commands::optional_text(call, "agentOperationId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const InvoiceRecord invoice,
               create_invoice(*state, request, payout_id, operation_id));
  return invoice_record_json(invoice);
}

commands::Outcome record_invoice_payment_command(commands::Call& call) {
  NewInvoicePayment payment;
  MIREVAST_TRY(payment.invoice_id, commands::required_int(call, "invoiceId"));
  // The payment goes in with its invoice id already set and is replaced by the returned value, so
  // the id has to be read before this step.
  MIREVAST_TRY(payment, read_payment_details(call, std::move(payment)));
  MIREVAST_TRY(const auto operation_id, commands::optional_text(call, "agentOperationId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const InvoicePaymentRecord stored,
               record_invoice_payment(*state, payment, operation_id));
  return invoice_payment_json(stored);
}

commands::Outcome delete_invoice_payment_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t payment_id, commands::required_int(call, "paymentId"));
  // The argument must be present, but a false value does not end the command here: it is passed
  // on, and delete_invoice_payment decides what it means.
  MIREVAST_TRY(const bool confirm, commands::required_bool(call, "confirm"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(delete_invoice_payment(*state, payment_id, confirm));
  // A removal has no record to hand back, so success is answered with JSON null.
  return Json(nullptr);
}

commands::Outcome list_invoice_payments_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t invoice_id, commands::required_int(call, "invoiceId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto payments, list_invoice_payments(*state, invoice_id));
  return json_list(payments, invoice_payment_json);
}

commands::Outcome list_invoices_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(Json answer, invoices_json(*state));
  return answer;
}

commands::Outcome list_invoices_with_payments_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(Json answer, invoices_with_payments_json(*state));
  return answer;
}

commands::Outcome generate_invoice_pdf_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t invoice_id, commands::required_int(call, "invoiceId"));
  MIREVAST_TRY(const std::filesystem::path data_dir, commands::app_data_folder(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The PDF operation takes the scope as an argument, so it is resolved here, and a failure ends
  // the command before rendering starts. The XRechnung operation below is given the state instead.
  MIREVAST_TRY(const std::string scope, from_result(account::require_write_scope(*state)));
  MIREVAST_TRY(const std::string path,
               render_invoice_pdf(*state, data_dir / runtime::kInvoicesFolder, scope, invoice_id));
  // The answer is the path of the PDF as text, not its content.
  return Json(path);
}

// A hosted invoice's id is text, a local one's a number.
Arg<std::optional<std::string>> cloud_invoice_id(const commands::Call& call) {
  // Read as raw JSON because the type itself decides: the text "42" is returned and leads to the
  // hosted path, the number 42 gives nullopt and leads to the local one. An id that cannot be read
  // is an error, which callers must keep apart from nullopt.
  MIREVAST_TRY(const Json id, commands::required_value(call, "invoiceId"));
  // Everything that is not text counts as local at this point, even true or an object. The caller
  // then reads the same argument again with required_int, which judges whether it is a usable
  // number.
  if (!id.is_string()) {
    return std::nullopt;
  }
  return id.get<std::string>();
}

// Issues found are the answer and not an error, so the command also succeeds for an invoice that
// is not ready.
commands::Outcome check_xrechnung_readiness_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud_id, cloud_invoice_id(call));
  // The hosted branch returns before the local id or the state is read here; its function receives
  // the whole call and the id as text.
  if (cloud_id) {
    return cloud_xrechnung_readiness_answer(call, *cloud_id);
  }
  MIREVAST_TRY(const std::int64_t invoice_id, commands::required_int(call, "invoiceId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto issues, check_xrechnung_readiness(*state, invoice_id));
  return json_list(issues, xrechnung_issue_json);
}

// Chooses by the id's type exactly as the readiness check does, so an id that was checked there
// takes the same path here. The local path answers with the path of the generated document.
commands::Outcome generate_invoice_xrechnung_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud_id, cloud_invoice_id(call));
  if (cloud_id) {
    return cloud_invoice_xrechnung_answer(call, *cloud_id);
  }
  MIREVAST_TRY(const std::int64_t invoice_id, commands::required_int(call, "invoiceId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string path, generate_invoice_xrechnung(*state, invoice_id));
  return Json(path);
}

commands::Outcome draft_invoice_from_payout_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t payout_id, commands::required_int(call, "payoutId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const InvoiceDraft draft, draft_invoice_from_payout(*state, payout_id));
  return serialize_invoice_draft(draft);
}

// Here payoutId is text, while the local command above expects a number, so a caller has to pick
// the command that fits the payout. Both answer with the same form of draft.
commands::Outcome draft_cloud_invoice_from_payout_command(commands::Call& call) {
  MIREVAST_TRY(const std::string payout_id, commands::required_text(call, "payoutId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const InvoiceDraft draft, draft_cloud_invoice_from_payout(*state, payout_id));
  return serialize_invoice_draft(draft);
}

// Reading and saving use the same invoice_settings_form, so a change to that form affects both
// commands.
commands::Outcome get_invoice_settings_command(commands::Call& call) {
  return commands::get_section(call, invoice_settings_form(), load_invoice_settings);
}

commands::Outcome save_invoice_settings_command(commands::Call& call) {
  MIREVAST_TRY(commands::save_section(call, invoice_settings_form(), store_invoice_settings));
  return Json(nullptr);
}

}  // namespace

// The names are the contract with the callers: renaming one here breaks each call that still uses
// the old name. A new handler is unreachable by name until it is added to the registry.
void register_invoice_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  // Registers the hosted commands in the same registry, so the caller needs only this one function
  // for both kinds.
  register_cloud_invoice_commands(registry);
  registry.add({"create_invoice", Kind::async, kOwner, false, create_invoice_command});
  registry.add(
      {"record_invoice_payment", Kind::async, kOwner, false, record_invoice_payment_command});
  registry.add(
      {"delete_invoice_payment", Kind::async, kOwner, false, delete_invoice_payment_command});
  registry.add(
      {"list_invoice_payments", Kind::async, kOwner, false, list_invoice_payments_command});
  registry.add({"list_invoices", Kind::async, kOwner, false, list_invoices_command});
  registry.add({"list_invoices_with_payments", Kind::async, kOwner, false,
                list_invoices_with_payments_command});
  registry.add({"generate_invoice_pdf", Kind::async, kOwner, false, generate_invoice_pdf_command});
  registry.add(
      {"check_xrechnung_readiness", Kind::async, kOwner, false, check_xrechnung_readiness_command});
  registry.add({"generate_invoice_xrechnung", Kind::async, kOwner, false,
                generate_invoice_xrechnung_command});
  registry.add(
      {"draft_invoice_from_payout", Kind::async, kOwner, false, draft_invoice_from_payout_command});
  registry.add({"draft_cloud_invoice_from_payout", Kind::async, kOwner, false,
                draft_cloud_invoice_from_payout_command});
  registry.add({"get_invoice_settings", Kind::async, kOwner, false, get_invoice_settings_command});
  registry.add(
      {"save_invoice_settings", Kind::async, kOwner, false, save_invoice_settings_command});
}

}  // namespace mirevast::invoicing
