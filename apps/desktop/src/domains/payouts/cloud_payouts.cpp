/*
 * Creates, changes, links and deletes payouts through functions of the hosted backend. A create
 * takes its settings and token from the money-write guard's authorisation, while the other
 * operations use the stored sign-in that require_sign_in returns. Local checks run before the
 * request, and the backend's failures are turned into PayoutsError on the way back.
 */
#include "domains/payouts/cloud_payouts.hpp"

#include "base/try.hpp"
#include "domains/audit/action_tiers.hpp"
#include "domains/payouts/payout_values.hpp"
#include "domains/write_intents/money_write_guard.hpp"

namespace mirevast::payouts {

namespace {

// Carries over whether the answer was lost: the payout may then have been booked although no row
// came back. A failure with an answer leaves outcome_unknown false.
PayoutsError call_failure(PayoutCallFailure failure) {
  PayoutsError error = payouts_error(std::move(failure.error));
  error.outcome_unknown = failure.answer_lost;
  return error;
}

// The shared path of changing and linking: look up the sign-in, call the function, unwrap its row.
// It takes no operation id and keeps only the error of a failed call.
std::expected<PayoutRow, PayoutsError> signed_in_call(runtime::AppState& state,
                                                      std::string_view function,
                                                      const Json& members) {
  MIREVAST_TRY(const account::StoredSignIn sign_in, require_sign_in(state));
  auto row = call_payout_function(sign_in.settings, sign_in.session.access_token.view(), function,
                                  members);
  if (!row) {
    return std::unexpected(payouts_error(std::move(row).error().error));
  }
  return std::move(*row);
}

}  // namespace

// Tells two cases apart: a failed lookup passes its own error on, while a lookup that worked but
// found nobody becomes sign_in_required.
std::expected<account::StoredSignIn, PayoutsError> require_sign_in(runtime::AppState& state) {
  MIREVAST_TRY(auto sign_in, from_result(account::stored_sign_in(state)));
  if (!sign_in) {
    return std::unexpected(payouts_error(PayoutsError::Kind::sign_in_required));
  }
  return std::move(*sign_in);
}

// Every refusal between the guard and the request goes through refused_write, which marks that
// nothing was written; only a failure of the request itself can leave the outcome open.
std::expected<PayoutRow, PayoutsError> create_cloud_payout(runtime::AppState& state,
                                                           const NewCloudPayout& payout) {
  // The guard comes first and gets the operation id together with the name of this kind of write,
  // which differs from the "payout_local" of a local create.
  MIREVAST_TRY(const auto authorisation, from_result(write_intents::authorise_money_write(
                                             state, payout.agent_operation_id, "payout_cloud")));
  // The variable holds the result of the check, so it is true when the values are good and the
  // branch runs on an error.
  if (auto invalid = check_new_payout(payout.occurred_on, payout.amount_cents, payout.currency,
                                      payout.customer_reference, payout.description);
      !invalid) {
    return std::unexpected(refused_write(std::move(invalid).error()));
  }
  // Gives the access token of the authorised account, or a refusal when the authorisation is not
  // for a cloud account.
  auto access_token = write_intents::require_cloud_account(authorisation);
  if (!access_token) {
    return std::unexpected(refused_write(payouts_error(std::move(access_token).error())));
  }
  // Uses the settings and token of the authorisation just checked instead of looking up the
  // sign-in again, so that the guard and the request speak of the same account.
  auto row = call_payout_function(authorisation.settings, *access_token, "create_payout",
                                  create_payout_members(payout));
  if (!row) {
    return std::unexpected(call_failure(std::move(row).error()));
  }
  return std::move(*row);
}

std::expected<PayoutRow, PayoutsError> update_cloud_payout(runtime::AppState& state,
                                                           std::string_view id,
                                                           std::string_view occurred_on,
                                                           std::int64_t amount_cents,
                                                           std::string_view description) {
  // Checked before the sign-in is looked up, so that a bad day, amount or description costs no
  // request.
  MIREVAST_TRY(check_payout_change(occurred_on, amount_cents, description));
  return signed_in_call(state, "update_payout",
                        Json{{"p_payout_id", id},
                             {"p_occurred_on", occurred_on},
                             {"p_amount_cents", amount_cents},
                             {"p_description", description}});
}

// Both ids are passed on without a check here; whether they exist is for the hosted function to
// answer.
std::expected<PayoutRow, PayoutsError> link_cloud_payout_invoice(runtime::AppState& state,
                                                                 std::string_view payout_id,
                                                                 std::string_view invoice_id) {
  return signed_in_call(state, "link_payout_invoice",
                        Json{{"p_payout_id", payout_id}, {"p_invoice_id", invoice_id}});
}

std::expected<void, PayoutsError> delete_cloud_payout(runtime::AppState& state, std::string_view id,
                                                      bool confirmed) {
  // A value here means refusal: the optional holds the text that asks for the confirmation, and is
  // empty when the deletion may go ahead.
  if (auto unconfirmed = audit::missing_confirmation(kDeletePayoutAction, confirmed)) {
    return std::unexpected(payouts_error(PayoutsError::Kind::unconfirmed, *unconfirmed));
  }
  MIREVAST_TRY(const account::StoredSignIn sign_in, require_sign_in(state));
  // Called as a procedure because a deletion has no row to hand back; success is the absence of an
  // error.
  auto deleted = call_payout_procedure(sign_in.settings, sign_in.session.access_token.view(),
                                       "delete_payout", Json{{"p_payout_id", id}});
  if (!deleted) {
    return std::unexpected(payouts_error(std::move(deleted).error().error));
  }
  return {};
}

}  // namespace mirevast::payouts
