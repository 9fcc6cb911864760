/*
 * Binds the front end's invoice commands to the functions that do the work. A handler reads its
 * arguments first, then takes the session, state or folder it needs, runs one function and turns
 * the result into JSON; a malformed call therefore fails before the session is asked for. Two
 * templates carry the list commands. The two XRechnung answers are not registered here: they are
 * offered to a caller that already holds the invoice id.
 */
#include "domains/invoicing/cloud/cloud_invoice_commands.hpp"

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "commands/data_folder_arg.hpp"
#include "domains/invoicing/cloud/cloud_invoice_issuing.hpp"
#include "domains/invoicing/cloud/cloud_invoice_lists.hpp"
#include "domains/invoicing/cloud/cloud_invoice_payments.hpp"
#include "domains/invoicing/cloud/cloud_invoice_pdf.hpp"
#include "domains/invoicing/invoicing_error_commands.hpp"
#include "domains/invoicing/new_invoice_argument.hpp"
#include "domains/invoicing/xrechnung/xrechnung_export.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::invoicing {

namespace {

constexpr auto kOwner = commands::Subsystem::invoice_commands;

using commands::Arg;
using commands::SignedInCloud;

// The token goes in as a view of the session's text, so the account must not outlive `cloud`. The
// handlers keep `cloud` as a local until their work is done.
CloudAccount account_of(const SignedInCloud& cloud) {
  return {cloud.settings, cloud.session.access_token.view()};
}

// The signed-in account's list, or null while the cloud is switched off.
template <typename Read, typename Write>
commands::Outcome account_list(commands::Call& call, Read read, Write write) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  // A switched-off cloud is an answer, not an error: null lets the front end tell it from the list
  // of an account that has no invoices.
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto rows, read(account_of(*cloud)));
  return json_list(rows, write);
}

