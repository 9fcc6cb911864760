#pragma once
// The tempo factor the local and system voices get for the speech-output speed setting: a
// larger length scale speaks slower, so it is 1 / speed, or 1.0 when the speed is no number
// above 0.

namespace mirevast::voice {

float length_scale_for(float speed);

}  // namespace mirevast::voice
