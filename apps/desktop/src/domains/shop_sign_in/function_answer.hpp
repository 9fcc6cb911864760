#pragma once
// What every answer of the start, password and exchange functions shares: one JSON object with
// a required boolean "ok" and an optional text "reason" (null counts as none). A refusal is
// shown with the function's reason, or else with the whole body.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/json_parse.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::shop_sign_in {

struct FunctionEnvelope {
  bool ok = false;
  std::optional<std::string> reason;
};

// "malformed response: …" with the reader's complaint.
cloud_account::CloudAccountError malformed_response(std::string_view complaint);

// The envelope of a parsed body; a parse failure or a wrong envelope is malformed.
std::expected<FunctionEnvelope, cloud_account::CloudAccountError> read_function_envelope(
    const std::expected<Json, base::JsonParseError>& parsed);

// Status 400 or above, or "ok" false: the reason, else the body text.
cloud_account::CloudAccountError refusal_of(const FunctionEnvelope& envelope,
                                            std::string_view body);

}  // namespace mirevast::shop_sign_in
