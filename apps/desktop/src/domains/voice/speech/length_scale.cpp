/*
 * Takes the reciprocal of the speed: 2.0 gives 0.5, NaN 1.0.
 */
#include "domains/voice/speech/length_scale.hpp"

namespace mirevast::voice {

float length_scale_for(float speed) {
  return speed > 0.0F ? 1.0F / speed : 1.0F;
}

}  // namespace mirevast::voice
