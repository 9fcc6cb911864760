/*
 * Reads the status function's answer into a ShopifyAuthStatus and writes such a record back as
 * JSON. One form serves both directions, so a member's name and type are set in one place. Reading
 * checks the status, then the JSON syntax, then the record, and the first check that fails decides
 * the error.
 */
#include "domains/shop_sign_in/auth_status.hpp"

#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "domains/shop_sign_in/function_answer.hpp"

namespace mirevast::shop_sign_in {

namespace {

const base::RecordForm<ShopifyAuthStatus>& auth_status_form() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const base::RecordForm<ShopifyAuthStatus> form{
      "ShopifyAuthStatus",
      {
          base::json_only_field("storeDomain", &ShopifyAuthStatus::store_domain,
                                base::OptionalTextForm{}),
          base::json_only_field("customerAccountApiConfigured",
                                &ShopifyAuthStatus::customer_account_api_configured,
                                base::BoolForm{}),
          base::json_only_field("adminApiConfigured", &ShopifyAuthStatus::admin_api_configured,
                                base::BoolForm{}),
      }};
  return form;
}

}  // namespace

std::expected<ShopifyAuthStatus, cloud_account::CloudAccountError> read_auth_status_answer(
    int status, std::string_view body) {
  // Tested before parsing, so a refusal need not be JSON: the body "down" with status 500 becomes
  // the detail "down", while with 200 it is reported as malformed.
  if (status >= 400) {
    return std::unexpected(cloud_account::CloudAccountError{
        cloud_account::CloudAccountError::Kind::unexpected_response, std::string(body)});
  }
  auto parsed = base::parse_json(body);
  if (!parsed) {
    return std::unexpected(malformed_response(base::describe(parsed.error())));
  }
  auto record = base::parse_record_object(auth_status_form(), *parsed);
  if (!record) {
    return std::unexpected(malformed_response(record.error()));
  }
  return std::move(*record);
}

Json auth_status_json(const ShopifyAuthStatus& status) {
  return base::record_json(auth_status_form(), status);
}

}  // namespace mirevast::shop_sign_in
