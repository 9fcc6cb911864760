/*
 * Maps each consent status to its wire name with one switch per enum, keeping no state.
 */
#include "platform/consent_verifier.hpp"

namespace mirevast::platform {

std::string_view consent_availability_name(ConsentAvailability availability) {
  switch (availability) {
    case ConsentAvailability::available:
      return "available";
    case ConsentAvailability::device_not_present:
      return "device_not_present";
    case ConsentAvailability::not_configured:
      return "not_configured";
    case ConsentAvailability::disabled_by_policy:
      return "disabled_by_policy";
    case ConsentAvailability::device_busy:
      return "device_busy";
    // The error case breaks out so that it shares the last return with a value outside the enum,
    // such as a cast integer. Without a default label, a compiler that checks switches can still
    // report an enumerator missing here.
    case ConsentAvailability::error:
      break;
  }
  return "error";
}

std::string_view consent_verification_name(ConsentVerification verification) {
  switch (verification) {
    case ConsentVerification::success:
      return "success";
    case ConsentVerification::device_not_present:
      return "device_not_present";
    case ConsentVerification::not_configured:
      return "not_configured";
    case ConsentVerification::disabled_by_policy:
      return "disabled_by_policy";
    case ConsentVerification::device_busy:
      return "device_busy";
    case ConsentVerification::retries_exhausted:
      return "retries_exhausted";
    case ConsentVerification::cancelled:
      return "cancelled";
    // Same shape as above: a status without a case of its own reads as a failure, never as
    // success.
    case ConsentVerification::error:
      break;
  }
  return "error";
}

}  // namespace mirevast::platform
