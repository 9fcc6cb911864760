#pragma once
// The loudness of one 16 kHz chunk: its RMS, which the speech detection compares with the
// threshold, and the level bar's value derived from it.

#include <span>

namespace mirevast::voice {

// Square root of the mean square, summed in single precision in sample order; 0 for no samples.
float chunk_rms(std::span<const float> samples);

// 12 × RMS, at most 1: speech near the microphone fills the bar.
float level_of(float rms);

// The RMS from which a chunk counts as speech: the sensitivity clamped to 0…1, times 0.08, plus
// 0.005, so between 0.005 and 0.085. A higher sensitivity asks for louder speech.
float speech_threshold(float sensitivity);

}  // namespace mirevast::voice
