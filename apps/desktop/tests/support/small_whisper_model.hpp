#pragma once
// A whisper.cpp model file that the tests make themselves, in the library's own file format:
// the smallest shape that loads and recognises (one layer each way, 16 states, the multilingual
// vocabulary's size), with random weights. What it hears is random words, the same for the
// same audio: enough to run the recognizer end to end, nothing to judge recognition by.

#include <filesystem>

namespace mirevast::testing {

// About 4 MB.
void write_small_whisper_model(const std::filesystem::path& file);

}  // namespace mirevast::testing
