#pragma once
// Confirming an action by the user's biometric or PIN consent, and telling beforehand whether
// that is possible on this machine. Every problem of the platform reads as "error"; nothing
// here fails otherwise, so callers branch on the status alone.

#include <string_view>

namespace mirevast::platform {

enum class ConsentAvailability {
  available,
  device_not_present,
  not_configured,
  disabled_by_policy,
  device_busy,
  error,
};

enum class ConsentVerification {
  success,
  device_not_present,
  not_configured,
  disabled_by_policy,
  device_busy,
  retries_exhausted,
  cancelled,
  error,
};

// "available", "device_not_present", …: the wire names the front end reads.
std::string_view consent_availability_name(ConsentAvailability availability);
std::string_view consent_verification_name(ConsentVerification verification);

class ConsentVerifier {
 public:
  virtual ~ConsentVerifier() = default;
  virtual ConsentAvailability availability() = 0;
  // Shows the platform's prompt with the message (also when it is empty) and waits for it.
  virtual ConsentVerification request(std::string_view message) = 0;
};

}  // namespace mirevast::platform
