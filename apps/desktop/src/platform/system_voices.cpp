/*
 * Turns a length scale into a bounded speaking rate: 2.0 gives 0.675, while 0.1 would give 13.5
 * and yields 6.0.
 */
#include "platform/system_voices.hpp"

#include <algorithm>
#include <cmath>

namespace mirevast::platform {

double speaking_rate(float length_scale) {
  constexpr double kNormal = 1.35;
  if (!std::isfinite(length_scale) || length_scale <= 0.0F) {
    return kNormal;
  }
  return std::min(std::max(kNormal / static_cast<double>(length_scale), 0.5), 6.0);
}

}  // namespace mirevast::platform