// The rows of the invoice the call names (its items, its payments).
template <typename Read, typename Write>
commands::Outcome invoice_list(commands::Call& call, Read read, Write write) {
  MIREVAST_TRY(const std::string invoice_id, commands::required_text(call, "invoiceId"));
  // Here the account is required: signed_in_cloud gives one or an error, so this path has no null
  // answer as account_list does.
  MIREVAST_TRY(const SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(const auto rows, read(account_of(cloud), invoice_id));
  return json_list(rows, write);
}

// Takes no signed-in account, unlike the PDF and removal handlers: create_cloud_invoice gets its
// token from the money-write guard and needs only the state.
commands::Outcome create_cloud_invoice_command(commands::Call& call) {
  MIREVAST_TRY(const NewInvoiceRequest request, read_new_invoice_request(call));
  MIREVAST_TRY(const auto payout_id, commands::optional_text(call, "payoutId"));
  // May be absent. Then issue_cloud_invoice looks for no earlier invoice, and a repeated call goes
  // on to create another.
  MIREVAST_TRY(const auto operation_id, commands::optional_text(call, "agentOperationId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const InvoiceRow invoice,
               create_cloud_invoice(*state, request, payout_id, operation_id));
  return invoice_row_json(invoice);
}

commands::Outcome generate_cloud_invoice_pdf_command(commands::Call& call) {
  MIREVAST_TRY(const std::string invoice_id, commands::required_text(call, "invoiceId"));
  MIREVAST_TRY(const SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(const std::filesystem::path data_dir, commands::app_data_folder(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The target folder is put together here and handed down, so the renderer need not know where
  // the app keeps its data. The path it returns is the command's answer.
  MIREVAST_TRY(const std::string path,
               render_cloud_invoice_pdf(*state, account_of(cloud), invoice_id,
                                        data_dir / runtime::kInvoicesFolder));
  return Json(path);
}

commands::Outcome record_cloud_invoice_payment_command(commands::Call& call) {
  NewCloudInvoicePayment payment;
  MIREVAST_TRY(payment.invoice_id, commands::required_text(call, "invoiceId"));
  // The payment is moved through the reader and assigned back, so the invoice id set above has to
  // travel with it. If reading fails, the early return leaves before the moved-from payment is
  // used again.
  MIREVAST_TRY(payment, read_payment_details(call, std::move(payment)));
  MIREVAST_TRY(payment.agent_operation_id, commands::optional_text(call, "agentOperationId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const InvoicePaymentRow stored, record_cloud_invoice_payment(*state, payment));
  return invoice_payment_row_json(stored);
}

commands::Outcome delete_cloud_invoice_payment_command(commands::Call& call) {
  MIREVAST_TRY(const std::string payment_id, commands::required_text(call, "paymentId"));
  // A call without "confirm" fails instead of counting as false. A false that was sent is passed
  // on, and the function below decides what it means.
  MIREVAST_TRY(const bool confirm, commands::required_bool(call, "confirm"));
  MIREVAST_TRY(const SignedInCloud cloud, commands::signed_in_cloud(call));
  // Two functions share this name and both take three arguments. The CloudAccount and the bool
  // select the one that asks for confirmation; the one taking CloudSettings sends the removal
  // straight to the backend.
  MIREVAST_TRY(delete_cloud_invoice_payment(account_of(cloud), payment_id, confirm));
  return Json(nullptr);
}

commands::Outcome list_cloud_invoice_payments_command(commands::Call& call) {
  return invoice_list(call, list_cloud_invoice_payments, invoice_payment_row_json);
}

commands::Outcome list_cloud_invoices_command(commands::Call& call) {
  return account_list(call, list_cloud_invoices, invoice_row_json);
}

// Answers the fields of the plain invoice list plus "paidCents", "remainingCents" and
// "paymentState", because its writer starts from the same row JSON.
commands::Outcome list_cloud_invoices_with_payments_command(commands::Call& call) {
  return account_list(call, list_cloud_invoices_with_payments, cloud_invoice_with_payments_json);
}

// The read first checks that the invoice exists, so an unknown id ends as an error and not as an
// empty list.
commands::Outcome list_cloud_invoice_items_command(commands::Call& call) {
  return invoice_list(call, list_cloud_invoice_items, invoice_item_row_json);
}

}  // namespace

// Issues found are a successful answer, returned as a list; an error means that the check itself
// could not be carried out.
commands::Outcome cloud_xrechnung_readiness_answer(commands::Call& call,
                                                   std::string_view invoice_id) {
  MIREVAST_TRY(const SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto issues,
               check_cloud_xrechnung_readiness(*state, account_of(cloud), invoice_id));
  return json_list(issues, xrechnung_issue_json);
}

// Answers the path as a JSON string. The session is settled before the state is asked for, as in
// the readiness answer.
commands::Outcome cloud_invoice_xrechnung_answer(commands::Call& call,
                                                 std::string_view invoice_id) {
  MIREVAST_TRY(const SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string path,
               generate_cloud_invoice_xrechnung(*state, account_of(cloud), invoice_id));
  return Json(path);
}

// The strings are what the front end calls, so changing one means changing its callers too, while
// the handlers' C++ names are free. Handlers that answer through invoice_list or account_list are
// registered like the others.
void register_cloud_invoice_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"create_cloud_invoice", Kind::async, kOwner, false, create_cloud_invoice_command});
  registry.add({"generate_cloud_invoice_pdf", Kind::async, kOwner, false,
                generate_cloud_invoice_pdf_command});
  registry.add({"record_cloud_invoice_payment", Kind::async, kOwner, false,
                record_cloud_invoice_payment_command});
  registry.add({"delete_cloud_invoice_payment", Kind::async, kOwner, false,
                delete_cloud_invoice_payment_command});
  registry.add({"list_cloud_invoice_payments", Kind::async, kOwner, false,
                list_cloud_invoice_payments_command});
  registry.add({"list_cloud_invoices", Kind::async, kOwner, false, list_cloud_invoices_command});
  registry.add({"list_cloud_invoices_with_payments", Kind::async, kOwner, false,
                list_cloud_invoices_with_payments_command});
  registry.add(
      {"list_cloud_invoice_items", Kind::async, kOwner, false, list_cloud_invoice_items_command});
}

}  // namespace mirevast::invoicing
