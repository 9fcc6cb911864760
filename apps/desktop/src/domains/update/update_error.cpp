/*
 * Gives an update error's detail as text, leaving out its kind.
 */
#include "domains/update/update_error.hpp"

namespace mirevast::update {

std::string describe(const UpdateError& error) {
  return error.detail;
}

}  // namespace mirevast::update
