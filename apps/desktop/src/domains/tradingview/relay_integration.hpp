#pragma once
// The device's integration at the relay: made by connecting (the relay issues an id and a
// secret; the secret is stored first, then the connection is recorded, and a failure on the way
// removes the secret and the new integration again), given a new secret by rotation, and
// removed by disconnecting (at the relay as far as it answers, locally in any case). The issued
// id, webhook address and secret are answered once, to the account that asked; the secret is
// never logged. One connection per device: another account's is never overwritten or removed.
// The admin key goes only to the relay the settings name.

#include <string>

#include "domains/tradingview/tradingview_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tradingview {

struct IssuedIntegration {
  std::string integration_id;
  std::string webhook_url;
  std::string secret;
};

TvResult<IssuedIntegration> connect_relay(runtime::AppState& state);

// The account's integration keeps its id; its new secret replaces the stored one.
TvResult<IssuedIntegration> rotate_relay_secret(runtime::AppState& state);

// Nothing to do without a connection. The relay is asked only with the admin key at hand and
// the connection still on the relay the settings name; its answer does not matter.
TvResult<void> disconnect_relay(runtime::AppState& state);

}  // namespace mirevast::tradingview
