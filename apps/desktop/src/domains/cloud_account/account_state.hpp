#pragma once
// Whether the account behind a new session is blocked: the hosted table of account states
// holds its rows, and a row whose status is a text other than exactly "active" blocks it.
// A state that cannot be read is an error, never "not blocked": a sign-in must not stand on a
// lookup that failed.

#include <expected>

#include "base/json.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud_account {

// One GET of the session user's rows with the session's token. Not sent, no answer, a status
// outside 2xx or a body that is not a JSON array: an error.
std::expected<bool, cloud::CloudError> account_is_blocked(const cloud::CloudSettings& settings,
                                                          const cloud::CloudSession& session);

// The rows of an answer: one blocking row is enough; a missing or non-text status, and an
// element that is not an object, do not block.
bool rows_block_account(const Json& rows);

}  // namespace mirevast::cloud_account
