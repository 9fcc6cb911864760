#include "domains/settings/biometric_commands.hpp"

#include <string>

#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/settings/settings_service.hpp"
#include "platform/consent_verifier.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::settings {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;

// A state without a verifier has no way to ask: that is a platform problem, not a refusal.
platform::ConsentVerifier* verifier_of(const commands::Call& call) {
  return call.state != nullptr ? call.state->service<SettingsService>().consent.get() : nullptr;
}

commands::Outcome check_biometric_availability(commands::Call& call) {
  platform::ConsentVerifier* const verifier = verifier_of(call);
  const auto availability =
      verifier != nullptr ? verifier->availability() : platform::ConsentAvailability::error;
  return Json(std::string(platform::consent_availability_name(availability)));
}

commands::Outcome request_biometric_verification(commands::Call& call) {
  MIREVAST_TRY(const std::string message, commands::required_text(call, "message"));
  platform::ConsentVerifier* const verifier = verifier_of(call);
  const auto verification =
      verifier != nullptr ? verifier->request(message) : platform::ConsentVerification::error;
  return Json(std::string(platform::consent_verification_name(verification)));
}

}  // namespace

void register_biometric_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"check_biometric_availability", Kind::async_no_data, kOwner, false,
                check_biometric_availability});
  registry.add({"request_biometric_verification", Kind::async, kOwner, false,
                request_biometric_verification});
}

}  // namespace mirevast::settings
