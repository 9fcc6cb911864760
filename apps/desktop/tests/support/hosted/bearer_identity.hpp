#pragma once
// Who sent a request: the account behind its "Authorization: Bearer" token, with the
// organisations it belongs to at this moment. A missing, unknown or expired token is refused
// with 401, as the REST interface refuses it.

#include <httplib.h>

#include <expected>
#include <optional>
#include <string>

#include "support/hosted/auth_store.hpp"
#include "support/hosted/hosted_call.hpp"
#include "support/hosted/memory_database.hpp"
#include "support/hosted/rest_error.hpp"

namespace mirevast::testing::hosted {

std::optional<std::string> bearer_token(const httplib::Request& request);

class Identities {
 public:
  Identities(const AuthStore& auth, MemoryDatabase& db) : auth_(auth), db_(db) {}
  std::expected<AuthenticatedUser, RestError> of(const httplib::Request& request) const;

 private:
  const AuthStore& auth_;
  MemoryDatabase& db_;
};

}  // namespace mirevast::testing::hosted
