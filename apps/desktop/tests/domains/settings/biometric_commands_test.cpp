// Biometric confirmation through the dispatcher: a machine without a verifier says so in both
// commands, a state without any verifier answers "error", and nothing ever fails but a missing
// message.

#include <gtest/gtest.h>

#include "domains/settings/settings_service.hpp"
#include "platform/consent_verifier.hpp"
#include "platform/linux/absent_consent_verifier.hpp"
#include "support/command_harness.hpp"

namespace mirevast::settings {
namespace {

// Both commands are called by name through the dispatcher, which reaches the verifier held by the
// settings service. Replacing that shared pointer changes what the commands answer: first a
// verifier that reports no device, then none at all. The wire names of further statuses are
// checked directly on the naming functions, because these two setups cannot produce them.
TEST(BiometricCommands, WithoutAVerifierBothSayNoneIsPresentAndNoPromptIsShown) {
  testing::CommandHarness commands;
  // This must be a reference: assigning to a copy would leave the service's own verifier in place.
  auto& consent = commands.state().service<SettingsService>().consent;
  consent = std::make_shared<platform::AbsentConsentVerifier>();
  EXPECT_EQ(commands.text("check_biometric_availability"), R"("device_not_present")");
  // An empty message is accepted and still gets a status; only a missing one is refused as an
  // argument error.
  EXPECT_EQ(commands.text("request_biometric_verification", {{"message", ""}}),
            R"("device_not_present")");
  EXPECT_EQ(commands.text("request_biometric_verification"), "„message“ fehlt.");

  // An empty pointer is a valid state of the service, so the handlers have to check it before use
  // and answer "error".
  consent.reset();
  EXPECT_EQ(commands.text("check_biometric_availability"), R"("error")");
  EXPECT_EQ(commands.text("request_biometric_verification", {{"message", "Freigeben?"}}),
            R"("error")");
}

// Five names are pinned as literal text, since the front end receives these strings and a renamed
// enumerator must not change them.
TEST(BiometricCommands, EveryStatusHasItsOwnWireName) {
  using platform::ConsentAvailability;
  using platform::ConsentVerification;
  EXPECT_EQ(platform::consent_availability_name(ConsentAvailability::device_not_present),
            "device_not_present");
  EXPECT_EQ(platform::consent_availability_name(ConsentAvailability::not_configured),
            "not_configured");
  EXPECT_EQ(platform::consent_verification_name(ConsentVerification::cancelled), "cancelled");
  EXPECT_EQ(platform::consent_verification_name(ConsentVerification::retries_exhausted),
            "retries_exhausted");
  EXPECT_EQ(platform::consent_verification_name(ConsentVerification::success), "success");
}

}  // namespace
}  // namespace mirevast::settings
