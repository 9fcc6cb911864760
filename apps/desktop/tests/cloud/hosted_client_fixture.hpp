#pragma once
// The cloud client against the loopback hosted backend and the real keyring, on the signed-out
// program's fixture (Alice of organisation org-a, Bob of none), with the backend's settings at
// hand.

#include "cloud/auth_client.hpp"
#include "domains/cloud_account/signed_out_fixture.hpp"

namespace mirevast::cloud {

using cloud_account::kAlice;
using cloud_account::kAlicePassword;
using cloud_account::kBob;
using cloud_account::kDownUrl;

class HostedClientTest : public cloud_account::SignedOutTest {
 protected:
  CloudSettings settings() const {
    return {true, backend.url(), backend.publishable_key(), backend.functions_url()};
  }
};

}  // namespace mirevast::cloud
