#include "domains/cloud_account/account_sign_in.hpp"

#include "base/record_form.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/session_store.hpp"
#include "domains/cloud_account/account_state.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::cloud_account {

namespace {

const base::RecordForm<SignedInAccount>& signed_in_account_form() {
  static const base::RecordForm<SignedInAccount> form{
      "SignedInAccount",
      {
          base::json_only_field("email", &SignedInAccount::email, base::TextForm{}),
          base::json_only_field("displayName", &SignedInAccount::display_name,
                                base::OptionalTextForm{}),
      }};
  return form;
}

CloudAccountError state_unknown(const cloud::CloudError& error) {
  return {CloudAccountError::Kind::unreachable,
          error.detail.empty() ? describe(error) : error.detail};
}

// Ends the refused session at the service and clears what an earlier sign-in stored; neither
// outcome changes the refusal.
CloudAccountError refuse_blocked(runtime::AppState& state, const cloud::CloudSettings& settings,
                                 const cloud::CloudSession& session) {
  (void)cloud::sign_out_cloud(settings, session.access_token.view());
  (void)cloud::delete_cloud_session(*state.secrets);
  return {CloudAccountError::Kind::account_suspended, {}};
}

}  // namespace

Json signed_in_account_json(const SignedInAccount& account) {
  return base::record_json(signed_in_account_form(), account);
}

std::expected<SignedInAccount, CloudAccountError> finish_account_sign_in(
    runtime::AppState& state, const cloud::CloudSettings& settings, cloud::CloudSession session) {
  auto blocked = account_is_blocked(settings, session);
  if (!blocked) {
    return std::unexpected(state_unknown(blocked.error()));
  }
  if (*blocked) {
    return std::unexpected(refuse_blocked(state, settings, session));
  }
  if (auto saved = cloud::save_cloud_session(*state.secrets, session); !saved) {
    return std::unexpected(
        CloudAccountError{CloudAccountError::Kind::session_not_stored, {}, saved.error()});
  }
  return SignedInAccount{std::move(session.email), std::nullopt};
}

}  // namespace mirevast::cloud_account
