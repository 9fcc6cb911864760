#pragma once
// How every local networking command begins: the account scope of the request, and for a
// write the check that local business writes are allowed in this build (the shipped build
// refuses them with an audit row and keeps local data as a read cache).

#include <expected>
#include <string>
#include <string_view>

#include "db/pool.hpp"
#include "domains/networking/networking_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

// The data domain of the refusals and of the front end's reloads.
inline constexpr std::string_view kNetworkingDomain = "networking";

std::expected<std::string, NetworkingError> reading_scope(runtime::AppState& state);

// Refused in the shipped build, after recording the attempt.
std::expected<void, NetworkingError> allow_local_write(runtime::AppState& state);

// The scope, once the write is allowed; nothing is validated or written before.
std::expected<std::string, NetworkingError> writing_scope(runtime::AppState& state);

std::expected<db::PooledConnection, NetworkingError> connection_of(runtime::AppState& state);

}  // namespace mirevast::networking
