/*
 * Reads the part that the function answers share and builds the two errors that go with it. Both
 * errors have the kind unexpected_response and differ only in their text: malformed_response is
 * for an answer that could not be read, refusal_of for one that was read and said no.
 */
#include "domains/shop_sign_in/function_answer.hpp"

#include "base/record_form.hpp"

namespace mirevast::shop_sign_in {

namespace {

const base::RecordForm<FunctionEnvelope>& envelope_form() {
  static const base::RecordForm<FunctionEnvelope> form{
      "ResponseBody",
      {
          base::json_only_field("ok", &FunctionEnvelope::ok, base::BoolForm{}),
          base::json_only_field("reason", &FunctionEnvelope::reason, base::OptionalTextForm{}),
      }};
  return form;
}

}  // namespace

cloud_account::CloudAccountError malformed_response(std::string_view complaint) {
  return {cloud_account::CloudAccountError::Kind::unexpected_response,
          "malformed response: " + std::string(complaint)};
}

// Takes the parse result and not the body, so the caller can read further members from the same
// Json afterwards.
std::expected<FunctionEnvelope, cloud_account::CloudAccountError> read_function_envelope(
    const std::expected<Json, base::JsonParseError>& parsed) {
  if (!parsed) {
    return std::unexpected(malformed_response(base::describe(parsed.error())));
  }
  auto envelope = base::parse_record_object(envelope_form(), *parsed);
  if (!envelope) {
    return std::unexpected(malformed_response(envelope.error()));
  }
  return std::move(*envelope);
}

cloud_account::CloudAccountError refusal_of(const FunctionEnvelope& envelope,
                                            std::string_view body) {
  // The body stands in only when the reason is none; a reason that is present but empty is used as
  // it is.
  return {cloud_account::CloudAccountError::Kind::unexpected_response,
          envelope.reason.value_or(std::string(body))};
}

}  // namespace mirevast::shop_sign_in
