#pragma once
// A private PulseAudio for the audio tests, in a runtime folder of its own: a null sink
// "TestLautsprecher" as the loudspeaker and a pipe source "TestMikrofon" (48 kHz stereo) as the
// microphone, which the test speaks into. Nothing depends on a sound card. The server is ended
// by its pid, never by name.

#include <filesystem>
#include <string>
#include <string_view>

namespace mirevast::testing {

class TestSoundServer {
 public:
  // Whether the pulseaudio program is installed (scripts/setup installs it).
  static bool installed();

  // Throws std::runtime_error when the server does not come up.
  TestSoundServer();
  ~TestSoundServer();
  TestSoundServer(const TestSoundServer&) = delete;
  TestSoundServer& operator=(const TestSoundServer&) = delete;

  // The libpulse address of the server, for PULSE_SERVER or the audio host.
  std::string address() const;
  // Writes raw audio (signed 16-bit, 48 kHz, stereo) into the microphone at the pace a real
  // one records it: 10 ms at a time. Returns when all of it has gone by; what the server does
  // not take while nobody records is lost.
  void speak(std::string_view raw) const;

 private:
  std::filesystem::path folder_;
  int pid_ = -1;
};

// What espeak-ng says in German, as the microphone's raw audio, with silence before and after.
std::string spoken_german(std::string_view text, double silence_before_s, double silence_after_s);
// Silence as the microphone's raw audio.
std::string silence(double seconds);

}  // namespace mirevast::testing
