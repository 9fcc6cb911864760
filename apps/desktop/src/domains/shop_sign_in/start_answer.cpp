#include "domains/shop_sign_in/start_answer.hpp"

#include <optional>

#include "base/record_form.hpp"
#include "domains/shop_sign_in/function_answer.hpp"

namespace mirevast::shop_sign_in {

namespace {

using StartKind = cloud_account::CloudAccountError::Kind;

struct StartMembers {
  std::optional<std::string> login_url;
  std::optional<std::string> transaction_id;
};

const base::RecordForm<StartMembers>& start_members_form() {
  static const base::RecordForm<StartMembers> form{
      "StartResponseBody",
      {
          base::json_only_field("loginUrl", &StartMembers::login_url, base::OptionalTextForm{}),
          base::json_only_field("transactionId", &StartMembers::transaction_id,
                                base::OptionalTextForm{}),
      }};
  return form;
}

}  // namespace

std::expected<LoginStart, cloud_account::CloudAccountError> read_auth_start_answer(
    int status, std::string_view body) {
  if (status == 503) {
    return std::unexpected(
        cloud_account::CloudAccountError{StartKind::auth_provider_not_configured, {}});
  }
  const auto parsed = base::parse_json(body, {.refuse_duplicate_members = true});
  auto envelope = read_function_envelope(parsed);
  if (!envelope) {
    return std::unexpected(std::move(envelope.error()));
  }
  auto members = base::parse_record_object(start_members_form(), *parsed);
  if (!members) {
    return std::unexpected(malformed_response(members.error()));
  }
  if (status >= 400 || !envelope->ok) {
    return std::unexpected(refusal_of(*envelope, body));
  }
  if (!members->login_url || !members->transaction_id) {
    return std::unexpected(cloud_account::CloudAccountError{
        StartKind::unexpected_response, "response missing loginUrl/transactionId"});
  }
  return LoginStart{std::move(*members->login_url), std::move(*members->transaction_id)};
}

}  // namespace mirevast::shop_sign_in
