#pragma once
// The consent verifier of a Linux desktop: there is no system-wide verifier for an application
// to ask, so it says truthfully that none is present and never shows a prompt.

#include "platform/consent_verifier.hpp"

namespace mirevast::platform {

class AbsentConsentVerifier final : public ConsentVerifier {
 public:
  ConsentAvailability availability() override { return ConsentAvailability::device_not_present; }
  ConsentVerification request(std::string_view) override {
    return ConsentVerification::device_not_present;
  }
};

}  // namespace mirevast::platform
