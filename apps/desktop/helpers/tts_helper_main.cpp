// mirevast-tts-helper <model> <configuration>: the speech-synthesis helper. It loads the voice
// the two files describe, says "ready" on its standard output, then answers the requests it
// reads on its standard input, one JSON line each, until that input ends. It speaks with
// espeak-ng, the German voice that this system's packages bring; the configuration names the
// synthesizer's voice. A voice that cannot be loaded ends it with status 1 before "ready", its
// reason on standard error.

#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>

#include "base/unicode_space.hpp"
#include "platform/linux/espeak_speech.hpp"
#include "platform/tts_protocol.hpp"
#include "synthesis_queue.hpp"
#include "voice_config.hpp"

namespace {

std::mutex output_mutex;

void write_line(const std::string& line) {
  const std::lock_guard lock(output_mutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mirevast;
  if (argc != 3) {
    std::cerr << "Aufruf: mirevast-tts-helper <Modell> <Konfiguration>\n";
    return 2;
  }
  const auto voice = helpers::read_voice_config(argv[1], argv[2]);
  if (!voice) {
    std::cerr << voice.error() << '\n';
    return 1;
  }
  // Setting the voice with nothing to say loads it, so a voice that is not there fails here.
  if (auto loaded = platform::espeak_speak(*voice, "", platform::espeak_words_per_minute(1.0));
      !loaded) {
    std::cerr << loaded.error().detail << '\n';
    return 1;
  }
  write_line("ready");
  helpers::SynthesisQueue queue(*voice, [](const platform::TtsResponse& response) {
    write_line(platform::encode_tts_response(response));
  });
  std::string line;
  while (std::getline(std::cin, line)) {
    if (auto request = platform::parse_tts_request(base::trim_white_space(line))) {
      queue.handle(*request);
    }
  }
  return 0;
}
