#pragma once
// The one error of the networking domain: why a lead, template or message was not written, or
// what failed underneath (the account's scope or refusal, the hosted backend, the database).

#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::networking {

struct NetworkingError {
  enum class Kind {
    identity_blank,     // a new lead without platform or user id
    lead_fields_blank,  // an edited lead without platform, user id or name
    lead_taken,         // another lead on the device has this platform and user id
    unknown_status,     // not one of the seven lead statuses
    body_blank,         // a new template without text
    already_messaged,   // a message of this lead and template left "drafted"
    migration_pending,  // the hosted backend lacks its default-template functions
    signed_out,         // a cloud command while nobody is signed in
    template_missing,   // no hosted template of that id in the organisation
    lead_missing,       // no hosted lead of that id in the organisation
    account,            // cause: the scope, the session or the refusal of a local write
    cloud,              // cause: the hosted backend's error
    database,           // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::optional<account::AccountError> account_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
};

NetworkingError networking_error(NetworkingError::Kind kind);
NetworkingError networking_error(const db::DbError& error);
NetworkingError networking_error(account::AccountError error);
NetworkingError networking_error(cloud::CloudError error);

// A result of the store, the account or the hosted backend in the domain's terms.
inline constexpr auto from_result =
    base::result_in<NetworkingError>([](auto error) { return networking_error(std::move(error)); });

std::string describe(const NetworkingError& error);

// The German text of a refusal of the domain's own; empty for a failure underneath.
std::string_view user_text(NetworkingError::Kind kind);

}  // namespace mirevast::networking
