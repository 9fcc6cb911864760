#pragma once
// How every cloud command begins: the hosted backend's settings read afresh from the settings
// table (a database failure answered with the shared database text), and for the account's
// data the current session, refreshed when it is about to expire.

#include <optional>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "commands/args.hpp"

namespace mirevast::commands {

struct SignedInCloud {
  cloud::CloudSettings settings;
  cloud::CloudSession session;
};

Arg<cloud::CloudSettings> stored_cloud_settings(const Call& call);

// Nobody signed in (or a refresh the service refused) is kSignInRequired; a session that
// cannot be read, refreshed or stored answers that failure. The state's credential store is
// where a read refused for its token later renews it (cloud::renewed_access_token).
Arg<cloud::CloudSession> signed_in_session(const Call& call, const cloud::CloudSettings& settings);

// The current session, none when nobody is signed in, for callers with their own text for that;
// a session that cannot be read or refreshed answers that failure.
Arg<std::optional<cloud::CloudSession>> current_session(const Call& call,
                                                        const cloud::CloudSettings& settings);

// Both of the above.
Arg<SignedInCloud> signed_in_cloud(const Call& call);

// For the reads that answer null while the cloud is switched off or nobody is signed in: none
// then, else both of the above; a session that cannot be read or refreshed answers that failure.
Arg<std::optional<SignedInCloud>> signed_in_cloud_if_enabled(const Call& call);

}  // namespace mirevast::commands
